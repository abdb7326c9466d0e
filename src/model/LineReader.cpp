// The line reader: decodes a file's bytes itself, one line per call.
//
// Results are those of decoding one character at a time (every character through the rules,
// the quote test and the separator test), but the work is not: runs of bytes that decode to
// themselves and that no rule, quote or separator can notice are found with a block scanner
// and appended whole, and in a single-byte encoding the text is decoded through its table
// straight to UTF-8 a block at a time (SingleByteRun.h), ASCII and the other bytes alike;
// only the bytes that can change something go through the per-character path. Which of these
// a reader may take, and the tables they scan with, are chosen once, in the Strategy made
// with the reader; a read looks at no setting again. A line that table runs decoded alone
// is known, as it is handed out, to hold as many clusters as characters unless one of its
// bytes says otherwise (lastLineOrdinaryCharacters), so its UTF-8 output needs no second look.
//
// A length cut (the pending text reached kMaxLinePieceUnits) never splits or duplicates a
// line separator: before a piece is handed out the reader looks at the characters just past
// the cut, and when the separator begins there (or began in the last units of the piece) it
// ends that piece as an ordinary line. Characters looked at in vain are kept and taken as the
// start of the next call.
#include "model/LineReader.h"

#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "model/CpuFeatures.h"
#include "model/Encodings.h"
#include "model/LineChunks.h"
#include "model/LineScanner.h"
#include "model/Localized.h"
#include "model/SingleByteRun.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {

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
      const bool selected = (*selectorClass == CharacterReplacementRule::kControlCharacters && isControl(character)) ||
                            (*selectorClass == CharacterReplacementRule::kOutsideBmp && isOutsideBmp(character));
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

// The settings of a reader and everything chosen from them: the decode table, the classes of
// the bytes a run may copy, and which fast paths apply. Made once; a read only consults it.
struct LineReader::Strategy {
  explicit Strategy(LineReadSettings chosen);
  Strategy(const Strategy&) = delete;  // the scanner points into `classes`
  Strategy& operator=(const Strategy&) = delete;

  /// Whether a rule selects the well-formed multi-byte character at `p`.
  bool ruleSelects(const unsigned char* p, std::size_t length) const {
    if (length == 4 && outsideBmpRule) return true;
    for (const std::string& selector : nonAsciiSelectors) {
      if (selector.size() == length && std::memcmp(selector.data(), p, length) == 0) return true;
    }
    return false;
  }

  /// What a byte decoded by the table run tells of its line's clusters.
  enum class Note : std::uint8_t {
    kNone,            // a cluster of its own wherever it stands
    kCarriageReturn,  // one too, unless a line feed follows it in the line
    kNotOrdinary,     // NUL (which UTF-8 output leaves out), or a character that may join another
  };

  const LineReadSettings settings;
  std::array<char32_t, 256> decodeTable{};  // single-byte encodings: code point or kNoCharacter
  singlebyte::RunTable runTable;            // single-byte encodings: what a run may decode itself
  std::array<Note, 256> notes{};            // ... and what the bytes it decodes tell
  std::array<std::uint8_t, 256> classes{};
  linescan::StopScanner scanner;
  bool bulk = false;            // plain ASCII runs may be copied whole
  bool multibyteBulk = false;   // well-formed UTF-8 sequences may be copied with the run
  bool outsideBmpRule = false;  // ... except 4-byte ones, which a class rule selects
  bool tableRun = false;        // a single-byte encoding whose runs are decoded through runTable
  bool blockScan = false;       // UTF-8 with no rules and one-byte quote and separator: 64 bytes at a time
  bool certainScan = false;     // ... and certain lines are handed out whole
  std::vector<std::string> nonAsciiSelectors;  // ... and these, which a text rule selects
  std::size_t separatorUnits = 0;
};

LineReader::Strategy::Strategy(LineReadSettings chosen) : settings(std::move(chosen)) {
  const std::string& quote = settings.quote;
  const std::string& lineSeparator = settings.lineSeparator;
  separatorUnits = utf8::utf16Length(lineSeparator);
  for (int b = 0; b < 256; ++b) {
    const auto cp = encodings::decodeSingleByte(settings.encoding, static_cast<unsigned char>(b));
    decodeTable[b] = cp ? *cp : kNoCharacter;
  }

  // Only a character a rule selects directly can change: a text rule compares the result
  // so far, which is the character itself until some rule has applied.
  bool controlRule = false;
  std::array<bool, 128> selectedAscii{};
  for (const CharacterReplacementRule& rule : settings.rules) {
    if (const auto* selectorClass = std::get_if<std::int64_t>(&rule.selector)) {
      controlRule = controlRule || *selectorClass == CharacterReplacementRule::kControlCharacters;
      outsideBmpRule = outsideBmpRule || *selectorClass == CharacterReplacementRule::kOutsideBmp;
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
  const bool asciiSeparatorEnd = lineSeparator.empty() || static_cast<unsigned char>(lineSeparator.back()) < 0x80;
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
  bulk = settings.encoding == encoding::UTF8 || encodings::asciiIsIdentity(settings.encoding);
  const bool quoteIsAscii =
      std::all_of(quote.begin(), quote.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  multibyteBulk = settings.encoding == encoding::UTF8 && quoteIsAscii && asciiSeparatorEnd;
  // The block scan counts bits a block at a time; without the processor's population count
  // it would call a library routine for each, and the byte scanner is faster.
  blockScan = multibyteBulk && settings.rules.empty() && lineSeparator.size() == 1 && quote.size() <= 1 &&
              quote != lineSeparator && cpu::hasPopcount();
  certainScan = blockScan && hasCertainLines(settings);

  // In a single-byte encoding a byte 0x80 and up is one character of the Basic Multilingual
  // Plane, whose UTF-8 bytes are all 0x80 and up: no class rule selects it, and with an ASCII
  // quote and a separator ending in ASCII it can neither be the quote nor end a line. Only an
  // undefined byte (its replacement is any text, with a message) and a character a text rule
  // selects need the per-character path.
  // The run stops at every byte it does not decode itself, at the quote and the separator's
  // last byte (handled inline by the reader), and at the bytes that tell something of the
  // line's clusters: a line decoded by runs alone whose bytes tell nothing has as many
  // clusters as characters (ICU's cluster break property: only these can join a neighbour).
  tableRun = bulk && settings.encoding != encoding::UTF8 && quoteIsAscii && asciiSeparatorEnd;
  if (!tableRun) return;
  std::array<bool, 256> stops{};
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = decodeTable[b];
    std::string encoded;
    if (cp != kNoCharacter) utf8::append(encoded, cp);
    const bool decodes = b < 0x80 ? classes[b] != linescan::kSlow
                                  : cp != kNoCharacter &&
                                        !ruleSelects(reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size());
    if (!decodes) {
      stops[b] = true;
      continue;
    }
    runTable.set(static_cast<unsigned char>(b), encoded);
    const auto breakClass = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_GRAPHEME_CLUSTER_BREAK);
    if (cp == U'\r') notes[b] = Note::kCarriageReturn;
    else if (cp == 0 || (breakClass != U_GCB_OTHER && breakClass != U_GCB_CONTROL && breakClass != U_GCB_LF)) {
      notes[b] = Note::kNotOrdinary;
    }
    stops[b] = classes[b] == linescan::kSpecial || notes[b] != Note::kNone;
  }
  runTable.stops.assign(stops);
}

// The bytes of a pass and what a read took from them without handing it out yet: the buffer,
// the characters a length cut looked ahead at, an end of input met while looking, and what the
// fast paths found ahead in the buffer.
struct LineReader::Input {
  struct MemoryInput {
    std::string_view left;  // bytes not yet in the buffer
    int failure = 0;        // errno of the read that fails after them; 0: they end the input
  };
  struct Carried {
    std::string text;
    std::uint8_t repeat;
    bool testable;
  };
  enum class End { kNone, kEndOfFile, kFailed };

  // The rest of the block the last call stopped in: lines are shorter than blocks, so each
  // block is analysed once and its bits are used by the calls that follow, shifted along.
  struct AnalysedBlock {
    linescan::BlockBits bits;
    std::size_t usable = 0;    // bytes from its start the block scan may take
    std::size_t length = 0;    // bytes left of it; 0: none analysed
    std::uint64_t start = 0;   // its buffer offset
    std::uint64_t fill = 0;    // the buffer fill it belongs to
  };
  // The lines of the buffer a fresh reader is sure of (see certainLines), found once for a
  // stretch of the buffer and handed out whole, one per call, while each call starts where
  // the last one ended.
  struct CertainAhead {
    std::vector<std::size_t> ends;         // buffer offsets of their separators
    std::vector<std::int64_t> characters;  // what each adds to the decoded characters
    std::size_t next = 0;                  // the next of them to hand out
    std::uint64_t from = 0;                // the buffer offset they were looked for from
    std::uint64_t fill = 0;                // the buffer fill they belong to
    bool looked = false;                   // they were looked for at all
  };

  explicit Input(int descriptor) : fd(descriptor) {}
  Input(std::string_view bytes, int failure) : memory(MemoryInput{bytes, failure}) {}

  /// Reads the next block into the buffer: the byte count, 0 at end of file, -1 on failure.
  long refill() {
    ssize_t n = 0;
    if (memory) {
      if (memory->left.empty()) {
        if (memory->failure == 0) return 0;
        errno = memory->failure;
        return -1;
      }
      n = static_cast<ssize_t>(std::min(memory->left.size(), kInputBufferSize));
      std::memcpy(buffer, memory->left.data(), static_cast<std::size_t>(n));
      memory->left.remove_prefix(static_cast<std::size_t>(n));
    } else {
      n = ::read(fd, buffer, kInputBufferSize);
      if (n <= 0) return n < 0 ? -1 : 0;
    }
    count = static_cast<std::uint64_t>(n);
    index = 0;
    buffer[n] = 0;
    ++fills;
    return n;
  }

  /// What was found ahead for other settings no longer holds.
  void forgetWhatWasFoundAhead() {
    block.length = 0;
    certain.looked = false;
  }

  unsigned char buffer[kInputBufferSize + 1] = {};  // last byte stays zero
  const int fd = -1;
  std::optional<MemoryInput> memory;  // bytes read instead of a file
  std::uint64_t index = 0;            // next byte to hand out
  std::uint64_t count = 0;            // valid bytes in the buffer
  std::uint64_t fills = 0;            // buffer fills so far
  std::vector<Carried> carry;         // looked ahead at by the last cut, taken first by the next call
  std::size_t carryNext = 0;
  End end = End::kNone;
  int endErrno = 0;
  unsigned char scratch[4] = {};      // the bytes of the character being decoded
  // What a table run decoded and has not appended yet: at most three bytes for each of a
  // piece's units, and the room a run's block stores may write past them.
  char staged[3 * kMaxLinePieceUnits + 128];
  std::int64_t ordinaryCharacters = -1;  // see lastLineOrdinaryCharacters()
  AnalysedBlock block;
  CertainAhead certain;
};

// One read call. The pending text is kept at the end of the caller's `into` (from `base_` on),
// so a line is appended where it is built and never copied.
class LineReader::LineRead {
 public:
  LineRead(const Strategy& strategy, Input& input, std::string& into, ReadCounters& stats, std::string* errors)
      : strategy_(strategy), settings_(strategy.settings), input_(input), into_(into), stats_(stats),
        errors_(errors), base_(into.size()), ordinary_(strategy.tableRun) {
    if (into_.capacity() < base_ + kMaxLinePieceUnits) into_.reserve(base_ + kMaxLinePieceUnits);
    input_.ordinaryCharacters = -1;
  }

  std::int32_t run() {
    if (strategy_.certainScan && takeCertainLine()) return kReadLine;
    for (;;) {
      Item item;
      if (input_.carryNext < input_.carry.size()) {
        ordinary_ = false;
        nextItem(item);
        if (take(item)) return kReadLine;
        continue;
      }
      if (!fill()) return finish();
      if (strategy_.bulk) {
        const Bulk outcome = strategy_.tableRun ? tableRun() : bulkRun();
        if (outcome == Bulk::kReturned) return kReadLine;
        if (outcome == Bulk::kNeedBytes) continue;
      }
      ordinary_ = false;
      if (decodeOne(item) == Source::kEnd) return finish();
      if (take(item)) return kReadLine;
    }
  }

 private:
  enum class Bulk { kReturned, kNeedBytes, kSlowByte };

  // Makes sure a byte is waiting; false at the end of the input (input_.end says which end).
  bool fill() {
    if (input_.index < input_.count) return true;
    if (input_.end != Input::End::kNone) return false;
    const long n = input_.refill();
    if (n > 0) return true;
    input_.endErrno = n < 0 ? errno : 0;
    input_.end = n < 0 ? Input::End::kFailed : Input::End::kEndOfFile;
    return false;
  }

  // Hands out the next line whole when the buffer holds it and a fresh reader is sure of it;
  // false when it is to be read the long way.
  bool takeCertainLine() {
    if (input_.carryNext < input_.carry.size() || !fill()) return false;
    Input::CertainAhead& ahead = input_.certain;
    const char* const buffer = reinterpret_cast<const char*>(input_.buffer);
    const std::uint64_t index = input_.index;
    const std::uint64_t expected = ahead.next == 0 ? ahead.from : ahead.ends[ahead.next - 1] + 1;
    if (!ahead.looked || ahead.fill != input_.fills || index != expected) {
      ahead.ends.clear();
      ahead.characters.clear();
      certainLines(std::string_view(buffer + index, input_.count - index), settings_.quote,
                   settings_.lineSeparator[0], &ahead.ends, &ahead.characters);
      for (std::size_t& end : ahead.ends) end += index;
      ahead.next = 0;
      ahead.from = index;
      ahead.fill = input_.fills;
      ahead.looked = true;
    }
    if (ahead.next == ahead.ends.size()) return false;
    const std::string_view line(buffer + index, ahead.ends[ahead.next] - index);
    into_.append(line);
    const ReadCounters read = countersOfCertainLine(line.size(), ahead.characters[ahead.next++]);
    stats_.bytesRead += read.bytesRead;
    stats_.charactersDecoded += read.charactersDecoded;
    stats_.linesRead += read.linesRead;
    input_.index = index + line.size() + 1;
    return true;
  }

  unsigned char nextByte() {
    ++stats_.bytesRead;
    return input_.buffer[input_.index++];
  }

  // Messages are only formatted when someone collects them: a file of bad bytes has one per
  // character.
  void message(std::string_view format, std::int64_t number) {
    if (errors_ != nullptr) errors_->append(localizedFormat(format, {number}));
  }

  // Decodes one character from the bytes, one at a time, crossing block boundaries as needed.
  Source decodeOne(Item& item) {
    if (!fill()) return Source::kEnd;
    if (settings_.encoding == encoding::UTF8) return decodeUtf8(item);
    const unsigned char byte = nextByte();
    const char32_t cp = strategy_.decodeTable[byte];
    item = Item{settings_.decodeErrorReplacement, 1, true};
    if (cp == kNoCharacter) {
      if (settings_.encoding != encoding::ASCII) {
        message("Could not init single-byte character [%d].", static_cast<signed char>(byte));
      }
      return Source::kItem;
    }
    ++stats_.charactersDecoded;
    std::string encoded;  // short-string storage: no allocation
    utf8::append(encoded, cp);
    std::memcpy(input_.scratch, encoded.data(), encoded.size());
    item.text = rulesFor(std::string_view(reinterpret_cast<const char*>(input_.scratch), encoded.size()));
    return Source::kItem;
  }

  // A sequence takes as many bytes as its first byte announces, whatever they are; at the end
  // of the input an unfinished sequence is dropped without a message.
  Source decodeUtf8(Item& item) {
    unsigned char* sequence = input_.scratch;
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
    item = Item{settings_.decodeErrorReplacement, static_cast<std::uint8_t>(length), false};
    return Source::kItem;
  }

  std::string_view rulesFor(std::string_view character) const {
    if (settings_.rules.empty()) return character;
    return applyRules(character, settings_.rules, settings_.quote, settings_.lineSeparator,
                      settings_.columnSeparator);
  }

  // The next character: first what a cut looked ahead at, then the bytes.
  Source nextItem(Item& item) {
    if (input_.carryNext < input_.carry.size()) {
      const Input::Carried& carried = input_.carry[input_.carryNext++];
      item = Item{carried.text, carried.repeat, carried.testable};
      return Source::kItem;
    }
    input_.carry.clear();
    input_.carryNext = 0;
    return decodeOne(item);
  }

  void append(const Item& item) {
    for (std::uint8_t i = 0; i < item.repeat; ++i) into_.append(item.text);
    units_ += utf8::utf16Length(item.text) * item.repeat;
  }

  bool endsWithSeparator() const {
    const std::string& separator = settings_.lineSeparator;
    return into_.size() - base_ >= separator.size() &&
           std::memcmp(into_.data() + into_.size() - separator.size(), separator.data(), separator.size()) == 0;
  }

  // The loop body for one character; true when the call is to return a line.
  bool take(const Item& item) {
    append(item);
    if (item.testable) {
      if (!settings_.quote.empty() && item.text == settings_.quote) inQuotes_ = !inQuotes_;
      if (!settings_.lineSeparator.empty() && !inQuotes_ && endsWithSeparator()) {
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
    into_.resize(into_.size() - settings_.lineSeparator.size());
    ++stats_.linesRead;
    if (units_ - strategy_.separatorUnits >= kMaxLinePieceUnits) ++stats_.maxLengthLinesRead;
  }

  // What the line handed out is known to hold, for lastLineOrdinaryCharacters(): `characters`
  // when every character of it was decoded by a table run and none was noted as joining.
  void noteOrdinaryLine(std::size_t characters) {
    if (!ordinary_) return;
    const std::string_view line(into_.data() + base_, into_.size() - base_);
    if (carriageReturn_ && line.find("\r\n") != std::string_view::npos) return;
    input_.ordinaryCharacters = static_cast<std::int64_t>(characters);
  }

  void cut();
  Bulk bulkRun();
  Bulk tableRun();
  /// Takes the analysed block's bytes from its start up to a line end outside quotes or a
  /// byte the per-byte path must see into the run, and shifts the block past them; the number
  /// of bytes taken, and `lineEnds` when the last is a line separator.
  std::size_t takeFromBlock(std::int64_t& characters, bool& lineEnds);
  linescan::BlockBits analyseBlock(const unsigned char* p) const;
  std::int32_t finish();

  const Strategy& strategy_;
  const LineReadSettings& settings_;
  Input& input_;
  std::string& into_;
  ReadCounters& stats_;
  std::string* errors_;
  const std::size_t base_;
  std::size_t units_ = 0;  // UTF-16 code units of the pending text
  bool inQuotes_ = false;
  bool ordinary_;                // only table runs decoded the line, and no byte of it may join another
  bool carriageReturn_ = false;  // ... though it holds a CR, which joins a line feed after it
};

// The pending text reached the limit without ending at an unquoted separator. When the
// separator begins in its last units or right after it, the piece ends there as a line;
// otherwise the piece is handed out and what was looked at waits for the next call.
void LineReader::LineRead::cut() {
  const std::string& separator = settings_.lineSeparator;
  const std::size_t cutAt = into_.size();
  if (separator.empty()) {
    ++stats_.maxLengthLinesRead;
    return;
  }
  const std::size_t firstStart = std::max(base_, cutAt - std::min(cutAt, separator.size() - 1));
  std::vector<Input::Carried> lookedAt;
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
  for (std::size_t i = input_.carryNext; i < input_.carry.size(); ++i) lookedAt.push_back(std::move(input_.carry[i]));
  input_.carry = std::move(lookedAt);
  input_.carryNext = 0;
}

// Copies plain bytes (and, for UTF-8, well-formed sequences no rule, quote or separator can
// notice) from the buffer, handling quote and separator bytes inline. Stops at a byte that needs the
// per-character path, at the end of the buffer, or when a line is done.
LineReader::LineRead::Bulk LineReader::LineRead::bulkRun() {
  const unsigned char* const buffer = input_.buffer;
  const unsigned char* const end = buffer + input_.count;
  const unsigned char* p = buffer + input_.index;
  const unsigned char* start = p;
  std::int64_t characters = 0;
  const auto flush = [&] {
    into_.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
    stats_.bytesRead += p - start;
    stats_.charactersDecoded += characters;
    input_.index = static_cast<std::uint64_t>(p - buffer);
    characters = 0;
    start = p;
  };
  for (;;) {
#if defined(__SSE2__)
    // Without rules, a block of 64 bytes at a time while no cut can fall inside it (a byte
    // adds at most one code unit).
    while (strategy_.blockScan && units_ + 64 < kMaxLinePieceUnits) {
      Input::AnalysedBlock& block = input_.block;
      const auto offset = static_cast<std::uint64_t>(p - buffer);
      if (block.length == 0 || block.start != offset || block.fill != input_.fills) {
        if (end - p < 64) break;
        block = {analyseBlock(p), 0, 64, offset, input_.fills};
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
    const unsigned char* q = strategy_.scanner.find(p, runEnd);
    characters += q - p;
    units_ += static_cast<std::size_t>(q - p);
    p = q;
    if (units_ >= kMaxLinePieceUnits) continue;
    if (p == end) {
      flush();
      return Bulk::kNeedBytes;
    }
    const unsigned char byte = *p;
    if (strategy_.classes[byte] == linescan::kSpecial) {
      // A quote stays part of the run; only a possible line end needs the text flushed.
      ++p;
      ++characters;
      ++units_;
      if (settings_.quote.size() == 1 && byte == static_cast<unsigned char>(settings_.quote[0])) {
        inQuotes_ = !inQuotes_;
      }
      if (!inQuotes_ && !settings_.lineSeparator.empty() &&
          byte == static_cast<unsigned char>(settings_.lineSeparator.back())) {
        flush();
        if (settings_.lineSeparator.size() == 1 || endsWithSeparator()) {
          endLine();
          return Bulk::kReturned;
        }
      }
      continue;
    }
    if (byte < 0x80 || !strategy_.multibyteBulk) {
      flush();
      return Bulk::kSlowByte;
    }
    const std::size_t length = utf8::sequenceLength(byte);
    if (static_cast<std::size_t>(end - p) < length || !linescan::isWellFormedUtf8(p, length) ||
        strategy_.ruleSelects(p, length)) {
      flush();
      return Bulk::kSlowByte;
    }
    p += length;
    ++characters;
    units_ += length == 4 ? 2 : 1;
  }
}

// bulkRun for a single-byte encoding: the bytes the table decodes are decoded into the
// staging buffer, a block at a time, up to a byte the run stops at. The quote and the line
// separator are handled inline; a byte that tells something of the line's clusters is
// decoded and noted; any other stops the run for the per-character path. Every byte decoded
// is one character of one code unit, so the counters and the limit follow the bytes.
LineReader::LineRead::Bulk LineReader::LineRead::tableRun() {
  const unsigned char* const buffer = input_.buffer;
  const unsigned char* const end = buffer + input_.count;
  const unsigned char* p = buffer + input_.index;
  const unsigned char* start = p;
  char* const staged = input_.staged;
  char* out = staged;
  const auto flush = [&] {
    into_.append(staged, static_cast<std::size_t>(out - staged));
    stats_.bytesRead += p - start;
    stats_.charactersDecoded += p - start;
    input_.index = static_cast<std::uint64_t>(p - buffer);
    out = staged;
    start = p;
  };
  for (;;) {
    if (units_ >= kMaxLinePieceUnits) {
      flush();
      cut();
      return Bulk::kReturned;
    }
    const unsigned char* runEnd = p + std::min<std::size_t>(static_cast<std::size_t>(end - p), kMaxLinePieceUnits - units_);
    const unsigned char* q = singlebyte::decodeRun(p, runEnd, out, strategy_.runTable);
    units_ += static_cast<std::size_t>(q - p);
    p = q;
    if (p == runEnd) {
      if (p < end) continue;  // at the limit
      flush();
      return Bulk::kNeedBytes;
    }
    const unsigned char byte = *p;
    const std::uint32_t sequence = strategy_.runTable.utf8[byte];
    if (sequence == 0) {
      flush();
      return Bulk::kSlowByte;
    }
    std::memcpy(out, &sequence, 4);
    out += sequence >> 24;
    ++p;
    ++units_;
    switch (strategy_.notes[byte]) {
      case Strategy::Note::kNone: break;
      case Strategy::Note::kCarriageReturn: carriageReturn_ = true; break;
      case Strategy::Note::kNotOrdinary: ordinary_ = false; break;
    }
    if (strategy_.classes[byte] != linescan::kSpecial) continue;
    if (settings_.quote.size() == 1 && byte == static_cast<unsigned char>(settings_.quote[0])) inQuotes_ = !inQuotes_;
    if (!inQuotes_ && !settings_.lineSeparator.empty() &&
        byte == static_cast<unsigned char>(settings_.lineSeparator.back())) {
      flush();
      if (settings_.lineSeparator.size() == 1 || endsWithSeparator()) {
        endLine();
        noteOrdinaryLine(units_ - strategy_.separatorUnits);
        return Bulk::kReturned;
      }
    }
  }
}

#if defined(__SSE2__)
linescan::BlockBits LineReader::LineRead::analyseBlock(const unsigned char* p) const {
  const bool hasQuote = settings_.quote.size() == 1;
  return linescan::blockBits(p, hasQuote ? static_cast<unsigned char>(settings_.quote[0]) : 0, hasQuote,
                             static_cast<unsigned char>(settings_.lineSeparator[0]));
}

[[gnu::target("popcnt")]] std::size_t LineReader::LineRead::takeFromBlock(std::int64_t& characters,
                                                                         bool& lineEnds) {
  Input::AnalysedBlock& block = input_.block;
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

std::int32_t LineReader::LineRead::finish() {
  if (input_.end == Input::End::kFailed) {
    into_.resize(base_);
    message("Error reading file: %d", input_.endErrno);
    // The failure may have been met by an earlier call looking ahead; errno is the caller's
    // way to learn why, whatever ran in between.
    errno = input_.endErrno;
    return kReadFailed;
  }
  if (into_.size() > base_) {
    ++stats_.linesRead;
    noteOrdinaryLine(units_);
  }
  return kReadEndOfFile;
}

LineReader::LineReader(LineReadSettings settings, int fd)
    : strategy_(std::make_unique<const Strategy>(std::move(settings))), input_(std::make_unique<Input>(fd)) {}

LineReader::LineReader(LineReadSettings settings, std::string_view bytes, int failure)
    : strategy_(std::make_unique<const Strategy>(std::move(settings))),
      input_(std::make_unique<Input>(bytes, failure)) {}

LineReader::LineReader(LineReadSettings settings, LineReader&& rest)
    : strategy_(std::make_unique<const Strategy>(std::move(settings))), input_(std::move(rest.input_)) {
  input_->forgetWhatWasFoundAhead();
}

LineReader::LineReader(LineReader&&) noexcept = default;
LineReader& LineReader::operator=(LineReader&&) noexcept = default;
LineReader::~LineReader() = default;

const LineReadSettings& LineReader::settings() const { return strategy_->settings; }

std::int32_t LineReader::read(std::string& into, ReadCounters& counters, std::string* messages) {
  return LineRead(*strategy_, *input_, into, counters, messages).run();
}

std::int64_t LineReader::lastLineOrdinaryCharacters() const { return input_->ordinaryCharacters; }

int LineReader::readChar(unsigned char& into) {
  if (input_->index >= input_->count) {
    const long n = input_->refill();
    if (n <= 0) return n < 0 ? -1 : 0;
  }
  into = input_->buffer[input_->index++];
  return 1;
}

std::string stringForEncoding(std::int64_t encoding) {
  switch (encoding) {
    case encoding::ASCII: return localized("ASCII");
    case encoding::UTF8: return localized("UTF-8");
    case encoding::WindowsCP1252: return localized("Windows CP1252");
    case encoding::MacRoman: return localized("Mac Roman");
    default: return localized("(Unknown)");
  }
}

std::string characterString(std::string_view character, const CharacterReplacementRules* rules,
                            std::string_view quoteString, std::string_view lineSeparator,
                            std::string_view columnSeparator) {
  if (rules == nullptr) return std::string(character);
  return std::string(applyRules(character, *rules, quoteString, lineSeparator, columnSeparator));
}

}  // namespace quarlo
