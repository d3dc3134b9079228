#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "http/percent_encoding.h"
#include "listing_records.h"
#include "listings/maps/listing_row.h"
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

MapMarker search_texts(const table::Table& rows) {
  const ListingColumns columns(rows);
  return search_marker_texts(ListingRow(columns, 0), "10.4");
}

MapMarker listing_texts(const table::Table& rows) {
  const ListingColumns columns(rows);
  return listing_marker_texts(ListingRow(columns, 0), "10.4");
}

// The page builds each popup and tooltip from these texts (the browser
// tests hold the whole popups); here each text is read as the page shows it.
TEST(MarkerTexts, SearchMapPiecesAsThePageShowsThem) {
  const MapMarker texts = search_texts(rows({listing()}));
  const std::vector<std::pair<Piece, std::string>> expected = {
      {Piece::article, "2401234567"},
      {Piece::location, "역삼동"},
      {Piece::lot, "123-4"},
      {Piece::floor, "3"},
      {Piece::area, "33"},          // the popup truncates the area
      {Piece::area_shown, "33.7"},  // the tooltip shows it as given
      {Piece::deposit, "5000"},
      {Piece::rent, "300"},
      {Piece::fee, "50"},
      {Piece::noc, "10.4"},
      {Piece::self_parking, "4"},
      {Piece::mechanical_parking, "12"},
      {Piece::building_code, "11680-100012345"},
      {Piece::completion_year, "2010"},
      {Piece::upload_day, "26.11.02"}};
  for (const auto& [piece, text] : expected) EXPECT_EQ(texts[piece], text) << static_cast<int>(piece);
}

TEST(MarkerTexts, ListingMapsShowTheFeeAsGivenAndNoSearchPieces) {
  const MapMarker texts = listing_texts(rows({listing()}));
  EXPECT_EQ(texts[Piece::fee], "50.0");
  EXPECT_EQ(texts[Piece::area], "33");
  EXPECT_EQ(texts[Piece::article], "2401234567");
  for (Piece piece : {Piece::area_shown, Piece::self_parking, Piece::upload_day}) EXPECT_EQ(texts[piece], "");
}

TEST(MarkerTexts, ShortTextsAndTheYearOfCompletion) {
  const MapMarker short_texts =
      search_texts(rows({with(listing(), {{col::listing_link, "a"}, {col::approval_date, "199"}})}));
  EXPECT_EQ(short_texts[Piece::article], "");
  EXPECT_EQ(short_texts[Piece::completion_year], "199");
  const MapMarker any_value = search_texts(rows({with(listing(), {{col::approval_date, int64_t{20100501}}})}));
  EXPECT_EQ(any_value[Piece::completion_year], "2010");
  const MapMarker multibyte = search_texts(rows({with(listing(), {{col::listing_link, "역2401"}})}));
  EXPECT_EQ(multibyte[Piece::article], "2401");
}

// The addresses the workbook links to, each value percent-encoded; the page
// builds the same for its popups (the browser tests hold those).
TEST(MarkerTexts, LinkAddressesOfTheWorkbook) {
  const MapLinks links = test_settings().sources.links;
  const table::Table plain = rows({listing()});
  const ListingColumns plain_columns(plain);
  const ListingRow row(plain_columns, 0);
  EXPECT_EQ(listing_address(row, links),
            "https://portal.example/offices?ms=100,100,19&a=SG:SMS:GM&b=B2&e=RETAIL&articleNo=2401234567");
  EXPECT_EQ(map_search_address(row, links), "https://map.example/v5/search/%EC%97%AD%EC%82%BC%EB%8F%99%20123-4");
  EXPECT_EQ(register_address(row, links),
            "https://register.example/lim/bldSumInfo/BldSumInfoView.do?bldrgstPk=11680-100012345"
            "&searchPnu=1168010600008890033&searchType=B");
  const table::Table hostile =
      rows({with(listing(), {{col::listing_link, "xy' onclick='alert(3)"}, {col::building_code, "1&searchType=X#"}})});
  const ListingColumns hostile_columns(hostile);
  const ListingRow breaking(hostile_columns, 0);
  EXPECT_TRUE(listing_address(breaking, links).ends_with("articleNo=y%27%20onclick%3D%27alert%283%29"));
  EXPECT_NE(register_address(breaking, links).find("bldrgstPk=1%26searchType%3DX%23&searchPnu="), std::string::npos);
}

TEST(SearchRows, ListingsAtOneAddressSpreadAroundTheFirst) {
  table::Table table = rows({listing(), listing(), listing(), with(listing(), {{col::lot_number, "7"}}),
                             with(listing(), {{col::lot_number, Value()}})});
  std::mt19937_64 random(7);
  prepare_search_rows(table, at(2026, 12, 21), random);
  const auto& latitude = table.column(table::ColumnName(col::latitude)).real_values();
  const auto& longitude = table.column(table::ColumnName(col::longitude)).real_values();
  EXPECT_EQ(latitude[0], 37.5);
  EXPECT_EQ(longitude[0], 127.04);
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

class MapPagesTest : public ::testing::Test {
 protected:
  parvela::testing::ScriptedUi ui;
  RecordingPublisher publisher;
  std::ostringstream console;
  MapPages pages{ui, publisher, test_settings(), console};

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
  const table::Table none = rows({listing()}).take_rows({});
  const std::vector<Case> cases = {
      {[&] { pages.make_map(none); }, "검색결과.html"},
      {[&] { pages.make_map(table::Table()); }, "검색결과.html"},
      {[&] { pages.make_new_listings_map(none); }, "신규매물.html"},
      {[&] { pages.make_update_map(none, "강남 사무실"); }, "강남 사무실12.21UPDATE.html"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_name);
    ui = parvela::testing::ScriptedUi();
    publisher = RecordingPublisher();
    c.build();
    ASSERT_EQ(publisher.published.size(), 1u);
    EXPECT_EQ(publisher.published[0].file_name, c.file_name);
    EXPECT_EQ(ui.events, std::vector<std::string>{"open http://pages.test/" + http::percent_encode(c.file_name)});
    EXPECT_EQ(only_page()["columns"]["lat"].size(), 0u);
  }
  EXPECT_EQ(console.str(), "");
}

TEST_F(MapPagesTest, SearchMapBadgesAndPreparedValues) {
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
  EXPECT_EQ(page["map"]["clustered"], true);
  EXPECT_EQ(page["map"]["min_zoom"], 14);
  EXPECT_EQ(page["map"]["zoom"], 15);
  EXPECT_EQ(page["popups"], "search");
  EXPECT_EQ(page["badge"], nlohmann::json({{"size", 30}, {"style", "margin-top:6px;font-size:11px"}}));
  ASSERT_EQ(page["columns"]["lat"].size(), 3u);
  const nlohmann::json estimated = marker_texts(page, 0);
  EXPECT_EQ(estimated["number"], "39.9");
  EXPECT_EQ(estimated["text_colour"], "green");
  EXPECT_EQ(estimated["background"], "red");
  EXPECT_EQ(estimated["upload_day"], today_text);
  const nlohmann::json prepared = marker_texts(page, 1);
  EXPECT_EQ(prepared["completion_year"], "로딩실패");
  EXPECT_EQ(prepared["building_code"], "000000000000");
  // Uploaded more than two months before the scripted clock's now.
  EXPECT_EQ(prepared["text_colour"], "white");
  EXPECT_EQ(prepared["background"], "#ADD8E6");
  EXPECT_EQ(marker_texts(page, 2)["background"], "#00008B");
  EXPECT_EQ(marker_texts(page, 2)["lat"], 37.5);
  EXPECT_EQ(console.str(), "");
}

TEST_F(MapPagesTest, SearchMapSkipsARowThatCannotBeDrawnWithItsConsoleLines) {
  pages.make_map(rows({listing(), with(listing(), {{col::lot_number, "9-9"}, {col::listing_link, Value()}}),
                       with(listing(), {{col::lot_number, "10"}})}));
  EXPECT_EQ(only_page()["columns"]["lat"].size(), 2u);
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
  EXPECT_EQ(page.listed_rows, (std::vector<size_t>{0, 2}));
  ASSERT_EQ(page.rows.row_count(), 3u);
  // The preparation (a missing upload date becomes now) happened on a copy.
  EXPECT_TRUE(page.rows.column(col::first_upload).cell(2).is_missing());
  EXPECT_EQ(pages.update_map_page(given).listed_rows, (std::vector<size_t>{0, 2}));
}

// Every text reaches the page once, as data its script reads: a listing text
// that looks like markup stays a text and cannot end the data's element.
TEST_F(MapPagesTest, PageDataHoldsEachTextOnceAndMarkupAsText) {
  const std::string hostile = "</script><script>alert(1)</script><!-- \u2028";
  const MapPage page =
      pages.search_map_page(rows({listing(), with(listing(), {{col::lot_number, "9"}, {col::deposit, hostile}})}));
  const size_t from = page.html.find("<script id=\"page-data\"");
  ASSERT_NE(from, std::string::npos);
  const size_t to = page.html.find("</script>", from);
  const std::string element = page.html.substr(from, to - from);
  EXPECT_EQ(element.find("<script", 1), std::string::npos);
  EXPECT_EQ(element.find("<!--"), std::string::npos);

  const nlohmann::json data = page_data(page.html);
  EXPECT_EQ(marker_texts(data, 1)["deposit"], hostile);
  EXPECT_EQ(marker_texts(data, 0)["deposit"], "5000");
  const std::vector<std::string> texts = data["texts"];
  EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size());
  // Both markers name one dong, the same text.
  EXPECT_EQ(data["columns"]["location"][0], data["columns"]["location"][1]);
}

TEST_F(MapPagesTest, APageSaysWhereItsRowsComeFromAndWhoseTilesItShows) {
  ui.clock = std::chrono::system_clock::now();
  const std::tm today = platform::local_time(ui.clock);
  char date[16];
  std::strftime(date, sizeof date, "%Y.%m.%d", &today);
  struct Case {
    MapPage page;
    nlohmann::json head;
  };
  const table::Table one = rows({listing()});
  const std::vector<Case> cases = {
      {pages.search_map_page(one), {{"title", "검색결과"}, {"bounds", ""}, {"date", date}, {"floor_sets", false}}},
      {pages.search_map_page(one, {"연층조합", "목표 100평", "", true}),
       {{"title", "연층조합"}, {"bounds", "목표 100평"}, {"date", date}, {"floor_sets", true}}},
      {pages.new_listings_map_page(one),
       {{"title", "신규매물"}, {"bounds", ""}, {"date", date}, {"floor_sets", false}}},
      {pages.update_map_page(one, {"역삼 신규매물", "", "", false}),
       {{"title", "역삼 신규매물"}, {"bounds", ""}, {"date", date}, {"floor_sets", false}}}};
  for (const Case& c : cases) {
    const nlohmann::json data = page_data(c.page.html);
    EXPECT_EQ(data["head"], c.head);
    EXPECT_EQ(data["map"]["tiles"], "http://127.0.0.1:9/{z}/{x}/{y}.png");
    EXPECT_EQ(data["map"]["attribution"], "© <a href=\"https://tiles.example/credit\">Test tiles</a> contributors");
    EXPECT_EQ(data["links"]["map_service"], "https://map.example");
    EXPECT_NE(c.page.html.find("<title>" + c.head["title"].get<std::string>() + "</title>"), std::string::npos);
  }
}

// A page links its assets; kept as one file it carries each of them inline
// and links none.
TEST(MapPage, SelfContainedPageCarriesEveryAssetItLinks) {
  const std::string linked = map_page_html(PageLayout(), PageHead(), test_settings().sources, {});
  const std::string whole = self_contained(linked);
  ASSERT_FALSE(map_assets().empty());
  for (const MapAsset& asset : map_assets()) {
    SCOPED_TRACE(std::string(asset.name));
    EXPECT_NE(linked.find("assets/" + std::string(asset.name)), std::string::npos);
    EXPECT_NE(whole.find(asset.bytes), std::string::npos);
  }
  EXPECT_EQ(whole.find("assets/"), std::string::npos);
  EXPECT_EQ(page_data(whole), page_data(linked));
}

TEST_F(MapPagesTest, SearchMapNeedsWholeNumbersAndAPosition) {
  pages.make_map(rows({with(listing(), {{col::maintenance_fee, "nan"}}),
                       with(listing(), {{col::lot_number, "2"}, {col::self_park_spaces, Value()}}),
                       with(listing(), {{col::lot_number, "3"}, {col::latitude, Value()}})}));
  EXPECT_EQ(only_page()["columns"]["lat"].size(), 0u);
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
      console.str("");
      builders[b]();
      const nlohmann::json page = only_page();
      ASSERT_EQ(page["columns"]["lat"].size(), 2u) << console.str();
      EXPECT_EQ(marker_texts(page, 1)[position == col::latitude ? "lat" : "lng"], std::stod(good));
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
  EXPECT_EQ(page["map"]["clustered"], false);
  EXPECT_TRUE(page["map"]["min_zoom"].is_null());
  EXPECT_EQ(page["popups"], "listing");
  EXPECT_EQ(page["badge"], nlohmann::json({{"size", 35}, {"style", "margin-top:8px;font-size:11px"}}));
  ASSERT_EQ(page["columns"]["lat"].size(), 2u);
  const nlohmann::json first = marker_texts(page, 0);
  EXPECT_EQ(first["number"], "0");
  EXPECT_EQ(first["text_colour"], "white");
  EXPECT_EQ(first["background"], "#006400");
  EXPECT_EQ(first["noc"], "50500.0");
  EXPECT_FALSE(page["columns"].contains("upload_day"));  // the listing maps' popups have no such piece
  EXPECT_EQ(marker_texts(page, 1)["background"], "red");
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
  pages.make_update_map(rows({with(listing(), {{col::estimated_contract, "2027-01"}, {col::rent, "1300"}}),
                              with(listing(), {{col::rent, "nan"}})}),
                        "역삼");
  const nlohmann::json page = only_page();
  ASSERT_EQ(page["columns"]["lat"].size(), 2u);
  EXPECT_EQ(marker_texts(page, 0)["background"], "#00008B");
  EXPECT_EQ(marker_texts(page, 0)["text_colour"], "white");
  EXPECT_EQ(marker_texts(page, 1)["number"], "nan");
  EXPECT_EQ(marker_texts(page, 1)["background"], "#ADD8E6");
  EXPECT_EQ(publisher.published.front().file_name, "역삼12.21UPDATE.html");
}

TEST_F(MapPagesTest, ANumberTextThatReadsAsNoNumberEndsTheBuildBeforeAnyPage) {
  for (std::string_view column : {col::rent, col::maintenance_fee, col::exclusive_area}) {
    const table::Table bad = rows({listing(), with(listing(), {{column, "약 50"}})});
    EXPECT_THROW(pages.make_map(bad), MapError) << column;
    EXPECT_THROW(pages.make_new_listings_map(bad), MapError) << column;
    EXPECT_THROW(pages.make_update_map(bad, "x"), MapError) << column;
  }
  EXPECT_TRUE(publisher.published.empty());
  EXPECT_TRUE(ui.opened_addresses.empty());
}

TEST_F(MapPagesTest, APageThatCannotBePublishedIsNeverOpened) {
  struct Refusing : PagePublisher {
    std::string publish(const std::string&, MapPage) override { throw MapError("no room for the page"); }
  } refusing;
  MapPages nowhere(ui, refusing, test_settings(), console);
  EXPECT_THROW(nowhere.make_map(rows({listing()})), MapError);
  EXPECT_TRUE(ui.opened_addresses.empty());
}

}  // namespace
}  // namespace parvela::listings::maps
