#include "table/xlsx_reader_xml.h"

#include "table/table_error.h"

namespace parvela::table {

std::unique_ptr<XmlPart> parse_xml_part(std::string bytes, const std::string& name) {
  auto part = std::make_unique<XmlPart>();
  part->bytes = std::move(bytes);
  // Whitespace-only text is kept where it is an element's only content: a
  // shared string may be a single space.
  constexpr unsigned kOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result =
      part->document.load_buffer_inplace(part->bytes.data(), part->bytes.size(), kOptions);
  if (!result) throw TableError("malformed XML in " + name + ": " + result.description());
  for (const pugi::xml_node node : part->document.children())
    if (node.type() == pugi::node_doctype) throw TableError("document type declaration refused in " + name);
  return part;
}

}  // namespace parvela::table
