/*
 * Runs the sign-in rules directly, without a server or network: a JSON request body and a day go
 * in, a status and a JSON body come out. The service is built from the user list and the lowest
 * accepted version, and optionally from a file that carries the daily counts from one service
 * object to the next. Because the day is an argument, the tests move to the next day without
 * waiting for a clock.
 */
#include "sign_in_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "password_hash.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::devserver {
namespace {

using nlohmann::json;

// Year, month and day written as one number. The service is given the day and the counts file
// stores it in this form.
constexpr int day_one = 20261220;
constexpr int day_two = 20261221;

// The limit of 2 for broker2 is low enough to reach in three sign-ins, while demo's 100 stays out
// of the way.
json users() {
  return json::array({
      {{"ID", "demo"},
       {"password_hash", hash_password("demo1234", 1)},
       {"COMPANY", "데모부동산"},
       {"ACCESS_KEY", "AK"},
       {"SECRET_KEY", "SK"},
       {"daily_limit", 100}},
      {{"ID", "broker2"},
       {"password_hash", hash_password("parvela-2", 1)},
       {"COMPANY", "한강중개"},
       {"ACCESS_KEY", "AK"},
       {"SECRET_KEY", "SK"},
       {"daily_limit", 2}},
  });
}

// The default version equals the minimum that the tests give the service, so it is just accepted.
std::string request(const std::string& id, const std::string& password, const std::string& version = "1.8") {
  return json{{"ID", id}, {"password", password}, {"version", version}}.dump();
}

TEST(SignInService, RightPasswordGivesTheRecordWithoutItsHash) {
  SignInService service(users(), "1.8");
  const SignInReply reply = service.sign_in(request("demo", "demo1234"), day_one);
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body["ID"], "demo");
  EXPECT_EQ(reply.body["COMPANY"], "데모부동산");
  EXPECT_EQ(reply.body["ACCESS_KEY"], "AK");
  EXPECT_EQ(reply.body["SECRET_KEY"], "SK");
  EXPECT_FALSE(reply.body.contains("password_hash"));
}

TEST(SignInService, AnswersEachFailureWithItsStatus) {
  struct Case {
    std::string body;
    int status;
    bool unsupported_version;
  };
  // An old version and a wrong password both give 403, so the text has to tell them apart. "1.7.9"
  // is too old because 7 is below 8 in the second part, and "1" counts as lower than "1.8". A
  // version that is no number is refused as unsupported, not as a malformed request. IDs are
  // case-sensitive, and a trailing blank belongs to the password.
  const Case cases[] = {
      {"", 400, false},
      {"not json", 400, false},
      {"[]", 400, false},
      {R"({"ID":"demo","password":"demo1234"})", 400, false},
      {R"({"ID":"demo","password":1234,"version":"1.8"})", 400, false},
      {request("demo", "demo1234", "1.7"), 403, true},
      {request("demo", "demo1234", "1.7.9"), 403, true},
      {request("demo", "demo1234", "1"), 403, true},
      {request("demo", "demo1234", "one.eight"), 403, true},
      {request("demo", "demo1234", "1..8"), 403, true},
      {request("nobody", "demo1234"), 404, false},
      {request("Demo", "demo1234"), 404, false},
      {request("demo", "demo123"), 403, false},
      {request("demo", "demo1234 "), 403, false},
      // Versions compare as numbers, part by part.
      {request("demo", "demo1234", "1.10"), 200, false},
      {request("demo", "demo1234", "1.8.0"), 200, false},
      {request("demo", "demo1234", "2"), 200, false},
  };
  SignInService service(users(), "1.8");
  for (const Case& c : cases) {
    const SignInReply reply = service.sign_in(c.body, day_one);
    EXPECT_EQ(reply.status, c.status) << c.body;
    // Searching the whole dumped body finds the text whichever member holds it.
    const bool unsupported = reply.body.dump().find("Unsupported version") != std::string::npos;
    EXPECT_EQ(unsupported, c.unsupported_version) << c.body;
  }
}

TEST(SignInService, DailyLimitCountsSuccessesAndStartsAgainNextDay) {
  SignInService service(users(), "1.8");
  // Must not use up the limit: if it counted, the second right password below would already be
  // refused.
  EXPECT_EQ(service.sign_in(request("broker2", "wrong"), day_one).status, 403);
  EXPECT_EQ(service.sign_in(request("broker2", "parvela-2"), day_one).status, 200);
  EXPECT_EQ(service.sign_in(request("broker2", "parvela-2"), day_one).status, 200);
  const SignInReply over = service.sign_in(request("broker2", "parvela-2"), day_one);
  EXPECT_EQ(over.status, 403);
  // The client can only tell this 403 from a version refusal by its text.
  EXPECT_EQ(over.body.dump().find("Unsupported version"), std::string::npos);
  EXPECT_EQ(service.sign_in(request("demo", "demo1234"), day_one).status, 200) << "limits are per user";
  EXPECT_EQ(service.sign_in(request("broker2", "parvela-2"), day_two).status, 200);
}

// Each service stands for one demo run; the counts file is the demo's state.
TEST(SignInService, ACountsFileCarriesTheDaysSignInsIntoTheNextRun) {
  testing::TempFolder folder;
  const std::filesystem::path counts = folder.path() / "sign-in-counts.json";
  std::ostringstream console;
  const auto broker2 = [](SignInService& service, int day) {
    return service.sign_in(request("broker2", "parvela-2"), day).status;
  };
  {
    // Each run lives in its own block, so the earlier service is gone before the next one reads
    // the file.
    SignInService first_run(users(), "1.8", counts, console);
    EXPECT_EQ(broker2(first_run, day_one), 200);
    EXPECT_EQ(first_run.sign_in(request("broker2", "wrong"), day_one).status, 403);  // not counted
  }
  {
    SignInService second_run(users(), "1.8", counts, console);
    EXPECT_EQ(broker2(second_run, day_one), 200);
    EXPECT_EQ(broker2(second_run, day_one), 403) << "two sign-ins a day, over two runs";
  }
  {
    SignInService next_day(users(), "1.8", counts, console);
    // The file still holds two sign-ins for broker2, but for the day before, so the count starts
    // again at zero.
    EXPECT_EQ(broker2(next_day, day_two), 200);
    EXPECT_EQ(broker2(next_day, day_two), 200);
    EXPECT_EQ(broker2(next_day, day_two), 403);
    EXPECT_EQ(next_day.sign_in(request("demo", "demo1234"), day_two).status, 200);
  }
  const json kept = json::parse(parvela::testing::read_existing_file(counts));
  // The refused third attempt is not counted, so broker2 stays at 2. The outer parentheses keep
  // the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(kept, (json{{"broker2", {{"day", day_two}, {"count", 2}}}, {"demo", {{"day", day_two}, {"count", 1}}}}));
  // A counts file that does not exist yet, as in the first run, is no reason for a message.
  EXPECT_EQ(console.str(), "");
  // Without the file the counts are the run's own.
  SignInService in_memory(users(), "1.8");
  // The file has broker2 at its limit for this day, so a success shows that it was not consulted.
  EXPECT_EQ(broker2(in_memory, day_two), 200);
}

TEST(SignInService, ACountsFileThatCannotBeReadStartsTheCountsAgain) {
  testing::TempFolder folder;
  const std::filesystem::path counts = folder.path() / "sign-in-counts.json";
  // In turn: no JSON, JSON of the wrong kind, a day that is not a number, and a count for an
  // unknown user. Each must leave broker2 with its full two sign-ins. The file is written anew
  // each time, since the service stores its own counts there.
  for (const char* bytes : {"not json", "[1, 2]", R"({"broker2": {"day": "today", "count": 2}})",
                            R"({"nobody": {"day": 20261220, "count": 9}})"}) {
    parvela::testing::write_file(counts, bytes);
    std::ostringstream console;
    SignInService service(users(), "1.8", counts, console);
    EXPECT_EQ(service.sign_in(request("broker2", "parvela-2"), day_one).status, 200) << bytes;
    EXPECT_EQ(service.sign_in(request("broker2", "parvela-2"), day_one).status, 200) << bytes;
    EXPECT_EQ(service.sign_in(request("broker2", "parvela-2"), day_one).status, 403) << bytes;
  }
  // A file that cannot be written is said, and the count goes on in memory.
  const std::filesystem::path in_a_folder = folder.path() / "counts-folder";
  // A folder stands where the file should go, and its content keeps it from being replaced like an
  // empty one.
  std::filesystem::create_directories(in_a_folder / "inside");
  std::ostringstream console;
  SignInService service(users(), "1.8", in_a_folder, console);
  EXPECT_EQ(service.sign_in(request("broker2", "parvela-2"), day_one).status, 200);
  EXPECT_NE(console.str().find("Cannot keep the sign-in counts in "), std::string::npos) << console.str();
}

TEST(SignInService, RefusesBrokenUsersAndMinimumVersion) {
  // A valid entry to start from, so that each refusal below comes from the one thing changed.
  const json entry = users()[0];
  for (const char* member : {"ID", "password_hash", "daily_limit"}) {
    json broken = entry;
    broken.erase(member);
    EXPECT_THROW(SignInService(json::array({broken}), "1.8"), std::invalid_argument) << member;
  }
  json negative = entry;
  negative["daily_limit"] = -1;
  EXPECT_THROW(SignInService(json::array({negative}), "1.8"), std::invalid_argument);
  // The same ID twice would leave it open which entry counts.
  EXPECT_THROW(SignInService(json::array({entry, entry}), "1.8"), std::invalid_argument);
  EXPECT_THROW(SignInService(entry, "1.8"), std::invalid_argument);
  // In a request such a version only gets a 403, but as the minimum it would spoil every
  // comparison, so the constructor throws.
  EXPECT_THROW(SignInService(users(), "v1.8"), std::invalid_argument);
}

}  // namespace
}  // namespace parvela::devserver
