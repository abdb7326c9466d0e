// The single-byte tables, built once from ICU's converters the first time an encoding is
// used. Each table maps a byte to a code point or to "undefined"; the writer searches the
// same table backwards, so the two directions can never disagree.
#include "model/Encodings.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace quarlo::encodings {
namespace {

constexpr char32_t kUndefined = 0xFFFFFFFF;

struct SingleByteTable {
  std::array<char32_t, 256> toCodePoint;                      // kUndefined where no character
  std::vector<std::pair<char32_t, unsigned char>> fromCodePoint;  // sorted by code point
  std::array<std::int16_t, 256> fromLatin1;  // the byte of each code point below 256, -1 for none:
                                             // most text outside ASCII is there, looked up at once
};

// Decodes each byte alone with an ICU converter that stops at the first unmappable byte.
// A converter that cannot be opened leaves every byte undefined rather than guessing.
SingleByteTable tableFromConverter(const char* name, std::initializer_list<unsigned char> forcedUndefined) {
  SingleByteTable table;
  table.toCodePoint.fill(kUndefined);
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &status);
  if (U_SUCCESS(status)) {
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (int b = 0; b < 256 && U_SUCCESS(status); ++b) {
      const char byte = static_cast<char>(b);
      UChar units[4];
      UErrorCode byteStatus = U_ZERO_ERROR;
      ucnv_reset(converter);
      const int32_t length = ucnv_toUChars(converter, units, 4, &byte, 1, &byteStatus);
      // Every single-byte encoding here maps into the Basic Multilingual Plane.
      if (U_SUCCESS(byteStatus) && length == 1) table.toCodePoint[b] = units[0];
    }
  }
  if (converter != nullptr) ucnv_close(converter);
  for (unsigned char b : forcedUndefined) table.toCodePoint[b] = kUndefined;
  return table;
}

SingleByteTable asciiTable() {
  SingleByteTable table;
  table.toCodePoint.fill(kUndefined);
  for (int b = 0; b < 0x80; ++b) table.toCodePoint[b] = static_cast<char32_t>(b);
  return table;
}

SingleByteTable withReverse(SingleByteTable table) {
  for (int b = 0; b < 256; ++b) {
    if (table.toCodePoint[b] != kUndefined) table.fromCodePoint.emplace_back(table.toCodePoint[b], b);
  }
  // Should two bytes decode to one character, the writer uses the lower byte.
  std::stable_sort(table.fromCodePoint.begin(), table.fromCodePoint.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  table.fromLatin1.fill(-1);
  for (auto entry = table.fromCodePoint.rbegin(); entry != table.fromCodePoint.rend(); ++entry) {
    if (entry->first < table.fromLatin1.size()) table.fromLatin1[entry->first] = entry->second;  // the lower byte last
  }
  return table;
}

const SingleByteTable* tableFor(std::int64_t encoding) {
  // ICU maps the five holes of Windows-1252 to C1 controls; the system treats them as
  // undefined, as the platform's own table does.
  static const SingleByteTable cp1252 =
      withReverse(tableFromConverter("windows-1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}));
  static const SingleByteTable macRoman = withReverse(tableFromConverter("macintosh", {}));
  static const SingleByteTable ascii = withReverse(asciiTable());
  switch (encoding) {
    case kAscii: return &ascii;
    case kWindowsCp1252: return &cp1252;
    case kMacRoman: return &macRoman;
    default: return nullptr;
  }
}

}  // namespace

std::optional<char32_t> decodeSingleByte(std::int64_t encoding, unsigned char byte) {
  const SingleByteTable* table = tableFor(encoding);
  if (table == nullptr || table->toCodePoint[byte] == kUndefined) return std::nullopt;
  return table->toCodePoint[byte];
}

std::optional<unsigned char> encodeSingleByte(std::int64_t encoding, char32_t codePoint) {
  const SingleByteTable* table = tableFor(encoding);
  if (table == nullptr) return std::nullopt;
  if (codePoint < table->fromLatin1.size()) {
    const std::int16_t byte = table->fromLatin1[codePoint];
    if (byte < 0) return std::nullopt;
    return static_cast<unsigned char>(byte);
  }
  const auto& reverse = table->fromCodePoint;
  const auto it = std::lower_bound(reverse.begin(), reverse.end(), codePoint,
                                   [](const auto& entry, char32_t cp) { return entry.first < cp; });
  if (it == reverse.end() || it->first != codePoint) return std::nullopt;
  return it->second;
}

bool asciiIsIdentity(std::int64_t encoding) {
  const SingleByteTable* table = tableFor(encoding);
  if (table == nullptr) return false;
  for (int b = 0; b < 0x80; ++b) {
    if (table->toCodePoint[b] != static_cast<char32_t>(b)) return false;
  }
  return true;
}

}  // namespace quarlo::encodings
