/*
 * Checks a downloaded installer against its detached Ed25519 signature. verify_installer tries the
 * key, fetches the signature over HTTP, reads the file and hands both to verify_ed25519_signature,
 * which does the OpenSSL work. Success is a plain return and a refusal is an exception, so a
 * caller may go on with the file only after the call has returned.
 */
#include "auth/installer_signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

namespace parvela {
namespace {

constexpr std::size_t key_size = 32;
constexpr std::size_t signature_size = 64;
// A signature file is tiny; anything much larger is not one and is not read on.
constexpr std::size_t signature_file_limit = 1024;

const char* const bad_key = "설치 파일 검증용 공개 키가 올바르지 않습니다";
const char* const bad_signature = "서명이 일치하지 않습니다.";

// The raw key, or nothing unless `hex` is exactly 64 hex digits.
std::optional<std::array<unsigned char, key_size>> key_bytes(std::string_view hex) {
  std::array<unsigned char, key_size> bytes{};
  std::size_t length = 0;
  // OpenSSL reads up to a terminating NUL; '\0' as separator means none.
  if (hex.size() != 2 * key_size ||
      OPENSSL_hexstr2buf_ex(bytes.data(), bytes.size(), &length, std::string(hex).c_str(), '\0') != 1 ||
      length != key_size) {
    // The length test also catches a NUL inside the text: c_str() ends there, so 64 characters
    // with a NUL after the tenth would decode to 5 bytes, not 32.
    return std::nullopt;
  }
  return bytes;
}

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Both verify functions build their key here, so a malformed text and a key OpenSSL refuses give
// the same error. The returned pointer owns the key.
Pkey public_key(std::string_view hex) {
  const auto bytes = key_bytes(hex);
  if (!bytes) throw InstallerSignatureError(bad_key);
  Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes->data(), bytes->size()));
  if (!key) throw InstallerSignatureError(bad_key);
  return key;
}

std::string fetch_signature(const std::string& address, const http::HttpOptions& options) {
  try {
    http::Stream stream(address, options);
    // Any other status is refused, so that the body of an error page is never taken for a
    // signature.
    if (stream.status() != 200) {
      throw InstallerSignatureError("서명 파일을 받을 수 없습니다 (HTTP " + std::to_string(stream.status()) + ")");
    }
    std::string signature;
    for (auto piece = stream.next_piece(); !piece.empty(); piece = stream.next_piece()) {
      signature.append(piece);
      // Tested after each piece, so at most one piece beyond the limit is held in memory. The
      // exact size of 64 bytes is left to verify_ed25519_signature.
      if (signature.size() > signature_file_limit) throw InstallerSignatureError(bad_signature);
    }
    return signature;
  } catch (const http::HttpError& error) {
    throw InstallerSignatureError(std::string("서명 파일을 받을 수 없습니다: ") + error.what());
  }
}

// Holds the whole installer in memory, because OpenSSL verifies Ed25519 in one call over the
// complete message and not piece by piece.
std::string read_installer(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InstallerSignatureError("설치 파일을 읽을 수 없습니다: " + std::generic_category().message(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

}  // namespace

void verify_ed25519_signature(std::string_view installer, std::string_view signature, std::string_view public_key_hex) {
  const Pkey key = public_key(public_key_hex);
  // Only the raw form passes: 64 signature bytes with a line end after them make 65 and are
  // refused.
  if (signature.size() != signature_size) throw InstallerSignatureError(bad_signature);
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    throw InstallerSignatureError(bad_key);
  }
  // The result is 1 for a match, 0 for a mismatch and may be negative for other errors, so it must
  // be compared with 1 and not used as a truth value.
  const int verified =
      EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                       reinterpret_cast<const unsigned char*>(installer.data()), installer.size());
  if (verified != 1) throw InstallerSignatureError(bad_signature);
}

void verify_installer(const std::filesystem::path& file, const std::string& installer_address,
                      std::string_view public_key_hex, const http::HttpOptions& options) {
  public_key(public_key_hex);  // a key that cannot verify anything makes the fetch pointless
  const std::string signature = fetch_signature(installer_address + ".sig", options);
  verify_ed25519_signature(read_installer(file), signature, public_key_hex);
}

}  // namespace parvela
