/*
 * Opens the three kinds of map page in a real Chromium and compares what the map shows with the
 * rows it was built from. A test hands a builder to page_of, which publishes into a
 * RecordingPublisher and folds the assets into one file; expect_shown then runs that file in the
 * harness and checks its JSON report. The three pages get the same rows, so what may differ
 * between them is gathered in Expected. The last test shows that the harness notices script errors
 * and scripts that ran.
 */
#include <gtest/gtest.h>

#include "headless_chromium.h"
#include "listing_records.h"
#include "listings/maps/map_page.h"
#include "listings/maps/map_pages.h"
#include "map_test_support.h"

namespace parvela::listings::maps {
namespace {

using namespace testing;

// Listing fields holding markup that would push onto parent.ran if a page took it as code: an
// image with an error handler, a closed and reopened script, a quote that leaves its attribute.
// The comment opener matters together with the script tags, since the two can make an HTML parser
// read past a script's end. The coordinates let expect_shown find this marker again.
const std::vector<std::pair<std::string_view, Value>> hostile = {
    {col::location, "<img src=x onerror=\"parent.ran.push('소재지')\">"},
    {col::lot_number, "<!--"},
    {col::deposit, "</script><script>parent.ran.push(\"보증금\")</script>"},
    {col::floor, "<script>parent.ran.push(\"해당층\")</script>"},
    {col::listing_link, "a' onmouseover='parent.ran.push(1)"},
    {col::latitude, 37.52},
    {col::longitude, 127.05}};
// Location, lot number and floor of the hostile listing joined as a heading. It must appear as
// literal text, which happens only if the page escaped it.
const std::string hostile_heading =
    "<img src=x onerror=\"parent.ran.push('소재지')\"> <!-- <script>parent.ran.push(\"해당층\")</script>층";

// The first row is the plain listing whose texts are compared in full; the other two have
// coordinates of their own, so each marker can be told apart by its position.
table::Table browser_rows() {
  return rows({listing(), with(listing(), hostile),
               with(listing(), {{col::lot_number, "9"}, {col::latitude, 37.505}, {col::longitude, 127.03}})});
}

struct Expected {
  bool clustered;
  // Held as JSON because it is either a number, 14 on the search map, or null on the maps that
  // report no minimum zoom.
  nlohmann::json min_zoom;
  std::string badge, popup, tooltip;
};

class MapPagesInChromium : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = find_chromium();
    // A skip in SetUp keeps the test body from running, which is why the bodies can dereference
    // chromium_ without asking again.
    if (!chromium_) GTEST_SKIP() << "chromium is not on PATH (Debian package chromium); map pages are not shown";
  }

  // The page a builder published, as one file with its assets inline.
  std::string page_of(const std::function<void(MapPages&)>& build) {
    parvela::testing::ScriptedUi ui;
    RecordingPublisher publisher;
    std::ostringstream console;
    MapPages pages(ui, publisher, test_settings(), console);
    build(pages);
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(publisher.published.size(), 1u);
    // The expectation above does not stop the function, so an empty list must be handled before
    // front() is called.
    return publisher.published.empty() ? std::string() : self_contained(publisher.published.front().page.html);
  }

  void expect_shown(const std::string& page, const Expected& expected) {
    const nlohmann::json report = show_in_chromium(*chromium_, page, HarnessMode::check);
    // Attaches the whole report to any failure below, as the single values say little about what
    // the browser did.
    SCOPED_TRACE(report.dump(1));
    EXPECT_EQ(report["errors"], nlohmann::json::array());
    EXPECT_FALSE(report.contains("harness_error"));
    EXPECT_EQ(report["ran"], nlohmann::json::array());  // no listing text ran as script
    EXPECT_EQ(report["zoom"], 15);
    EXPECT_EQ(report["centre"], nlohmann::json({37.51053721, 127.0430607}));
    EXPECT_EQ(report["clustered"], expected.clustered);
    EXPECT_EQ(report["min_zoom"], expected.min_zoom);
    if (expected.clustered) {
      EXPECT_EQ(report["disable_clustering_at_zoom"], 16);
    }
    EXPECT_EQ(report["popup_max_width"], 300);

    std::vector<std::vector<double>> positions = report["positions"];
    // The order of the markers in the report is not part of the check, so the positions are sorted
    // before comparing.
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<std::vector<double>>{{37.5, 127.04}, {37.505, 127.03}, {37.52, 127.05}}));

    ASSERT_EQ(report["shown"].size(), 3u);
    for (const nlohmann::json& marker : report["shown"]) {
      ASSERT_FALSE(marker["popup"].is_null());
      ASSERT_FALSE(marker["tooltip"].is_null());
      if (marker["position"] == nlohmann::json({37.5, 127.04})) {
        EXPECT_EQ(marker["popup"]["text"], expected.popup);
        EXPECT_EQ(marker["tooltip"]["text"], expected.tooltip);
        EXPECT_EQ(marker["badge"]["text"], expected.badge);
        // The link is looked for in the HTML because the popup's text does not hold it; there its
        // ampersands must be written as entities.
        EXPECT_NE(marker["popup"]["html"].get<std::string>().find(
                      "href=\"https://portal.example/offices?ms=100,100,19&amp;a=SG:SMS:GM&amp;b=B2&amp;e=RETAIL"
                      "&amp;articleNo=2401234567\" target=\"_blank\""),
                  std::string::npos);
      }
      if (marker["position"] == nlohmann::json({37.52, 127.05})) {
        // rfind from position 0 gives 0 only when the text begins with the heading. In the tooltip
        // the heading may stand anywhere.
        EXPECT_EQ(marker["popup"]["text"].get<std::string>().rfind(hostile_heading, 0), 0u);
        EXPECT_NE(marker["tooltip"]["text"].get<std::string>().find(hostile_heading), std::string::npos);
      }
    }
  }

  std::optional<std::filesystem::path> chromium_;
};

// The one clustered map. Its popup cuts the area to 33 while the tooltip keeps 33.7, and it alone
// lists the parking counts and the approval year.
TEST_F(MapPagesInChromium, SearchMap) {
  expect_shown(page_of([](MapPages& pages) { pages.make_map(browser_rows()); }),
               {true, 14, "10.4",
                "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50만원NOC 10.4"
                "자주식4대 / 기계식12대네이버지도건축물대장",
                "역삼동 123-4 3층전용 33.7평보증금 5000만원 / 월세 300만원 / 관리비 50만원준공연도 2010"
                "최초 광고등록일: 26.11.02"});
}

// The badge shows the area, 33, instead of the NOC, and the fee keeps its decimal: "50.0" where
// the search map writes "50".
TEST_F(MapPagesInChromium, NewListingsMap) {
  expect_shown(page_of([](MapPages& pages) { pages.make_new_listings_map(browser_rows()); }),
               {false, nullptr, "33",
                "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50.0만원NOC 10.4"
                "네이버지도건축물대장",
                "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50.0만원"});
}

TEST_F(MapPagesInChromium, ConditionUpdateMap) {
  expect_shown(page_of([](MapPages& pages) { pages.make_update_map(browser_rows(), "역삼"); }),
               {false, nullptr, "10.4",
                "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50.0만원NOC 10.4"
                "네이버지도건축물대장",
                "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50.0만원"});
}

// The harness itself hears a page's errors and its scripts; otherwise the
// checks above could not fail.
TEST_F(MapPagesInChromium, HarnessSeesScriptErrorsAndScriptsThatRan) {
  // The page loads no map library, so L is undefined: the push is recorded first, then the call to
  // L.map throws and must arrive as exactly one error.
  const nlohmann::json report = show_in_chromium(
      *chromium_, "<!DOCTYPE html><script>parent.ran.push('control'); L.map('x');</script>", HarnessMode::check);
  EXPECT_EQ(report["ran"], nlohmann::json({"control"}));
  ASSERT_EQ(report["errors"].size(), 1u);
  EXPECT_NE(report["errors"][0].get<std::string>().find("L is not defined"), std::string::npos);
}

}  // namespace
}  // namespace parvela::listings::maps
