// The line reader of FieldsAndLinesParser: decodes a file's bytes itself, one line per call.
//
// Results are those of decoding one character at a time (every character through the rules,
// the quote test and the separator test), but the work is not: runs of bytes that decode to
// themselves and that no rule, quote or separator can notice are found with a block scanner
// and appended whole; only the bytes that can change something go through the per-character
// path. The scan tables are derived once per setting and reused while the caller keeps
// reading with the same setting, which is every call of a pass.
//
// A length cut (the pending text reached kMaxLinePieceUnits) never splits or duplicates a
// line separator: before a piece is handed out the reader looks at the characters just past
// the cut, and when the separator begins there (or began in the last units of the piece) it
// ends that piece as an ordinary line. Characters looked at in vain are kept and taken as the
// start of the next call.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "model/CpuFeatures.h"
#include "model/Encodings.h"
#include "model/FieldsAndLinesParser.h"
#include "model/LineChunks.h"
#include "model/LineScanner.h"
#include "model/Localized.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {

using encodings::kAscii;
using encodings::kUtf8;
constexpr char32_t kNoCharacter = 0xFFFFFFFF;


// One character as the line loop sees it.
struct Item {
  std::string_view text;     // the character after the rules, or the decode-error replacement
  std::uint8_t repeat = 1;   // an undecodable UTF-8 sequence puts the replacement once per byte
  bool testable = true;      // compared with the quote and the line separator
};

enum class Source { kItem, kEnd };

bool isControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  return lead < 0x20 || lead == 0x7F;
}

bool isOutsideBmp(std::string_view character) { return static_cast<unsigned char>(character[0]) >= 0xF0; }

bool contains(std::string_view text, std::string_view part) {
  return !text.empty() && text.find(part) != std::string_view::npos;
}

// The rules applied to one character. The result is always the character itself or the
// replacement of the last rule that applied, so it can be returned as a view without copying.
std::string_view applyRules(std::string_view character, const CharacterReplacementRules& rules,
                            std::string_view quote, std::string_view lineSeparator,
                            std::string_view columnSeparator) {
  std::string_view result = character;
  if (character.empty()) return result;
  for (const CharacterReplacementRule& rule : rules) {
    if (const auto* selectorClass = std::get_if<std::int64_t>(&rule.selector)) {
      const bool selected = (*selectorClass == 1 && isControl(character)) ||
                            (*selectorClass == 2 && isOutsideBmp(character));
      if (!selected) continue;
      if (contains(quote, result) || contains(lineSeparator, result) || contains(columnSeparator, result)) {
        continue;
      }
      result = rule.replacement;
    } else if (result == std::get<std::string>(rule.selector)) {
      result = rule.replacement;
    }
  }
  return result;
}

}  // namespace

// Everything of a pass that outlives one call: the setting the tables were derived from, the
// tables, the characters a length cut looked ahead at, and an end of input met while looking.
struct FieldsAndLinesParser::ReaderState {
  struct Carried {
    std::string text;
    std::uint8_t repeat;
    bool testable;
  };
  enum class End { kNone, kEndOfFile, kFailed };

  bool configured = false;
  std::int64_t encoding = 0;
  std::string quote, lineSeparator, columnSeparator, replacement;
  CharacterReplacementRules rules;

  std::array<char32_t, 256> decodeTable{};  // single-byte encodings: code point or kNoCharacter
  std::array<std::uint8_t, 256> classes{};
  linescan::StopScanner scanner;
  bool bulk = false;           // plain ASCII runs may be copied whole
  bool multibyteBulk = false;  // well-formed UTF-8 sequences may be copied with the run
  bool outsideBmpRule = false;  // ... except 4-byte ones, which a class rule selects
  bool blockScan = false;       // UTF-8 with no rules and one-byte quote and separator: 64 bytes at a time
  bool certainScan = false;     // ... and certain lines are handed out whole

  // The rest of the block the last call stopped in: lines are shorter than blocks, so each
  // block is analysed once and its bits are used by the calls that follow, shifted along.
  struct AnalysedBlock {
    linescan::BlockBits bits;
    std::size_t usable = 0;    // bytes from its start the block scan may take
    std::size_t length = 0;    // bytes left of it; 0: none analysed
    std::uint64_t start = 0;   // its buffer offset
    std::uint64_t fill = 0;    // the buffer fill it belongs to
  };
  AnalysedBlock block;
  // The lines of the buffer a fresh reader is sure of (see certainLines), found once for a
  // stretch of the buffer and handed out whole, one per call, while each call starts where
  // the last one ended.
  struct CertainAhead {
    std::vector<std::size_t> ends;  // buffer offsets of their separators
    std::vector<std::int64_t> characters;  // what each adds to the decoded characters
    std::size_t next = 0;           // the next of them to hand out
    std::uint64_t from = 0;         // the buffer offset they were looked for from
    std::uint64_t fill = 0;         // the buffer fill they belong to
    bool looked = false;            // they were looked for at all
  };
  CertainAhead certain;
  std::uint64_t fills = 0;     // buffer fills so far
  std::vector<std::string> nonAsciiSelectors;  // ... and these, which a text rule selects
  std::size_t separatorUnits = 0;

  std::vector<Carried> carry;  // looked ahead at by the last cut, taken first by the next call
  std::size_t carryNext = 0;
  End end = End::kNone;
  int endErrno = 0;
  unsigned char scratch[4] = {};  // the bytes of the character being decoded

  void configure(std::int64_t encodingCode, std::string_view quoteText, std::string_view separator,
                 std::string_view columnSeparatorText, const CharacterReplacementRules* ruleList,
                 std::string_view decodeErrorReplacement) {
    static const CharacterReplacementRules kNoRules;
    const CharacterReplacementRules& wanted = ruleList != nullptr ? *ruleList : kNoRules;
    // Runs once per line: the settings are a few bytes each, compared without library calls.
    const auto same = [](const std::string& held, std::string_view given) {
      if (held.size() != given.size()) return false;
      for (std::size_t i = 0; i < held.size(); ++i) {
        if (held[i] != given[i]) return false;
      }
      return true;
    };
    if (configured && encoding == encodingCode && same(quote, quoteText) && same(lineSeparator, separator) &&
        same(columnSeparator, columnSeparatorText) && same(replacement, decodeErrorReplacement) &&
        (rules.empty() ? wanted.empty() : rules == wanted)) {
      return;
    }
    configured = true;
    block.length = 0;  // its bits were found for the old quote and separator
    certain.looked = false;  // ... and these lines too
    encoding = encodingCode;
    quote = quoteText;
    lineSeparator = separator;
    columnSeparator = columnSeparatorText;
    replacement = decodeErrorReplacement;
    rules = wanted;
    separatorUnits = utf8::utf16Length(lineSeparator);
    for (int b = 0; b < 256; ++b) {
      const auto cp = encodings::decodeSingleByte(encoding, static_cast<unsigned char>(b));
      decodeTable[b] = cp ? *cp : kNoCharacter;
    }

    // Only a character a rule selects directly can change: a text rule compares the result
    // so far, which is the character itself until some rule has applied.
    bool controlRule = false;
    outsideBmpRule = false;
    nonAsciiSelectors.clear();
    std::array<bool, 128> selectedAscii{};
    for (const CharacterReplacementRule& rule : rules) {
      if (const auto* selectorClass = std::get_if<std::int64_t>(&rule.selector)) {
        controlRule = controlRule || *selectorClass == 1;
        outsideBmpRule = outsideBmpRule || *selectorClass == 2;
        continue;
      }
      const std::string& selector = std::get<std::string>(rule.selector);
      if (selector.size() == 1 && static_cast<unsigned char>(selector[0]) < 0x80) {
        selectedAscii[static_cast<unsigned char>(selector[0])] = true;
      } else if (!selector.empty() && static_cast<unsigned char>(selector[0]) >= 0x80 &&
                 selector.size() == utf8::sequenceLength(static_cast<unsigned char>(selector[0]))) {
        nonAsciiSelectors.push_back(selector);
      }
    }
    const bool asciiQuote = quote.size() == 1 && static_cast<unsigned char>(quote[0]) < 0x80;
    const bool asciiSeparatorEnd =
        lineSeparator.empty() || static_cast<unsigned char>(lineSeparator.back()) < 0x80;
    for (int b = 0; b < 256; ++b) {
      std::uint8_t byteClass = linescan::kPlain;
      if (b >= 0x80 || selectedAscii[b] || (controlRule && (b < 0x20 || b == 0x7F))) {
        byteClass = linescan::kSlow;
      } else if ((asciiQuote && b == static_cast<unsigned char>(quote[0])) ||
                 (!lineSeparator.empty() && b == static_cast<unsigned char>(lineSeparator.back()))) {
        byteClass = linescan::kSpecial;
      }
      classes[b] = byteClass;
    }
    scanner.configure(classes, controlRule);
    bulk = encoding == kUtf8 || encodings::asciiIsIdentity(encoding);
    const bool quoteIsAscii =
        std::all_of(quote.begin(), quote.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    multibyteBulk = encoding == kUtf8 && quoteIsAscii && asciiSeparatorEnd;
    // The block scan counts bits a block at a time; without the processor's population count
    // it would call a library routine for each, and the byte scanner is faster.
    blockScan = multibyteBulk && rules.empty() && lineSeparator.size() == 1 && quote.size() <= 1 &&
                quote != lineSeparator && cpu::hasPopcount();
    certainScan = blockScan && hasCertainLines(encoding, quote, lineSeparator, !rules.empty());
  }

  /// Whether a rule selects the well-formed multi-byte character at `p`.
  bool ruleSelects(const unsigned char* p, std::size_t length) const {
    if (length == 4 && outsideBmpRule) return true;
    for (const std::string& selector : nonAsciiSelectors) {
      if (selector.size() == length && std::memcmp(selector.data(), p, length) == 0) return true;
    }
    return false;
  }
};

// One call of readLineFrom. The pending text is kept at the end of the caller's `into` (from
// `base_` on), so a line is appended where it is built and never copied.
class FieldsAndLinesParser::LineRead {
 public:
  LineRead(FieldsAndLinesParser& parser, int fd, std::string& into, ReadCounters& stats,
           std::string* errors)
      : parser_(parser), state_(*parser.state_), fd_(fd), into_(into), stats_(stats), errors_(errors),
        base_(into.size()) {
    if (into_.capacity() < base_ + kMaxLinePieceUnits) into_.reserve(base_ + kMaxLinePieceUnits);
  }

  std::int32_t run() {
    if (state_.certainScan && takeCertainLine()) return kReadLine;
    for (;;) {
      Item item;
      if (state_.carryNext < state_.carry.size()) {
        nextItem(item);
        if (take(item)) return kReadLine;
        continue;
      }
      if (!fill()) return finish();
      if (state_.bulk) {
        const Bulk outcome = bulkRun();
        if (outcome == Bulk::kReturned) return kReadLine;
        if (outcome == Bulk::kNeedBytes) continue;
      }
      if (decodeOne(item) == Source::kEnd) return finish();
      if (take(item)) return kReadLine;
    }
  }

 private:
  enum class Bulk { kReturned, kNeedBytes, kSlowByte };

  // Makes sure a byte is waiting; false at the end of the input (state_.end says which end).
  bool fill() {
    if (parser_.inputBufferIndex_ < parser_.bytesReadIntoInputBuffer_) return true;
    if (state_.end != ReaderState::End::kNone) return false;
    const long n = parser_.refillInputBuffer(fd_);
    if (n > 0) return true;
    state_.endErrno = n < 0 ? errno : 0;
    state_.end = n < 0 ? ReaderState::End::kFailed : ReaderState::End::kEndOfFile;
    return false;
  }

  // Hands out the next line whole when the buffer holds it and a fresh reader is sure of it;
  // false when it is to be read the long way.
  bool takeCertainLine() {
    if (state_.carryNext < state_.carry.size() || !fill()) return false;
    ReaderState::CertainAhead& ahead = state_.certain;
    const char* const buffer = reinterpret_cast<const char*>(parser_.inputBuffer_);
    const std::uint64_t index = parser_.inputBufferIndex_;
    const std::uint64_t expected = ahead.next == 0 ? ahead.from : ahead.ends[ahead.next - 1] + 1;
    if (!ahead.looked || ahead.fill != state_.fills || index != expected) {
      ahead.ends.clear();
      ahead.characters.clear();
      certainLines(std::string_view(buffer + index, parser_.bytesReadIntoInputBuffer_ - index), state_.quote,
                   state_.lineSeparator[0], &ahead.ends, &ahead.characters);
      for (std::size_t& end : ahead.ends) end += index;
      ahead.next = 0;
      ahead.from = index;
      ahead.fill = state_.fills;
      ahead.looked = true;
    }
    if (ahead.next == ahead.ends.size()) return false;
    const std::string_view line(buffer + index, ahead.ends[ahead.next] - index);
    into_.append(line);
    const ReadCounters read = countersOfCertainLine(line.size(), ahead.characters[ahead.next++]);
    stats_.bytesRead += read.bytesRead;
    stats_.charactersDecoded += read.charactersDecoded;
    stats_.linesRead += read.linesRead;
    parser_.inputBufferIndex_ = index + line.size() + 1;
    return true;
  }

  unsigned char nextByte() {
    ++stats_.bytesRead;
    return parser_.inputBuffer_[parser_.inputBufferIndex_++];
  }

  // Messages are only formatted when someone collects them: a file of bad bytes has one per
  // character.
  void message(std::string_view format, std::int64_t number) {
    if (errors_ != nullptr) errors_->append(localizedFormat(format, {number}));
  }

  // Decodes one character from the bytes, one at a time, crossing block boundaries as needed.
  Source decodeOne(Item& item) {
    if (!fill()) return Source::kEnd;
    if (state_.encoding == kUtf8) return decodeUtf8(item);
    const unsigned char byte = nextByte();
    const char32_t cp = state_.decodeTable[byte];
    item = Item{state_.replacement, 1, true};
    if (cp == kNoCharacter) {
      if (state_.encoding != kAscii) {
        message("Could not init single-byte character [%d].", static_cast<signed char>(byte));
      }
      return Source::kItem;
    }
    ++stats_.charactersDecoded;
    std::string encoded;  // short-string storage: no allocation
    utf8::append(encoded, cp);
    std::memcpy(state_.scratch, encoded.data(), encoded.size());
    item.text = rulesFor(std::string_view(reinterpret_cast<const char*>(state_.scratch), encoded.size()));
    return Source::kItem;
  }

  // A sequence takes as many bytes as its first byte announces, whatever they are; at the end
  // of the input an unfinished sequence is dropped without a message.
  Source decodeUtf8(Item& item) {
    unsigned char* sequence = state_.scratch;
    sequence[0] = nextByte();
    const std::size_t length = utf8::sequenceLength(sequence[0]);
    for (std::size_t n = 1; n < length; ++n) {
      if (!fill()) return Source::kEnd;
      sequence[n] = nextByte();
    }
    if (linescan::isWellFormedUtf8(sequence, length)) {
      ++stats_.charactersDecoded;
      item = Item{rulesFor(std::string_view(reinterpret_cast<const char*>(sequence), length)), 1, true};
      return Source::kItem;
    }
    message("Invalid %d-byte UTF-8 character.", static_cast<std::int64_t>(length));
    item = Item{state_.replacement, static_cast<std::uint8_t>(length), false};
    return Source::kItem;
  }

  std::string_view rulesFor(std::string_view character) const {
    if (state_.rules.empty()) return character;
    return applyRules(character, state_.rules, state_.quote, state_.lineSeparator, state_.columnSeparator);
  }

  // The next character: first what a cut looked ahead at, then the bytes.
  Source nextItem(Item& item) {
    if (state_.carryNext < state_.carry.size()) {
      const ReaderState::Carried& carried = state_.carry[state_.carryNext++];
      item = Item{carried.text, carried.repeat, carried.testable};
      return Source::kItem;
    }
    state_.carry.clear();
    state_.carryNext = 0;
    return decodeOne(item);
  }

  void append(const Item& item) {
    for (std::uint8_t i = 0; i < item.repeat; ++i) into_.append(item.text);
    units_ += utf8::utf16Length(item.text) * item.repeat;
  }

  bool endsWithSeparator() const {
    const std::string& separator = state_.lineSeparator;
    return into_.size() - base_ >= separator.size() &&
           std::memcmp(into_.data() + into_.size() - separator.size(), separator.data(), separator.size()) == 0;
  }

  // The loop body for one character; true when the call is to return a line.
  bool take(const Item& item) {
    append(item);
    if (item.testable) {
      if (!state_.quote.empty() && item.text == state_.quote) inQuotes_ = !inQuotes_;
      if (!state_.lineSeparator.empty() && !inQuotes_ && endsWithSeparator()) {
        endLine();
        return true;
      }
    }
    if (units_ >= kMaxLinePieceUnits) {
      cut();
      return true;
    }
    return false;
  }

  void endLine() {
    into_.resize(into_.size() - state_.lineSeparator.size());
    ++stats_.linesRead;
    if (units_ - state_.separatorUnits >= kMaxLinePieceUnits) ++stats_.maxLengthLinesRead;
  }

  void cut();
  Bulk bulkRun();
  /// Takes the analysed block's bytes from its start up to a line end outside quotes or a
  /// byte the per-byte path must see into the run, and shifts the block past them; the number
  /// of bytes taken, and `lineEnds` when the last is a line separator.
  std::size_t takeFromBlock(std::int64_t& characters, bool& lineEnds);
  linescan::BlockBits analyseBlock(const unsigned char* p) const;
  std::int32_t finish();

  FieldsAndLinesParser& parser_;
  ReaderState& state_;
  const int fd_;
  std::string& into_;
  ReadCounters& stats_;
  std::string* errors_;
  const std::size_t base_;
  std::size_t units_ = 0;  // UTF-16 code units of the pending text
  bool inQuotes_ = false;
};

// The pending text reached the limit without ending at an unquoted separator. When the
// separator begins in its last units or right after it, the piece ends there as a line;
// otherwise the piece is handed out and what was looked at waits for the next call.
void FieldsAndLinesParser::LineRead::cut() {
  const std::string& separator = state_.lineSeparator;
  const std::size_t cutAt = into_.size();
  if (separator.empty()) {
    ++stats_.maxLengthLinesRead;
    return;
  }
  const std::size_t firstStart = std::max(base_, cutAt - std::min(cutAt, separator.size() - 1));
  std::vector<ReaderState::Carried> lookedAt;
  bool lastTestable = false;
  for (;;) {
    bool viable = false;
    std::size_t found = std::string::npos;
    for (std::size_t start = firstStart; start <= cutAt; ++start) {
      const std::string_view tail(into_.data() + start, into_.size() - start);
      if (tail.size() < separator.size()) {
        viable = viable || std::string_view(separator).starts_with(tail);
      } else if (lastTestable && tail == separator) {
        found = start;
      }
    }
    if (found != std::string::npos) {
      const std::size_t separatorUnitsInPiece = utf8::utf16Length(
          std::string_view(into_.data() + found, cutAt - found));
      into_.resize(found);
      ++stats_.linesRead;
      if (units_ - separatorUnitsInPiece >= kMaxLinePieceUnits) ++stats_.maxLengthLinesRead;
      return;  // anything not yet taken from the old carry stays queued
    }
    if (!viable) break;
    Item item;
    if (nextItem(item) == Source::kEnd) break;  // the end is remembered and reported next call
    if (item.text.empty()) continue;            // a removed character changes nothing
    lookedAt.push_back({std::string(item.text), item.repeat, item.testable});
    for (std::uint8_t i = 0; i < item.repeat; ++i) into_.append(item.text);
    lastTestable = item.testable;
  }
  into_.resize(cutAt);
  ++stats_.maxLengthLinesRead;
  for (std::size_t i = state_.carryNext; i < state_.carry.size(); ++i) lookedAt.push_back(std::move(state_.carry[i]));
  state_.carry = std::move(lookedAt);
  state_.carryNext = 0;
}

// Copies plain bytes (and, for UTF-8, well-formed sequences no rule, quote or separator can
// notice) straight from the buffer, handling quote and separator bytes inline. Stops at a
// byte that needs the per-character path, at the end of the buffer, or when a line is done.
FieldsAndLinesParser::LineRead::Bulk FieldsAndLinesParser::LineRead::bulkRun() {
  const unsigned char* const buffer = parser_.inputBuffer_;
  const unsigned char* const end = buffer + parser_.bytesReadIntoInputBuffer_;
  const unsigned char* p = buffer + parser_.inputBufferIndex_;
  const unsigned char* start = p;
  std::int64_t characters = 0;
  const auto flush = [&] {
    into_.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
    stats_.bytesRead += p - start;
    stats_.charactersDecoded += characters;
    parser_.inputBufferIndex_ = static_cast<std::uint64_t>(p - buffer);
    characters = 0;
    start = p;
  };
  for (;;) {
#if defined(__SSE2__)
    // Without rules, a block of 64 bytes at a time while no cut can fall inside it (a byte
    // adds at most one code unit).
    while (state_.blockScan && units_ + 64 < kMaxLinePieceUnits) {
      ReaderState::AnalysedBlock& block = state_.block;
      const auto offset = static_cast<std::uint64_t>(p - buffer);
      if (block.length == 0 || block.start != offset || block.fill != state_.fills) {
        if (end - p < 64) break;
        block = {analyseBlock(p), 0, 64, offset, state_.fills};
        block.usable = linescan::wellFormedLength(p, block.bits);
      }
      bool lineEnds = false;
      const std::size_t taken = takeFromBlock(characters, lineEnds);
      p += taken;
      if (lineEnds) {
        flush();
        endLine();
        return Bulk::kReturned;
      }
      if (block.usable == 0) {
        block.length = 0;  // the per-byte path takes over here
        break;
      }
    }
#endif
    if (units_ >= kMaxLinePieceUnits) {  // a pair of code units or an inline byte reached it
      flush();
      cut();
      return Bulk::kReturned;
    }
    const std::size_t room = kMaxLinePieceUnits - units_;
    const unsigned char* runEnd = p + std::min<std::size_t>(static_cast<std::size_t>(end - p), room);
    const unsigned char* q = state_.scanner.find(p, runEnd);
    characters += q - p;
    units_ += static_cast<std::size_t>(q - p);
    p = q;
    if (units_ >= kMaxLinePieceUnits) continue;
    if (p == end) {
      flush();
      return Bulk::kNeedBytes;
    }
    const unsigned char byte = *p;
    if (state_.classes[byte] == linescan::kSpecial) {
      // A quote stays part of the run; only a possible line end needs the text flushed.
      ++p;
      ++characters;
      ++units_;
      if (state_.quote.size() == 1 && byte == static_cast<unsigned char>(state_.quote[0])) inQuotes_ = !inQuotes_;
      if (!inQuotes_ && !state_.lineSeparator.empty() &&
          byte == static_cast<unsigned char>(state_.lineSeparator.back())) {
        flush();
        if (state_.lineSeparator.size() == 1 || endsWithSeparator()) {
          endLine();
          return Bulk::kReturned;
        }
      }
      continue;
    }
    if (byte < 0x80 || !state_.multibyteBulk) {
      flush();
      return Bulk::kSlowByte;
    }
    const std::size_t length = utf8::sequenceLength(byte);
    if (static_cast<std::size_t>(end - p) < length || !linescan::isWellFormedUtf8(p, length) ||
        state_.ruleSelects(p, length)) {
      flush();
      return Bulk::kSlowByte;
    }
    p += length;
    ++characters;
    units_ += length == 4 ? 2 : 1;
  }
}

#if defined(__SSE2__)
linescan::BlockBits FieldsAndLinesParser::LineRead::analyseBlock(const unsigned char* p) const {
  const bool hasQuote = state_.quote.size() == 1;
  return linescan::blockBits(p, hasQuote ? static_cast<unsigned char>(state_.quote[0]) : 0, hasQuote,
                             static_cast<unsigned char>(state_.lineSeparator[0]));
}

[[gnu::target("popcnt")]] std::size_t FieldsAndLinesParser::LineRead::takeFromBlock(std::int64_t& characters,
                                                                                   bool& lineEnds) {
  ReaderState::AnalysedBlock& block = state_.block;
  linescan::BlockBits& bits = block.bits;
  const auto below = [](std::size_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; };
  const std::uint64_t inQuotesAfter = linescan::prefixParity(bits.quotes) ^ (inQuotes_ ? ~std::uint64_t{0} : 0);
  const std::uint64_t ends = bits.separators & ~inQuotesAfter & below(block.usable);
  std::size_t taken = block.usable;
  if (ends != 0) {
    taken = static_cast<std::size_t>(__builtin_ctzll(ends)) + 1;
    lineEnds = true;
  }
  const std::uint64_t takenBits = below(taken);
  const auto codePoints = static_cast<std::int64_t>(taken) - __builtin_popcountll(bits.continuation & takenBits);
  characters += codePoints;
  units_ += static_cast<std::size_t>(codePoints + __builtin_popcountll(bits.leads4 & takenBits));
  if ((__builtin_popcountll(bits.quotes & takenBits) & 1) != 0) inQuotes_ = !inQuotes_;
  // What is left of the block for the next call.
  block.usable -= taken;
  block.length -= taken;
  block.start += taken;
  if (block.length == 0) return taken;
  for (std::uint64_t* mask :
       {&bits.quotes, &bits.separators, &bits.high, &bits.continuation, &bits.leads3, &bits.leads4, &bits.never,
        &bits.badSecond}) {
    *mask >>= taken;
  }
  return taken;
}
#endif

std::int32_t FieldsAndLinesParser::LineRead::finish() {
  if (state_.end == ReaderState::End::kFailed) {
    into_.resize(base_);
    message("Error reading file: %d", state_.endErrno);
    return kReadFailed;
  }
  if (into_.size() > base_) ++stats_.linesRead;
  return kReadEndOfFile;
}

FieldsAndLinesParser::FieldsAndLinesParser() : state_(std::make_unique<ReaderState>()) {
  std::memset(inputBuffer_, 0, sizeof inputBuffer_);
}

FieldsAndLinesParser::~FieldsAndLinesParser() = default;

std::string FieldsAndLinesParser::stringForEncoding(std::int64_t encoding) {
  switch (encoding) {
    case 1: return localized("ASCII");
    case 4: return localized("UTF-8");
    case 12: return localized("Windows CP1252");
    case 30: return localized("Mac Roman");
    default: return localized("(Unknown)");
  }
}

void FieldsAndLinesParser::readFromMemory(std::string_view bytes, int failure) {
  memory_ = MemoryInput{bytes, failure};
}

long FieldsAndLinesParser::refillInputBuffer(int fd) {
  ssize_t n = 0;
  if (memory_) {
    if (memory_->left.empty()) {
      if (memory_->failure == 0) return 0;
      errno = memory_->failure;
      return -1;
    }
    n = static_cast<ssize_t>(std::min(memory_->left.size(), kInputBufferSize));
    std::memcpy(inputBuffer_, memory_->left.data(), static_cast<std::size_t>(n));
    memory_->left.remove_prefix(static_cast<std::size_t>(n));
  } else {
    n = ::read(fd, inputBuffer_, kInputBufferSize);
    if (n <= 0) return n < 0 ? -1 : 0;
  }
  bytesReadIntoInputBuffer_ = static_cast<std::uint64_t>(n);
  inputBufferIndex_ = 0;
  inputBuffer_[n] = 0;
  ++state_->fills;
  return n;
}

int FieldsAndLinesParser::readCharFrom(int fd, unsigned char& into) {
  if (inputBufferIndex_ >= bytesReadIntoInputBuffer_) {
    const long n = refillInputBuffer(fd);
    if (n <= 0) return n < 0 ? -1 : 0;
  }
  into = inputBuffer_[inputBufferIndex_++];
  return 1;
}

std::int32_t FieldsAndLinesParser::readLineFrom(int fd, std::int64_t encoding, std::string_view quoteString,
                                                std::string_view lineSeparator, std::string_view columnSeparator,
                                                std::string& into, const CharacterReplacementRules* rules,
                                                std::optional<std::string_view> decodeErrorReplacement,
                                                ReadCounters& stats, std::string* errorString) {
  state_->configure(encoding, quoteString, lineSeparator, columnSeparator, rules,
                    decodeErrorReplacement.value_or("?"));
  return LineRead(*this, fd, into, stats, errorString).run();
}

std::string FieldsAndLinesParser::characterString(std::string_view character, const CharacterReplacementRules* rules,
                                                  std::string_view quoteString, std::string_view lineSeparator,
                                                  std::string_view columnSeparator) {
  if (rules == nullptr) return std::string(character);
  return std::string(applyRules(character, *rules, quoteString, lineSeparator, columnSeparator));
}

}  // namespace quarlo
