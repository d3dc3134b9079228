#include "platform/utf8.h"

#include <array>
#include <cstdint>

namespace parvela::platform {
namespace {

// The well-formed-UTF-8 automaton as a shift-based table: row[b] holds, for
// every state s at bits 6s..6s+5, the state after byte b times 6.
enum State : unsigned { accept, error, tail1, tail2, tail3, after_e0, after_ed, after_f0, after_f4, kStates };

constexpr unsigned next_state(unsigned state, unsigned b) {
  const bool cont = b >= 0x80 && b <= 0xBF;
  switch (state) {
    case accept:
      if (b < 0x80) return accept;
      if (b >= 0xC2 && b <= 0xDF) return tail1;
      if (b == 0xE0) return after_e0;
      if (b == 0xED) return after_ed;
      if (b >= 0xE1 && b <= 0xEF) return tail2;
      if (b == 0xF0) return after_f0;
      if (b >= 0xF1 && b <= 0xF3) return tail3;
      if (b == 0xF4) return after_f4;
      return error;
    case tail1: return cont ? accept : error;
    case tail2: return cont ? tail1 : error;
    case tail3: return cont ? tail2 : error;
    case after_e0: return b >= 0xA0 && b <= 0xBF ? tail1 : error;  // no overlong forms
    case after_ed: return b >= 0x80 && b <= 0x9F ? tail1 : error;  // no surrogates
    case after_f0: return b >= 0x90 && b <= 0xBF ? tail2 : error;  // no overlong forms
    case after_f4: return b >= 0x80 && b <= 0x8F ? tail2 : error;  // nothing past U+10FFFF
    default: return error;
  }
}

constexpr std::array<std::uint64_t, 256> make_table() {
  std::array<std::uint64_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned s = 0; s < kStates; ++s) table[b] |= std::uint64_t{next_state(s, b) * 6} << (s * 6);
  return table;
}

constexpr std::array<std::uint64_t, 256> kTable = make_table();

constexpr std::uint64_t kAccept = accept * 6;
constexpr std::uint64_t kError = error * 6;

std::uint64_t step(std::uint64_t state, unsigned char byte) { return (kTable[byte] >> state) & 63; }

}  // namespace

std::size_t invalid_utf8_offset(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::uint64_t state = kAccept;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (state == kAccept) start = i;
    state = step(state, p[i]);
    if (state == kError) return start;
  }
  return state == kAccept ? text.size() : start;
}

bool is_valid_utf8(std::string_view text) { return invalid_utf8_offset(text) == text.size(); }

}  // namespace parvela::platform
