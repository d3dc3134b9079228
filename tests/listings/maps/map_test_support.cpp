/*
 * Gives the map tests their surroundings: a publisher that stores the pages and answers with an
 * address made from the percent-encoded file name, fixed settings, and a reader that cuts the
 * marker data out of a page's script.
 */
#include "map_test_support.h"

#include <gtest/gtest.h>

#include "http/percent_encoding.h"

namespace parvela::listings::maps::testing {

std::string RecordingPublisher::publish(const std::string& file_name, MapPage page) {
  published.push_back({file_name, std::move(page)});
  return "http://pages.test/" + http::percent_encode(file_name);
}

MapSettings test_settings() {
  return {{"https://portal.example", "https://map.example", "https://register.example"},
          "http://127.0.0.1:9/{z}/{x}/{y}.png",
          "12.21"};
}

nlohmann::json page_data(const std::string& page) {
  const std::string start = "const page = ";
  const size_t from = page.find(start);
  EXPECT_NE(from, std::string::npos) << "the page holds no data";
  // EXPECT_NE records the failure but lets the function go on, so this return keeps npos out of
  // the searches and substr below.
  if (from == std::string::npos) return {};
  // The JSON is taken up to the first semicolon that ends a line, so the page must write the
  // object without such a sequence inside it.
  const size_t to = page.find(";\n", from);
  return nlohmann::json::parse(page.substr(from + start.size(), to - from - start.size()));
}

}  // namespace parvela::listings::maps::testing
