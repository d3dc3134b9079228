// Stored password hashes: "pbkdf2-sha256${iterations}${salt hex}${hash hex}".
// The iteration count travels with the hash, so tests can use cheap hashes
// while the demo users carry a strong one.
#pragma once

#include <string>
#include <string_view>

namespace parvela::devserver {

inline constexpr int default_pbkdf2_iterations = 600000;

// A new hash of the password with a fresh random 16-byte salt.
std::string hash_password(std::string_view password, int iterations = default_pbkdf2_iterations);

// True when the password matches the stored hash; false for a malformed hash.
// The comparison takes the same time wherever the bytes differ.
bool verify_password(std::string_view password, std::string_view stored_hash);

}  // namespace parvela::devserver
