// The user record read from the text of a sign-in reply: what is a record,
// which members are kept, and what is refused.
#include "auth/user_record.h"

#include <gtest/gtest.h>

namespace parvela {
namespace {

struct RecordCase {
  const char* name;
  std::string text;
  // Empty means the text is refused. That differs from a record whose four members are all empty,
  // which is what "{}" gives.
  std::optional<UserRecord> record;
  friend void PrintTo(const RecordCase& test_case, std::ostream* out) { *out << test_case.name; }
};

class UserRecordTest : public ::testing::TestWithParam<RecordCase> {};

// Comparing the optionals checks both questions at once: whether the text was accepted and, if so,
// each member that was kept.
TEST_P(UserRecordTest, ReadsTheRecordOrRefusesIt) { EXPECT_EQ(parse_user_record(GetParam().text), GetParam().record); }

// Marks a member that the text does not have, which is allowed for all four.
const std::optional<std::string> none;

// Brackets nested `depth` deep in the member "x" of the record, which is one
// more: `depth` + 1 in all.
std::string nested_in_a_member(std::size_t depth) {
  // The brackets are balanced, so the text is well-formed JSON at any depth and only a depth limit
  // can refuse it.
  return R"({"ID":"kim","x":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UserRecordTest,
    ::testing::Values(RecordCase{"AllFourAndOthersPassedOver",
                                 R"({"ID":"kim","COMPANY":"한빛부동산","ACCESS_KEY":"AK","SECRET_KEY":"SK",)"
                                 R"("daily_limit":1000,"tags":[{"a":null}],"ok":true})",
                                 UserRecord{"kim", "한빛부동산", "AK", "SK"}},
                      RecordCase{"AnEmptyObject", "{}", UserRecord{}},
                      RecordCase{"WithoutId", R"({"COMPANY":"c"})", UserRecord{none, "c", none, none}},
                      RecordCase{"BlanksAround", " \n{ \"ID\" : \"kim\" }\t", UserRecord{"kim", none, none, none}},
                      RecordCase{"EscapesRead", R"({"ID":"\uae40\"k\""})", UserRecord{"김\"k\"", none, none, none}},
                      RecordCase{"TwoIds", R"({"ID":"a","ID":"b"})", std::nullopt},
                      RecordCase{"TwoOfAMemberNotRead", R"({"x":1,"x":2,"ID":"a"})", UserRecord{"a", none, none, none}},
                      RecordCase{"ReadMembersOnlyAtTheTop", R"({"x":{"ID":5,"COMPANY":[]},"ID":"kim"})",
                                 UserRecord{"kim", none, none, none}},
                      RecordCase{"NestedAsDeepAsAllowed", nested_in_a_member(63), UserRecord{"kim", none, none, none}},
                      RecordCase{"NestedOneTooDeep", nested_in_a_member(64), std::nullopt},
                      RecordCase{"AHundredThousandOpenBrackets", R"({"x":)" + std::string(100000, '['), std::nullopt},
                      RecordCase{"AHundredThousandClosedBrackets", nested_in_a_member(100000), std::nullopt},
                      RecordCase{"AnArray", "[1,2,3]", std::nullopt},
                      RecordCase{"AnArrayOfARecord", R"([{"ID":"kim"}])", std::nullopt},
                      RecordCase{"AText", R"("kim")", std::nullopt}, RecordCase{"ANumber", "42", std::nullopt},
                      RecordCase{"Null", "null", std::nullopt}, RecordCase{"ANumberId", R"({"ID":42})", std::nullopt},
                      RecordCase{"ANullCompany", R"({"COMPANY":null})", std::nullopt},
                      RecordCase{"AnArrayKey", R"({"ACCESS_KEY":["AK"]})", std::nullopt},
                      RecordCase{"AnObjectSecret", R"({"SECRET_KEY":{"v":"SK"}})", std::nullopt},
                      RecordCase{"ABooleanId", R"({"ID":true})", std::nullopt},
                      RecordCase{"TwoRecords", R"({"ID":"a"}{"ID":"b"})", std::nullopt},
                      RecordCase{"Unclosed", R"({"ID":"kim")", std::nullopt}, RecordCase{"Empty", "", std::nullopt},
                      RecordCase{"Html", "<html><body>Service Unavailable</body></html>", std::nullopt},
                      RecordCase{"NotUtf8", "{\"ID\":\"k\xFFm\"}", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvela
