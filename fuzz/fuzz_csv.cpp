/*
 * Parses the input bytes as comma- and then tab-separated text, checking any table that results,
 * then gzips them to compare the streamed and whole-text readers; a TableError is an accepted
 * outcome.
 */
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "support/reader_fixture.h"
#include "table/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char separator : {',', '\t'}) {
    try {
      parvela::fuzz::check_table(parvela::table::read_csv(bytes, separator));
    } catch (const parvela::table::TableError&) {
    }
  }
  // The same text compressed: the streamed reader cuts it in pieces.
  parvela::fuzz::check_streamed_read(parvela::table::testing::gzip(bytes));
  return 0;
}
