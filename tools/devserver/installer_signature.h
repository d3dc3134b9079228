// The detached signature published next to the installer: Ed25519 over the
// file's bytes, 64 raw bytes, so a client holding the public key can tell
// the file comes from us and arrived whole.
#pragma once

#include <string>
#include <string_view>

namespace parvela::devserver {

// Signs with the Ed25519 private key in PEM form. Throws std::runtime_error
// when the PEM holds no Ed25519 key or signing fails.
std::string sign_installer(std::string_view private_key_pem, std::string_view installer);

}  // namespace parvela::devserver
