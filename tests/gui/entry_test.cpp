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

TEST_P(EntryLine, WritesTheSignedInUser) {
  std::ostringstream console;
  std::vector<std::string> seen;  // what the console held when the main program started
  on_login_success(UserRecord::parse(GetParam().record), console,
                   [&](const UserRecord& record) { seen.push_back(console.str() + record.dump()); });
  EXPECT_EQ(console.str(), GetParam().line);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], GetParam().line + UserRecord::parse(GetParam().record).dump());
}

INSTANTIATE_TEST_SUITE_P(Records, EntryLine,
                         ::testing::Values(EntryCase{R"({"ID": "kim", "COMPANY": "c"})", "로그인 성공: kim\n"},
                                           EntryCase{R"({"ID": "김부장"})", "로그인 성공: 김부장\n"},
                                           EntryCase{R"({"ID": 42})", "로그인 성공: 42\n"},
                                           EntryCase{R"({"COMPANY": "c"})", "로그인 성공: Unknown\n"},
                                           EntryCase{R"(["ID"])", "로그인 성공: Unknown\n"}),
                         [](const auto& info) { return "record" + std::to_string(info.index); });

}  // namespace
}  // namespace parvela
