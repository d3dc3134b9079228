#include "table/reader_utf8.h"

#include <simdjson.h>

#include "platform/utf8.h"

namespace parvela::table {

std::size_t invalid_utf8_offset(std::string_view text) {
  // simdjson checks a dozen times as fast as the byte-by-byte automaton
  // (SIMD, chosen for the processor at run time): 6 against 66 ms for 80 MB
  // of Korean text. Only a faulty text is walked again, for the position.
  return simdjson::validate_utf8(text.data(), text.size()) ? text.size() : platform::invalid_utf8_offset(text);
}

}  // namespace parvela::table
