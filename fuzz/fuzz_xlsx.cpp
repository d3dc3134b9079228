#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "support/reader_fixture.h"
#include "table/xlsx_reader.h"

namespace {

void read(const std::string_view bytes) {
  try {
    parvela::fuzz::check_table(parvela::table::read_xlsx(bytes));
  } catch (const parvela::table::TableError&) {
  }
}

}  // namespace

// Mutated zip bytes rarely get past the container; an input that starts
// like XML is also taken as the sheet of an otherwise valid workbook, so the
// sheet scanner sees mutated XML as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  read(bytes);
  if (bytes.starts_with('<')) {
    auto parts = parvela::table::testing::workbook_parts(
        "", "<si><t>a</t></si><si><t>b</t></si>", "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>");
    parts["xl/worksheets/sheet1.xml"] = std::string(bytes);
    read(parvela::table::testing::zip_archive(parts));
  }
  return 0;
}
