/*
 * Makes compressed files, workbooks and archives as byte strings. Gzip data is built in memory,
 * while libxlsxwriter and libzip write to a temporary file that is read back once they have closed
 * it. workbook_parts returns the XML of a small workbook as a map from entry name to content, the
 * form zip_archive takes, so parts can be altered before they are packed.
 */
#include "reader_fixture.h"

#include <libdeflate.h>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace parvela::table::testing {
namespace {

// Owns a path, not an open file: the library creates the file there, and the destructor removes it
// even when writing throws.
class TempFile {
 public:
  explicit TempFile(const char* ending) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("parvela_reader_" + std::to_string(random()) + ending);
  }
  ~TempFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }
  std::string bytes() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::string gzip(std::string_view text) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
  // The bound is the largest size the output can reach, so compression has room; the size it
  // returns then trims the rest.
  std::string out(libdeflate_gzip_compress_bound(compressor, text.size()), '\0');
  out.resize(libdeflate_gzip_compress(compressor, text.data(), text.size(), out.data(), out.size()));
  libdeflate_free_compressor(compressor);
  return out;
}

std::string gzip_with_header_checksum(std::string_view text, bool damaged) {
  const std::string plain = gzip(text);
  // The first 10 bytes are the fixed gzip header. The file name follows it and ends with a zero
  // byte.
  std::string header = plain.substr(0, 10) + "data.csv" + '\0';
  // Byte 3 holds the flags: 0x02 announces a header checksum and 0x08 a file name.
  header[3] = static_cast<char>(header[3] | 0x02 | 0x08);
  // The checksum is the low 16 bits of the CRC-32 of the header so far, so flags and name must be
  // in place first. A CRC of 0x1234abcd is stored as cd ab, or as ce ab when damaged.
  const uint32_t crc = libdeflate_crc32(0, header.data(), header.size()) + (damaged ? 1 : 0);
  header += static_cast<char>(crc & 0xff);
  header += static_cast<char>((crc >> 8) & 0xff);
  // The compressed data and its trailer stay valid, as the trailer covers the text and not the
  // header.
  return header + plain.substr(10);
}

std::string xlsxwriter_workbook(const std::function<void(lxw_workbook*)>& fill) {
  const TempFile file(".xlsx");
  lxw_workbook* workbook = workbook_new(file.path().c_str());
  fill(workbook);
  // The file is written by this call, so its bytes can be read only afterwards.
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter failed");
  return file.bytes();
}

std::string zip_archive(const std::map<std::string, std::string>& entries) {
  const TempFile file(".zip");
  int error = 0;
  zip_t* archive = zip_open(file.path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("libzip cannot create the archive");
  for (const auto& [name, content] : entries) {
    // The last argument, 0, leaves the buffer with the caller. libzip reads it only in zip_close,
    // so entries must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0)
      throw std::runtime_error("libzip cannot add " + name);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("libzip cannot write the archive");
  return file.bytes();
}

std::map<std::string, std::string> workbook_parts(const std::string& rows, const std::string& shared_strings,
                                                  const std::string& styles, const std::string& workbook_properties) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::map<std::string, std::string> parts;
  parts["xl/workbook.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns + " xmlns:r=\"" + rel + "\">" +
                             workbook_properties +
                             "<sheets><sheet name=\"목록\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  std::string rels =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  // Empty text leaves out both the part and its relationship, so the workbook never refers to an
  // entry that is absent.
  if (!shared_strings.empty()) {
    rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts["xl/sharedStrings.xml"] = "<?xml version=\"1.0\"?><sst " + ns + ">" + shared_strings + "</sst>";
  }
  if (!styles.empty()) {
    // This target is absolute, while the others are relative to xl/; both forms lead into the same
    // folder.
    rels += "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"/xl/styles.xml\"/>";
    parts["xl/styles.xml"] = "<?xml version=\"1.0\"?><styleSheet " + ns + ">" + styles + "</styleSheet>";
  }
  parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
  parts["xl/worksheets/sheet1.xml"] =
      "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" + rows + "</sheetData></worksheet>";
  return parts;
}

}  // namespace parvela::table::testing
