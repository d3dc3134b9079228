// A throwaway public-key setup for tests, written into a folder the test owns:
// a CA, a server certificate it signs for 127.0.0.1 and localhost, a second
// CA that signs nothing the servers use (for "untrusted certificate" cases),
// and an Ed25519 key pair that signs the installer. EC P-256 keys keep it fast.
#pragma once

#include <filesystem>
#include <string>

namespace parvela::testing {

struct TestPki {
  std::filesystem::path ca_cert;  // PEM; the CA a client should trust
  std::filesystem::path ca_key;
  std::filesystem::path server_cert;  // PEM; SAN IP:127.0.0.1, DNS:localhost
  std::filesystem::path server_key;
  std::filesystem::path other_ca_cert;  // PEM; an unrelated CA
  std::filesystem::path signing_key;    // PEM; Ed25519 private key
  std::string signing_public_key_hex;   // the raw 32-byte public key, 64 lowercase hex digits
};

// Writes ca.crt, ca.key, server.crt, server.key, other_ca.crt and
// installer_signing.key into the folder (created if needed).
// Throws std::runtime_error when OpenSSL fails.
TestPki make_test_pki(const std::filesystem::path& folder);

}  // namespace parvela::testing
