/*
 * Reads the first worksheet of an XLSX workbook, a ZIP archive of XML parts, into a Table. The
 * workbook part gives the relationship id of the sheet; the relationships part turns it into an
 * archive path and also names the shared strings and styles, which are read before the sheet
 * because its cells are read with them. One TextStore serves all these steps, and the mixed
 * columns take its chunks. Finally sheet_table splits off the header row and gives each column the
 * kind that fits all its cells, or mixed when none does.
 */
#include "table/xlsx_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "table/reader_header.h"
#include "table/reader_numbers.h"
#include "table/text_form.h"
#include "table/text_store.h"
#include "table/xlsx_reader_archive.h"
#include "table/xlsx_reader_cells.h"
#include "table/xlsx_reader_sheet.h"
#include "table/xlsx_reader_styles.h"
#include "table/xlsx_reader_xml.h"

namespace parvela::table {
namespace {

// Null when the archive yields no such part, so that the caller decides: the workbook and its
// relationships are required, shared strings and styles may be absent.
std::unique_ptr<XmlPart> read_part(XlsxArchive& archive, const std::string& name) {
  std::optional<std::string> bytes = archive.read(name);
  if (!bytes) return nullptr;
  return parse_xml_part(std::move(*bytes), name);
}

// The archive path of a relationship target of the workbook part.
std::string part_path(std::string_view target) {
  // A relative target starts from the folder of the workbook part: "worksheets/sheet1.xml" becomes
  // "xl/worksheets/sheet1.xml", and "../custom/a.xml" becomes "custom/a.xml". An absolute
  // "/xl/styles.xml" loses its leading slash, as the empty first segment is dropped.
  std::string joined = target.starts_with('/') ? std::string(target) : "xl/" + std::string(target);
  std::vector<std::string_view> segments;
  for (std::size_t start = 0; start <= joined.size();) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    // The segments are views into `joined`, which must stay unchanged until the path is put
    // together.
    const std::string_view segment(joined.data() + start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string path;
  for (const std::string_view segment : segments) path.append(path.empty() ? "" : "/").append(segment);
  return path;
}

// Paths are as part_path returns them. An empty shared_strings or styles means that the workbook
// names no such part, while an empty sheet is an error in workbook_parts.
struct WorkbookParts {
  std::string sheet;
  std::string shared_strings;
  std::string styles;
  bool date1904 = false;
};

// The relationship id of the first sheet: the attribute r:id, whatever
// prefix the writer chose for the relationships namespace.
std::string first_sheet_id(const pugi::xml_node workbook) {
  // The colon matters: it keeps the sheet's own sheetId attribute from matching.
  for (const pugi::xml_attribute a : workbook.child("sheets").child("sheet").attributes())
    if (std::string_view(a.name()).ends_with(":id")) return a.value();
  throw TableError("the workbook has no worksheet");
}

WorkbookParts workbook_parts(XlsxArchive& archive) {
  const std::unique_ptr<XmlPart> workbook = read_part(archive, "xl/workbook.xml");
  if (!workbook) throw TableError("not an XLSX workbook: xl/workbook.xml is missing");
  // A pugixml node is only a handle into the document, so `workbook` has to outlive `root`.
  const pugi::xml_node root = workbook->document.child("workbook");
  WorkbookParts parts;
  // Absent nodes and attributes read as false in pugixml, so a workbook that says nothing gets
  // date1904 = false.
  parts.date1904 = root.child("workbookPr").attribute("date1904").as_bool();
  const std::string sheet_id = first_sheet_id(root);
  const std::unique_ptr<XmlPart> rels = read_part(archive, "xl/_rels/workbook.xml.rels");
  if (!rels) throw TableError("the workbook has no worksheet: xl/_rels/workbook.xml.rels is missing");
  // The sheet is found by its id, the other two parts by the end of their type, because the
  // address in front of it differs between the transitional and strict forms of the format.
  for (const pugi::xml_node r : rels->document.child("Relationships").children("Relationship")) {
    const std::string_view type = r.attribute("Type").value();
    const std::string path = part_path(r.attribute("Target").value());
    if (sheet_id == r.attribute("Id").value())
      parts.sheet = path;
    else if (type.ends_with("/sharedStrings"))
      parts.shared_strings = path;
    else if (type.ends_with("/styles"))
      parts.styles = path;
  }
  if (parts.sheet.empty()) throw TableError("the workbook has no worksheet for " + sheet_id);
  return parts;
}

SheetContext sheet_context(XlsxArchive& archive, const WorkbookParts& parts, TextStore& store) {
  SheetContext context;
  context.date1904 = parts.date1904;
  if (!parts.shared_strings.empty())
    if (const auto sst = read_part(archive, parts.shared_strings))
      context.shared_strings = read_shared_strings(sst->document, store);
  if (!parts.styles.empty())
    if (const auto styles = read_part(archive, parts.styles)) context.date_styles = date_styles(styles->document);
  return context;
}

// A missing header cell gives no name here; header_names receives the gap and has to return a name
// for the column.
std::optional<ColumnName> header_name(const Cell& cell) {
  switch (cell.kind()) {
    case CellKind::missing: return std::nullopt;
    case CellKind::integer: return ColumnName::number(cell.integer());
    case CellKind::real: return ColumnName::number(cell.real());
    case CellKind::text: return ColumnName(cell.text());
    case CellKind::boolean: return ColumnName(cell.boolean() ? "True" : "False");
    case CellKind::date_time: return ColumnName(date_time_text(cell.date_time()));
  }
  return std::nullopt;
}

// A numeric text counts as its number; the result says whether it is whole.
std::optional<NumberForm> numeric_form(const Cell& cell) {
  switch (cell.kind()) {
    case CellKind::integer: return NumberForm::whole;
    case CellKind::real: return NumberForm::real;
    case CellKind::text: {
      const NumberForm form = number_form(cell.text());
      if (form != NumberForm::none) return form;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

// Only for cells that numeric_form accepts: a text must hold a number, and a missing cell has to
// be handled by the caller.
double numeric_value(const Cell& cell) {
  if (cell.kind() == CellKind::text) return real_value(cell.text());
  return cell.number();
}

// Gives nothing as soon as one present cell is not numeric. A missing cell rules out integers,
// since only the reals can mark it, with NaN: 4, missing, 6 becomes 4.0, NaN, 6.0. A column of
// nothing but missing cells therefore becomes a real column of NaN.
std::optional<Column> numeric_column(const std::vector<Cell>& cells) {
  bool all_whole = true;
  for (const Cell& cell : cells) {
    if (cell.is_missing()) {
      all_whole = false;
      continue;
    }
    const std::optional<NumberForm> form = numeric_form(cell);
    if (!form) return std::nullopt;
    all_whole &= *form == NumberForm::whole;
  }
  if (all_whole) {
    std::vector<int64_t> values;
    values.reserve(cells.size());
    for (const Cell& cell : cells)
      values.push_back(cell.kind() == CellKind::text ? whole_value(cell.text()) : cell.integer());
    return Column::integers(std::move(values));
  }
  std::vector<double> values;
  values.reserve(cells.size());
  for (const Cell& cell : cells) values.push_back(cell.is_missing() ? NAN : numeric_value(cell));
  return Column::reals(std::move(values));
}

std::optional<Column> date_time_column(const std::vector<Cell>& cells) {
  std::vector<DateTime> values;
  values.reserve(cells.size());
  for (const Cell& cell : cells) {
    if (!cell.is_missing() && cell.kind() != CellKind::date_time) return std::nullopt;
    values.push_back(cell.is_missing() ? kMissingDateTime : cell.date_time());
  }
  return Column::date_times(std::move(values));
}

// The bytes have no mark for a missing cell, so a single gap makes this fail and the column ends
// up mixed.
std::optional<Column> boolean_column(const std::vector<Cell>& cells) {
  std::vector<uint8_t> values;
  values.reserve(cells.size());
  for (const Cell& cell : cells) {
    if (cell.kind() != CellKind::boolean) return std::nullopt;
    values.push_back(cell.boolean() ? 1 : 0);
  }
  return Column::booleans(std::move(values));
}

// One date is enough to rule out numbers, so dates beside numbers end up mixed, while dates with
// gaps stay a date-time column. Booleans are refused by numeric_column and so reach
// boolean_column. The attempts only read the cells, which leaves them intact for the mixed column.
Column build_column(std::vector<Cell> cells, const std::vector<TextChunk>& chunks) {
  // Without this, numeric_column would find nothing against whole numbers and return an integer
  // column.
  if (cells.empty()) return Column();
  const bool any_date =
      std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return c.kind() == CellKind::date_time; });
  std::optional<Column> typed = any_date ? date_time_column(cells) : numeric_column(cells);
  if (!typed) typed = boolean_column(cells);
  if (typed) return std::move(*typed);
  return Column::mixed(std::move(cells), chunks);
}

// Every cell as its text form, a missing one missing: a number cell 12 of a
// lot-number column is the text 12.
Column text_column(std::vector<Cell> cells, TextStore& store) {
  for (Cell& cell : cells)
    if (!cell.is_missing() && cell.kind() != CellKind::text) cell = Cell::of_text(store.add(cell_text(cell)));
  // The chunks are asked for after the loop, because adding texts may have started new ones.
  return Column::mixed(std::move(cells), store.chunks());
}

// The first row names the columns; the rest are the rows.
Table sheet_table(SheetGrid grid, TextStore& store, const ReadOptions& options) {
  std::vector<std::optional<ColumnName>> header;
  for (std::vector<Cell>& column : grid.columns) {
    // Needs at least the header cell in each column. The name is taken before the cell is erased,
    // and every column loses exactly one cell, so the rows stay aligned.
    header.push_back(header_name(column.front()));
    column.erase(column.begin());
  }
  std::vector<ColumnName> names = header_names(header);
  std::vector<NamedColumn> columns;
  columns.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The lookup uses the names that header_names returned, not the raw header cells, and comes
    // before names[i] is moved away below.
    Column column = options.text_columns.contains(names[i]) ? text_column(std::move(grid.columns[i]), store)
                                                            : build_column(std::move(grid.columns[i]), store.chunks());
    columns.push_back({std::move(names[i]), std::move(column)});
  }
  // Labels the rows from 0, the first row under the header, and fails if two columns share a name.
  return Table(std::move(columns));
}

}  // namespace

Table read_xlsx(std::string_view bytes, const ReadOptions& options) {
  XlsxArchive archive(bytes);
  const WorkbookParts parts = workbook_parts(archive);
  // Created before the shared strings are read and used until the columns are built, so that its
  // chunks cover the texts added at each step.
  TextStore store;
  const SheetContext context = sheet_context(archive, parts, store);
  return sheet_table(read_sheet(archive, parts.sheet, context, store), store, options);
}

}  // namespace parvela::table
