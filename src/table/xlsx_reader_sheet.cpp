#include "table/xlsx_reader_sheet.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "table/table_error.h"

namespace parvela::table {
namespace {

// A sheet may leave cells out, but the table holds every one of them: a few
// cells placed far apart must not make a huge table.
constexpr std::size_t kSparseFactor = 16;
constexpr std::size_t kFreeArea = std::size_t{1} << 20;
// Rows are parsed in batches of about this many bytes of XML. The tree of a
// batch takes about ten times its bytes, and a workbook of each table is
// read at the same time, so batches stay small.
constexpr std::size_t kBatchBytes = std::size_t{1} << 17;
// Longer than "<!DOCTYPE" and than "<sheetData" with a usual prefix.
constexpr std::size_t kLongestTag = 64;

// Reads the rows of <sheetData> in batches of whole <row> elements, each
// parsed on its own, so that memory stays at one batch however long the
// sheet. A row's end tag "</row>" can only be markup there: text and
// attribute values cannot hold a raw '<'. Were it inside a comment or a CDATA
// section (Excel writes neither in sheets), the batch would end inside that
// construct and fail to parse: the workbook is refused, never misread.
class SheetScanner {
 public:
  SheetScanner(const std::string& name, const SheetContext& context, TextStore& store)
      : name_(name), values_(context, store) {}

  void feed(std::string_view piece) {
    if (phase_ == Phase::done) return;  // what follows the rows is of no use
    pending_.append(piece);
    if (phase_ == Phase::prolog) find_sheet_data();
    if (phase_ == Phase::rows && pending_.size() >= kBatchBytes) take_rows(false);
  }

  SheetGrid finish() {
    if (phase_ == Phase::prolog && pending_.find("<!DOCTYPE") != std::string::npos) refuse_doctype();
    if (phase_ == Phase::rows) take_rows(true);
    SheetGrid grid;
    if (placed_ == 0) return grid;
    for (std::vector<Cell>& column : columns_) {
      column.resize(height_);
      column.erase(column.begin(), column.begin() + first_row_);
    }
    grid.columns = std::move(columns_);
    return grid;
  }

 private:
  enum class Phase { prolog, rows, done };

  [[noreturn]] void refuse_doctype() const { throw TableError("document type declaration refused in " + name_); }
  [[noreturn]] void malformed(const std::string& why) const {
    throw TableError("malformed XML in " + name_ + ": " + why);
  }

  // Skips what comes before the rows; a DOCTYPE can only stand there.
  void find_sheet_data() {
    if (pending_.starts_with("\xFF\xFE") || pending_.starts_with("\xFE\xFF")) throw TableError(name_ + " is not UTF-8");
    const std::size_t tag = sheet_data_tag();
    const std::size_t prolog_end = tag == std::string::npos ? pending_.size() : tag;
    if (std::string_view(pending_).substr(0, prolog_end).find("<!DOCTYPE", searched_) != std::string_view::npos)
      refuse_doctype();
    // Both searches resume where they left off, a little before, as a tag
    // may have been cut between two pieces.
    searched_ = prolog_end > kLongestTag ? prolog_end - kLongestTag : 0;
    if (tag == std::string::npos) return;
    const std::size_t close = pending_.find('>', tag);
    if (close == std::string::npos) return;  // the tag goes on in the next piece
    prefix_ = pending_.substr(tag + 1, pending_.find("sheetData", tag) - tag - 1);
    phase_ = pending_[close - 1] == '/' ? Phase::done : Phase::rows;
    pending_.erase(0, close + 1);
  }

  // Where the start tag <sheetData ...> (or <x:sheetData ...>) begins.
  std::size_t sheet_data_tag() const {
    const std::string_view text = pending_;
    for (std::size_t at = text.find("sheetData", searched_); at != std::string_view::npos;
         at = text.find("sheetData", at + 1)) {
      const std::size_t open = text.rfind('<', at);
      if (open == std::string_view::npos || at + 9 >= text.size()) continue;
      const std::string_view prefix = text.substr(open + 1, at - open - 1);
      const char after = text[at + 9];
      const bool whole_name =
          after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
      if (whole_name &&
          (prefix.empty() || (prefix.back() == ':' && prefix.find_first_of(" \t\r\n/>!?") == std::string_view::npos)))
        return open;
    }
    return std::string_view::npos;
  }

  void take_rows(bool last) {
    const std::string end_of_data = "</" + prefix_ + "sheetData>";
    const std::size_t data_end = pending_.find(end_of_data);
    std::size_t cut;
    if (data_end != std::string::npos) {
      cut = data_end;
    } else if (last) {
      cut = pending_.size();
    } else {
      const std::string end_of_row = "</" + prefix_ + "row>";
      const std::size_t row_end = pending_.rfind(end_of_row);
      if (row_end == std::string::npos) return;
      cut = row_end + end_of_row.size();
    }
    parse_batch(cut);
    if (data_end != std::string::npos) {
      phase_ = Phase::done;
      pending_.clear();
    } else if (last) {
      malformed("the sheet data is not closed");
    } else {
      pending_.erase(0, cut);
    }
  }

  void parse_batch(std::size_t size) {
    if (size == 0) return;
    pugi::xml_document batch;
    constexpr unsigned kOptions =
        pugi::parse_default | pugi::parse_fragment | pugi::parse_doctype | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result =
        batch.load_buffer_inplace(pending_.data(), size, kOptions, pugi::encoding_utf8);
    if (!result) malformed(result.description());
    for (const pugi::xml_node node : batch.children()) {
      if (node.type() == pugi::node_doctype) refuse_doctype();
      if (node.type() == pugi::node_element && local_name(node.name()) == "row") read_row(node);
    }
  }

  void read_row(const pugi::xml_node row_node) {
    const pugi::xml_attribute r = row_node.attribute("r");
    row_ = r ? parse_row_number(r.value()) : row_ + 1;
    uint32_t column = 0;
    for (const pugi::xml_node c : row_node.children()) {
      if (local_name(c.name()) != "c") continue;
      const std::string_view reference = c.attribute("r").value();
      uint32_t row = row_;
      if (!reference.empty()) {
        const CellReference at = parse_reference(reference);
        row = at.row;
        column = at.column;
      } else if (++column > 16384) {
        throw TableError("cell after column XFD in row " + std::to_string(row_));
      }
      const Cell cell = values_.value(raw_cell(c, reference.empty() ? r.value() : reference));
      if (!cell.is_missing()) place(row - 1, column - 1, cell);
    }
  }

  RawCell raw_cell(const pugi::xml_node c, std::string_view reference) {
    RawCell raw;
    raw.type = c.attribute("t").value();
    raw.style = c.attribute("s").as_uint();
    raw.reference = reference;
    for (const pugi::xml_node part : c.children()) {
      const std::string_view name = local_name(part.name());
      if (name == "v") {
        raw.value = part.text().get();
      } else if (name == "is") {
        inline_text_ = item_text(part);
        raw.inline_text = inline_text_;
      }
    }
    return raw;
  }

  void place(uint32_t row, uint32_t column, const Cell& cell) {
    const std::size_t width = std::max<std::size_t>(columns_.size(), column + 1);
    const std::size_t height = std::max<std::size_t>(height_, row + 1);
    const std::size_t first = placed_ == 0 ? row : std::min<std::size_t>(first_row_, row);
    if ((height - first) * width > (placed_ + 1) * kSparseFactor + kFreeArea)
      throw TableError("the worksheet is too sparse: " + std::to_string(placed_ + 1) + " cells spread over " +
                       std::to_string(height - first) + " rows and " + std::to_string(width) + " columns");
    if (columns_.size() < width) columns_.resize(width);
    std::vector<Cell>& cells = columns_[column];
    if (cells.size() <= row) cells.resize(row + 1);
    cells[row] = cell;
    height_ = static_cast<uint32_t>(height);
    first_row_ = static_cast<uint32_t>(first);
    ++placed_;
  }

  const std::string& name_;
  CellValues values_;
  Phase phase_ = Phase::prolog;
  std::string pending_;
  std::string prefix_;        // of the sheet's element names, such as "x:"
  std::size_t searched_ = 0;  // of the prolog
  std::string inline_text_;
  std::vector<std::vector<Cell>> columns_;
  std::size_t placed_ = 0;
  uint32_t first_row_ = 0;
  uint32_t height_ = 0;
  uint32_t row_ = 0;
};

}  // namespace

SheetGrid read_sheet(XlsxArchive& archive, const std::string& name, const SheetContext& context, TextStore& store) {
  SheetScanner scanner(name, context, store);
  if (!archive.stream(name, [&scanner](std::string_view piece) { scanner.feed(piece); }))
    throw TableError("the workbook has no worksheet: " + name + " is missing");
  return scanner.finish();
}

}  // namespace parvela::table
