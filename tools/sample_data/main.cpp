// parvela-sample-data: writes a synthetic data set laid out as the bucket.
//
//   parvela-sample-data --out DIR [--scale S] [--seed N] [--company NAME]

#include <charconv>
#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "sample_data.h"

namespace {

using parvela::sample_data::SampleOptions;

constexpr const char* usage =
    "usage: parvela-sample-data --out DIR [--scale S] [--seed N] [--company NAME]\n"
    "  --scale S      1 is about a real day's data (110,000 listings); default 1\n"
    "  --seed N       the same seed gives the same bytes; default 1\n"
    "  --company NAME the company folder update/NAME/; default 데모부동산\n";

template <typename Number>
bool read_number(const std::string& text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Options as "--name value" pairs; nothing when one is unknown, lacks its
// value or does not read.
std::optional<SampleOptions> parse_options(int argc, char** argv) {
  SampleOptions options;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[i + 1];
    if (name == "--scale") {
      if (!read_number(value, options.scale) || !(options.scale > 0)) return std::nullopt;
    } else if (name == "--seed") {
      if (!read_number(value, options.seed)) return std::nullopt;
    } else if (name == "--out") {
      options.out = parvela::platform::utf8_path(value);
    } else if (name == "--company") {
      if (value.empty()) return std::nullopt;
      options.company = value;
    } else {
      return std::nullopt;
    }
  }
  if (options.out.empty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << usage;
    return 0;
  }
  const std::optional<SampleOptions> options = parse_options(argc, argv);
  if (!options) {
    std::cerr << usage;
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    const auto keys = parvela::sample_data::write_sample_data(*options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cerr << "Wrote " << keys.size() << " keys to " << parvela::platform::path_utf8(options->out) << " in "
              << took.count() << " s\n";
  } catch (const std::exception& error) {
    std::cerr << "parvela-sample-data: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
