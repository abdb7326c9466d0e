// The add-quotes rule, plain and in the blockwise forms that put an output line together.
#include "model/FieldQuoting.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "model/CpuFeatures.h"
#include "model/ShortCopies.h"

namespace quarlo {

std::string quotedField(std::string_view field) {
  std::string out;
  appendQuotedField(out, field);
  return out;
}

void appendQuotedField(std::string& out, std::string_view field) {
  out.reserve(out.size() + field.size() + 2);
  out.push_back('"');
  for (std::size_t start = 0;;) {
    const std::size_t quote = field.find('"', start);
    if (quote == std::string_view::npos) {
      out.append(field.substr(start));
      break;
    }
    out.append(field.substr(start, quote + 1 - start));
    out.push_back('"');
    start = quote + 1;
  }
  out.push_back('"');
}

namespace {

// True when one of the bytes of `word` is a double quote (a zero byte after the xor).
template <typename Word>
bool hasQuoteByte(Word word) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;
  const Word x = word ^ static_cast<Word>(kOnes * '"');
  return ((x - kOnes) & ~x & static_cast<Word>(kOnes * 0x80)) != 0;
}

// Writes the quoted `field` at `out`, which has room for twice the field and two quotes;
// returns the end. Sixteen bytes without a quote are copied at a time.
char* writeQuotedField(char* out, std::string_view field) {
  *out++ = '"';
  const char* in = field.data();
  const char* const end = in + field.size();
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  while (end - in >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, quote));
    if (mask == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
      out += 16;
      in += 16;
      continue;
    }
    const auto through = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) + 1;
    std::memcpy(out, in, through);
    out += through;
    *out++ = '"';
    in += through;
  }
#endif
  // The last bytes (most fields are shorter than sixteen) are copied whole when the two words
  // that cover them hold no quote.
  if (const auto left = static_cast<std::size_t>(end - in); left >= 4 && left <= 16) {
    const bool quoteFree = left >= 8 ? !hasQuoteByte(loadWord<std::uint64_t>(in)) &&
                                           !hasQuoteByte(loadWord<std::uint64_t>(end - 8))
                                     : !hasQuoteByte(loadWord<std::uint32_t>(in)) &&
                                           !hasQuoteByte(loadWord<std::uint32_t>(end - 4));
    if (quoteFree) {
      out = copyShort(out, std::string_view(in, left));
      in = end;
    }
  }
  for (; in < end; ++in) {
    *out++ = *in;
    if (*in == '"') *out++ = '"';
  }
  *out++ = '"';
  return out;
}

// Puts `fields` together at `out`, `separator` between them, with `copy` for a field as it
// is and `quote` for one to be quoted; returns the end.
template <typename Copy, typename Quote>
[[gnu::always_inline]] inline char* putTogether(char* out, std::span<const LineField> fields,
                                                std::string_view separator, Copy copy, Quote quote) {
  // A separator of one byte (the usual case) is stored, not copied by a call.
  const bool oneByte = separator.size() == 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out = oneByte ? (*out = separator[0], out + 1) : std::copy(separator.begin(), separator.end(), out);
    out = fields[i].quoted ? quote(out, fields[i].text) : copy(out, fields[i].text);
  }
  return out;
}

#if defined(__x86_64__)
// The bytes the wide forms may store past the end of what they write: each chunk is stored
// whole.
constexpr std::size_t kWideSlack = 64;

// Up to 64 bytes of `text` from `pos`, loaded by mask (nothing past the text is touched), and
// the mask.
struct WideChunk {
  __m512i bytes;
  __mmask64 present;
  std::size_t length;
};

[[QUARLO_WIDE_BYTES]] inline WideChunk wideChunk(std::string_view text, std::size_t pos) {
  const std::size_t length = std::min<std::size_t>(text.size() - pos, 64);
  const __mmask64 present = length == 64 ? ~__mmask64{0} : _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(length));
  return {_mm512_maskz_loadu_epi8(present, text.data() + pos), present, length};
}

// copyShort 64 bytes at a time, with no branch on the length within a chunk. Each chunk is
// stored whole, its last bytes zero. A field of up to 16 bytes, as most are, is loaded by a
// 16-byte mask: a load by mask does not read the bytes it leaves out, but it still fetches
// their cache line, and a field that lies apart from its line (a date the reformatter
// remembers) would cost a second line from memory.
[[QUARLO_WIDE_BYTES]] inline char* copyFieldWide(char* out, std::string_view text) {
  if (text.size() <= 16) {
    const auto present = static_cast<__mmask16>(_bzhi_u32(0xFFFF, static_cast<unsigned>(text.size())));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_maskz_loadu_epi8(present, text.data()));
    return out + text.size();
  }
  for (std::size_t pos = 0; pos < text.size(); pos += 64) {
    _mm512_storeu_si512(out + pos, wideChunk(text, pos).bytes);
  }
  return out + text.size();
}

// writeQuotedField 64 bytes at a time; a chunk that holds a quote goes byte by byte.
[[QUARLO_WIDE_BYTES]] inline char* writeQuotedFieldWide(char* out, std::string_view field) {
  *out++ = '"';
  const __m512i quote = _mm512_set1_epi8('"');
  for (std::size_t pos = 0; pos < field.size(); pos += 64) {
    const WideChunk chunk = wideChunk(field, pos);
    if (_mm512_mask_cmpeq_epi8_mask(chunk.present, chunk.bytes, quote) == 0) {
      _mm512_storeu_si512(out, chunk.bytes);
      out += chunk.length;
      continue;
    }
    for (const char c : field.substr(pos, chunk.length)) {
      *out++ = c;
      if (c == '"') *out++ = '"';
    }
  }
  *out++ = '"';
  return out;
}

[[QUARLO_WIDE_BYTES]] char* putTogetherWide(char* out, std::span<const LineField> fields, std::string_view separator) {
  return putTogether(out, fields, separator, copyFieldWide, writeQuotedFieldWide);
}
#endif

}  // namespace

void joinFieldsInto(std::string& line, std::span<const LineField> fields, std::string_view separator) {
  // The line is written in place into room for its longest form (every quote doubled), then
  // cut to the length written: one size change per line instead of one append per piece.
  std::size_t room = fields.empty() ? 0 : separator.size() * (fields.size() - 1);
  for (const LineField& field : fields) room += field.quoted ? field.text.size() * 2 + 2 : field.text.size();
#if defined(__x86_64__)
  const bool wide = cpu::hasWideBytes();
  line.resize(room + (wide ? kWideSlack : 0));
#else
  line.resize(room);
#endif
  char* out = line.data();
#if defined(__x86_64__)
  if (wide) {
    out = putTogetherWide(out, fields, separator);
  } else
#endif
  {
    out = putTogether(out, fields, separator, copyShort, writeQuotedField);
  }
  line.resize(static_cast<std::size_t>(out - line.data()));
}

}  // namespace quarlo
