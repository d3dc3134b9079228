/*
 * Checks that password hashes can be written, read back and matched, and that damaged ones are
 * refused without an exception. A stored hash carries its own round count and salt, so verifying
 * needs only the password and that one string.
 */
#include "password_hash.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace parvela::devserver {
namespace {

TEST(PasswordHash, FreshHashVerifiesOnlyItsPassword) {
  const std::string stored = hash_password("demo1234", 1000);
  // The parts are algorithm, rounds, 16 salt bytes and 32 hash bytes, both in hex.
  EXPECT_TRUE(std::regex_match(stored, std::regex(R"(pbkdf2-sha256\$1000\$[0-9a-f]{32}\$[0-9a-f]{64})"))) << stored;
  EXPECT_TRUE(verify_password("demo1234", stored));
  EXPECT_FALSE(verify_password("demo1235", stored));
  EXPECT_FALSE(verify_password("", stored));
  EXPECT_NE(stored, hash_password("demo1234", 1000)) << "every hash needs its own salt";
}

// PBKDF2-HMAC-SHA256("passwd", "salt", 1 iteration, 64 bytes) from RFC 7914:
// a hash written by any other standard tool must verify.
TEST(PasswordHash, VerifiesPublishedVector) {
  // This hash is 64 bytes long, twice what `hash_password` writes, so verifying has to take the
  // length from the stored text.
  const std::string stored =
      "pbkdf2-sha256$1$73616c74$"
      "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783";
  EXPECT_TRUE(verify_password("passwd", stored));
  EXPECT_FALSE(verify_password("Passwd", stored));
}

TEST(PasswordHash, MalformedStoredHashesNeverVerify) {
  const std::string good = hash_password("pw", 10);
  // Everything from the second '$' on, so each case below can swap the algorithm or the rounds and
  // keep a matching salt and hash.
  const std::string salt_and_hash = good.substr(good.find('$', good.find('$') + 1));
  for (const std::string& stored : {
           std::string(),
           std::string("pw"),
           "pbkdf2-sha1$10" + salt_and_hash,
           "pbkdf2-sha256$0" + salt_and_hash,
           "pbkdf2-sha256$-5" + salt_and_hash,
           "pbkdf2-sha256$10x" + salt_and_hash,
           "pbkdf2-sha256$99999999999" + salt_and_hash,
           good + "$00",
           good.substr(0, good.size() - 1),
           good.substr(0, good.rfind('$') + 1),
           good.substr(0, good.size() - 2) + "zz",
       }) {
    EXPECT_FALSE(verify_password("pw", stored)) << stored;
  }
  EXPECT_TRUE(verify_password("pw", good));
}

}  // namespace
}  // namespace parvela::devserver
