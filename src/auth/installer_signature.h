// Whether a downloaded installer is the one its publisher signed: the
// detached Ed25519 signature lies beside the installer, at its address
// followed by ".sig", and is checked against the public key built into the
// program. An installer that cannot be checked counts as one that failed.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "http/http_client.h"

namespace parvela {

// Carries the Korean reason why the installer could not be verified.
class InstallerSignatureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checks `signature` (64 raw bytes) over `installer` with the raw Ed25519
// key given as 64 hex digits. Throws InstallerSignatureError.
void verify_ed25519_signature(std::string_view installer, std::string_view signature, std::string_view public_key_hex);

// Fetches the signature of the installer at `installer_address` and checks the
// downloaded `file` with it. Throws InstallerSignatureError.
void verify_installer(const std::filesystem::path& file, const std::string& installer_address,
                      std::string_view public_key_hex, const http::HttpOptions& options);

}  // namespace parvela
