#include "auth/installer_signature.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace parvela {
namespace {

constexpr std::size_t key_size = 32;
constexpr std::size_t signature_size = 64;
// A signature file is tiny; anything much larger is not one and is not read on.
constexpr std::size_t signature_file_limit = 1024;

const char* const bad_key = "설치 파일 검증용 공개 키가 올바르지 않습니다";
const char* const bad_signature = "서명이 일치하지 않습니다";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::vector<unsigned char>> key_bytes(std::string_view hex) {
  if (hex.size() != 2 * key_size) return std::nullopt;
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hex_value(hex[i]);
    const int low = hex_value(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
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
    if (stream.status() != 200) {
      throw InstallerSignatureError("서명 파일을 받을 수 없습니다 (HTTP " + std::to_string(stream.status()) + ")");
    }
    std::string signature;
    for (auto piece = stream.next_piece(); !piece.empty(); piece = stream.next_piece()) {
      signature.append(piece);
      if (signature.size() > signature_file_limit) throw InstallerSignatureError(bad_signature);
    }
    return signature;
  } catch (const http::HttpError& error) {
    throw InstallerSignatureError(std::string("서명 파일을 받을 수 없습니다: ") + error.what());
  }
}

std::string read_installer(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InstallerSignatureError("설치 파일을 읽을 수 없습니다: " + std::generic_category().message(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

}  // namespace

void verify_ed25519_signature(std::string_view installer, std::string_view signature,
                              std::string_view public_key_hex) {
  const Pkey key = public_key(public_key_hex);
  if (signature.size() != signature_size) throw InstallerSignatureError(bad_signature);
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    throw InstallerSignatureError(bad_key);
  }
  const int verified = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                        signature.size(), reinterpret_cast<const unsigned char*>(installer.data()),
                                        installer.size());
  if (verified != 1) throw InstallerSignatureError(bad_signature);
}

void verify_installer(const std::filesystem::path& file, const std::string& installer_address,
                      std::string_view public_key_hex, const http::HttpOptions& options) {
  public_key(public_key_hex);  // a key that cannot verify anything makes the fetch pointless
  const std::string signature = fetch_signature(installer_address + ".sig", options);
  verify_ed25519_signature(read_installer(file), signature, public_key_hex);
}

}  // namespace parvela
