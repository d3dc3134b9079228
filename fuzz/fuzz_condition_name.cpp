// The saved-condition name parser, both ways. Any list entry: only its own
// error may come out, and a condition read from it that can be saved reads
// back the same from the name it is saved under. Any condition drawn from
// the input (eight bounds and a name): when it can be saved, its name reads
// back as that very condition.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "listings/conditions/condition_error.h"
#include "listings/conditions/condition_name.h"

namespace {

using namespace parvela::listings;

// Saved under its name, the condition reads back as it was; a condition that
// cannot be saved is not checked.
void check_read_back(const SavedCondition& condition) {
  const std::string name = condition_name("12.01", condition);
  try {
    check_savable(condition.et_name, name);
  } catch (const ConditionError&) {
    return;
  }
  if (parse_condition_name(briefing_file_name(name)) != condition) std::abort();
}

void check_entry(const std::string& entry) {
  SavedCondition condition;
  try {
    condition = parse_condition_name(entry);
  } catch (const ConditionError&) {
    return;
  }
  snapshot_file_name(entry);
  check_read_back(condition);
}

SavedCondition drawn_condition(FuzzedDataProvider& input) {
  SavedCondition condition;
  for (long long* bound : {&condition.fee_min, &condition.fee_max, &condition.m2_min, &condition.m2_max,
                           &condition.floor_min, &condition.floor_max, &condition.noc_min, &condition.noc_max}) {
    *bound = input.ConsumeIntegral<long long>();
  }
  condition.et_name = input.ConsumeRemainingBytesAsString();
  return condition;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_entry(std::string(reinterpret_cast<const char*>(data), size));
  FuzzedDataProvider input(data, size);
  check_read_back(drawn_condition(input));
  return 0;
}
