#include "listings/conditions/saved_conditions.h"

#include "listings/conditions/condition_name.h"
#include "listings/conditions/snapshot.h"
#include "platform/platform.h"
#include "storage/company_folder.h"
#include "storage/staged_file.h"
#include "table/tsv_writer.h"

namespace parvela::listings {
namespace {

namespace fs = std::filesystem;

// Runs one store call (or several that stand or fall together); a failure
// is printed and the caller goes on. Whether the calls went through.
template <typename StoreCalls>
bool guarded(std::ostream& console, StoreCalls&& calls) {
  try {
    calls();
    return true;
  } catch (const storage::StorageError& e) {
    console << (e.reported_by_store() ? "ClientError: " : "An unexpected error occurred: ") << e.what() << '\n';
  } catch (const std::exception& e) {
    console << "An unexpected error occurred: " << e.what() << '\n';
  }
  return false;
}

// Writes both files, each in full under a temporary name first, so that a
// failure leaves neither behind; returns the condition name.
std::string write_condition_files(const table::Table& data_base, const RangeEntries& entries,
                                  const std::string& et_name, const std::string& today,
                                  const ConditionFolders& folders) {
  const SavedCondition condition = condition_from_form(entries, et_name);
  const std::string name = condition_name(today, condition);
  check_savable(et_name, name);
  const table::Table rows = snapshot_rows(matching_rows(data_base, ranges_of(condition)));
  storage::StagedFile snapshot(folders.home_folder), briefing(folders.home_folder);
  table::write_tsv_file(rows, snapshot.path());
  table::write_tsv_file(table::Table(), briefing.path());
  fs::create_directories(folders.update_folder);
  const fs::path snapshot_file = folders.update_folder / platform::utf8_path(name + ".txt");
  const bool replaces_snapshot = fs::exists(snapshot_file);
  snapshot.commit(snapshot_file);
  try {
    briefing.commit(folders.update_folder / platform::utf8_path(briefing_file_name(name)));
  } catch (...) {
    // A snapshot of the same name stands for the condition listed already.
    std::error_code ignored;
    if (!replaces_snapshot) fs::remove(snapshot_file, ignored);
    throw;
  }
  return name;
}

bool upload(const ConditionFolders& folders, const std::string& file_name, storage::ObjectStore& store,
            std::ostream& console) {
  return guarded(console, [&] {
    store.upload_file(folders.update_folder / platform::utf8_path(file_name),
                      storage::company_key(folders.company, file_name));
  });
}

}  // namespace

SaveOutcome save_condition(const table::Table& data_base, const RangeEntries& entries, const std::string& et_name,
                           const std::string& today, const ConditionFolders& folders, storage::ObjectStore* store,
                           std::ostream& console) {
  std::string name;
  try {
    name = write_condition_files(data_base, entries, et_name, today, folders);
  } catch (const std::exception& e) {
    console << e.what() << '\n';
    // The reason first: a long line is cut at its end.
    return {std::nullopt, window_text_of(e, "조건 파일을 쓰지 못했습니다") + ". 조건을 저장하지 않았습니다"};
  }
  SaveOutcome outcome{briefing_file_name(name), ""};
  if (store) {
    const bool snapshot_uploaded = upload(folders, name + ".txt", *store, console);
    const bool briefing_uploaded = upload(folders, *outcome.entry, *store, console);
    // The closing synchronisation uploads every file of the update folder.
    if (!snapshot_uploaded || !briefing_uploaded)
      outcome.failure = "조건을 회사 폴더에 올리지 못했습니다. 프로그램을 닫을 때 다시 올립니다";
  }
  return outcome;
}

DeleteOutcome delete_condition(const std::string& entry, const ConditionFolders& folders, storage::ObjectStore& store,
                               std::ostream& console) {
  const std::string snapshot = snapshot_file_name(entry);
  try {
    // The same entry may be listed twice, so its files may be gone already.
    fs::remove(folders.update_folder / platform::utf8_path(entry));
    fs::remove(folders.update_folder / platform::utf8_path(snapshot));
  } catch (const fs::filesystem_error& e) {
    console << e.what() << '\n';
    return {false, "파일을 지울 수 없어 조건을 삭제하지 못했습니다: " + platform::path_utf8(e.path1().filename())};
  }
  const bool deleted_in_store = guarded(console, [&] {
    store.delete_object(storage::company_key(folders.company, entry));
    store.delete_object(storage::company_key(folders.company, snapshot));
  });
  if (!deleted_in_store) return {true, "회사 폴더의 조건은 지우지 못했습니다. 다음에 시작하면 다시 나타납니다"};
  return {true, ""};
}

std::vector<std::string> saved_condition_entries(const fs::path& update_folder) {
  std::vector<std::string> entries;
  // A folder that cannot be listed adds nothing, so that the main window is
  // still built.
  std::error_code error;
  for (fs::directory_iterator it(update_folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = platform::path_utf8(it->path().filename());
    if (name.find(kBriefingSuffix) != std::string::npos) entries.push_back(name);
  }
  return entries;
}

}  // namespace parvela::listings
