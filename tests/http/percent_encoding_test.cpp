/*
 * Checks that UTF-8 bytes and reserved characters become %XX with upper-case digits, while
 * letters, digits and -_.~ stay.
 */
#include "http/percent_encoding.h"

#include <gtest/gtest.h>

namespace parvela::http {
namespace {

TEST(PercentEncoding, EncodesAllButUnreservedBytes) {
  EXPECT_EQ(percent_encode("역 1-2_a.b~"), "%EC%97%AD%201-2_a.b~");
  EXPECT_EQ(percent_encode("a'&b=c/d?#"), "a%27%26b%3Dc%2Fd%3F%23");
}

}  // namespace
}  // namespace parvela::http
