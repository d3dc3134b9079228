// parvela-cli end to end on a small sample bucket in a folder: the exit
// statuses, the rows on standard output and the files it writes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "build_settings.h"
#include "listings/tables/columns.h"
#include "platform/platform.h"
#include "sample_data.h"
#include "storage/s3_client.h"
#include "storage/s3_encoding.h"
#include "support/fault_proxy.h"
#include "support/local_s3.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "table/csv_reader.h"
#include "table/text_form.h"
#include "table/xlsx_reader.h"

namespace parvela {
namespace {

namespace fs = std::filesystem;

// The status stays at -1 when the program did not end by a normal exit, so a crash cannot pass for
// one of the statuses the tests expect.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Makes one shell word of any argument. Inside single quotes only the quote itself is special, so
// each one closes the string, adds an escaped quote and opens the string again: a'b becomes
// 'a'\''b'. The snapshot names need this, since they hold backquotes, brackets and tildes that the
// shell would otherwise act on.
std::string quoted(const std::string& argument) {
  std::string out = "'";
  for (char c : argument) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the real program through the shell against one sample bucket that the tests of a suite
// share. The bucket must stay as it was written: a test that removes or rewrites files in it works
// on a copy under scratch(). The scratch folder is shared too, so file names chosen there must not
// clash between tests.
class CliTest : public ::testing::Test {
 protected:
  // Runs once for each suite, so CliTest and CliWorkbooks each get a bucket of their own through
  // the same pointer. The folder has to exist first, because bucket() reads folder_. The tests pin
  // numbers taken from this data, such as 330 rows and 12 data files, so other arguments here can
  // mean other numbers there.
  static void SetUpTestSuite() {
    folder_ = new testing::TempFolder;
    sample_data::write_sample_data({0.003, 11, bucket(), "데모부동산"});
  }
  static void TearDownTestSuite() { delete folder_; }
  static fs::path bucket() { return folder_->path() / "bucket"; }
  static fs::path scratch() { return folder_->path(); }

  // The program with these arguments; the bucket folder is added as --data
  // right after the subcommand when `with_data` is set.
  static Outcome cli(std::vector<std::string> arguments, bool with_data = true, const std::string& environment = "") {
    // {"days"} becomes days --data BUCKET. The check for an empty list matters because begin() + 1
    // would lie past its end.
    if (with_data && !arguments.empty()) {
      arguments.insert(arguments.begin() + 1, {"--data", platform::path_utf8(bucket())});
    }
    // The environment text goes in unquoted, so that the shell reads it as assignments or as an
    // env command. It must therefore end in a space and be valid shell text as it stands.
    std::string command = environment + quoted(PARVELA_CLI);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    // Each run overwrites the same two files, so two runs must not overlap; the outcome keeps its
    // own copies of the text. With standard input at /dev/null the program can never wait for
    // someone to type.
    const fs::path out = scratch() / "out.txt", err = scratch() / "err.txt";
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit status: an exit with 2 usually arrives as
    // 512, which WEXITSTATUS turns back into 2. A program killed by a signal shows up as -1 or as
    // 128 plus the signal number, depending on how the shell started it.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing::read_file(out), testing::read_file(err)};
  }

  // Set in SetUpTestSuite and deleted in TearDownTestSuite, so bucket(), scratch() and cli() can
  // be used only between the two.
  static testing::TempFolder* folder_;
};

testing::TempFolder* CliTest::folder_ = nullptr;

// Help and version have to work with no data source at all, so nothing is added to these lines.
// The version line is compared whole, with its newline, to catch anything else printed beside it.
TEST_F(CliTest, HelpAndVersionExitWithZero) {
  EXPECT_EQ(cli({"--help"}, false).status, 0);
  for (const char* command : {"load", "search", "save", "new-since", "days", "daily", "combos"}) {
    const Outcome help = cli({command, "--help"}, false);
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find("--data"), std::string::npos) << command;
  }
  const Outcome version = cli({"--version"}, false);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "parvela-cli " + std::string(build_settings::app_version) + "\n");
}

// Every usage error exits with 2 and says what was wrong, before anything is
// read: the data source is added to each line but the last few.
TEST_F(CliTest, UsageErrorsExitWithTwoAndSayWhy) {
  // The test does not create this folder: the cases that name it are to be refused on their
  // arguments alone.
  const std::string update = platform::path_utf8(scratch() / "update");
  const struct {
    std::vector<std::string> arguments;
    bool with_data;
    // Looked for anywhere in the error text, so a case can give the full message or just the
    // option that must be named.
    std::string said;  // on standard error
  } cases[] = {
      {{"search", "--fee-min", "12a"}, true, "--fee-min: invalid literal for a whole number: '12a'"},
      // The search form takes these; the bounds' reader does not.
      {{"search", "--m2-min", "1e5"}, true, "--m2-min: invalid literal for a whole number: '1e5'"},
      {{"search", "--m2-max", "1e400"}, true, "--m2-max: invalid literal for a whole number: '1e400'"},
      {{"search", "--noc-min", "-"}, true, "--noc-min: invalid literal for a whole number: '-'"},
      {{"save", "--fee-max", "1.5", "--update-dir", update}, true, "--fee-max: invalid literal"},
      {{"search", "--street", "옆길"}, true, "--street"},
      {{"search", "--floor-types", "단층,복층"}, true, "unknown floor type '복층'"},
      {{"new-since", "--update-dir", update, "--entry", "../../12.01[a]1~2만원1~2평1~2층1`2briefing.txt"},
       true,
       "--entry: The name holds a path separator"},
      {{"new-since", "--update-dir", update, "--entry", "sub\\12.01briefing.txt"},
       true,
       "--entry: The name holds a path separator"},
      {{"new-since", "--update-dir", update, "--entry", ".."}, true, "--entry: The name stands for a folder"},
      {{"new-since", "--update-dir", update, "--entry", ""}, true, "--entry: The name is empty"},
      {{}, false, "A subcommand is required"},
      {{"nosuch"}, false, "parvela-cli: unknown subcommand 'nosuch'"},
      {{"frobnicate", "--data", "x"}, false, "parvela-cli: unknown subcommand 'frobnicate'"},
      {{"load"}, false, "parvela-cli: give a data source: --data DIR, or --endpoint URL --bucket NAME"},
      {{"days"}, false, "parvela-cli: give a data source"},
      {{"load", "--endpoint", "http://127.0.0.1:1"}, false, "--bucket"},  // no --bucket
  };
  for (const auto& c : cases) {
    // front() is undefined on an empty list, and one of the cases has no arguments.
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
    const Outcome outcome = cli(c.arguments, c.with_data);
    EXPECT_EQ(outcome.status, 2) << line << ": " << outcome.err;
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << line << ": " << outcome.err;
    // Standard output stays empty on a usage error, so a reader of the rows never takes a message
    // for data.
    EXPECT_EQ(outcome.out, "") << line;
  }
}

// An entry was joined to the update folder unchecked: "../../" reached two
// folders up and rewrote a snapshot there.
TEST_F(CliTest, NewSinceNeverReachesOutOfTheUpdateFolder) {
  // The update folder lies two levels below outside, so an entry that starts with "../../" points
  // exactly at the snapshot written there. Without a real file at that place the test could not
  // tell a refusal from a miss.
  const fs::path outside = scratch() / "outside";
  const fs::path update = outside / "a" / "b";
  fs::create_directories(update);
  const std::string condition = "12.01[강남역]100~300만원30~50평-99~99층3`200";
  // An entry ends in "briefing.txt" where its snapshot ends in ".txt"; the rest of the two names
  // is the same.
  const fs::path snapshot = outside / platform::utf8_path(condition + ".txt");
  // Headings and no listings, so storing any row here would change the text compared at the end.
  testing::write_file(snapshot, "소재지\t지번\t해당층\n");
  const Outcome outcome =
      cli({"new-since", "--update-dir", platform::path_utf8(update), "--entry", "../../" + condition + "briefing.txt"});
  EXPECT_EQ(outcome.status, 2) << outcome.err;
  EXPECT_EQ(testing::read_file(snapshot), "소재지\t지번\t해당층\n");
}

// Checks the same load twice, by the printed row count and by the dumped file read back. A tab or
// line break that slipped into a field unquoted would break the second count.
TEST_F(CliTest, LoadPrintsTheTablesAndDumpsThemAsTsv) {
  const fs::path dump = scratch() / "dump";
  const Outcome load = cli({"load", "--dump", platform::path_utf8(dump)});
  ASSERT_EQ(load.status, 0) << load.err;
  EXPECT_NE(load.out.find("data_base: 330 rows"), std::string::npos) << load.out;
  EXPECT_NE(load.out.find("decompress and parse: "), std::string::npos);
  for (const char* name : {"data_base.tsv", "detail_database.tsv", "park_database.tsv", "CEL.tsv"}) {
    const std::string text = testing::read_file(dump / name);
    EXPECT_FALSE(text.empty()) << name;
    // The dump ends its lines with a bare newline on every table; a carriage return would also end
    // up inside the last field for simple readers.
    EXPECT_EQ(text.find('\r'), std::string::npos) << name;
  }
  EXPECT_EQ(table::read_csv(testing::read_file(dump / "data_base.tsv"), '\t').row_count(), 330u);
}

// The bounds are wide so that many listings match. Rows go to standard output and notices to
// standard error, which is why the whole of standard output can be parsed as a table.
TEST_F(CliTest, SearchPrintsTheMapRowsAndWritesThePage) {
  const fs::path page = scratch() / "search.html";
  const Outcome all = cli({"search", "--m2-min", "1", "--m2-max", "500", "--fee-max", "9000", "--street", "both",
                           "--html", platform::path_utf8(page)});
  ASSERT_EQ(all.status, 0) << all.err;
  const table::Table rows = table::read_csv(all.out, '\t');
  EXPECT_GT(rows.row_count(), 10u);
  EXPECT_EQ(rows.columns().front().name.display(), "소재지");
  EXPECT_EQ(rows.columns().back().name.display(), "기계식주차");
  // The notice says that no search words were given. It must appear here and be absent from the
  // run with --words below.
  EXPECT_NE(all.err.find("검색어가 없습니다."), std::string::npos);
  // This call belongs to the marker cluster plugin of Leaflet, so finding it shows that the page
  // holds the clustered map and not just a table.
  EXPECT_NE(testing::read_file(page).find("L.markerClusterGroup"), std::string::npos);

  const Outcome narrowed = cli({"search", "--m2-min", "1", "--m2-max", "500", "--fee-max", "9000", "--words", "주차"});
  ASSERT_EQ(narrowed.status, 0) << narrowed.err;
  EXPECT_EQ(narrowed.err.find("검색어가 없습니다."), std::string::npos);
  // The words are taken as a pattern, and an open parenthesis alone is not a valid one. This
  // counts as a failed run, status 1, not as a usage error, status 2.
  EXPECT_EQ(cli({"search", "--words", "("}).status, 1);  // an invalid pattern ends the search
}

// The date is fixed with --today, so the printed name does not depend on the day the test runs.
// The name carries the whole condition: the fees 100 and 2000 come from the arguments, while the
// bounds left out show as their defaults, such as 1~99999 and -99~99.
TEST_F(CliTest, SaveThenNewSinceFindsNothingAndLeavesTheSnapshot) {
  const fs::path update = scratch() / "update";
  const Outcome save = cli({"save", "--fee-min", "100", "--fee-max", "2000", "--name", "역삼", "--today", "12.21",
                            "--update-dir", platform::path_utf8(update)});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(save.out, "12.21[역삼]100~2000만원1~99999평-99~99층0`99\n");
  const fs::path snapshot = update / platform::utf8_path("12.21[역삼]100~2000만원1~99999평-99~99층0`99.txt");
  const std::string before = testing::read_file(snapshot);
  EXPECT_TRUE(before.starts_with("소재지\t지번\t해당층\n"));
  const Outcome check = cli({"new-since", "--update-dir", platform::path_utf8(update), "--entry",
                             "12.21[역삼]100~2000만원1~99999평-99~99층0`99briefing.txt"});
  // Finding nothing new is a normal end with status 0; only the notice on standard error tells it
  // apart.
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.err.find("새로운 매물이 없습니다."), std::string::npos);
  EXPECT_EQ(testing::read_file(snapshot), before);
  // The name is acceptable but no snapshot goes with it, so the run fails with 1 and not with the
  // 2 of a refused name.
  EXPECT_EQ(cli({"new-since", "--update-dir", platform::path_utf8(update), "--entry", "없는briefing.txt"}).status, 1);
}

// The first run must print listings and also store them in the snapshot; the second run, with the
// same entry, proves the storing by finding nothing new. Because the snapshot is rewritten, both
// work on a copy of the company's folder.
TEST_F(CliTest, NewSinceShowsTheListingsMissingFromAStoredSnapshot) {
  const fs::path company = bucket() / "update" / platform::utf8_path("데모부동산");
  const fs::path update = scratch() / "company-copy";
  fs::copy(company, update, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string entry = "12.01[강남역]100~300만원30~50평-99~99층3`200briefing.txt";
  const Outcome first = cli({"new-since", "--update-dir", platform::path_utf8(update), "--entry", entry});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_GT(table::read_csv(first.out, '\t').row_count(), 0u);
  const Outcome second = cli({"new-since", "--update-dir", platform::path_utf8(update), "--entry", entry});
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.err.find("새로운 매물이 없습니다."), std::string::npos);
}

TEST_F(CliTest, DaysDailyAndCombos) {
  const Outcome days = cli({"days"});
  ASSERT_EQ(days.status, 0) << days.err;
  EXPECT_TRUE(days.out.starts_with("2025.12.01 신규매물\n"));
  // One line for each day, each ended by a newline, so counting newlines counts the days.
  EXPECT_EQ(std::count(days.out.begin(), days.out.end(), '\n'), 15);
  // A line printed by days can be passed back as it is; the date alone must give the same rows.
  const Outcome daily = cli({"daily", "2025.12.01 신규매물"});
  ASSERT_EQ(daily.status, 0) << daily.err;
  EXPECT_EQ(daily.out, cli({"daily", "2025.12.01"}).out);
  EXPECT_TRUE(daily.out.starts_with("소재지\t지번\t해당층\t"));
  EXPECT_EQ(cli({"daily", "1999.01.01"}).out, "");  // no files: the quiet end

  const fs::path map_rows = scratch() / "map_rows.tsv";
  const Outcome combos = cli(
      {"combos", "--target", "60", "--margin", "40", "--price", "99999", "--map-rows", platform::path_utf8(map_rows)});
  ASSERT_EQ(combos.status, 0) << combos.err;
  EXPECT_NE(combos.err.find("검색 완료"), std::string::npos);
  // The number of sets is not pinned. It is taken from the printed rows, and the count in the
  // message and the rows of the map file must both agree with it.
  const size_t sets = table::read_csv(combos.out, '\t').row_count();
  EXPECT_GT(sets, 0u);
  EXPECT_NE(combos.err.find("총 " + std::to_string(sets) + "개의 조합을 찾았습니다."), std::string::npos);
  EXPECT_EQ(table::read_csv(testing::read_file(map_rows), '\t').row_count(), sets);
  // A target without a number is an input error, status 2, while a station that matches nothing,
  // below, is a valid search with an empty result and status 0.
  const Outcome input_error = cli({"combos", "--target", ""});
  EXPECT_EQ(input_error.status, 2) << input_error.err;
  EXPECT_NE(input_error.err.find("입력 오류"), std::string::npos);
  const Outcome nothing = cli({"combos", "--station", "없는역이름"});
  EXPECT_EQ(nothing.status, 0) << nothing.err;
  EXPECT_NE(nothing.err.find("조건에 맞는 조합을 찾지 못했습니다."), std::string::npos);
}

// One subcommand run with --xlsx. The text in `what` names the test as well as its files, so it
// must be unique and hold only letters, digits and underscores: hence new_since for new-since.
struct WorkbookCase {
  const char* what;
  std::vector<std::string> arguments;  // {out} and {rows} stand for files in the scratch folder
  // Where the rows of the workbook are printed: "out" for standard output,
  // "rows" for the --map-rows file, "snapshot" for the saved snapshot file.
  std::string printed;
};

// Takes cli() and the folders from CliTest and adds the parameter.
class CliWorkbooks : public CliTest, public ::testing::WithParamInterface<WorkbookCase> {};

// --xlsx writes the workbook of the rows the subcommand prints (combos: of
// its map rows; save: of the snapshot it saved), row for row.
TEST_P(CliWorkbooks, HoldTheRowsTheSubcommandPrints) {
  // Names built from the case keep the runs apart, so a workbook left by one case cannot be read
  // as the result of another.
  const fs::path workbook = scratch() / (std::string(GetParam().what) + ".xlsx");
  const fs::path map_rows = scratch() / (std::string(GetParam().what) + "-rows.tsv");
  const fs::path update = scratch() / (std::string(GetParam().what) + "-update");
  fs::copy(bucket() / "update" / platform::utf8_path("데모부동산"), update, fs::copy_options::recursive);
  std::vector<std::string> arguments = GetParam().arguments;
  // The cases are built when the tests are registered, before the scratch folder exists, so they
  // carry placeholders that are filled in here. Only an argument that is a placeholder as a whole
  // is replaced.
  for (std::string& argument : arguments) {
    if (argument == "{out}") argument = platform::path_utf8(workbook);
    if (argument == "{rows}") argument = platform::path_utf8(map_rows);
    if (argument == "{update}") argument = platform::path_utf8(update);
  }
  const Outcome run = cli(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  std::string printed = run.out;
  if (GetParam().printed == "rows") printed = testing::read_file(map_rows);
  if (GetParam().printed == "snapshot") {
    // save prints the snapshot's name and a newline. Dropping the last character and adding ".txt"
    // gives the file, whatever date the name starts with.
    printed = testing::read_file(update / platform::utf8_path(run.out.substr(0, run.out.size() - 1) + ".txt"));
  }
  const table::Table expected = table::read_csv(printed, '\t');
  const table::Table written = table::read_xlsx(testing::read_existing_file(workbook));
  // Two empty tables would agree on everything below, so at least one row is required first.
  ASSERT_GT(expected.row_count(), 0u);
  ASSERT_EQ(written.row_count(), expected.row_count());
  ASSERT_EQ(written.column_count(), expected.column_count());
  for (size_t c = 0; c < expected.column_count(); ++c) {
    EXPECT_EQ(written.columns()[c].name.display(), expected.columns()[c].name.display());
  }
  // Headings are compared for all columns, cells only for the lot number, row by row, which also
  // checks the order. Both sides go through cell_text, so they are compared as text.
  const table::Column& lots = written.column(listings::col::lot_number);
  for (size_t r = 0; r < expected.row_count(); ++r) {
    EXPECT_EQ(table::cell_text(lots.cell(r)), table::cell_text(expected.column(listings::col::lot_number).cell(r)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Subcommands, CliWorkbooks,
    ::testing::Values(WorkbookCase{"search",
                                   {"search", "--m2-min", "1", "--m2-max", "500", "--fee-max", "9000", "--street",
                                    "both", "--xlsx", "{out}"},
                                   "out"},
                      WorkbookCase{"daily", {"daily", "2025.12.01 신규매물", "--xlsx", "{out}"}, "out"},
                      WorkbookCase{"new_since",
                                   {"new-since", "--update-dir", "{update}", "--entry",
                                    "12.01[강남역]100~300만원30~50평-99~99층3`200briefing.txt", "--xlsx", "{out}"},
                                   "out"},
                      WorkbookCase{"combos",
                                   {"combos", "--target", "60", "--margin", "40", "--price", "99999", "--map-rows",
                                    "{rows}", "--xlsx", "{out}"},
                                   "rows"},
                      WorkbookCase{"save",
                                   {"save", "--fee-min", "100", "--fee-max", "2000", "--update-dir", "{update}",
                                    "--xlsx", "{out}"},
                                   "snapshot"}),
    [](const auto& info) { return std::string(info.param.what); });

// A file that could not be read makes the data incomplete: each subcommand
// that reads it still prints its rows, then exits with status 3.
TEST_F(CliTest, AFileNotReadExitsWithThreeAfterTheRows) {
  // Files are removed below, so this is done to a copy. One is a data file that every load reads,
  // the other belongs to a single day.
  const fs::path partial = scratch() / "partial";
  fs::copy(bucket(), partial, fs::copy_options::recursive);
  fs::remove(partial / "gangbuk(light).csv.gz");
  fs::remove(partial / "new" / "(buk)new2025.12.01.xlsx");
  const std::string data = platform::path_utf8(partial);
  struct Case {
    std::vector<std::string> arguments;
    std::string printed;  // the beginning of standard output
  };
  const std::vector<Case> cases = {
      {{"load", "--data", data}, "data_base: "},
      {{"search", "--data", data, "--m2-min", "1", "--m2-max", "500", "--fee-max", "9000"}, "소재지\t지번\t"},
      {{"daily", "--data", data, "2025.12.01"}, "소재지\t지번\t해당층\t"},
      {{"combos", "--data", data, "--target", "60", "--margin", "40", "--price", "99999"}, "소재지\t지번\t"}};
  // The arguments already name the partial folder, so the shared bucket must not be added as well.
  for (const Case& c : cases) {
    const Outcome outcome = cli(c.arguments, false);
    EXPECT_EQ(outcome.status, 3) << c.arguments.front() << ": " << outcome.err;
    EXPECT_TRUE(outcome.out.starts_with(c.printed)) << c.arguments.front() << ": " << outcome.out;
    EXPECT_NE(outcome.err.find("File not found: gangbuk(light).csv.gz"), std::string::npos) << outcome.err;
  }
  // Only the day file missing: the load was whole, the day was not.
  fs::copy_file(bucket() / "gangbuk(light).csv.gz", partial / "gangbuk(light).csv.gz");
  // load does not read the day files, so it is complete again, while daily for that day still ends
  // with 3.
  EXPECT_EQ(cli({"load", "--data", data}, false).status, 0);
  EXPECT_EQ(cli({"daily", "--data", data, "2025.12.01"}, false).status, 3);
  // A usage error stays one.
  EXPECT_EQ(cli({"search", "--data", data, "--fee-min", "12a"}, false).status, 2);
}

// Every file of the sample bucket under its key.
void upload_sample(const testing::LocalS3Server& server, const fs::path& bucket) {
  storage::S3Client store(server.client_settings());
  for (const auto& file : fs::recursive_directory_iterator(bucket)) {
    if (file.is_regular_file()) {
      store.upload_file(file.path(), platform::path_utf8(fs::relative(file.path(), bucket)));
    }
  }
}

TEST_F(CliTest, LoadReadsTheStoreWithTheKeysOfTheEnvironment) {
  testing::LocalS3Server server;
  upload_sample(server, bucket());
  const std::vector<std::string> source = {"--endpoint", server.endpoint(), "--bucket", server.bucket()};
  std::vector<std::string> load = {"load"};
  load.insert(load.end(), source.begin(), source.end());
  // env -u takes the two variables out of the inherited environment; otherwise keys set on the
  // developer's machine would hide the failure expected here.
  const Outcome without_keys = cli(load, false, "env -u AWS_ACCESS_KEY_ID -u AWS_SECRET_ACCESS_KEY ");
  EXPECT_EQ(without_keys.status, 1);
  EXPECT_NE(without_keys.err.find("AWS_ACCESS_KEY_ID"), std::string::npos);
  const Outcome loaded = cli(load, false, "AWS_ACCESS_KEY_ID=S3RVER AWS_SECRET_ACCESS_KEY=S3RVER ");
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_NE(loaded.out.find("data_base: 330 rows"), std::string::npos) << loaded.out;
  std::vector<std::string> days = {"days"};
  days.insert(days.end(), source.begin(), source.end());
  // The same data must give the same days whether it is read from the store or from the folder.
  EXPECT_EQ(cli(days, false, "AWS_ACCESS_KEY_ID=S3RVER AWS_SECRET_ACCESS_KEY=S3RVER ").out, cli({"days"}).out);
}

// Each data file meets one fault of the store or the network on its first
// fetch; the load asks again and its tables are those of the folder.
TEST_F(CliTest, ALoadThroughPassingFaultsIsWhole) {
  testing::LocalS3Server server;
  upload_sample(server, bucket());
  testing::FaultProxy proxy(server.port());
  // With 12 files and 6 faults, each fault is used twice: the seventh file starts again at the
  // first one. Which file meets which fault can vary, as the order of a directory listing is not
  // fixed.
  const std::vector<testing::Fault> faults = {
      {testing::FaultKind::reply, 500, "InternalError", ""},  {testing::FaultKind::reply, 503, "SlowDown", "1"},
      {testing::FaultKind::broken_body, 0, "", ""},           {testing::FaultKind::reply, 504, "", ""},
      {testing::FaultKind::reply, 400, "RequestTimeout", ""}, {testing::FaultKind::reply, 502, "", ""}};
  std::size_t armed = 0;
  for (const auto& file : fs::directory_iterator(bucket())) {
    // Only files at the top of the bucket are armed; subfolders are skipped.
    if (!file.is_regular_file()) continue;
    const std::string key = platform::path_utf8(file.path().filename());
    // The proxy is given the path in its encoded form, as names such as "gangbuk(light).csv.gz"
    // hold characters that may be written differently in a request.
    proxy.arm("GET", "/" + storage::encode_key_path(key), faults[armed++ % faults.size()]);
  }
  ASSERT_EQ(armed, 12u);

  const fs::path from_folder = scratch() / "dump-folder", from_store = scratch() / "dump-store";
  ASSERT_EQ(cli({"load", "--dump", platform::path_utf8(from_folder)}).status, 0);
  const Outcome load = cli(
      {"load", "--endpoint", proxy.endpoint(), "--bucket", server.bucket(), "--dump", platform::path_utf8(from_store)},
      false, "AWS_ACCESS_KEY_ID=S3RVER AWS_SECRET_ACCESS_KEY=S3RVER ");
  ASSERT_EQ(load.status, 0) << load.err;
  // A fault that was overcome by asking again must not be reported as a file that failed.
  EXPECT_EQ(load.err.find("Error reading file"), std::string::npos) << load.err;
  std::size_t faulted = 0;
  // Every armed fault must really have been met. Without this count the test would also pass if no
  // request had matched and nothing had been retried.
  for (const testing::SeenRequest& request : proxy.requests()) faulted += request.faulted;
  EXPECT_EQ(faulted, armed);
  for (const char* name : {"data_base.tsv", "detail_database.tsv", "park_database.tsv", "CEL.tsv"}) {
    // Compared inside EXPECT_TRUE, so a difference names the file instead of printing both tables
    // in full.
    EXPECT_TRUE(testing::read_file(from_store / name) == testing::read_file(from_folder / name)) << name;
  }
}

}  // namespace
}  // namespace parvela
