// One XML part of a workbook, parsed. Parts with a document type declaration
// are refused outright: nothing in a workbook needs one, and refusing it
// rules out entity tricks whatever the parser would do with them.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace parvela::table {

struct XmlPart {
  std::string bytes;  // parsed in place; the document points into it
  pugi::xml_document document;
};

// Throws TableError for malformed XML or a DOCTYPE, naming the part.
std::unique_ptr<XmlPart> parse_xml_part(std::string bytes, const std::string& name);

}  // namespace parvela::table
