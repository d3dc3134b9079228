/*
 * Unpacks a workbook held in memory and collects what its first sheet says. The bytes are opened
 * as a zip archive, entry pulls single parts out of it and parse turns them into XML trees. Two
 * lookups are joined on the way: a cell's style index leads to a format code, and a hyperlink's
 * relationship id leads to its target. Absent XML nodes read as empty text or zero, so optional
 * elements need no checks.
 */
#include "sheet_parts.h"

#include <zip.h>

#include <pugixml.hpp>

#include <memory>
#include <stdexcept>

namespace parvela::listings::workbook::testing {
namespace {

std::string entry(zip_t* archive, const char* name, bool required) {
  zip_stat_t stat;
  if (zip_stat(archive, name, 0, &stat) != 0) {
    if (required) throw std::runtime_error(std::string("no ") + name + " in the workbook");
    return {};
  }
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive, name, 0), zip_fclose);
  std::string bytes(stat.size, '\0');
  if (!file || zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
    throw std::runtime_error(std::string("cannot read ") + name);
  }
  return bytes;
}

pugi::xml_document parse(const std::string& xml) {
  pugi::xml_document document;
  if (!xml.empty() && !document.load_buffer(xml.data(), xml.size())) throw std::runtime_error("malformed XML part");
  return document;
}

// The format code of each style index (cellXfs), built-in formats by number.
std::vector<std::string> style_formats(const pugi::xml_document& styles) {
  // A numFmt in the file overrides a seeded code of the same id, and an id found in neither gives
  // an empty code. The order of the xf elements is kept because cells refer to them by position.
  std::map<unsigned, std::string> codes = {{14, "m/d/yyyy"}, {22, "m/d/yyyy h:mm"}};
  for (pugi::xml_node format : styles.child("styleSheet").child("numFmts").children("numFmt")) {
    codes[format.attribute("numFmtId").as_uint()] = format.attribute("formatCode").value();
  }
  std::vector<std::string> formats;
  for (pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf")) {
    const unsigned id = xf.attribute("numFmtId").as_uint();
    formats.push_back(codes.count(id) ? codes[id] : "");
  }
  return formats;
}

}  // namespace

std::string cell_reference(size_t row, size_t column) {
  std::string letters;
  // Column letters have no zero digit, hence the c - 1 in both places. Column 27 starts as c = 28:
  // 27 % 26 = 1 gives B, then c = 27 / 26 = 1 puts A in front, so AB.
  for (size_t c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

SheetParts read_sheet_parts(const std::string& workbook) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: the archive reads straight from workbook, which
  // outlives it here.
  zip_source_t* source = zip_source_buffer_create(workbook.data(), workbook.size(), 0, &error);
  zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!opened) {
    // An opened archive owns its source; only when opening fails must the source be freed by hand.
    if (source) zip_source_free(source);
    throw std::runtime_error("not a zip archive");
  }
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(opened, zip_discard);
  const pugi::xml_document sheet = parse(entry(archive.get(), "xl/worksheets/sheet1.xml", true));
  const pugi::xml_document relations = parse(entry(archive.get(), "xl/worksheets/_rels/sheet1.xml.rels", false));
  const std::vector<std::string> formats = style_formats(parse(entry(archive.get(), "xl/styles.xml", true)));

  SheetParts parts;
  const pugi::xml_node root = sheet.child("worksheet");
  for (pugi::xml_node row : root.child("sheetData").children("row")) {
    for (pugi::xml_node cell : row.children("c")) {
      SheetCell& read = parts.cells[cell.attribute("r").value()];
      read.type = cell.attribute("t").value();
      read.value = read.type == "inlineStr" ? cell.child("is").child("t").text().get() : cell.child("v").text().get();
      const unsigned style = cell.attribute("s").as_uint();
      if (style < formats.size()) read.number_format = formats[style];
    }
  }
  std::map<std::string, std::string> targets;
  for (pugi::xml_node relation : relations.child("Relationships").children("Relationship")) {
    targets[relation.attribute("Id").value()] = relation.attribute("Target").value();
  }
  for (pugi::xml_node link : root.child("hyperlinks").children("hyperlink")) {
    parts.hyperlinks[link.attribute("ref").value()] = targets[link.attribute("r:id").value()];
  }
  for (pugi::xml_node column : root.child("cols").children("col")) {
    // min and max count from 1 and both are included. A first col with min 2, max 3 and width 12
    // gives widths 0, 12, 12, where the 0 fills the gap at column A.
    for (unsigned c = column.attribute("min").as_uint(); c <= column.attribute("max").as_uint(); ++c) {
      if (parts.widths.size() < c) parts.widths.resize(c);
      parts.widths[c - 1] = column.attribute("width").as_double();
    }
  }
  const pugi::xml_node pane = root.child("sheetViews").child("sheetView").child("pane");
  // In a pane that is merely split, ySplit is a distance and not a count of rows, so frozen_rows
  // stays 0.
  if (std::string(pane.attribute("state").value()) == "frozen") parts.frozen_rows = pane.attribute("ySplit").as_int();
  return parts;
}

}  // namespace parvela::listings::workbook::testing
