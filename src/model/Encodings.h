// The single-byte encodings of the reader and the writer, as 256-entry tables used in both
// directions: decoding looks a byte up, encoding reverses the same table, so a character the
// table does not hold cannot be written either. Windows CP1252 leaves 0x81, 0x8D, 0x8F, 0x90
// and 0x9D undefined. UTF-8 (code 4) is not table-driven and is not handled here.
#pragma once

#include <cstdint>
#include <optional>

namespace quarlo {

/// The encoding codes of decoding and encoding, as the initial and final operations and the
/// input file records store them: the one place that names them.
namespace encoding {
inline constexpr std::int64_t ASCII = 1;
inline constexpr std::int64_t UTF8 = 4;
inline constexpr std::int64_t WindowsCP1252 = 12;
inline constexpr std::int64_t MacRoman = 30;
/// True for the four codes above, the only encodings the reader and the writer know.
inline constexpr bool isKnown(std::int64_t code) {
  return code == ASCII || code == UTF8 || code == WindowsCP1252 || code == MacRoman;
}
}  // namespace encoding

}  // namespace quarlo

namespace quarlo::encodings {


/// True for the codes the reader decodes one byte per character (every code but UTF-8).
inline bool isSingleByte(std::int64_t encoding) { return encoding != encoding::UTF8; }

/// The code point of `byte` in single-byte `encoding`, or nullopt when the encoding does not
/// define it (ASCII bytes 0x80 and up; the undefined CP1252 bytes; every byte of an encoding
/// code the system does not know).
std::optional<char32_t> decodeSingleByte(std::int64_t encoding, unsigned char byte);

/// The byte of `codePoint` in single-byte `encoding`, or nullopt when the encoding cannot hold
/// it. For UTF-8, nullopt.
std::optional<unsigned char> encodeSingleByte(std::int64_t encoding, char32_t codePoint);

/// True when single-byte `encoding` decodes every byte 0x00-0x7F to the same code point, so a
/// reader may copy runs of such bytes without looking them up. False for codes the system
/// does not know.
bool asciiIsIdentity(std::int64_t encoding);

}  // namespace quarlo::encodings
