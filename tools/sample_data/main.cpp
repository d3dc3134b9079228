// parvela-sample-data: writes a synthetic data set laid out as the bucket.
//
//   parvela-sample-data --out DIR [--scale S] [--seed N] [--company NAME]
//                       [--upload ENDPOINT --bucket NAME]

#include <charconv>
#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "sample_data.h"
#include "storage/s3_client.h"

namespace {

using parvela::sample_data::SampleOptions;

// upload_endpoint and bucket are either both set or both empty once parse_options has accepted
// them; empty means the data stays in the local folder.
struct Options {
  SampleOptions sample;
  std::string upload_endpoint;
  std::string bucket;
};

constexpr const char* usage =
    "usage: parvela-sample-data --out DIR [--scale S] [--seed N] [--company NAME]\n"
    "                           [--upload ENDPOINT --bucket NAME]\n"
    "  --scale S      1 is about a real day's data (110,000 listings); default 1\n"
    "  --seed N       the same seed gives the same bytes; default 1\n"
    "  --company NAME the company folder update/NAME/; default 데모부동산\n"
    "  --upload ENDPOINT --bucket NAME\n"
    "                 also upload every key to that bucket of the object store, with the\n"
    "                 keys of AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY\n";

// Accepts the text only if the number takes up all of it, so "1.5x" and the empty text are
// refused. from_chars also refuses leading spaces and a plus sign, and reads the same way in every
// locale.
template <typename Number>
bool read_number(const std::string& text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Options as "--name value" pairs; nothing when one is unknown, lacks its
// value or does not read.
std::optional<Options> parse_options(int argc, char** argv) {
  Options all;
  SampleOptions& options = all.sample;
  // Steps over a name and its value together. A repeated option overwrites the earlier one.
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[i + 1];
    if (name == "--scale") {
      // Written as a negated comparison so that NaN, which is not greater than 0, is refused along
      // with zero and negative scales.
      if (!read_number(value, options.scale) || !(options.scale > 0)) return std::nullopt;
    } else if (name == "--seed") {
      if (!read_number(value, options.seed)) return std::nullopt;
    } else if (name == "--out") {
      options.out = parvela::platform::utf8_path(value);
    } else if (name == "--company") {
      if (value.empty()) return std::nullopt;
      options.company = value;
    } else if (name == "--upload") {
      all.upload_endpoint = value;
    } else if (name == "--bucket") {
      all.bucket = value;
    } else {
      return std::nullopt;
    }
  }
  // The folder is required, and comparing the two empty() results refuses an upload endpoint
  // without a bucket as well as a bucket without an endpoint.
  if (options.out.empty() || all.upload_endpoint.empty() != all.bucket.empty()) return std::nullopt;
  return all;
}

// Every key as the folder holds it; a folder marker goes up as an empty object.
void upload(const Options& options, const std::vector<std::string>& keys) {
  // The endpoint and bucket come from the command line, the access keys from the environment, so
  // no secret has to be typed as an option.
  parvela::storage::S3Settings settings;
  settings.endpoint = options.upload_endpoint;
  settings.bucket = options.bucket;
  parvela::storage::take_environment_keys(settings);
  parvela::storage::S3Client store(std::move(settings));
  for (const std::string& key : keys) {
    // Such a key is a directory on disk, with no file to read.
    if (key.ends_with('/')) {
      store.put_object(key, "");
    } else {
      // Joins root and key just as OutputFolder::file_for did when it wrote the file.
      store.upload_file(options.sample.out / parvela::platform::utf8_path(key), key);
    }
  }
  std::cerr << "Uploaded " << keys.size() << " keys to the bucket " << options.bucket << " at "
            << options.upload_endpoint << '\n';
}

}  // namespace

// Exit codes are 0 for success or help, 1 when writing or uploading throws, and 2 for a command
// line that does not parse.
int main(int argc, char** argv) {
  // Help is handled before parse_options, which expects pairs and would refuse a lone name.
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << usage;
    return 0;
  }
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) {
    std::cerr << usage;
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    const auto keys = parvela::sample_data::write_sample_data(options->sample);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cerr << "Wrote " << keys.size() << " keys to " << parvela::platform::path_utf8(options->sample.out) << " in "
              << took.count() << " s\n";
    // Runs once the whole data set is on disk, so a failed upload still leaves the complete folder
    // behind.
    if (!options->upload_endpoint.empty()) upload(*options, keys);
  } catch (const std::exception& error) {
    std::cerr << "parvela-sample-data: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
