// The UTF-8 path helpers, the home folder and the local time, through the
// operating system's own calls: on Windows the wide ones, which is where
// Korean names and the user's profile folder could be lost.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "support/temp_folder.h"
#include "support/test_files.h"
#include "wide_text.h"

namespace parvela::platform {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
using testing::wide;
#endif

// Sets an environment variable of this process, or removes it when given no
// value, and puts the earlier value back when it goes. Windows keeps the C library's
// copy in UTF-16, so the value goes in through the wide call there.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
#ifdef _WIN32
    if (const wchar_t* old = _wgetenv(wide(name_).c_str())) saved_ = std::wstring(old);
#else
    if (const char* old = std::getenv(name_.c_str())) saved_ = std::string(old);
#endif
    set(value ? std::optional<Text>(native(*value)) : std::nullopt);
  }
  ~ScopedVariable() { set(saved_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
#ifdef _WIN32
  using Text = std::wstring;
  static Text native(const std::string& utf8) { return wide(utf8); }
  // An empty value removes the variable.
  void set(const std::optional<Text>& value) { _wputenv_s(wide(name_).c_str(), value ? value->c_str() : L""); }
#else
  using Text = std::string;
  static Text native(const std::string& utf8) { return utf8; }
  void set(const std::optional<Text>& value) {
    value ? setenv(name_.c_str(), value->c_str(), 1) : unsetenv(name_.c_str());
  }
#endif

  std::string name_;
  std::optional<Text> saved_;
};

TEST(Utf8PathTest, KoreanNamesAreCreatedReadBackAndListedAsWritten) {
  const testing::TempFolder temp;
  const std::string folder_name = "강남구 매물";
  const std::set<std::string> names = {"역삼동 3층 사무실.txt",
                                       "12.01[강남역]100~300만원30~50평-99~99층3`200briefing.txt", "(nam)new12.01.xlsx",
                                       "지하1층~지상2층 ㎡.tsv"};
  const fs::path folder = temp.path() / utf8_path(folder_name);
  fs::create_directory(folder);
  for (const std::string& name : names) testing::write_file(folder / utf8_path(name), "내용: " + name);

  std::set<std::string> listed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = path_utf8(entry.path().filename());
    listed.insert(name);
    EXPECT_EQ(testing::read_existing_file(entry.path()), "내용: " + name);
  }
  EXPECT_EQ(listed, names);
  EXPECT_EQ(path_utf8(fs::directory_iterator(temp.path())->path().filename()), folder_name);
}

TEST(Utf8PathTest, TheSystemHoldsTheNameInItsOwnEncoding) {
  // On Windows a name is UTF-16: a path made from the bytes in the ANSI code
  // page instead would hold other characters.
#ifdef _WIN32
  EXPECT_EQ(utf8_path("강남역 3층.txt").native(), L"강남역 3층.txt");
  EXPECT_EQ(utf8_path("C:\\매물\\목록.tsv").filename().native(), L"목록.tsv");
#else
  EXPECT_EQ(utf8_path("강남역 3층.txt").native(), "강남역 3층.txt");
#endif
  EXPECT_EQ(path_utf8(utf8_path("강남역 3층.txt")), "강남역 3층.txt");
}

#ifdef _WIN32
constexpr const char* kHomeVariable = "USERPROFILE";
constexpr const char* kKoreanHome = "C:\\Users\\김민수";
#else
constexpr const char* kHomeVariable = "HOME";
constexpr const char* kKoreanHome = "/home/김민수";
#endif

TEST(HomeFolderTest, IsTheUsersProfileFolderWithAKoreanName) {
  const ScopedVariable home(kHomeVariable, kKoreanHome);
  EXPECT_EQ(path_utf8(home_folder()), kKoreanHome);
}

TEST(HomeFolderTest, IsTheWorkingFolderWithoutAProfile) {
  const ScopedVariable home(kHomeVariable, std::nullopt);
  EXPECT_EQ(home_folder(), working_folder());
}

// A zone without daylight saving time that both C libraries read from TZ.
class KoreanTimeZone : public ::testing::Test {
 protected:
  static void read_zone() {
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
  }
  void SetUp() override { read_zone(); }
  void TearDown() override {
    zone_.reset();
    read_zone();
  }

 private:
  std::optional<ScopedVariable> zone_{std::in_place, "TZ", "KST-9"};
};

TEST_F(KoreanTimeZone, LocalTimeIsTheCalendarTimeOfTheComputersZone) {
  // 2024-03-14 15:30:00 UTC, which is already the 15th in Seoul.
  const auto moment = std::chrono::system_clock::from_time_t(1710430200);
  const std::tm local = local_time(moment);
  EXPECT_EQ(local.tm_year + 1900, 2024);
  EXPECT_EQ(local.tm_mon + 1, 3);
  EXPECT_EQ(local.tm_mday, 15);
  EXPECT_EQ(local.tm_hour, 0);
  EXPECT_EQ(local.tm_min, 30);
}

}  // namespace
}  // namespace parvela::platform
