/*
 * Builds keys and X.509 certificates in memory with OpenSSL and writes them out as PEM files. Each
 * certificate goes through new_certificate, which fills in the fields, adds the extensions and
 * signs last. Owning pointers release the OpenSSL objects when a step throws, and check turns a
 * failed call into that exception.
 */
#include "support/test_pki.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace parvela::testing {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using File = std::unique_ptr<BIO, decltype(&BIO_free)>;

// OpenSSL reports failure by return value, so calls are wrapped in this to stop at the first one
// that fails, named by what.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test PKI: ") + what + " failed");
}

Key new_key(const char* type, const char* curve) {
  // The function is variadic: "EC" expects a curve name after the type, while "ED25519" takes no
  // further argument.
  EVP_PKEY* key = curve ? EVP_PKEY_Q_keygen(nullptr, nullptr, type, curve) : EVP_PKEY_Q_keygen(nullptr, nullptr, type);
  check(key != nullptr, "key generation");
  return Key(key, EVP_PKEY_free);
}

// One extension in openssl.cnf syntax, with the issuer known so that key
// identifiers can refer to it.
void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  // The values given here refer to no configuration sections, so the context carries no database.
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension != nullptr, "certificate extension");
  // X509_add_ext stores a copy, so the extension is freed here in both cases, and before check can
  // throw.
  const bool added = X509_add_ext(certificate, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  check(added, "adding an extension");
}

// A certificate for `key` named `common_name`; issued by `issuer` with
// `issuer_key`, or self-signed when issuer is null.
Certificate new_certificate(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
                            const std::vector<std::pair<int, const char*>>& extensions) {
  Certificate certificate(X509_new(), X509_free);
  check(certificate != nullptr, "X509_new");
  X509* cert = certificate.get();
  check(X509_set_version(cert, X509_VERSION_3) == 1, "setting the version");

  // A random serial of up to 64 bits keeps certificates of one issuer apart without a counter.
  std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), BN_free);
  check(serial && BN_rand(serial.get(), 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "serial number");
  check(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert)) != nullptr, "serial number");

  // Starting an hour in the past tolerates small clock differences; the end lies 7 * 24 * 60 * 60
  // = 604800 seconds ahead.
  check(X509_gmtime_adj(X509_getm_notBefore(cert), -60 * 60) != nullptr, "validity");
  check(X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 60 * 60) != nullptr, "validity");

  // The name belongs to the certificate and must not be freed. It is filled before the issuer name
  // is set, because a self-signed certificate copies its own subject there.
  X509_NAME* name = X509_get_subject_name(cert);
  check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common_name), -1,
                                   -1, 0) == 1,
        "subject name");
  X509* signer = issuer ? issuer : cert;
  check(X509_set_issuer_name(cert, X509_get_subject_name(signer)) == 1, "issuer name");
  // The key has to be in place before the extensions: the "hash" subject key identifier is
  // computed from it.
  check(X509_set_pubkey(cert, key) == 1, "public key");

  for (const auto& [nid, value] : extensions) add_extension(cert, signer, nid, value);
  // Signing comes last because the signature covers all the fields above. X509_sign returns the
  // signature's length, not 1, hence the test for more than zero.
  check(X509_sign(cert, issuer_key ? issuer_key : key, EVP_sha256()) > 0, "signing the certificate");
  return certificate;
}

// With no issuer given, the certificate is self-signed. Its subject key identifier is what
// "keyid:always" in an issued certificate copies.
Certificate new_ca(EVP_PKEY* key, const char* common_name) {
  return new_certificate(key, common_name, nullptr, nullptr,
                         {{NID_basic_constraints, "critical,CA:TRUE"},
                          {NID_key_usage, "critical,keyCertSign,cRLSign"},
                          {NID_subject_key_identifier, "hash"}});
}

File open_for_writing(const std::filesystem::path& path) {
  File file(BIO_new_file(platform::path_utf8(path).c_str(), "wb"), BIO_free);
  check(file != nullptr, "opening a PEM file");
  return file;
}

void write_certificate(const std::filesystem::path& path, X509* certificate) {
  // The temporary BIO lives until the end of this full expression, so the file is closed by the
  // time the function returns.
  check(PEM_write_bio_X509(open_for_writing(path).get(), certificate) == 1, "writing a certificate");
}

void write_key(const std::filesystem::path& path, EVP_PKEY* key) {
  // A null cipher writes the private key unencrypted, so it can be loaded without a passphrase.
  check(PEM_write_bio_PrivateKey(open_for_writing(path).get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "writing a key");
}

std::string raw_public_key_hex(EVP_PKEY* key) {
  unsigned char raw[32];
  size_t length = sizeof raw;
  // On input length is the buffer's size, on output the number of bytes written; a raw Ed25519
  // public key is exactly 32 bytes.
  check(EVP_PKEY_get_raw_public_key(key, raw, &length) == 1 && length == sizeof raw, "raw public key");
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : raw) {
    // The high half comes first: 0xa7 becomes "a7".
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0f];
  }
  return hex;
}

}  // namespace

TestPki make_test_pki(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  TestPki pki{folder / "ca.crt",
              folder / "ca.key",
              folder / "server.crt",
              folder / "server.key",
              folder / "other_ca.crt",
              folder / "installer_signing.key",
              {}};

  Key ca_key = new_key("EC", "P-256");
  Certificate ca = new_ca(ca_key.get(), "Parvela Test CA");
  Key server_key = new_key("EC", "P-256");
  // Signed with the CA's key, so the CA certificate has to exist first: its subject becomes the
  // issuer and its key identifier the authority key identifier.
  Certificate server = new_certificate(server_key.get(), "localhost", ca.get(), ca_key.get(),
                                       {{NID_basic_constraints, "critical,CA:FALSE"},
                                        {NID_key_usage, "critical,digitalSignature"},
                                        {NID_ext_key_usage, "serverAuth"},
                                        {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                        {NID_subject_key_identifier, "hash"},
                                        {NID_authority_key_identifier, "keyid:always"}});
  Key other_ca_key = new_key("EC", "P-256");
  Certificate other_ca = new_ca(other_ca_key.get(), "Parvela Unrelated CA");
  Key signing_key = new_key("ED25519", nullptr);

  write_certificate(pki.ca_cert, ca.get());
  write_key(pki.ca_key, ca_key.get());
  write_certificate(pki.server_cert, server.get());
  write_key(pki.server_key, server_key.get());
  write_certificate(pki.other_ca_cert, other_ca.get());
  write_key(pki.signing_key, signing_key.get());
  pki.signing_public_key_hex = raw_public_key_hex(signing_key.get());
  return pki;
}

}  // namespace parvela::testing
