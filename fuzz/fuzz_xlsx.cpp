#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "table/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    parvela::fuzz::check_table(parvela::table::read_xlsx(std::string_view(reinterpret_cast<const char*>(data), size)));
  } catch (const parvela::table::TableError&) {
  }
  return 0;
}
