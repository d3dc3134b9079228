// A synthetic data set laid out as the data bucket: the twelve data files,
// the new-listing files under "new/" and a company folder with saved
// conditions. The same options give the same bytes on every run and system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace parvela::sample_data {

struct SampleOptions {
  double scale = 1;  // 1: about a real day's data (110,000 listings)
  uint64_t seed = 1;
  std::filesystem::path out;
  std::string company = "데모부동산";
};

// Writes every key under options.out (key K is the file out/K, a folder
// marker the folder itself) and returns the keys in the order written.
// Throws std::runtime_error or std::filesystem::filesystem_error when a file
// cannot be written.
std::vector<std::string> write_sample_data(const SampleOptions& options);

}  // namespace parvela::sample_data
