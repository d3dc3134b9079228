// The saved conditions of the sample data set, checked as a user would:
// each entry reads back, its snapshot lacks some of the listings its ranges
// match now, so the first check shows them on the update map and the second
// finds nothing new.
#include <gtest/gtest.h>

#include <sstream>

#include "listings/conditions/new_listing_check.h"
#include "listings/conditions/saved_conditions.h"
#include "listings/maps/map_pages.h"
#include "listings/maps/map_test_support.h"
#include "listings/tables/listing_tables.h"
#include "platform/platform.h"
#include "sample_data.h"
#include "storage/bucket_file.h"
#include "storage/folder_store.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace parvela::listings {
namespace {

namespace fs = std::filesystem;
using parvela::testing::TempFolder;

TEST(SampleConditionsTest, EachConditionShowsItsNewListingsOnce) {
  TempFolder bucket, home;
  sample_data::write_sample_data({0.01, 7, bucket.path(), "데모부동산"});
  storage::FolderStore store(bucket.path());
  std::ostringstream console;
  const ListingTables tables =
      load_listing_tables(storage::bucket_reader(store), storage::packed_bucket_reader(store), console);
  const ConditionFolders folders{home.path() / "update", home.path(), "데모부동산"};
  fs::copy(bucket.path() / "update" / platform::utf8_path("데모부동산"), folders.update_folder);

  parvela::testing::ScriptedUi ui;
  std::ostringstream map_console;
  maps::testing::RecordingPublisher publisher;
  maps::MapPages pages(ui, publisher, maps::testing::test_settings(), map_console);
  const std::vector<std::string> entries = saved_condition_entries(folders.update_folder);
  ASSERT_GE(entries.size(), 3u);
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    size_t shown = 0;
    const auto show = [&](const table::Table& rows, const std::string&) {
      shown = rows.row_count();
      pages.update_map_page(rows);
    };
    EXPECT_EQ(update_condition(entry, tables.data_base, folders, show, console), UpdateOutcome::shown);
    EXPECT_GT(shown, 0u);
    shown = 0;
    EXPECT_EQ(update_condition(entry, tables.data_base, folders, show, console), UpdateOutcome::nothing_new);
    EXPECT_EQ(shown, 0u);
  }
  EXPECT_EQ(map_console.str(), "");
}

}  // namespace
}  // namespace parvela::listings
