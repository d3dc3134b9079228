#include "gui/entry.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parvela {
namespace {

struct EntryCase {
  const char* record;
  const char* line;
};

class EntryLine : public ::testing::TestWithParam<EntryCase> {};

// A reply whose "ID" is no text, or that is no object, is refused at sign-in
// (tests/auth/user_record_test.cpp): the entry only meets records.
TEST_P(EntryLine, WritesTheSignedInUser) {
  const std::optional<UserRecord> record = parse_user_record(GetParam().record);
  ASSERT_TRUE(record.has_value());
  std::ostringstream console;
  std::vector<std::string> seen;  // what the console held when the main program started
  on_login_success(*record, console, [&](const UserRecord& launched) {
    seen.push_back(console.str());
    EXPECT_EQ(launched, *record);
  });
  EXPECT_EQ(console.str(), GetParam().line);
  EXPECT_EQ(seen, std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(Records, EntryLine,
                         ::testing::Values(EntryCase{R"({"ID": "kim", "COMPANY": "c"})", "로그인 성공: kim\n"},
                                           EntryCase{R"({"ID": "김부장"})", "로그인 성공: 김부장\n"},
                                           EntryCase{R"({"ID": ""})", "로그인 성공: \n"},
                                           EntryCase{R"({"COMPANY": "c"})", "로그인 성공: Unknown\n"},
                                           EntryCase{R"({})", "로그인 성공: Unknown\n"}),
                         [](const auto& info) { return "record" + std::to_string(info.index); });

}  // namespace
}  // namespace parvela
