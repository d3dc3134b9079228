#include "auth/user_record.h"

#include <nlohmann/json.hpp>

namespace parvela {
namespace {

using nlohmann::json;

// Read by nlohmann's event parser, which keeps its own nesting on the heap:
// no value is ever built, and the reader stops at the first bracket too deep.
class RecordReader {
 public:
  bool null() { return passed_over(); }
  bool boolean(bool) { return passed_over(); }
  bool number_integer(json::number_integer_t) { return passed_over(); }
  bool number_unsigned(json::number_unsigned_t) { return passed_over(); }
  bool number_float(json::number_float_t, const json::string_t&) { return passed_over(); }
  bool binary(json::binary_t&) { return passed_over(); }
  bool string(json::string_t& text) {
    if (depth_ != 1 || read_ == nullptr) return passed_over();
    *read_ = std::move(text);
    read_ = nullptr;
    return true;
  }
  // A read member twice would leave it to the parser which one counts.
  bool key(json::string_t& name) {
    if (depth_ != 1) return true;
    read_ = member(name);
    return read_ == nullptr || !read_->has_value();
  }
  bool start_object(std::size_t) { return open(); }
  bool start_array(std::size_t) { return depth_ > 0 && open(); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

  UserRecord record() && { return std::move(record_); }

 private:
  // A value that is not the text of a read member: the record itself must be
  // an object, and a read member a text.
  bool passed_over() const { return depth_ > 0 && !(depth_ == 1 && read_ != nullptr); }

  bool open() {
    if (!passed_over() && depth_ > 0) return false;
    return ++depth_ <= kUserRecordDepth;
  }

  bool close() {
    --depth_;
    return true;
  }

  std::optional<std::string>* member(const std::string& name) {
    if (name == "ID") return &record_.id;
    if (name == "COMPANY") return &record_.company;
    if (name == "ACCESS_KEY") return &record_.access_key;
    if (name == "SECRET_KEY") return &record_.secret_key;
    return nullptr;
  }

  UserRecord record_;
  std::size_t depth_ = 0;
  std::optional<std::string>* read_ = nullptr;  // the member whose value comes next
};

}  // namespace

std::optional<UserRecord> parse_user_record(std::string_view text) {
  RecordReader reader;
  if (!json::sax_parse(text.begin(), text.end(), &reader)) return std::nullopt;
  return std::move(reader).record();
}

}  // namespace parvela
