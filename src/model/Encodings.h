// The single-byte encodings of the reader and the writer, as 256-entry tables used in both
// directions: decoding looks a byte up, encoding reverses the same table, so a character the
// table does not hold cannot be written either. Windows CP1252 leaves 0x81, 0x8D, 0x8F, 0x90
// and 0x9D undefined. UTF-8 (code 4) is not table-driven and is not handled here.
#pragma once

#include <cstdint>
#include <optional>

namespace quarlo::encodings {

/// The encoding codes stored in operation records: the four the reader decodes and the
/// writer encodes. Every code but UTF-8 is read one byte per character.
inline constexpr std::int64_t kAscii = 1;
inline constexpr std::int64_t kUtf8 = 4;
inline constexpr std::int64_t kWindowsCp1252 = 12;
inline constexpr std::int64_t kMacRoman = 30;

/// True for the codes the reader decodes one byte per character (every code but UTF-8).
inline bool isSingleByte(std::int64_t encoding) { return encoding != kUtf8; }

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
