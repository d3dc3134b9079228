/*
 * Opens a zip container held in memory and hands out its entries, whole or in pieces. Both ways
 * run through one loop, which finds the entry by name, holds its declared size against two limits
 * before unpacking anything, and then compares what came out with that size. The running total of
 * unpacked bytes is shared by all reads of one archive, so earlier reads leave less room for later
 * ones.
 */
#include "table/xlsx_reader_archive.h"

#include <zip.h>

#include <memory>

#include "table/reader_limits.h"
#include "table/table_error.h"

namespace parvela::table {
namespace {

struct FileClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

XlsxArchive::XlsxArchive(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source) archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive_) {
    // A successful open takes over the source, so it is freed here only after a failed one. The
    // reason is copied before zip_error_fini, which may release the text it points to.
    if (source) zip_source_free(source);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw TableError("not an XLSX workbook: " + reason);
  }
  zip_error_fini(&error);
}

XlsxArchive::~XlsxArchive() { zip_discard(archive_); }

std::optional<std::string> XlsxArchive::read(const std::string& name) {
  std::string content;
  if (!stream(name, [&content](std::string_view piece) { content.append(piece); })) return std::nullopt;
  return content;
}

bool XlsxArchive::stream(const std::string& name, const std::function<void(std::string_view)>& consume) {
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) return false;
  zip_stat_t stat;
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      !(stat.valid & ZIP_STAT_COMP_SIZE))
    throw TableError("damaged workbook entry " + name);
  const std::size_t bound = inflation_bound(std::max<zip_uint64_t>(stat.comp_size, 1));
  // No entry is read past what is left of kMaxInflatedBytes, so inflated_ stays within it and the
  // subtraction cannot wrap.
  if (stat.size > bound || stat.size > kMaxInflatedBytes - inflated_)
    throw TableError(inflation_error("workbook entry " + name));

  std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
  if (!file) throw TableError("cannot open workbook entry " + name + ": " + zip_strerror(archive_));
  std::string piece(std::size_t{1} << 16, '\0');
  std::size_t total = 0;
  // Reading to the end makes the library check the CRC; an entry holding
  // more than it declares is damaged.
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), piece.data(), piece.size());
    if (got < 0 || total + static_cast<std::size_t>(got) > stat.size)
      throw TableError("damaged workbook entry " + name);
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    // Pieces go out before the entry is fully checked: a consumer may already hold part of it when
    // damage makes a later step throw.
    consume(std::string_view(piece.data(), static_cast<std::size_t>(got)));
  }
  if (total != stat.size) throw TableError("damaged workbook entry " + name);
  inflated_ += total;
  return true;
}

}  // namespace parvela::table
