// The parts of an XLSX workbook, read from its zip container in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace parvela::table {

class XlsxArchive {
 public:
  // Throws TableError when `bytes` is not a zip archive. The bytes must
  // outlive the archive.
  explicit XlsxArchive(std::string_view bytes);
  ~XlsxArchive();
  XlsxArchive(const XlsxArchive&) = delete;
  XlsxArchive& operator=(const XlsxArchive&) = delete;

  // The content of the entry `name`, or nullopt when there is none. Throws
  // TableError for a damaged entry or one that expands beyond the bounds of
  // reader_limits.h (the bound also covers all entries read together).
  std::optional<std::string> read(const std::string& name);

  // The same piece by piece, for parts too large to hold whole: calls
  // `consume` with consecutive pieces of the content. False when there is
  // no entry of that name.
  bool stream(const std::string& name, const std::function<void(std::string_view)>& consume);

 private:
  zip* archive_ = nullptr;
  std::size_t inflated_ = 0;
};

}  // namespace parvela::table
