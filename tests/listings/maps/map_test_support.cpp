#include "map_test_support.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace parvela::listings::maps::testing {

void PageUi::open_file(const std::filesystem::path& file) {
  ScriptedUi::open_file(file);
  opened_pages.push_back(parvela::testing::read_file(file));
}

MapSettings test_settings(const std::filesystem::path& home) {
  // Port 9 (discard) refuses the tiles, as a machine without the network does.
  return {{{"https://portal.example", "https://map.example", "https://register.example"},
           "http://127.0.0.1:9/{z}/{x}/{y}.png",
           "© <a href=\"https://tiles.example/credit\">Test tiles</a> contributors"},
          home,
          "12.21"};
}

nlohmann::json page_data(const std::string& page) {
  const std::string start = "<script id=\"page-data\" type=\"application/json\">";
  const size_t from = page.find(start);
  EXPECT_NE(from, std::string::npos) << "the page holds no data";
  if (from == std::string::npos) return {};
  const size_t to = page.find("</script>", from);
  return nlohmann::json::parse(page.substr(from + start.size(), to - from - start.size()));
}

nlohmann::json marker_texts(const nlohmann::json& data, size_t marker) {
  nlohmann::json texts = nlohmann::json::object();
  for (const auto& [key, column] : data["columns"].items()) {
    texts[key] = key == "lat" || key == "lng" ? column[marker] : data["texts"][column[marker].get<size_t>()];
  }
  return texts;
}

}  // namespace parvela::listings::maps::testing
