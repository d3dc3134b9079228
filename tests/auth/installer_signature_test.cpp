/*
 * Checks the Ed25519 verification of an installer: signatures are made with the test PKI's private
 * key and verified with the matching public key in hex. The reason helper turns the outcome into
 * text, so a refused signature and an unusable key can be told apart by their messages.
 */
#include "auth/installer_signature.h"

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "installer_signature.h"
#include "support/local_service.h"

namespace parvela {
namespace {

using namespace std::string_literals;

// The test PKI's signing key signs; its public key verifies.
class SignatureTest : public ::testing::Test {
 protected:
  static std::string sign(const std::string& message) {
    return devserver::sign_installer(devserver::read_file_bytes(testing::local_pki().signing_key), message);
  }

  static std::string reason(const std::string& installer, const std::string& signature, const std::string& key) {
    try {
      verify_ed25519_signature(installer, signature, key);
      return "verified";
    } catch (const InstallerSignatureError& error) {
      return error.what();
    }
  }

  const std::string public_hex_ = testing::local_pki().signing_public_key_hex;
};

TEST_F(SignatureTest, AcceptsOnlyTheSignedBytesUnderTheRightKey) {
  // The s suffix keeps the zero byte and what follows, 21 bytes in all; a plain literal would end
  // at the zero.
  const std::string installer = "MZ installer bytes\x00\x01\x02"s;
  const std::string signature = sign(installer);
  std::string upper_hex = public_hex_;
  for (char& c : upper_hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  EXPECT_EQ(reason(installer, signature, public_hex_), "verified");
  EXPECT_EQ(reason(installer, signature, upper_hex), "verified");
  EXPECT_EQ(reason(installer + "x", signature, public_hex_), "서명이 일치하지 않습니다.");
  EXPECT_EQ(reason(installer, sign("other bytes"), public_hex_), "서명이 일치하지 않습니다.");
  // An Ed25519 signature is 64 bytes. One of 63 or none gives the ordinary mismatch text, not an
  // error of its own.
  EXPECT_EQ(reason(installer, signature.substr(0, 63), public_hex_), "서명이 일치하지 않습니다.");
  EXPECT_EQ(reason(installer, "", public_hex_), "서명이 일치하지 않습니다.");
}

TEST_F(SignatureTest, RefusesAKeyThatIsNotSixtyFourHexDigits) {
  const std::string installer = "installer";
  const std::string signature = sign(installer);
  // Still 64 characters, so only the digit check can refuse it.
  const std::string not_hex = std::string(public_hex_).replace(10, 1, "g");
  // The wrong lengths are even, 0, 62 and 66 digits, so each would decode to whole bytes and has
  // to be refused for its length.
  for (const std::string& key : {std::string(), public_hex_.substr(0, 62), public_hex_ + "00", not_hex}) {
    EXPECT_EQ(reason(installer, signature, key), "설치 파일 검증용 공개 키가 올바르지 않습니다") << key;
  }
}

}  // namespace
}  // namespace parvela
