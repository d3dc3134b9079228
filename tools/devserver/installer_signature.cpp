/*
 * Reads a PEM private key with OpenSSL, insists that it is Ed25519 and signs the installer's bytes
 * with it. Each OpenSSL object sits in a unique_ptr with its own free function, so a throw
 * releases whatever was already made.
 */
#include "installer_signature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>

namespace parvela::devserver {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key read_ed25519_key(std::string_view pem) {
  // The BIO reads directly from pem's memory without copying, so pem must outlive it.
  std::unique_ptr<BIO, decltype(&BIO_free)> source(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  Key key(source ? PEM_read_bio_PrivateKey(source.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) {
    throw std::runtime_error("the signing key is not an Ed25519 private key in PEM form");
  }
  return key;
}

}  // namespace

std::string sign_installer(std::string_view private_key_pem, std::string_view installer) {
  const Key key = read_ed25519_key(private_key_pem);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::string signature(64, '\0');
  // Goes in as the room available and comes out as the bytes written; anything but 64 counts as
  // failure.
  std::size_t length = signature.size();
  // Ed25519 hashes internally: no digest is named, and the whole message goes in one call.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                     reinterpret_cast<const unsigned char*>(installer.data()), installer.size()) != 1 ||
      length != signature.size()) {
    throw std::runtime_error("signing the installer failed");
  }
  return signature;
}

}  // namespace parvela::devserver
