#include "table/xlsx_reader_sheet.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include "table/table_error.h"

namespace parvela::table {
namespace {

// Element names without a namespace prefix ("x:c" is "c").
std::string_view local_name(const XML_Char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

const XML_Char* attribute(const XML_Char** attributes, std::string_view wanted) {
  for (; *attributes; attributes += 2)
    if (local_name(attributes[0]) == wanted) return attributes[1];
  return nullptr;
}

// A sheet may leave cells out, but the table holds every one of them: a few
// cells placed far apart must not make a huge table.
constexpr std::size_t kSparseFactor = 16;
constexpr std::size_t kFreeArea = std::size_t{1} << 20;

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Follows <row>, <c>, <v> and <is> and hands each finished cell to
// CellValues. Expat is C: nothing may be thrown through it, so a failure is
// kept and the parser stopped.
class SheetScanner {
 public:
  SheetScanner(const std::string& name, const SheetContext& context, TextStore& store)
      : name_(name), values_(context, store), parser_(XML_ParserCreate(nullptr)) {
    if (!parser_) throw std::bad_alloc();
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), &SheetScanner::on_start, &SheetScanner::on_end);
    XML_SetCharacterDataHandler(parser_.get(), &SheetScanner::on_text);
    XML_SetStartDoctypeDeclHandler(parser_.get(), &SheetScanner::on_doctype);
  }

  void feed(std::string_view piece, bool last) {
    if (XML_Parse(parser_.get(), piece.data(), static_cast<int>(piece.size()), last) == XML_STATUS_OK) return;
    if (failure_) std::rethrow_exception(failure_);
    throw TableError("malformed XML in " + name_ + ": " + XML_ErrorString(XML_GetErrorCode(parser_.get())) +
                     " on line " + std::to_string(XML_GetCurrentLineNumber(parser_.get())));
  }

  SheetGrid take_grid() {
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
  enum class Capture { none, value, inline_text };

  static void on_start(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<SheetScanner*>(self)->guarded([&](SheetScanner& s) { s.start(local_name(name), attributes); });
  }
  static void on_end(void* self, const XML_Char* name) {
    static_cast<SheetScanner*>(self)->guarded([&](SheetScanner& s) { s.end(local_name(name)); });
  }
  static void on_text(void* self, const XML_Char* text, int size) {
    auto& s = *static_cast<SheetScanner*>(self);
    if (s.capture_ == Capture::value) s.value_.append(text, static_cast<std::size_t>(size));
    else if (s.capture_ == Capture::inline_text) s.inline_text_.append(text, static_cast<std::size_t>(size));
  }
  static void on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<SheetScanner*>(self)->guarded([](SheetScanner& s) -> void {
      throw TableError("document type declaration refused in " + s.name_);
    });
  }

  template <typename Step>
  void guarded(Step step) {
    try {
      step(*this);
    } catch (...) {
      failure_ = std::current_exception();
      XML_StopParser(parser_.get(), XML_FALSE);
    }
  }

  void start(std::string_view name, const XML_Char** attributes) {
    if (name == "c") {
      in_cell_ = true;
      const XML_Char* ref = attribute(attributes, "r");
      reference_ = ref ? ref : "";
      const XML_Char* type = attribute(attributes, "t");
      type_ = type ? type : "";
      const XML_Char* style = attribute(attributes, "s");
      style_ = style ? static_cast<unsigned>(std::strtoul(style, nullptr, 10)) : 0;
      value_.clear();
      inline_text_.clear();
    } else if (name == "row") {
      const XML_Char* r = attribute(attributes, "r");
      row_ = r ? parse_row_number(r) : row_ + 1;
      column_ = 0;
    } else if (in_cell_ && name == "v") {
      capture_ = Capture::value;
    } else if (in_cell_ && name == "rPh") {
      in_phonetic_ = true;
    } else if (in_cell_ && name == "t" && !in_phonetic_) {
      capture_ = Capture::inline_text;
    }
  }

  void end(std::string_view name) {
    if (name == "v" || name == "t") {
      capture_ = Capture::none;
    } else if (name == "rPh") {
      in_phonetic_ = false;
    } else if (name == "c") {
      in_cell_ = false;
      finish_cell();
    }
  }

  void finish_cell() {
    uint32_t row = row_;
    if (!reference_.empty()) {
      const CellReference at = parse_reference(reference_);
      row = at.row;
      column_ = at.column;
    } else if (++column_ > 16384) {
      throw TableError("cell after column XFD in row " + std::to_string(row_));
    }
    if (row == 0) throw TableError("cell outside any row in " + name_);
    const std::string shown = reference_.empty() ? "in row " + std::to_string(row) : std::string();
    const Cell cell = values_.value({type_, style_, value_, inline_text_, reference_.empty() ? shown : reference_});
    if (!cell.is_missing()) place(row - 1, column_ - 1, cell);
  }

  void place(uint32_t row, uint32_t column, const Cell& cell) {
    const std::size_t width = std::max<std::size_t>(columns_.size(), column + 1);
    const std::size_t height = std::max<std::size_t>(height_, row + 1);
    const std::size_t first = placed_ == 0 ? row : std::min(first_row_, row);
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
  std::unique_ptr<XML_ParserStruct, ParserFree> parser_;
  std::exception_ptr failure_;
  std::vector<std::vector<Cell>> columns_;
  std::size_t placed_ = 0;
  uint32_t first_row_ = 0;
  uint32_t height_ = 0;
  uint32_t row_ = 0;
  uint32_t column_ = 0;
  bool in_cell_ = false;
  bool in_phonetic_ = false;
  Capture capture_ = Capture::none;
  std::string reference_, type_, value_, inline_text_;
  unsigned style_ = 0;
};

}  // namespace

SheetGrid read_sheet(XlsxArchive& archive, const std::string& name, const SheetContext& context,
                                 TextStore& store) {
  SheetScanner scanner(name, context, store);
  if (!archive.stream(name, [&scanner](std::string_view piece) { scanner.feed(piece, false); }))
    throw TableError("the workbook has no worksheet: " + name + " is missing");
  scanner.feed({}, true);
  return scanner.take_grid();
}

}  // namespace parvela::table
