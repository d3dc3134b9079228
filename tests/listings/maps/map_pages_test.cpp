/*
 * Checks popups, tooltips and row preparation on their own, then the three map builders from given
 * rows to published page. Popup texts are compared whole or searched for fragments. The builder
 * tests hand small tables to the fixture's MapPages, whose publisher records each page instead of
 * serving it, and read the page's data back as JSON to check markers and badges. Skipped rows show
 * in the console text, opened addresses in the scripted UI. These recorders gather over a whole
 * test, so one that inspects several builds in turn resets them in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "http/percent_encoding.h"
#include "listing_records.h"
#include "listings/maps/map_assets.h"
#include "listings/maps/map_error.h"
#include "listings/maps/map_page.h"
#include "listings/maps/map_pages.h"
#include "listings/maps/map_popups.h"
#include "listings/maps/search_map_rows.h"
#include "map_test_support.h"
#include "platform/platform.h"

namespace parvela::listings::maps {
namespace {

using namespace testing;

const MapLinks links = test_settings().links;

constexpr std::string_view opening = "<div style=\"white-space: nowrap;\">";
// The listing link of the fixture row is a2401234567; articleNo is that text without its first
// character. The ampersands are written &amp; because the address stands inside an HTML attribute.
const std::string listing_href =
    "<a href='https://portal.example/offices?ms=100,100,19&amp;a=SG:SMS:GM&amp;b=B2&amp;e=RETAIL&amp;"
    "articleNo=2401234567' target='_blank'>";
// The search text is location and lot number joined by a space, percent-encoded as UTF-8, so the
// space becomes %20.
const std::string map_link =
    "<a href='https://map.example/v5/search/%EC%97%AD%EC%82%BC%EB%8F%99%20123-4' target='_blank'>네이버지도</a>";
const std::string register_link =
    "<a href='https://register.example/lim/bldSumInfo/BldSumInfoView.do?bldrgstPk=11680-100012345&amp;"
    "searchPnu=1168010600008890033&amp;searchType=B' target='_blank'>건축물대장</a>";

// The NOC text is an argument of the popup, not worked out by it, so 10.4 appears exactly as
// passed. The maintenance fee text 50.0 is shown as 50 in both pieces, the year is the first four
// characters of 2010-05-01, and the upload date 2026-11-02 becomes 26.11.02.
TEST(MapPopups, SearchPopupAndTooltipPieceByPiece) {
  const table::Table one = rows({listing()});
  const ListingColumns columns(one);
  const ListingRow row(columns, 0);
  EXPECT_EQ(search_popup(row, links, "10.4"),
            std::string(opening) + listing_href + "역삼동 123-4 3층</a><br/>전용 33평<br/>" +
                "보증금 5000만원 / 월세 300만원 / 관리비 50만원<br/>NOC 10.4<br/>자주식4대 / 기계식12대" + "<br/>" +
                map_link + "<br/>" + register_link + "</div>");
  // The tooltip shows the area as given, the popup truncates it.
  EXPECT_EQ(search_tooltip(row), std::string(opening) + "역삼동 123-4 3층<br/>전용 33.7평<br/>" +
                                     "보증금 5000만원 / 월세 300만원 / 관리비 50만원<br/>준공연도 2010" +
                                     "<br/>최초 광고등록일: 26.11.02</div>");
}

// Unlike the search map's pieces, these keep the fee as given (50.0) and truncate the area in the
// tooltip too (33.7 to 33). The popup has no parking line, and the tooltip ends after the prices
// with a line break.
TEST(MapPopups, ListingPopupAndTooltipOfTheOtherMaps) {
  const table::Table one = rows({listing()});
  const ListingColumns columns(one);
  const ListingRow row(columns, 0);
  EXPECT_EQ(listing_popup(row, links, "10.4"),
            std::string(opening) + listing_href + "역삼동 123-4 3층</a><br/>전용 33평<br/>" +
                "보증금 5000만원 / 월세 300만원 / 관리비 50.0만원<br/>NOC 10.4<br/>" + map_link + "<br/>" +
                register_link + "</div>");
  EXPECT_EQ(listing_tooltip(row), std::string(opening) + "역삼동 123-4 3층<br/>전용 33평<br/>" +
                                      "보증금 5000만원 / 월세 300만원 / 관리비 50.0만원<br/></div>");
}

TEST(MapPopups, ShortTextsAndTheYearOfCompletion) {
  // Both texts are shorter than the cut made in them. Dropping the first character of "a" leaves
  // an empty articleNo, and taking four characters of "199" gives all three; neither may fail.
  const table::Table short_texts = rows({with(listing(), {{col::listing_link, "a"}, {col::approval_date, "199"}})});
  const ListingColumns columns(short_texts);
  const ListingRow row(columns, 0);
  EXPECT_NE(listing_popup(row, links, "1.0").find("articleNo=' target='_blank'>"), std::string::npos);
  EXPECT_NE(search_tooltip(row).find("준공연도 199<br/>"), std::string::npos);
  // A date stored as an integer is turned into text before the cut, so 20100501 still gives 2010.
  const table::Table any_value = rows({with(listing(), {{col::approval_date, int64_t{20100501}}})});
  const ListingColumns any_value_columns(any_value);
  EXPECT_NE(search_tooltip(ListingRow(any_value_columns, 0)).find("준공연도 2010<br/>"), std::string::npos);
}

TEST(MapPopups, ListingTextsStayText) {
  // Each value tries to leave the place it is put in: the texts their element, the link its quoted
  // attribute, and the building code its query parameter.
  const table::Table hostile = rows({with(listing(), {{col::location, "<script>alert(1)</script>"},
                                                      {col::lot_number, "1'><img src=x onerror=alert(2)>"},
                                                      {col::deposit, "<!--"},
                                                      {col::listing_link, "xy' onclick='alert(3)"},
                                                      {col::building_code, "1&searchType=X#"}})});
  const ListingColumns columns(hostile);
  const ListingRow row(columns, 0);
  const std::string popup = search_popup(row, links, "1.0");
  EXPECT_EQ(popup.find("<script"), std::string::npos);
  EXPECT_EQ(popup.find("<img"), std::string::npos);
  EXPECT_EQ(popup.find("<!--"), std::string::npos);
  EXPECT_NE(popup.find("&lt;script&gt;alert(1)&lt;/script&gt; 1&#39;&gt;&lt;img src=x onerror=alert(2)&gt; 3층"),
            std::string::npos);
  // Values inside an address are percent-encoded, not just HTML-escaped. The link loses its
  // leading x and its quote becomes %27, so the href stays closed. In the building code & becomes
  // %26 and # becomes %23; otherwise it would add a second searchType or cut the rest of the query
  // off as a fragment.
  EXPECT_NE(popup.find("articleNo=y%27%20onclick%3D%27alert%283%29' target"), std::string::npos);
  EXPECT_NE(popup.find("bldrgstPk=1%26searchType%3DX%23&amp;searchPnu="), std::string::npos);
  EXPECT_NE(popup.find("보증금 &lt;!--만원"), std::string::npos);
}

TEST(SearchRows, ListingsAtOneAddressSpreadAroundTheFirst) {
  // Rows 0 to 2 share one address, row 3 has another lot number and row 4 has none. All five start
  // at the same coordinates, so any difference afterwards comes from the preparation.
  table::Table table = rows({listing(), listing(), listing(), with(listing(), {{col::lot_number, "7"}}),
                             with(listing(), {{col::lot_number, Value()}})});
  // A fixed seed gives the same draws on each run; the comparisons for inequality below rely on
  // that.
  std::mt19937_64 random(7);
  prepare_search_rows(table, at(2026, 12, 21), random);
  // Taken after the preparation, which changes the table in place.
  const auto& latitude = table.column(table::ColumnName(col::latitude)).real_values();
  const auto& longitude = table.column(table::ColumnName(col::longitude)).real_values();
  EXPECT_EQ(latitude[0], 37.5);
  EXPECT_EQ(longitude[0], 127.04);
  // Row 0 keeps the true position and the later rows of its address move, each by at most
  // position_spread in either direction.
  for (size_t r : {1, 2}) {
    EXPECT_NE(latitude[r], 37.5);
    EXPECT_LE(std::fabs(latitude[r] - 37.5), position_spread);
    EXPECT_LE(std::fabs(longitude[r] - 127.04), position_spread);
    EXPECT_NE(latitude[r] - 37.5, longitude[r] - 127.04);  // drawn independently
  }
  EXPECT_NE(latitude[1], latitude[2]);
  EXPECT_EQ(latitude[3], 37.5);  // another address
  EXPECT_EQ(longitude[3], 127.04);
  EXPECT_EQ(latitude[4], 37.5);  // a missing lot number is no address
}

// The members are initialised in the order they are declared, so pages has to come after the ui,
// publisher and console it is given. Tests reset those by assigning to them, which keeps the same
// objects in place for pages to go on using.
class MapPagesTest : public ::testing::Test {
 protected:
  parvela::testing::ScriptedUi ui;
  RecordingPublisher publisher;
  std::ostringstream console;
  MapPages pages{ui, publisher, test_settings(), console};

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With nothing
  // published it returns a null JSON value instead of calling front() on an empty vector; the test
  // has already failed by then.
  nlohmann::json only_page() {
    EXPECT_EQ(publisher.published.size(), 1u);
    return publisher.published.empty() ? nlohmann::json() : page_data(publisher.published.front().page.html);
  }
};

// A builder hands its page to the publisher and opens the address it gets
// back, and only that: it neither writes a file nor waits.
TEST_F(MapPagesTest, EachBuilderPublishesUnderItsNameAndOpensTheAddressEvenWithoutRows) {
  struct Case {
    std::function<void()> build;
    std::string file_name;
  };
  // This table keeps its columns but has no rows, while the table::Table() in the second case has
  // no columns either. Both must still give a page.
  const table::Table none = rows({listing()}).take_rows({});
  const std::vector<Case> cases = {
      {[&] { pages.make_map(none); }, "검색결과.html"},
      {[&] { pages.make_map(table::Table()); }, "검색결과.html"},
      {[&] { pages.make_new_listings_map(none); }, "신규매물.html"},
      {[&] { pages.make_update_map(none, "강남 사무실"); }, "강남 사무실12.21UPDATE.html"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_name);
    // A new UI and publisher for each case, so that the counts and events below belong to this
    // build alone.
    ui = parvela::testing::ScriptedUi();
    publisher = RecordingPublisher();
    c.build();
    ASSERT_EQ(publisher.published.size(), 1u);
    EXPECT_EQ(publisher.published[0].file_name, c.file_name);
    // Comparing the whole event list, not just the opened address, also shows that the build asked
    // nothing else of the UI. The Korean name is percent-encoded in the address but not in the
    // file name.
    EXPECT_EQ(ui.events, std::vector<std::string>{"open http://pages.test/" + http::percent_encode(c.file_name)});
    EXPECT_EQ(only_page()["markers"].size(), 0u);
  }
  EXPECT_EQ(console.str(), "");
}

TEST_F(MapPagesTest, SearchMapBadgesAndPreparedValues) {
  // Row 0 below has no upload date and its tooltip must show the day of this clock. The expected
  // text is formatted from the same value, not from a second reading, so midnight passing in
  // between cannot make them differ.
  ui.clock = std::chrono::system_clock::now();
  const std::tm today = platform::local_time(ui.clock);
  char today_text[16];
  std::strftime(today_text, sizeof today_text, "%y.%m.%d", &today);

  pages.make_map(rows({
      with(listing(), {{col::estimated_contract, "2027-01"}, {col::rent, "1300"}, {col::first_upload, Value()}}),
      with(listing(), {{col::lot_number, "8"},
                       {col::approval_date, "-"},
                       {col::building_code, Value()},
                       {col::first_upload, Value(at(2026, 9, 1))}}),
      with(listing(), {{col::lot_number, "9"}, {col::rent, "1300"}}),
  }));
  const nlohmann::json page = only_page();
  EXPECT_EQ(page["clustered"], true);
  EXPECT_EQ(page["min_zoom"], 14);
  EXPECT_EQ(page["zoom"], 15);
  ASSERT_EQ(page["markers"].size(), 3u);
  const nlohmann::json& estimated = page["markers"][0];
  // The number fits (rent + fee) / (area + 0.1): 1350 / 33.8 = 39.94, shown as 39.9. The last row
  // has the same rent, and so the same NOC, but no estimated contract, and its background is
  // #00008B instead of red.
  EXPECT_EQ(estimated["badge"], nlohmann::json({{"number", "39.9"},
                                                {"text_colour", "green"},
                                                {"background", "red"},
                                                {"size", 30},
                                                {"inner_style", "margin-top:6px;font-size:11px"}}));
  EXPECT_NE(estimated["tooltip"].get<std::string>().find(std::string("최초 광고등록일: ") + today_text + "</div>"),
            std::string::npos);
  // This row lacks what the preparation fills in: the approval date "-" becomes a loading-failed
  // text where the year stands, and the missing building code becomes twelve zeros, so the
  // register link still has a value.
  const nlohmann::json& prepared = page["markers"][1];
  EXPECT_NE(prepared["tooltip"].get<std::string>().find("준공연도 로딩실패<br/>"), std::string::npos);
  EXPECT_NE(prepared["popup"].get<std::string>().find("bldrgstPk=000000000000&amp;"), std::string::npos);
  // Uploaded more than two months before the scripted clock's now.
  EXPECT_EQ(prepared["badge"]["text_colour"], "white");
  EXPECT_EQ(prepared["badge"]["background"], "#ADD8E6");
  EXPECT_EQ(page["markers"][2]["badge"]["background"], "#00008B");
  // The three rows share coordinates but have different lot numbers, so they count as separate
  // addresses and none is moved.
  EXPECT_EQ(page["markers"][2]["lat"], 37.5);
  EXPECT_EQ(console.str(), "");
}

TEST_F(MapPagesTest, SearchMapSkipsARowThatCannotBeDrawnWithItsConsoleLines) {
  pages.make_map(rows({listing(), with(listing(), {{col::lot_number, "9-9"}, {col::listing_link, Value()}}),
                       with(listing(), {{col::lot_number, "10"}})}));
  // The row after the skipped one is still drawn.
  EXPECT_EQ(only_page()["markers"].size(), 2u);
  // The message is printed twice, first with its prefix and then alone. The address and floor
  // follow to identify the row, then the values the map reads with their types, which tell a text
  // such as 33.7 from a real number.
  EXPECT_EQ(console.str(),
            "에러 메시지: 매물링크: nan is not a text to join into the page\n"
            "매물링크: nan is not a text to join into the page\n"
            "역삼동 9-9 3\n"
            "전용면적: 33.7 (타입: text)\n"
            "관리비: 50.0 (타입: text)\n"
            "자주식주차: 4 (타입: integer)\n"
            "기계식주차: 12 (타입: integer)\n"
            "위도: 37.5 (타입: real)\n"
            "경도: 127.04 (타입: real)\n"
            "사용승인일: 2010-05-01 (타입: text)\n"
            "건물관리코드: 11680-100012345 (타입: text)\n"
            "최초 업로드날짜: 2026-11-02 09:30:00 (타입: date-time)\n");
}

// A page keeps the rows it was built from as they were given, and knows the
// row of each marker: the rows a page lists are those it could draw.
TEST_F(MapPagesTest, APageKnowsTheGivenRowOfEachMarker) {
  const table::Table given = rows({listing(), with(listing(), {{col::lot_number, "9-9"}, {col::listing_link, Value()}}),
                                   with(listing(), {{col::lot_number, "10"}, {col::first_upload, Value()}})});
  const MapPage page = pages.search_map_page(given);
  // Row 1 has no listing link and is skipped, so marker 1 stands for given row 2. A marker's index
  // must therefore go through listed_rows and cannot be used on rows directly.
  EXPECT_EQ(page.listed_rows, (std::vector<size_t>{0, 2}));
  // The skipped row stays in the page's table.
  ASSERT_EQ(page.rows.row_count(), 3u);
  // The preparation (a missing upload date becomes now) happened on a copy.
  EXPECT_TRUE(page.rows.column(col::first_upload).cell(2).is_missing());
  EXPECT_EQ(pages.update_map_page(given).listed_rows, (std::vector<size_t>{0, 2}));
}

// A page links its assets; kept as one file it carries each of them inline
// and links none.
TEST(MapPage, SelfContainedPageCarriesEveryAssetItLinks) {
  const std::string linked =
      map_page_html({.clustered = true, .min_zoom = std::nullopt}, {}, "http://127.0.0.1:9/{z}/{x}/{y}.png");
  const std::string whole = self_contained(linked);
  // With no assets the loop below would check nothing and still pass.
  ASSERT_FALSE(map_assets().empty());
  for (const MapAsset& asset : map_assets()) {
    SCOPED_TRACE(std::string(asset.name));
    EXPECT_NE(linked.find("assets/" + std::string(asset.name)), std::string::npos);
    EXPECT_NE(whole.find(asset.bytes), std::string::npos);
  }
  EXPECT_EQ(whole.find("assets/"), std::string::npos);
  // Putting the assets inline must leave the page's own data as it was.
  EXPECT_EQ(page_data(whole), page_data(linked));
}

TEST_F(MapPagesTest, SearchMapNeedsWholeNumbersAndAPosition) {
  // Each row fails on a different value. The fee text "nan" does read as a number and fails only
  // when it is truncated, so it costs its row alone and the page is still published, here with no
  // markers.
  pages.make_map(rows({with(listing(), {{col::maintenance_fee, "nan"}}),
                       with(listing(), {{col::lot_number, "2"}, {col::self_park_spaces, Value()}}),
                       with(listing(), {{col::lot_number, "3"}, {col::latitude, Value()}})}));
  EXPECT_EQ(only_page()["markers"].size(), 0u);
  const std::string lines = console.str();
  EXPECT_NE(lines.find("에러 메시지: 관리비: nan cannot be truncated to an integer\n"), std::string::npos);
  EXPECT_NE(lines.find("에러 메시지: 자주식주차: nan cannot be truncated to an integer\n"), std::string::npos);
  EXPECT_NE(lines.find("에러 메시지: 위도: nan is not a real number\n"), std::string::npos);
}

// One position that is no number, in a column whose other positions are
// texts of numbers (as a file with one such cell gives them): that row
// alone is skipped, its console lines naming the value, in every map.
TEST_F(MapPagesTest, APositionThatIsNoNumberSkipsItsRowAlone) {
  for (const std::string_view position : {col::latitude, col::longitude}) {
    // The row under test makes the whole column hold texts, so the good positions are texts too
    // and have to be read as numbers.
    const std::string good = position == col::latitude ? "37.5" : "127.04";
    const table::Table table =
        rows({with(listing(), {{position, good}}), with(listing(), {{col::lot_number, "2"}, {position, "위치없음"}}),
              with(listing(), {{col::lot_number, "3"}, {position, good}})});
    const std::vector<std::function<void()>> builders = {[&] { pages.make_map(table); },
                                                         [&] { pages.make_new_listings_map(table); },
                                                         [&] { pages.make_update_map(table, "강남 사무실"); }};
    for (size_t b = 0; b < builders.size(); ++b) {
      SCOPED_TRACE(std::string(position) + " in map " + std::to_string(b));
      publisher = RecordingPublisher();
      // The console gathers the output of all builds, and the check that it starts with this
      // message needs it empty.
      console.str("");
      builders[b]();
      const nlohmann::json markers = only_page()["markers"];
      ASSERT_EQ(markers.size(), 2u) << console.str();
      // Marker 1 is the third row. Its position can be compared exactly even on the search map,
      // because the three lot numbers differ and so nothing is spread.
      EXPECT_EQ(markers[1][position == col::latitude ? "lat" : "lng"], std::stod(good));
      const std::string lines = console.str();
      EXPECT_TRUE(lines.starts_with("에러 메시지: " + std::string(position) + ": 위치없음 is not a real number\n"))
          << lines;
      EXPECT_NE(lines.find("역삼동 2 3\n"), std::string::npos) << lines;
    }
  }
}

TEST_F(MapPagesTest, NewListingsMapBadgeAndGuard) {
  pages.make_new_listings_map(rows({
      with(listing(), {{col::exclusive_area, "0"}, {col::rent, "5000.0"}}),
      with(listing(), {{col::brokerage, "(주)Meltris부동산중개법인"}, {col::rent, "100"}}),
      with(listing(), {{col::rent, "nan"}}),
  }));
  const nlohmann::json page = only_page();
  EXPECT_EQ(page["clustered"], false);
  EXPECT_TRUE(page["min_zoom"].is_null());
  ASSERT_EQ(page["markers"].size(), 2u);
  // The area of 0 does not divide by zero: the NOC in the popup fits (5000 + 50) / (0 + 0.1) =
  // 50500.0. The number on this map's badge is 0 and not that NOC.
  EXPECT_EQ(page["markers"][0]["badge"], nlohmann::json({{"number", "0"},
                                                         {"text_colour", "white"},
                                                         {"background", "#006400"},
                                                         {"size", 35},
                                                         {"inner_style", "margin-top:8px;font-size:11px"}}));
  EXPECT_NE(page["markers"][0]["popup"].get<std::string>().find("NOC 50500.0<br/>"), std::string::npos);
  EXPECT_EQ(page["markers"][1]["badge"]["background"], "red");
  // Fewer values are listed than for the search map: parking, approval date and upload date are
  // left out.
  EXPECT_EQ(console.str(),
            "에러 메시지: 월세: nan cannot be truncated to an integer\n"
            "월세: nan cannot be truncated to an integer\n"
            "역삼동 123-4 3\n"
            "전용면적: 33.7 (타입: text)\n"
            "관리비: 50.0 (타입: text)\n"
            "위도: 37.5 (타입: real)\n"
            "경도: 127.04 (타입: real)\n"
            "건물관리코드: 11680-100012345 (타입: text)\n");
}

TEST_F(MapPagesTest, UpdateMapBadgeFollowsTheNocScaleAlone) {
  // The first row has an estimated contract, yet its badge takes the colour of its NOC, where the
  // search map shows red. A rent of "nan" does not skip the row here, as it does on the new
  // listings map: the badge reads nan on the light blue that the search map gives 10.4.
  pages.make_update_map(rows({with(listing(), {{col::estimated_contract, "2027-01"}, {col::rent, "1300"}}),
                              with(listing(), {{col::rent, "nan"}})}),
                        "역삼");
  const nlohmann::json page = only_page();
  ASSERT_EQ(page["markers"].size(), 2u);
  EXPECT_EQ(page["markers"][0]["badge"]["background"], "#00008B");
  EXPECT_EQ(page["markers"][0]["badge"]["text_colour"], "white");
  EXPECT_EQ(page["markers"][1]["badge"]["number"], "nan");
  EXPECT_EQ(page["markers"][1]["badge"]["background"], "#ADD8E6");
  EXPECT_EQ(publisher.published.front().file_name, "역삼12.21UPDATE.html");
}

TEST_F(MapPagesTest, ANumberTextThatReadsAsNoNumberEndsTheBuildBeforeAnyPage) {
  for (std::string_view column : {col::rent, col::maintenance_fee, col::exclusive_area}) {
    // "약 50" cannot be read as a number at all, unlike "nan". It ends the whole build with a
    // MapError, although the first row is good, instead of skipping one row.
    const table::Table bad = rows({listing(), with(listing(), {{column, "약 50"}})});
    EXPECT_THROW(pages.make_map(bad), MapError) << column;
    EXPECT_THROW(pages.make_new_listings_map(bad), MapError) << column;
    EXPECT_THROW(pages.make_update_map(bad, "x"), MapError) << column;
  }
  // Checked once after all nine builds: none may have published or opened anything before
  // throwing.
  EXPECT_TRUE(publisher.published.empty());
  EXPECT_TRUE(ui.opened_addresses.empty());
}

TEST_F(MapPagesTest, APageThatCannotBePublishedIsNeverOpened) {
  // A publisher that throws has no address to give back. The builder must let the exception
  // through to its caller, and the shared ui shows that nothing was opened first.
  struct Refusing : PagePublisher {
    std::string publish(const std::string&, MapPage) override { throw MapError("no room for the page"); }
  } refusing;
  MapPages nowhere(ui, refusing, test_settings(), console);
  EXPECT_THROW(nowhere.make_map(rows({listing()})), MapError);
  EXPECT_TRUE(ui.opened_addresses.empty());
}

}  // namespace
}  // namespace parvela::listings::maps
