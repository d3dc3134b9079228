/*
 * Runs the update flow of an outdated client from the first question to the start of the
 * installer, against a local server and a scripted UI. Tests set config_ for the server, settings_
 * for the flow and ui_.answers for the user, then call run() and compare the boxes, events and
 * files left behind. The box at index 0 is the question about downloading; after a completed
 * download, index 1 asks about installing and index 2 tells how that ended. The derived fixtures
 * repeat this over tables of placements, download failures and signatures.
 */
#include "auth/version_update.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "file_bytes.h"
#include "platform/platform.h"
#include "support/local_service.h"
#include "support/scripted_ui.h"

namespace parvela {
namespace {

using devserver::DevServer;
using devserver::DevServerConfig;
using devserver::InstallerRedirect;
using devserver::InstallerSignature;
using devserver::read_file_bytes;
using testing::installer_bytes;
using testing::installer_path;
using testing::local_pki;
using testing::local_service_config;
using testing::ShownBox;

class VersionUpdateTest : public ::testing::Test {
 protected:
  // Both folders exist at the start, so a test that wants the fallback to the working folder has
  // to remove Downloads itself.
  void SetUp() override {
    std::filesystem::create_directories(downloads_);
    std::filesystem::create_directories(work_);
  }

  // Runs the whole flow against a service built from `config_`.
  bool run() {
    // A new server for each call, built from config_ as it is now, so changes have to be made
    // before run(). It is gone again when run() returns.
    DevServer server(config_);
    VersionUpdate update(ui_, settings_);
    // The result tells whether the installer was downloaded, not whether it was started: it is
    // true when the user puts the installation off or the start fails.
    return update.show_version_update_dialog(server.base_address() + installer_path);
  }

  // The flow ends the program: ProgramEnded passes through every handler.
  void run_to_program_end() {
    // The scripted UI throws ProgramEnded in place of ending the process, so a normal return from
    // run() means that the program would have gone on.
    try {
      run();
      FAIL() << "the flow returned";
    } catch (const testing::ProgramEnded& ended) {
      EXPECT_EQ(ended.status, 0);
    }
  }

  // The boxes and events hold paths as UTF-8 text, so expected paths take the same conversion
  // before they are compared.
  std::string path_of(const std::filesystem::path& file) const { return platform::path_utf8(file); }

  void expect_box(std::size_t index, const std::string& type, const std::string& title, const std::string& text) {
    // A failed ASSERT leaves this helper, not the test that called it; it keeps the lines below
    // from reading past the recorded boxes.
    ASSERT_LT(index, ui_.boxes.size());
    EXPECT_EQ(ui_.boxes[index].type, type);
    EXPECT_EQ(ui_.boxes[index].title, title);
    EXPECT_EQ(ui_.boxes[index].text, text);
  }

  // The members below are initialised in this order and build on one another: folder_, then home_,
  // then downloads_ and installer_, and settings_ from home_ and work_. Moving one above what it
  // uses would read an object that does not exist yet.
  testing::TempFolder folder_;
  std::filesystem::path home_ = folder_.path() / "home";
  std::filesystem::path downloads_ = home_ / "Downloads";
  std::filesystem::path work_ = folder_.path() / "work";
  // The name the default server configuration leads to, and also the one at the end of the
  // installer's address.
  std::filesystem::path installer_ = downloads_ / "Parvela_v1.0.0_setup.exe";
  testing::ScriptedUi ui_;
  DevServerConfig config_ = local_service_config();
  // Positional: public key, certificate authority, timeout, home, working folder, then the
  // low-speed limit of 1,024 bytes a second over 60 seconds.
  VersionUpdateSettings settings_{
      local_pki().signing_public_key_hex, local_pki().ca_cert.string(), std::chrono::seconds(5), home_, work_,
      {1024, std::chrono::seconds(60)}};
};

TEST_F(VersionUpdateTest, DecliningDownloadsNothing) {
  ui_.answers = {false};
  EXPECT_FALSE(run());
  expect_box(0, "yes_no", "버전 업데이트 필요",
             "현재 사용 중인 버전이 더 이상 지원되지 않습니다.\n\n최신 버전으로 업데이트가 필요합니다.\n\n"
             "지금 최신 버전을 다운로드하시겠습니까?");
  EXPECT_EQ(ui_.boxes[0].kind, MessageKind::warning);
  // The question is the only event, so no progress window was opened either.
  EXPECT_EQ(ui_.events.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(downloads_));
}

TEST_F(VersionUpdateTest, DownloadsVerifiesAndStartsTheInstallerThenEndsTheProgram) {
  ui_.answers = {true, true};
  run_to_program_end();
  EXPECT_EQ(read_file_bytes(installer_), installer_bytes());
  // The order matters: the progress window closes before the next question appears, and the
  // installer is started before the program ends, as nothing can run after that.
  const std::vector<std::string> events = {"question 버전 업데이트 필요",
                                           "progress opened",
                                           "progress closed",
                                           "question 다운로드 완료",
                                           "start " + path_of(installer_),
                                           "end 0"};
  EXPECT_EQ(ui_.events, events);
  expect_box(1, "yes_no", "다운로드 완료",
             "최신 버전 다운로드가 완료되었습니다!\n\n파일 위치: " + path_of(installer_) +
                 "\n\n지금 설치를 시작하시겠습니까?");
  EXPECT_EQ(ui_.boxes[1].kind, MessageKind::information);
  // One percentage per piece of at most 8,192 bytes, rising to 100 at the end.
  EXPECT_GE(ui_.progress.size(), (installer_bytes().size() + 8191) / 8192);
  // Equal neighbours are allowed, since several pieces can fall within the same whole percent.
  EXPECT_TRUE(std::is_sorted(ui_.progress.begin(), ui_.progress.end()));
  // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
  ASSERT_FALSE(ui_.progress.empty());
  EXPECT_EQ(ui_.progress.back(), 100);
}

TEST(WholePercentageTest, TakesTheWholePartNeverTheRoundedValue) {
  struct Case {
    long long downloaded, total;
    int percent;
  };
  // 199 of 200 is 99.5 percent and gives 99, so 100 appears only when all bytes are there. In the
  // last row 5,000,000,000 times 100 is far beyond 32 bits; the result is 83.3, cut to 83.
  const Case cases[] = {
      {0, 100000, 0},
      {1, 100000, 0},
      {999, 100000, 0},
      {8192, 100000, 8},
      {2, 3, 66},
      {1, 3, 33},
      {199, 200, 99},
      {99999, 100000, 99},
      {100000, 100000, 100},
      {5'000'000'000LL, 6'000'000'000LL, 83},
  };
  for (const auto& [downloaded, total, percent] : cases) {
    EXPECT_EQ(whole_percentage(downloaded, total), percent) << downloaded << " of " << total;
  }
}

TEST_F(VersionUpdateTest, InstallingLaterLeavesTheFileAndSaysWhereItIs) {
  // A chunked reply carries no length, so there is no total from which a percentage could be
  // worked out.
  config_.installer_chunked = true;
  // Yes to downloading, no to installing now.
  ui_.answers = {true, false};
  EXPECT_TRUE(run());
  EXPECT_EQ(read_file_bytes(installer_), installer_bytes());
  EXPECT_TRUE(ui_.progress.empty()) << "without a length the window stays at 0%";
  expect_box(2, "information", "설치 안내", "나중에 설치하려면 다음 파일을 실행해주세요:\n" + path_of(installer_));
  EXPECT_TRUE(ui_.started_programs.empty());
}

TEST_F(VersionUpdateTest, AnInstallerThatCannotStartIsShownWithItsPath) {
  ui_.answers = {true, true};
  // The text the start fails with; it must reach the user unchanged inside the error box.
  ui_.start_failure = "권한이 거부되었습니다";
  EXPECT_TRUE(run());
  expect_box(2, "error", "실행 오류",
             "설치 파일을 실행할 수 없습니다: 권한이 거부되었습니다\n\n수동으로 다음 파일을 실행해주세요:\n" +
                 path_of(installer_));
  EXPECT_TRUE(ui_.started_programs.empty());
  // A failed start must not end the program, as the user still needs the box with the path.
  EXPECT_NE(ui_.events.back(), "end 0");
}

TEST_F(VersionUpdateTest, AnOfferedNameThatIsNoPlainProgramNameReplacesNothing) {
  for (const char* offered : {"notes.txt", "NUL", "evil.dll"}) {
    // The user's file has exactly the offered name, so saving under that name would overwrite it.
    testing::write_file(downloads_ / offered, "the user's own file");
    config_.installer_content_disposition = std::string("attachment; filename=\"") + offered + "\"";
    // A fresh UI for each round: the recorded boxes and the scripted answers start again, so the
    // indexes count from 0.
    ui_ = testing::ScriptedUi();
    ui_.answers = {true, false};
    EXPECT_TRUE(run()) << offered;
    EXPECT_EQ(read_file_bytes(downloads_ / offered), "the user's own file") << offered;
    // The refused name falls back to the one in the address, so the download itself still
    // succeeds.
    EXPECT_EQ(read_file_bytes(installer_), installer_bytes()) << offered;
  }
}

// A download that breaks off, and one that trickles in below the low-speed
// limit (no deadline ends a download that goes on, however long), end as
// network failures and leave an earlier installer and nothing else.
TEST_F(VersionUpdateTest, ABrokenOrTooSlowDownloadLeavesAnEarlierInstallerAndNothingElse) {
  const struct {
    const char* name;
    std::function<void(DevServerConfig&, VersionUpdateSettings&)> configure;
  } cases[] = {
      {"broken off",
       [](DevServerConfig& config, VersionUpdateSettings&) {
         // The server promises twice the bytes it sends, so the connection ends with half of them
         // still owed.
         config.installer_content_length = std::to_string(2 * installer_bytes().size());
         // In a few pieces, so that the download has begun writing when the body breaks off.
         config.installer_rate = 5 * installer_bytes().size();
       }},
      {"below the low-speed limit",
       [](DevServerConfig& config, VersionUpdateSettings& settings) {
         config.installer_rate = 500;  // bytes a second: the whole would take over three minutes
         // The service sends 500 bytes a second, below this limit of 2,000, so the transfer is
         // given up after about a second.
         settings.low_speed = {2000, std::chrono::seconds(1)};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only config_ goes back to its defaults. What a row changes in settings_ stays for the rows
    // after it, so the one that lowers the speed limit stands last.
    config_ = local_service_config();
    c.configure(config_, settings_);
    testing::write_file(installer_, "an earlier complete installer");
    ui_ = testing::ScriptedUi();
    ui_.answers = {true};
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_.boxes.size(), 2u);
    EXPECT_TRUE(
        ui_.boxes[1].text.starts_with("다운로드 중 오류가 발생했습니다:\n\n다운로드 중 네트워크 오류가 발생했습니다: "))
        << ui_.boxes[1].text;
    // The old bytes are intact, so a download must not touch the final file before it is complete.
    EXPECT_EQ(read_file_bytes(installer_), "an earlier complete installer");
    // Counts the entries in the folder: the earlier installer is the only one, so the partial
    // download has been removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads_), std::filesystem::directory_iterator()), 1);
  }
}

// Where the file lands, and under which name.
struct PlacementCase {
  const char* name;
  std::function<void(DevServerConfig&)> configure;
  // Runs after SetUp, so it can remove or fill the folders made there.
  std::function<void(const std::filesystem::path& home, const std::filesystem::path& work)> prepare;
  std::filesystem::path file;  // relative to the test's folder
  friend void PrintTo(const PlacementCase& test_case, std::ostream* out) { *out << test_case.name; }
};

// The base fixture is already a GoogleTest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PlacementTest : public VersionUpdateTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, SavesTheWholeInstallerInTheDownloadFolder) {
  const PlacementCase& placement = GetParam();
  // A row may give nullptr for either function, and calling an empty std::function would throw.
  if (placement.configure) placement.configure(config_);
  if (placement.prepare) placement.prepare(home_, work_);
  ui_.answers = {true, false};
  EXPECT_TRUE(run());
  const std::filesystem::path file = folder_.path() / placement.file;
  EXPECT_EQ(read_file_bytes(file), installer_bytes());
  expect_box(2, "information", "설치 안내", "나중에 설치하려면 다음 파일을 실행해주세요:\n" + path_of(file));
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementTest,
    ::testing::Values(
        PlacementCase{"OfferedName", nullptr, nullptr, "home/Downloads/Parvela_v1.0.0_setup.exe"},
        PlacementCase{"NameWithFolders",
                      [](DevServerConfig& config) {
                        // After the C++ escapes the header holds doubled backslashes, which inside
                        // a quoted value stand for single ones. Both kinds of slash separate
                        // folders, so only "Parvela_v2_setup.exe" is left, and it lands in
                        // Downloads.
                        config.installer_content_disposition =
                            "attachment; filename=\"../..\\\\work/x\\\\Parvela_v2_setup.exe\"";
                      },
                      nullptr, "home/Downloads/Parvela_v2_setup.exe"},
        PlacementCase{"NoDisposition", [](DevServerConfig& config) { config.installer_content_disposition.clear(); },
                      nullptr, "home/Downloads/Parvela_v1.0.0_setup.exe"},
        PlacementCase{"NoDownloadsFolder", nullptr,
                      [](const std::filesystem::path& home, const std::filesystem::path&) {
                        // Without a Downloads folder in the home folder the installer goes to the
                        // working folder.
                        std::filesystem::remove_all(home / "Downloads");
                      },
                      "work/Parvela_v1.0.0_setup.exe"},
        PlacementCase{"ReplacesALongerFile", nullptr,
                      [](const std::filesystem::path& home, const std::filesystem::path&) {
                        // The old file is all 'x'. Comparing the whole file afterwards would
                        // reveal a tail of it left behind the new bytes.
                        testing::write_file(home / "Downloads" / "Parvela_v1.0.0_setup.exe", std::string(300000, 'x'));
                      },
                      "home/Downloads/Parvela_v1.0.0_setup.exe"},
        PlacementCase{"AfterARedirect",
                      [](DevServerConfig& config) { config.installer_redirect = InstallerRedirect::same_server; },
                      nullptr, "home/Downloads/Parvela_v1.0.0_setup.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every failed download ends in the one error box, with the row's text inside.
struct DownloadFailureCase {
  const char* name;
  std::function<void(DevServerConfig&)> configure;
  std::function<void(const std::filesystem::path& downloads)> prepare;
  // The start of the inner message, up to the reason that varies.
  const char* text;
  friend void PrintTo(const DownloadFailureCase& test_case, std::ostream* out) { *out << test_case.name; }
};

class DownloadFailureTest : public VersionUpdateTest, public ::testing::WithParamInterface<DownloadFailureCase> {};

TEST_P(DownloadFailureTest, ShowsTheDownloadErrorBox) {
  const DownloadFailureCase& failure = GetParam();
  if (failure.configure) failure.configure(config_);
  if (failure.prepare) failure.prepare(downloads_);
  // Shortened so that the service that never answers fails quickly. run() reads settings_, so this
  // has to come before it.
  settings_.timeout = std::chrono::milliseconds(300);
  ui_.answers = {true};
  EXPECT_FALSE(run());
  // The question and one error box: a failure is told once, and the question about installing is
  // not asked.
  ASSERT_EQ(ui_.boxes.size(), 2u);
  const ShownBox& box = ui_.boxes[1];
  EXPECT_EQ(box.type, "error");
  EXPECT_EQ(box.title, "다운로드 오류");
  const std::string head = std::string("다운로드 중 오류가 발생했습니다:\n\n") + failure.text;
  const std::string tail = "\n\n수동으로 최신 버전을 다운로드해주세요.";
  // The size test requires a reason between the fixed text and the closing advice, without tying
  // the test to its wording.
  EXPECT_TRUE(box.text.starts_with(head) && box.text.ends_with(tail) && box.text.size() > head.size() + tail.size())
      << box.text;
  // The progress window has to be closed on failure as well, or it would stay open behind the
  // error box.
  EXPECT_FALSE(ui_.progress_open);
  EXPECT_EQ(ui_.events.back(), "box error 다운로드 오류");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DownloadFailureTest,
    ::testing::Values(DownloadFailureCase{"NotFound", [](DevServerConfig& config) { config.installer_status = 404; },
                                          nullptr, "다운로드 중 네트워크 오류가 발생했습니다: "},
                      DownloadFailureCase{"ServerError", [](DevServerConfig& config) { config.installer_status = 500; },
                                          nullptr, "다운로드 중 네트워크 오류가 발생했습니다: "},
                      DownloadFailureCase{
                          "RedirectToPlainHttp",
                          [](DevServerConfig& config) { config.installer_redirect = InstallerRedirect::plain_http; },
                          nullptr, "다운로드 중 네트워크 오류가 발생했습니다: "},
                      DownloadFailureCase{"NeverAnswers", [](DevServerConfig& config) { config.never_reply = true; },
                                          nullptr, "다운로드 중 네트워크 오류가 발생했습니다: "},
                      DownloadFailureCase{"FolderInTheWay", nullptr,
                                          [](const std::filesystem::path& downloads) {
                                            // A folder already has the installer's name, so the
                                            // file cannot be put there. The transfer itself works,
                                            // which is why this row expects the file error and not
                                            // the network one.
                                            std::filesystem::create_directories(downloads / "Parvela_v1.0.0_setup.exe");
                                          },
                                          "파일 저장 중 오류가 발생했습니다: "}),
    [](const auto& info) { return std::string(info.param.name); });

// libcurl would refuse some of these itself, as a network failure, and let others through.
TEST_F(VersionUpdateTest, ALengthThatIsNotAWholeNumberIsAnUnexpectedError) {
  // Only plain decimal digits count as a length. Signs, fractions, exponents, a hex prefix and
  // inner blanks are refused, and the last value has only digits but exceeds 64 bits.
  for (const char* length : {"abc", "-5", "12abc", "1.5", "+5", "1e3", "0x10", "12 34", "99999999999999999999"}) {
    config_.installer_content_length = length;
    ui_ = testing::ScriptedUi();
    ui_.answers = {true};
    EXPECT_FALSE(run()) << length;
    ASSERT_EQ(ui_.boxes.size(), 2u) << length;
    // The received text is quoted in the message, so it has to be read from the header as it came
    // and not from a number already parsed.
    EXPECT_EQ(ui_.boxes[1].text, std::string("다운로드 중 오류가 발생했습니다:\n\n"
                                             "다운로드 중 예상치 못한 오류가 발생했습니다: "
                                             "content-length is not a whole number: '") +
                                     length + "'\n\n수동으로 최신 버전을 다운로드해주세요.");
    EXPECT_FALSE(ui_.progress_open) << length;
  }
  // Checked once after all rounds, so none of them may have left a file, not even a partial one.
  EXPECT_TRUE(std::filesystem::is_empty(downloads_));
}

// An installer whose origin cannot be shown is never started.
struct VerificationCase {
  const char* name;
  InstallerSignature signature;
  // False empties the public key in the settings, so that even a good signature cannot be checked.
  bool keep_key;
  const char* reason;
  friend void PrintTo(const VerificationCase& test_case, std::ostream* out) { *out << test_case.name; }
};

class VerificationTest : public VersionUpdateTest, public ::testing::WithParamInterface<VerificationCase> {};

TEST_P(VerificationTest, StartsNothingAndSaysWhy) {
  const VerificationCase& verification = GetParam();
  config_.installer_signature = verification.signature;
  if (!verification.keep_key) settings_.installer_public_key.clear();
  // The user agrees to the installation, so it is the verification alone that prevents the start.
  ui_.answers = {true, true};
  // Still true, because the download itself succeeded; the box gives the file's path so that the
  // user can look at it.
  EXPECT_TRUE(run());
  expect_box(2, "error", "실행 오류",
             std::string("설치 파일을 검증할 수 없습니다: ") + verification.reason +
                 "\n\n수동으로 다음 파일을 확인해주세요:\n" + path_of(installer_));
  EXPECT_TRUE(ui_.started_programs.empty());
  EXPECT_EQ(ui_.events.back(), "box error 실행 오류");
}

// Each row fails at a different step: the signature does not match, the signature cannot be
// fetched, or the key is unusable. The 404 in the second row belongs to the request for the
// signature; the installer itself has arrived.
INSTANTIATE_TEST_SUITE_P(Signatures, VerificationTest,
                         ::testing::Values(VerificationCase{"Wrong", InstallerSignature::wrong, true,
                                                            "서명이 일치하지 않습니다."},
                                           VerificationCase{"Missing", InstallerSignature::missing, true,
                                                            "서명 파일을 받을 수 없습니다 (HTTP 404)"},
                                           VerificationCase{"NoKey", InstallerSignature::good, false,
                                                            "설치 파일 검증용 공개 키가 올바르지 않습니다"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvela
