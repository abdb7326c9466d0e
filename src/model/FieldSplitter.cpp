// The field splitter of FieldsAndLinesParser (the add-quotes rule is in FieldQuoting.cpp).
//
// The splitter is on the hot path of every job run, so it does not walk the line cluster by
// cluster. It finds the positions of the separator's and the quote's first bytes a block of
// bytes at a time, and only there asks whether the separator or quote stands as a whole
// grapheme cluster (a separator followed by a combining mark, or the LF of a CR LF, is text,
// not a separator). Everything between two occurrences goes into the field as one slice.
#include "model/FieldSplitter.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/CpuFeatures.h"
#include "model/Graphemes.h"
#include "model/LineScanner.h"

namespace quarlo {
namespace {

// The positions of a line where one of two bytes stands, in ascending order, found sixteen
// bytes at a time: a line of short fields would otherwise pay a memchr call per field.
class ByteCandidates {
 public:
  ByteCandidates(std::string_view line, char a, char b) : line_(line), a_(a), b_(b) { load(0); }

  /// The next position, or npos after the last.
  std::size_t next() {
    while (mask_ == 0) {
      if (base_ + kBlock >= line_.size()) return std::string_view::npos;
      load(base_ + kBlock);
    }
    const auto bit = static_cast<std::size_t>(__builtin_ctz(mask_));
    mask_ &= mask_ - 1;
    return base_ + bit;
  }

 private:
  static constexpr std::size_t kBlock = 16;

  void load(std::size_t base) {
    base_ = base;
    mask_ = 0;
    if (base + kBlock <= line_.size()) {
#if defined(__SSE2__)
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line_.data() + base));
      const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(a_)), _mm_cmpeq_epi8(block, _mm_set1_epi8(b_)));
      mask_ = static_cast<unsigned>(_mm_movemask_epi8(hits));
      return;
#endif
    }
    const std::size_t end = std::min(base + kBlock, line_.size());
    for (std::size_t i = base; i < end; ++i) {
      if (line_[i] == a_ || line_[i] == b_) mask_ |= 1u << (i - base);
    }
  }

  std::string_view line_;
  char a_, b_;
  std::size_t base_ = 0;  // start of the current block
  unsigned mask_ = 0;     // candidates of the current block not yet handed out
};

// A separator or quote text that matches only where it stands as a whole grapheme cluster.
class Needle {
 public:
  Needle(std::string_view line, std::string_view text) : line_(line), text_(text) {
    if (text_.empty() || !graphemes::isSingleCluster(text_)) text_ = {};
  }

  bool active() const { return !text_.empty(); }
  char firstByte() const { return text_.empty() ? '\0' : text_[0]; }
  std::size_t length() const { return text_.size(); }

  /// True when the text stands as a whole cluster exactly at `at`.
  [[gnu::always_inline]] bool isAt(std::size_t at) const {
    if (text_.empty() || line_.size() - at < text_.size()) return false;
    if (line_[at] != text_[0] || (text_.size() > 1 && line_.compare(at, text_.size(), text_) != 0)) return false;
    return graphemes::isWholeCluster(line_, at, at + text_.size());
  }

 private:
  std::string_view line_;
  std::string_view text_;  // empty when it can never match
};

// Fields collected as owned strings. Most fields hold no quote: they are made from their one
// slice, and only a field that grows from several slices is appended to.
class StringFields {
 public:
  StringFields(std::string_view line, std::vector<std::string>& fields) : line_(line), fields_(fields) {}

  void addSlice(std::size_t from, std::size_t to) {
    if (field_ == nullptr) {
      field_ = &fields_.emplace_back(line_.substr(from, to - from));
    } else {
      field_->append(line_.substr(from, to - from));
    }
  }
  void endField() { field_ = nullptr; }
  void addField(std::size_t from, std::size_t to) {
    addSlice(from, to);
    endField();
  }

 private:
  std::string_view line_;
  std::vector<std::string>& fields_;
  std::string* field_ = nullptr;  // the field under construction, once it has a first slice
};

// Fields collected as views: a field that is one stretch of the line (a quoted field is an
// empty slice before its opening quote and its text) is a view into the line; only a field put
// together from separate stretches is copied, into `storage`. The storage is reserved for the
// whole line first, so it never moves while views point into it.
class ViewFields {
 public:
  ViewFields(std::string_view line, std::vector<std::string_view>& fields, std::string& storage)
      : line_(line), fields_(fields), storage_(storage) {
    storage_.clear();
    storage_.reserve(line.size());
  }

  [[gnu::always_inline]] void addSlice(std::size_t from, std::size_t to) {
    if (!open_ || (!stored_ && from_ == to_)) {
      open_ = true;
      from_ = from;
      to_ = to;
      return;
    }
    if (!stored_ && to_ == from) {
      to_ = to;
      return;
    }
    if (from == to) return;
    if (!stored_) {
      stored_ = true;
      storedFrom_ = storage_.size();
      storage_.append(line_.substr(from_, to_ - from_));
    }
    storage_.append(line_.substr(from, to - from));
  }
  [[gnu::always_inline]] void endField() {
    if (!open_) return;
    fields_.push_back(stored_ ? std::string_view(storage_).substr(storedFrom_) : line_.substr(from_, to_ - from_));
    open_ = stored_ = false;
  }
  /// addSlice then endField; a field of one slice (the usual one, with no quote) is a view.
  [[gnu::always_inline]] void addField(std::size_t from, std::size_t to) {
    if (!open_) {
      fields_.emplace_back(line_.data() + from, to - from);
      return;
    }
    addSlice(from, to);
    endField();
  }

 private:
  std::string_view line_;
  std::vector<std::string_view>& fields_;
  std::string& storage_;
  bool open_ = false;    // a field has its first slice
  bool stored_ = false;  // ... and is being put together in the storage
  std::size_t from_ = 0, to_ = 0, storedFrom_ = 0;
};

template <typename Fields>
void splitWithoutQuote(std::string_view line, Fields& fields, const Needle& separator) {
  std::size_t start = 0;
  if (separator.active()) {
    ByteCandidates candidates(line, separator.firstByte(), separator.firstByte());
    for (std::size_t at = candidates.next(); at != std::string_view::npos; at = candidates.next()) {
      if (at < start || !separator.isAt(at)) continue;
      fields.addSlice(start, at);
      fields.endField();
      start = at + separator.length();
    }
  }
  fields.addSlice(start, line.size());
  fields.endField();
}

template <typename Fields>
void splitWithQuote(std::string_view line, Fields& fields, const Needle& separator, const Needle& quote) {
  bool inQuotes = false;
  std::size_t pending = 0;  // start of the bytes not yet copied into the field
  const char separatorByte = separator.active() ? separator.firstByte() : quote.firstByte();
  ByteCandidates candidates(line, quote.firstByte(), separatorByte);
  for (std::size_t at = candidates.next(); at != std::string_view::npos; at = candidates.next()) {
    if (at < pending) continue;  // inside a quote or separator already taken
    if (quote.isAt(at)) {
      const std::size_t after = at + quote.length();
      if (inQuotes && quote.isAt(after)) {
        fields.addSlice(pending, after);  // keeps one of the two quotes
        pending = after + quote.length();
      } else {
        fields.addSlice(pending, at);
        inQuotes = !inQuotes;
        pending = after;
      }
    } else if (!inQuotes && separator.isAt(at)) {
      fields.addSlice(pending, at);
      fields.endField();
      pending = at + separator.length();
    }
  }
  fields.addSlice(pending, line.size());
  fields.endField();
}

// True for a byte the single-byte scan below can take as a separator or quote: one ASCII
// character that is neither NUL (the padding of the last block) nor CR or LF (which hold
// together as CR LF), so it is a whole cluster wherever both its neighbours are ASCII.
bool isPlainByte(std::string_view text) {
  if (text.size() != 1) return false;
  const auto c = static_cast<unsigned char>(text[0]);
  return c != 0 && c < 0x80 && c != '\r' && c != '\n';
}

// The splitter for a separator and a quote of one plain byte each (`quote` NUL when there is
// none), the everyday case: the line's separator and quote bytes are found 64 at a time, and
// the cluster rules are asked only about a byte beside a code point that may hold to it. The
// steps taken at each separator and quote are those of splitWithQuote. This is its state from
// block to block; the loops below find each block's bytes.
template <typename Fields>
class PlainByteSplit {
 public:
  static constexpr std::size_t kBlock = 64;

  PlainByteSplit(std::string_view line, Fields& fields, char quote) : line_(line), fields_(fields), quote_(quote) {}

  /// Takes the block of the line at `base` from its masks: the separator bytes, the quote
  /// bytes, the bytes that are not ASCII, and among those the continuation bytes and the
  /// leads in kOrdinaryLeadRanges (none where those cannot be trusted).
  [[gnu::always_inline]] void takeBlock(std::size_t base, std::uint64_t separators, std::uint64_t quotes,
                                        std::uint64_t high, std::uint64_t continuations,
                                        std::uint64_t ordinaryLeads) {
    const std::size_t n = line_.size();
    std::uint64_t hits = separators | quotes;
    // A separator or quote beside a code point that may hold to it (a mark after it, a
    // prepended sign before it) may not stand as a cluster of its own; those that do not are
    // text, and leave the masks first. Ordinary letters never hold: a neighbour is doubtful
    // only when the byte after is not ASCII and not an ordinary lead, or when such a lead
    // starts one of the four bytes before (where the code point before begins).
    const std::uint64_t unsure = high & ~ordinaryLeads;
    const std::uint64_t unsureLeads = unsure & ~continuations;
    const bool highAfter = base + kBlock < n && static_cast<unsigned char>(line_[base + kBlock]) >= 0x80;
    const std::uint64_t nearUnsure = (unsure >> 1) | (highAfter ? std::uint64_t{1} << 63 : 0) | (unsureLeads << 1) |
                                     (unsureLeads << 2) | (unsureLeads << 3) | (unsureLeads << 4) |
                                     (unsureLeadsBefore_ >> 63) | (unsureLeadsBefore_ >> 62) |
                                     (unsureLeadsBefore_ >> 61) | (unsureLeadsBefore_ >> 60);
    unsureLeadsBefore_ = unsureLeads;
    for (std::uint64_t doubtful = hits & nearUnsure; doubtful != 0; doubtful &= doubtful - 1) {
      const auto bit = static_cast<unsigned>(__builtin_ctzll(doubtful));
      if (!graphemes::isWholeCluster(line_, base + bit, base + bit + 1)) hits &= ~(std::uint64_t{1} << bit);
    }
    quotes &= hits;
    for (; hits != 0; hits &= hits - 1) {
      const auto bit = static_cast<unsigned>(__builtin_ctzll(hits));
      const std::size_t at = base + bit;
      if (at < pending_) continue;  // the second of a doubled quote
      if ((quotes >> bit) & 1) {
        const std::size_t after = at + 1;
        if (inQuotes_ && after < n && line_[after] == quote_ && whole(after)) {
          fields_.addSlice(pending_, after);  // keeps one of the two quotes
          pending_ = after + 1;
        } else {
          fields_.addSlice(pending_, at);
          inQuotes_ = !inQuotes_;
          pending_ = after;
        }
      } else if (!inQuotes_) {
        fields_.addField(pending_, at);
        pending_ = at + 1;
      }
    }
  }

  /// Ends the last field, after the last block.
  void finish() { fields_.addField(pending_, line_.size()); }

 private:
  // Whether the quote byte at `at` stands as a cluster of its own.
  bool whole(std::size_t at) const {
    const auto before = at > 0 ? static_cast<unsigned char>(line_[at - 1]) : 0;
    const auto after = at + 1 < line_.size() ? static_cast<unsigned char>(line_[at + 1]) : 0;
    return ((before | after) & 0x80) == 0 || graphemes::isWholeCluster(line_, at, at + 1);
  }

  std::string_view line_;
  Fields& fields_;
  char quote_;
  bool inQuotes_ = false;
  std::uint64_t unsureLeadsBefore_ = 0;  // the previous block's unsure leads
  std::size_t pending_ = 0;              // start of the bytes not yet copied into the field
};

#if defined(__x86_64__)
// The blocks 64 bytes at a time with AVX-512, the last bytes loaded by mask.
template <typename Fields>
[[QUARLO_WIDE_BYTES]] void splitPlainBytesBy64(std::string_view line, Fields& fields, char separator, char quote) {
  PlainByteSplit<Fields> split(line, fields, quote);
  const __m512i separators = _mm512_set1_epi8(separator);
  const __m512i quotes = _mm512_set1_epi8(quote);
  const __m512i continuationEnd = _mm512_set1_epi8(static_cast<char>(0xC0));
  const bool trustRanges = graphemes::leadRangesAreOrdinary();
  const std::size_t n = line.size();
  for (std::size_t base = 0; base < n; base += 64) {
    const std::size_t left = n - base;
    const __mmask64 present = left >= 64 ? ~__mmask64{0} : _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(left));
    // Only the last bytes are loaded by mask: a loop of masked loads runs at a fraction of the
    // speed of plain ones on some processors.
    const __m512i block =
        left >= 64 ? _mm512_loadu_si512(line.data() + base) : _mm512_maskz_loadu_epi8(present, line.data() + base);
    const std::uint64_t high = _mm512_movepi8_mask(block);
    std::uint64_t continuations = 0, ordinaryLeads = 0;
    if (high != 0) {
      continuations = _mm512_cmplt_epi8_mask(block, continuationEnd);  // 0x80..0xBF, as signed bytes
      if (trustRanges) {
        for (const graphemes::LeadRange& range : graphemes::kOrdinaryLeadRanges) {
          ordinaryLeads |= linescan::bytesWithin(block, range.low, range.high);
        }
      }
    }
    split.takeBlock(base, _mm512_cmpeq_epi8_mask(block, separators),
                    quote == '\0' ? 0 : _mm512_cmpeq_epi8_mask(block, quotes), high, continuations, ordinaryLeads);
  }
  split.finish();
}
#endif

template <typename Fields>
void splitPlainBytes(std::string_view line, Fields& fields, char separator, char quote) {
#if defined(__x86_64__)
  if (cpu::hasWideBytes()) {
    splitPlainBytesBy64(line, fields, separator, quote);
    return;
  }
#endif
  constexpr std::size_t kBlock = PlainByteSplit<Fields>::kBlock;
  PlainByteSplit<Fields> split(line, fields, quote);
  const bool trustRanges = graphemes::leadRangesAreOrdinary();
  const std::size_t n = line.size();
  alignas(16) char last[kBlock];
  for (std::size_t base = 0; base < n; base += kBlock) {
    const char* block = line.data() + base;
    if (n - base < kBlock) {
      std::memset(last, 0, kBlock);
      std::memcpy(last, block, n - base);
      block = last;
    }
    const linescan::TwoByteMasks masks = linescan::twoByteMasks(block, separator, quote);
    std::uint64_t continuations = 0, ordinaryLeads = 0;
    if (masks.high != 0) {
      continuations = linescan::continuationBits(block);
      if (trustRanges) ordinaryLeads = graphemes::ordinaryLeadBits(block);
    }
    split.takeBlock(base, masks.a, masks.b, masks.high, continuations, ordinaryLeads);
  }
  split.finish();
}

template <typename Fields>
void split(std::string_view line, Fields& fields, std::string_view separatorString, std::string_view quoteString) {
  if (isPlainByte(separatorString) && (quoteString.empty() || (isPlainByte(quoteString) && quoteString != separatorString))) {
    splitPlainBytes(line, fields, separatorString[0], quoteString.empty() ? '\0' : quoteString[0]);
    return;
  }
  const Needle quote(line, quoteString);
  // A separator equal to the quote is always taken as the quote, which is tested first.
  const Needle separator(line, separatorString == quoteString ? std::string_view{} : separatorString);
  if (!quote.active()) {
    splitWithoutQuote(line, fields, separator);
    return;
  }
  splitWithQuote(line, fields, separator, quote);
}

}  // namespace

void findFieldsInLine(std::string_view line, std::vector<std::string>& fields, std::string_view separatorString,
                      std::string_view quoteString) {
  StringFields out(line, fields);
  split(line, out, separatorString, quoteString);
}

void findFieldViewsInLine(std::string_view line, std::vector<std::string_view>& fields, std::string& storage,
                          std::string_view separatorString, std::string_view quoteString) {
  fields.clear();
  ViewFields out(line, fields, storage);
  split(line, out, separatorString, quoteString);
}

}  // namespace quarlo
