// The reference of the line reader in model/FieldsAndLinesParser.h (readLineFrom): it decodes
// the whole input one byte at a time and then assembles lines from the list of characters with
// unlimited look-ahead, so that it shares nothing with the reader's fast paths. Used by the
// reader's tests and by the tests of the certain line ends that the parallel run cuts at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Encodings.h"
#include "model/Utf8.h"
#include "support/LineReaderHarness.h"

namespace quarlo::testing {

inline std::string repeated(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out.append(unit);
  return out;
}

struct RefCharacter {
  std::string text;  // after the rules, or the replacement(s) of bytes that did not decode
  bool testable;     // replacements of bad UTF-8 are never compared with quote or separator
};

// Well-formed by arithmetic rather than by the byte table: the bits must make a code point
// that needs exactly this many bytes, is no surrogate and is at most U+10FFFF.
inline bool refWellFormed(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.empty() || s.size() > 4) return false;
  if (s.size() == 1) return b(0) < 0x80;
  const unsigned char leadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
  const unsigned char leadMasks[] = {0, 0, 0xE0, 0xF0, 0xF8};
  if ((b(0) & leadMasks[s.size()]) != leadMarks[s.size()]) return false;
  char32_t cp = b(0) & (0x7F >> s.size());
  for (std::size_t i = 1; i < s.size(); ++i) {
    if ((b(i) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= minimum[s.size()] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

/// Whether all of `bytes` is well-formed UTF-8, sequence by sequence by the rule above.
inline bool refWellFormedText(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length =
        lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
    if (length == 0 || i + length > bytes.size() || !refWellFormed(bytes.substr(i, length))) return false;
    i += length;
  }
  return true;
}

inline ReadResult referenceRead(const std::string& bytes, const ReadSetting& s) {
  ReadResult r;
  const std::string replacement = s.decodeErrorReplacement.value_or("?");
  const CharacterReplacementRules* rules = s.rules ? &*s.rules : nullptr;
  const auto afterRules = [&](const std::string& c) {
    return FieldsAndLinesParser::characterString(c, rules, s.quote, s.lineSeparator, s.columnSeparator);
  };
  std::vector<RefCharacter> chars;
  r.counters.bytesRead = static_cast<std::int64_t>(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (s.encoding != 4) {
      ++i;
      const auto cp = encodings::decodeSingleByte(s.encoding, byte);
      if (!cp) {
        if (s.encoding != 1) {
          r.messages += "Could not init single-byte character [" +
                        std::to_string(static_cast<int>(static_cast<signed char>(byte))) + "].";
        }
        chars.push_back({replacement, true});
        continue;
      }
      ++r.counters.charactersDecoded;
      std::string c;
      utf8::append(c, *cp);
      chars.push_back({afterRules(c), true});
      continue;
    }
    const std::size_t length = utf8::sequenceLength(byte);
    if (i + length > bytes.size()) break;  // unfinished at the end: dropped
    const std::string sequence = bytes.substr(i, length);
    i += length;
    if (refWellFormed(sequence)) {
      ++r.counters.charactersDecoded;
      chars.push_back({afterRules(sequence), true});
    } else {
      r.messages += "Invalid " + std::to_string(length) + "-byte UTF-8 character.";
      chars.push_back({repeated(replacement, length), false});
    }
  }

  const std::string& sep = s.lineSeparator;
  const auto units = [](std::string_view t) { return utf8::utf16Length(t); };
  const auto emit = [&](std::string line, bool endedAtSeparator) {
    if (endedAtSeparator) ++r.counters.linesRead;
    if (units(line) >= FieldsAndLinesParser::kMaxLinePieceUnits) ++r.counters.maxLengthLinesRead;
    r.calls.push_back({kReadLine, std::move(line)});
  };
  std::size_t i = 0;
  for (;;) {
    std::string pending;
    std::size_t pendingUnits = 0;
    bool inQuotes = false;
    for (bool done = false; !done;) {
      if (i == chars.size()) {
        if (!pending.empty()) ++r.counters.linesRead;
        r.calls.push_back({kReadEndOfFile, pending});
        return r;
      }
      const RefCharacter& c = chars[i++];
      pending += c.text;
      pendingUnits += units(c.text);
      if (c.testable) {
        if (!s.quote.empty() && c.text == s.quote) inQuotes = !inQuotes;
        if (!sep.empty() && !inQuotes && pending.ends_with(sep)) {
          emit(pending.substr(0, pending.size() - sep.size()), true);
          done = true;
          continue;
        }
      }
      if (pendingUnits < FieldsAndLinesParser::kMaxLinePieceUnits) continue;
      done = true;
      if (sep.empty()) {
        emit(pending, false);
        continue;
      }
      // The separator may begin in the piece's last units or right after it.
      std::string ahead = pending;
      const std::size_t cutAt = pending.size();
      bool lastTestable = false;
      for (std::size_t j = i;;) {
        std::optional<std::size_t> found;
        bool viable = false;
        for (std::size_t start = cutAt - std::min(cutAt, sep.size() - 1); start <= cutAt; ++start) {
          const std::string_view tail = std::string_view(ahead).substr(start);
          if (tail.size() < sep.size()) viable = viable || std::string_view(sep).starts_with(tail);
          else if (lastTestable && tail == sep) found = start;
        }
        if (found) {
          emit(ahead.substr(0, *found), true);
          i = j;
          break;
        }
        if (!viable || j == chars.size()) {
          emit(pending, false);
          break;
        }
        const RefCharacter& next = chars[j++];
        if (next.text.empty()) continue;
        ahead += next.text;
        lastTestable = next.testable;
      }
    }
  }
}

}  // namespace quarlo::testing
