/*
 * Writes one small sample bucket to a temporary folder, loads the listing tables from it and
 * builds main-window contexts on top of them. The first accessor call does the writing and
 * loading; later calls reach the same object, so tests share its store and tables.
 */
#include "main_window_fixture.h"

#include <sstream>

#include "sample_data.h"
#include "storage/bucket_file.h"
#include "support/temp_folder.h"

namespace parvela::testing {
namespace {

namespace fs = std::filesystem;

class SampleBucket {
 public:
  SampleBucket() {
    sample_data::write_sample_data({0.005, 7, bucket_folder(), "데모부동산"});
    tables_ = listings::load_listing_tables(storage::bucket_reader(store), storage::packed_bucket_reader(store),
                                            load_console_);
  }
  fs::path bucket_folder() const { return temp_.path() / "bucket"; }
  const listings::ListingTables& tables() const { return tables_; }

  // Declared before the store, whose initialiser asks bucket_folder() for this path.
  TempFolder temp_;
  storage::FolderStore store{bucket_folder()};

 private:
  std::ostringstream load_console_;
  listings::ListingTables tables_;
};

SampleBucket& sample() {
  // Built on the first call and kept until the process ends, so the returned references outlast
  // each test.
  static SampleBucket bucket;
  return bucket;
}

}  // namespace

const listings::ListingTables& sample_tables() { return sample().tables(); }

storage::ObjectStore& sample_store() { return sample().store; }

MainContext sample_context(storage::ObjectStore& store, const fs::path& home) {
  MainContext context;
  context.tables = sample_tables();
  context.s3 = &store;
  context.company = "데모부동산";
  context.home_folder = home;
  context.maps = {{{"https://portal.test", "https://map.test", "https://register.test"},
                   "https://tiles.test/{z}/{x}/{y}.png",
                   "© tiles.test"},
                  "12.21"};
  return context;
}

}  // namespace parvela::testing
