#include "model/LineChunks.h"

#include <algorithm>
#include <cstring>

#include "model/Encodings.h"
#include "model/FieldsAndLinesParser.h"
#include "model/LineScanner.h"

namespace quarlo {

bool hasCertainLines(std::int64_t encoding, std::string_view quote, std::string_view lineSeparator, bool hasRules) {
  const auto ascii = [](std::string_view text) { return text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80; };
#if defined(__SSE2__)
  return encoding == encodings::kUtf8 && !hasRules && ascii(lineSeparator) && (quote.empty() || (ascii(quote) && quote != lineSeparator));
#else
  return false;
#endif
}

CertainLines certainLines(std::string_view bytes, std::string_view quote, char separator) {
  CertainLines certain;
#if defined(__SSE2__)
  // A reader toggles its in-quotes state at every quote and starts each line outside quotes;
  // a line ends at a separator where the line's quotes are even, so that the parity of all
  // the quotes before it is even too: the line ends are the separators where the parity of
  // the quotes so far is even, found 64 bytes at a time.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const bool hasQuote = !quote.empty();
  const auto quoteByte = hasQuote ? static_cast<unsigned char>(quote[0]) : 0;
  const auto separatorByte = static_cast<unsigned char>(separator);
  std::uint64_t inQuotes = 0;  // all ones when the bytes so far leave the line in quotes
  std::size_t lineStart = 0;
  alignas(16) unsigned char last[64];
  for (std::size_t pos = 0; pos < n && pos - lineStart < FieldsAndLinesParser::kMaxLinePieceUnits;) {
    const std::size_t left = n - pos;
    const unsigned char* block = data + pos;
    if (left < 64) {
      std::memset(last, 0, sizeof last);
      std::memcpy(last, block, left);
      block = last;
    }
    const linescan::BlockBits bits = linescan::blockBits(block, quoteByte, hasQuote, separatorByte);
    const std::size_t usable = std::min(linescan::wellFormedLength(block, bits), left);
    if (usable == 0) break;  // an ill-formed sequence, or one the bytes end inside
    const std::uint64_t inside = usable == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << usable) - 1;
    const std::uint64_t quoted = linescan::prefixParity(bits.quotes & inside) ^ inQuotes;
    for (std::uint64_t ends = bits.separators & inside & ~quoted; ends != 0; ends &= ends - 1) {
      const std::size_t at = pos + static_cast<std::size_t>(__builtin_ctzll(ends));
      // Units never outnumber bytes in well-formed UTF-8, so a shorter line is never cut.
      if (at - lineStart >= FieldsAndLinesParser::kMaxLinePieceUnits) return certain;
      lineStart = at + 1;
      certain = {lineStart, certain.lines + 1};
    }
    inQuotes = ((quoted >> (usable - 1)) & 1) != 0 ? ~std::uint64_t{0} : 0;
    pos += usable;
  }
#else
  (void)bytes;
  (void)quote;
  (void)separator;
#endif
  return certain;
}

}  // namespace quarlo
