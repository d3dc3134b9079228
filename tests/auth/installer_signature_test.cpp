#include "auth/installer_signature.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>

namespace parvela {
namespace {

using namespace std::string_literals;

// A key pair made for the test; the installer is signed with it.
class SignatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key_.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    ASSERT_TRUE(key_);
    unsigned char raw[32];
    std::size_t length = sizeof raw;
    ASSERT_EQ(EVP_PKEY_get_raw_public_key(key_.get(), raw, &length), 1);
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < length; ++i) {
      public_hex_ += digits[raw[i] >> 4];
      public_hex_ += digits[raw[i] & 15];
    }
  }

  std::string sign(const std::string& message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    EXPECT_EQ(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()), 1);
    EXPECT_EQ(EVP_DigestSign(context.get(), signature, &length,
                             reinterpret_cast<const unsigned char*>(message.data()), message.size()),
              1);
    return std::string(reinterpret_cast<const char*>(signature), length);
  }

  static std::string reason(const std::string& installer, const std::string& signature, const std::string& key) {
    try {
      verify_ed25519_signature(installer, signature, key);
      return "verified";
    } catch (const InstallerSignatureError& error) {
      return error.what();
    }
  }

  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, EVP_PKEY_free};
  std::string public_hex_;
};

TEST_F(SignatureTest, AcceptsOnlyTheSignedBytesUnderTheRightKey) {
  const std::string installer = "MZ installer bytes\x00\x01\x02"s;
  const std::string signature = sign(installer);
  std::string upper_hex = public_hex_;
  for (char& c : upper_hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  EXPECT_EQ(reason(installer, signature, public_hex_), "verified");
  EXPECT_EQ(reason(installer, signature, upper_hex), "verified");
  EXPECT_EQ(reason(installer + "x", signature, public_hex_), "서명이 일치하지 않습니다");
  EXPECT_EQ(reason(installer, sign("other bytes"), public_hex_), "서명이 일치하지 않습니다");
  EXPECT_EQ(reason(installer, signature.substr(0, 63), public_hex_), "서명이 일치하지 않습니다");
  EXPECT_EQ(reason(installer, "", public_hex_), "서명이 일치하지 않습니다");
}

TEST_F(SignatureTest, RefusesAKeyThatIsNotSixtyFourHexDigits) {
  const std::string installer = "installer";
  const std::string signature = sign(installer);
  const std::string not_hex = std::string(public_hex_).replace(10, 1, "g");
  for (const std::string& key : {std::string(), public_hex_.substr(0, 62), public_hex_ + "00", not_hex}) {
    EXPECT_EQ(reason(installer, signature, key), "설치 파일 검증용 공개 키가 올바르지 않습니다") << key;
  }
}

}  // namespace
}  // namespace parvela
