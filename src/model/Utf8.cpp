#include "model/Utf8.h"

namespace quarlo::utf8 {

namespace {

// Length of the well-formed sequence at `i`, or 0; `valid` is the length of its longest
// well-formed prefix, which is replaced as one unit.
std::size_t wellFormedLength(std::string_view bytes, std::size_t i, std::size_t& valid) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
  const unsigned char lead = at(0);
  valid = 0;
  std::size_t need;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  valid = 1;
  for (std::size_t k = 1; k < need; ++k) {
    if (i + k >= bytes.size()) return 0;
    const unsigned char c = at(k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (c < lo || c > hi) return 0;
    ++valid;
  }
  return need;
}

}  // namespace

std::string validated(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t valid = 0;
    const std::size_t length = wellFormedLength(bytes, i, valid);
    if (length > 0) {
      out.append(bytes.substr(i, length));
      i += length;
      continue;
    }
    out.append("\xEF\xBF\xBD");
    i += valid > 0 ? valid : 1;
  }
  return out;
}

}  // namespace quarlo::utf8
