// Writes the map pages the browser tests open into a folder, built from the
// listing fixtures by the program's own builders: each as the program serves
// it (NAME.html, its assets in assets/) and as one file (NAME.file.html).
// With --serve it also publishes them in the program's page server, prints
// "NAME ADDRESS" for each and "ready", and serves until its input ends.
// Usage: make_test_pages FOLDER TILES [--serve], TILES being the tile
// address template.
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "listing_records.h"
#include "listings/maps/map_assets.h"
#include "listings/maps/map_page.h"
#include "listings/maps/map_pages.h"
#include "map_test_support.h"
#include "page_server/page_server.h"
#include "platform/platform.h"
#include "support/scripted_ui.h"
#include "support/test_files.h"

namespace parvela::listings::maps::testing {
namespace {

using Build = std::function<MapPage(MapPages&)>;

Record at(Record record, double latitude, double longitude) {
  return with(std::move(record), {{col::latitude, latitude}, {col::longitude, longitude}});
}

// Texts that would be markup or script if a page joined them into HTML.
const std::vector<std::pair<std::string_view, Value>> hostile = {
    {col::location, "<img src=x onerror=\"parent.ran.push('소재지')\">"},
    {col::lot_number, "<!--"},
    {col::deposit, "</script><script>parent.ran.push(\"보증금\")</script>"},
    {col::floor, "<script>parent.ran.push(\"해당층\")</script>"},
    {col::listing_link, "a' onmouseover='parent.ran.push(1)"},
    {col::latitude, 37.52},
    {col::longitude, 127.05}};

table::Table three_rows() {
  return rows({listing(), with(listing(), hostile),
               with(listing(), {{col::lot_number, "9"}, {col::latitude, 37.505}, {col::longitude, 127.03}})});
}

// The cases of each popup piece: a plain listing, one-character link and a
// short approval date, an approval date that is a number, texts with markup
// and link-breaking characters, and on the search map the values its
// preparation fills in.
table::Table popup_rows(bool search) {
  std::vector<Record> records = {
      at(listing(), 37.50, 127.04),
      at(with(listing(), {{col::lot_number, "2"}, {col::listing_link, "a"}, {col::approval_date, "199"}}), 37.501,
         127.041),
      at(with(listing(), {{col::lot_number, "3"}, {col::approval_date, int64_t{20100501}}}), 37.502, 127.042),
      at(with(listing(), {{col::location, "<script>alert(1)</script>"},
                          {col::lot_number, "1'><img src=x onerror=alert(2)>"},
                          {col::deposit, "<!--"},
                          {col::listing_link, "xy' onclick='alert(3)"},
                          {col::building_code, "1&searchType=X#"}}),
         37.503, 127.043)};
  if (search) {
    records.push_back(
        at(with(listing(), {{col::lot_number, "5"}, {col::building_code, Value()}, {col::approval_date, "-"}}), 37.504,
           127.044));
  }
  return rows(records);
}

// Twelve listings of one building, floors 1 to 12, as 역삼동 386-30.
table::Table one_building() {
  std::vector<Record> records;
  for (int floor = 1; floor <= 12; ++floor) {
    records.push_back(with(listing(), {{col::lot_number, "386-30"},
                                       {col::floor, std::to_string(floor)},
                                       {col::rent, std::to_string(200 + floor * 10)},
                                       {col::listing_link, "a24000" + std::to_string(floor)},
                                       {col::latitude, 37.5006},
                                       {col::longitude, 127.0364}}));
  }
  return rows(records);
}

table::Table gangdong() {
  return rows({at(with(listing(), {{col::location, "암사동"}, {col::lot_number, "1"}}), 37.552, 127.131),
               at(with(listing(), {{col::location, "천호동"}, {col::lot_number, "2"}}), 37.541, 127.124),
               at(with(listing(), {{col::location, "길동"}, {col::lot_number, "3"}}), 37.537, 127.141)});
}

// One listing in Gangbuk and one in Gangdong: too far apart for zoom 14.
table::Table far_apart() {
  return rows({at(with(listing(), {{col::location, "미아동"}, {col::lot_number, "1"}}), 37.640, 127.025),
               at(with(listing(), {{col::location, "암사동"}, {col::lot_number, "2"}}), 37.552, 127.131)});
}

// Three new listings at one position and one elsewhere.
table::Table shared_position() {
  std::vector<Record> records;
  for (int floor = 1; floor <= 3; ++floor) {
    records.push_back(
        at(with(listing(), {{col::floor, std::to_string(floor)}, {col::listing_link, "a5100" + std::to_string(floor)}}),
           37.5, 127.04));
  }
  records.push_back(at(with(listing(), {{col::lot_number, "8"}}), 37.505, 127.05));
  return rows(records);
}

// Three hundred listings of as many NOC numbers, 20 × 15 on a grid around
// the opening centre that keeps their badges apart at the opening zoom.
table::Table many_numbers() {
  std::vector<Record> records;
  for (int k = 0; k < 300; ++k) {
    records.push_back(at(with(listing(), {{col::lot_number, std::to_string(k + 1)},
                                          {col::rent, std::to_string(100 + 10 * k)},
                                          {col::listing_link, "a66" + std::to_string(k)}}),
                         37.5210 - (k / 20) * 0.0015, 127.0288 + (k % 20) * 0.0015));
  }
  return rows(records);
}

// Forty listings on a grid around the opening centre, eight more in the
// east beyond the opening view, one listing twice (two contract
// estimates), and one with markup in its texts.
table::Table list_rows() {
  std::vector<Record> records;
  for (int k = 0; k < 40; ++k) {
    records.push_back(at(with(listing(), {{col::lot_number, std::to_string(100 + k)},
                                          {col::rent, std::to_string(100 + (k * 37) % 400)},
                                          {col::listing_link, "a77" + std::to_string(k)}}),
                         37.505 + (k / 8) * 0.002, 127.035 + (k % 8) * 0.002));
  }
  for (int k = 0; k < 8; ++k) {
    records.push_back(at(with(listing(), {{col::location, "천호동"},
                                          {col::lot_number, std::to_string(k + 1)},
                                          {col::rent, std::to_string(150 + k)},
                                          {col::listing_link, "a88" + std::to_string(k)}}),
                         37.540, 127.120 + k * 0.002));
  }
  records.push_back(records[3]);
  records.push_back(
      at(with(listing(), {{col::location, "<b>삼성동</b>"}, {col::lot_number, "<i>1</i>"}, {col::listing_link, "a99"}}),
         37.507, 127.039));
  return rows(records);
}

// Floor sets as the floor-combination search hands them to the search map.
table::Table floor_sets() {
  return rows({with(listing(), {{col::floor, "2, 3"}, {col::exclusive_area, "101.2"}, {col::rent, "900"}}),
               with(listing(), {{col::floor, "3, 4, 5"}, {col::exclusive_area, "98.6"}, {col::rent, "1200"}})});
}

const PageHead search_head{"검색결과", "전용 20~40평 · 월 100~500만원 · 층 -99~99 · NOC 3~200", "", false};

int run(const std::filesystem::path& folder, const std::string& tiles, bool serve) {
  parvela::testing::ScriptedUi ui;
  RecordingPublisher unused;
  std::ostringstream console;
  MapSettings settings = test_settings();
  settings.sources.tiles = tiles;
  MapPages pages(ui, unused, settings, console);
  const std::vector<std::pair<std::string, Build>> builds = {
      {"search", [](MapPages& p) { return p.search_map_page(three_rows(), search_head); }},
      {"new_listings", [](MapPages& p) { return p.new_listings_map_page(three_rows()); }},
      {"update", [](MapPages& p) { return p.update_map_page(three_rows()); }},
      {"popups_search", [](MapPages& p) { return p.search_map_page(popup_rows(true)); }},
      {"popups_new_listings", [](MapPages& p) { return p.new_listings_map_page(popup_rows(false)); }},
      {"popups_update", [](MapPages& p) { return p.update_map_page(popup_rows(false)); }},
      {"building", [](MapPages& p) { return p.search_map_page(one_building(), search_head); }},
      {"gangdong", [](MapPages& p) { return p.search_map_page(gangdong(), search_head); }},
      {"far_apart", [](MapPages& p) { return p.search_map_page(far_apart(), search_head); }},
      {"shared_position", [](MapPages& p) { return p.new_listings_map_page(shared_position()); }},
      {"many_numbers", [](MapPages& p) { return p.update_map_page(many_numbers()); }},
      {"list", [](MapPages& p) { return p.search_map_page(list_rows(), search_head); }},
      {"floor_sets",
       [](MapPages& p) {
         return p.search_map_page(floor_sets(), {"연층조합", "목표 100평 ± 10평", "", true});
       }},
      {"empty", [](MapPages& p) { return p.search_map_page(list_rows().take_rows({}), search_head); }},
  };
  std::filesystem::create_directories(folder / "assets");
  for (const MapAsset& asset : map_assets()) {
    parvela::testing::write_file(folder / "assets" / platform::utf8_path(std::string(asset.name)),
                                 std::string(asset.bytes));
  }
  for (const auto& [name, build] : builds) {
    const std::string html = build(pages).html;
    parvela::testing::write_file(folder / (name + ".html"), html);
    parvela::testing::write_file(folder / (name + ".file.html"), self_contained(html));
  }
  if (!console.str().empty()) {
    std::cerr << "a test page skipped rows:\n" << console.str();
    return 1;
  }
  if (!serve) return 0;
  page_server::PageServer server(settings.sources.links);
  for (const auto& [name, build] : builds)
    std::cout << name << ' ' << server.publish(name + ".html", build(pages)) << '\n';
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}

}  // namespace
}  // namespace parvela::listings::maps::testing

int main(int argc, char** argv) {
  const bool serve = argc == 4 && std::string_view(argv[3]) == "--serve";
  if (argc != 3 && !serve) {
    std::cerr << "usage: make_test_pages FOLDER TILES [--serve]\n";
    return 2;
  }
  return parvela::listings::maps::testing::run(parvela::platform::utf8_path(argv[1]), argv[2], serve);
}
