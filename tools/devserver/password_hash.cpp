/*
 * Turns a password into one line of text with a salted PBKDF2-HMAC-SHA-256 hash, and checks a
 * password against such a line. Both ways go through derive, which gives the same bytes for the
 * same password, salt, iteration count and length. hash_password chooses the salt and cost, and
 * verify_password reads them back from the stored text.
 */
#include "password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

#include "hex.h"

namespace parvela::devserver {
namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr std::size_t salt_length = 16;
constexpr std::size_t derived_length = 32;
// Far above any sane cost; a larger number in a file is a typo, not a choice.
constexpr int max_iterations = 10'000'000;

std::string derive(std::string_view password, std::string_view salt, int iterations, std::size_t length) {
  std::string key(length, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), static_cast<int>(key.size()),
                        reinterpret_cast<unsigned char*>(key.data())) != 1) {
    // Leaves verify_password as an exception too, so a failed derivation is not reported as a
    // wrong password.
    throw std::runtime_error("PBKDF2 failed");
  }
  return key;
}

// Keeps empty fields: "a$$b" gives three and empty text gives one. The fields point into text,
// which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

std::string hash_password(std::string_view password, int iterations) {
  if (iterations < 1 || iterations > max_iterations) throw std::invalid_argument("PBKDF2 iteration count out of range");
  std::string salt(salt_length, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1) {
    throw std::runtime_error("no random bytes for the salt");
  }
  return std::string(scheme) + "$" + std::to_string(iterations) + "$" + to_hex(salt) + "$" +
         to_hex(derive(password, salt, iterations, derived_length));
}

bool verify_password(std::string_view password, std::string_view stored_hash) {
  const std::vector<std::string_view> fields = split(stored_hash, '$');
  if (fields.size() != 4 || fields[0] != scheme) return false;
  int iterations = 0;
  const auto [end, error] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), iterations);
  // from_chars stops at the first character that is no digit, so "600x" parses as 600 and only the
  // end check refuses it.
  if (error != std::errc() || end != fields[1].data() + fields[1].size()) return false;
  if (iterations < 1 || iterations > max_iterations) return false;
  const std::optional<std::string> salt = from_hex(fields[2]);
  const std::optional<std::string> expected = from_hex(fields[3]);
  // An empty expected hash would compare zero bytes and match any password.
  if (!salt || !expected || expected->empty()) return false;
  // Deriving as many bytes as the stored hash holds keeps the comparison below within both
  // strings.
  const std::string actual = derive(password, *salt, iterations, expected->size());
  return CRYPTO_memcmp(actual.data(), expected->data(), expected->size()) == 0;
}

}  // namespace parvela::devserver
