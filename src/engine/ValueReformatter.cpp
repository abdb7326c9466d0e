#include "engine/ValueReformatter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include <locale.h>
#include <stdlib.h>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include "engine/DateFormatter.h"
#include "engine/DateReading.h"
#include "engine/DateWriting.h"
#include "engine/RememberedIsoDates.h"
#include "engine/RunDefaults.h"
#include "model/OperationFlags.h"
#include "model/ShortCopies.h"
#include "model/Localized.h"

namespace quarlo {
namespace {

enum ReformatAs : std::int64_t {
  AsDate = reformatAs::Date, AsTime = reformatAs::Time, AsDateTime = reformatAs::DateTime,
  AsInteger = reformatAs::Integer, AsNumber = reformatAs::Number,
};

// Reading a date costs a cascade of up to a dozen ICU parses, while a column of dates holds
// the same few thousand values over and over (every day of a few years). Each distinct
// trimmed text is therefore read and written once per output format and its result kept;
// the result depends on nothing but the text, because locale, zone and "now" are fixed for
// the run. The bound keeps a column of all-different values from growing the table without
// end; past it, values are simply read every time.
constexpr std::size_t kMaxRememberedValues = 1 << 16;
constexpr std::size_t kMaxRememberedLength = 64;

// More digits than any single-precision value has after the point (149, for the smallest)
// are all zeros; beyond this many the count is not honoured, so that a mistyped count of
// digits cannot ask for gigabytes.
constexpr std::int64_t kMaxDigits = 4096;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// White space and line breaks as the trim of a date value takes them: the separators
// (Zs, Zl, Zp), tab, the line breaks U+000A to U+000D and NEL.
const icu::UnicodeSet& trimSet() {
  static const icu::UnicodeSet* set = [] {
    UErrorCode status = U_ZERO_ERROR;
    auto* built = new icu::UnicodeSet(u"[[:Z:][\\u0009-\\u000D]\\u0085]", status);
    built->freeze();
    return built;
  }();
  return *set;
}

// True for the ASCII characters of the trim set: tab to carriage return, and the space.
bool isTrimmedAscii(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

std::string_view trimmed(std::string_view value) {
  // A value that begins and ends with ASCII outside the set (every date of a kit column) has
  // nothing to trim; only other values are spanned through the set.
  if (!value.empty()) {
    const auto first = static_cast<unsigned char>(value.front());
    const auto last = static_cast<unsigned char>(value.back());
    if (first < 0x80 && last < 0x80 && !isTrimmedAscii(first) && !isTrimmedAscii(last)) return value;
  }
  const icu::UnicodeSet& set = trimSet();
  const auto length = static_cast<std::int32_t>(value.size());
  const std::int32_t start = set.spanUTF8(value.data(), length, USET_SPAN_SIMPLE);
  if (start == length) return {};
  const std::int32_t end = set.spanBackUTF8(value.data(), length, USET_SPAN_SIMPLE);
  return value.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

const char* warningFormat(std::int64_t kind) {
  switch (kind) {
    case AsTime: return "Could not convert \"%@\" into a time on line %ld";
    case AsDateTime: return "Could not convert \"%@\" into a date time on line %ld";
    default: return "Could not convert \"%@\" into a date on line %ld";
  }
}

// The longest prefix of `text` that reads as a decimal number: digits, an optional point
// and digits, and an exponent only when digits follow its "e" and sign.
std::size_t decimalNumberLength(std::string_view text) {
  std::size_t i = 0;
  const auto digitsFrom = [&](std::size_t at) {
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at;
  };
  const std::size_t integerEnd = digitsFrom(0);
  i = integerEnd;
  std::size_t fractionDigits = 0;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionEnd = digitsFrom(i + 1);
    fractionDigits = fractionEnd - i - 1;
    if (integerEnd > 0 || fractionDigits > 0) i = fractionEnd;
  }
  if (integerEnd == 0 && fractionDigits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t at = i + 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentEnd = digitsFrom(at);
    if (exponentEnd > at) i = exponentEnd;
  }
  return i;
}

float singlePrecisionValue(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && isSpace(value[i])) ++i;
  const std::size_t start = i;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  const std::size_t length = decimalNumberLength(value.substr(i));
  if (length == 0) return 0.0F;
  // Correctly rounded, whatever the user's decimal point; from_chars takes no plus sign.
  const char* first = value.data() + (value[start] == '+' ? start + 1 : start);
  const char* last = value.data() + i + length;
  float number = 0.0F;
  if (std::from_chars(first, last, number).ec == std::errc()) return number;
  // Out of a float's range, which from_chars leaves alone: the C library's reading in the "C"
  // locale gives infinity past the largest float and zero below the smallest.
  static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
  return ::strtof_l(std::string(first, last).c_str(), nullptr, cLocale);
}

// `value` as an integer (leading blanks, an optional sign and the digits that follow; 0
// without digits), in decimal without grouping, into `out`.
void assignIntegerText(std::string& out, std::string_view value) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, integerValueOfText(value).value_or(0));
  out.assign(digits, written.ptr);
}

// `value` read as a single-precision number (0 unless it starts with one) and written in
// fixed-point notation with `digits` digits after the point (none when `digits` < 1), into
// `out`, whose storage is reused.
void assignNumberText(std::string& out, std::string_view value, std::int64_t digits) {
  const auto precision = static_cast<int>(std::clamp<std::int64_t>(digits, 0, kMaxDigits));
  const double number = singlePrecisionValue(value);
  out.resize(64 + static_cast<std::size_t>(precision));
  const auto written = std::to_chars(out.data(), out.data() + out.size(), number, std::chars_format::fixed,
                                     precision);
  out.resize(static_cast<std::size_t>(written.ptr - out.data()));
}

// The values one writer has already written, by text: an open-addressing table, because a
// column of dates asks it once for every field. Fields of neighbouring lines hold unrelated
// dates, so nearly every question misses the cache; the table is laid out for that. Each slot
// holds a part of the hash, the text and its result side by side in half a cache line, so
// that a question costs one fetch from memory and the table stays small. Longer texts and
// results are kept in a byte store instead.
class RememberedValues {
 public:
  /// What is remembered of a text: whether it could be read, and if so what it was written as.
  struct Remembered {
    bool readable;
    std::string_view written;
  };

  /// What is remembered for `text`, or nullopt. The text stays valid until the next add().
  std::optional<Remembered> find(std::string_view text) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint64_t hash = hashOf(text);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.state == kFree) return std::nullopt;
      if (slot.tag != tag || slot.textLength != text.size()) continue;
      const char* bytes = bytesOf(slot);
      if (!sameBytes(bytes, text.data(), text.size())) continue;
      if (slot.state == kUnreadable) return Remembered{false, {}};
      return Remembered{true, std::string_view(bytes + text.size(), slot.writtenLength)};
    }
  }

  /// Whether `text` and `written` can be remembered.
  static bool fits(std::string_view text, const std::optional<std::string>& written) {
    constexpr std::size_t kMost = std::numeric_limits<std::uint16_t>::max();
    return text.size() <= kMost && (!written || written->size() <= kMost);
  }

  /// Remembers `written` (nullopt: unreadable) for `text`, which is not remembered yet and fits.
  void add(std::string_view text, const std::optional<std::string>& written) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hashOf(text);
    Slot& slot = freeSlot(hash);
    slot.state = written ? kReadable : kUnreadable;
    slot.tag = static_cast<std::uint32_t>(hash >> 32);
    slot.textLength = static_cast<std::uint16_t>(text.size());
    slot.writtenLength = written ? static_cast<std::uint16_t>(written->size()) : 0;
    char* into = slot.inlineBytes;
    if (!isInline(slot)) {
      const std::size_t stored = bytes_.size();
      std::memcpy(slot.inlineBytes, &stored, sizeof stored);
      bytes_.resize(stored + slot.textLength + slot.writtenLength);
      into = bytes_.data() + stored;
    }
    std::memcpy(into, text.data(), text.size());
    if (written) std::memcpy(into + text.size(), written->data(), written->size());
    ++count_;
  }

  std::size_t size() const { return count_; }

 private:
  // Half a cache line: a date and its short form fit in one. Longer pairs keep their place
  // in bytes_ where the bytes would be.
  struct alignas(32) Slot {
    std::uint32_t tag = 0;  // the hash's high half
    std::uint16_t textLength = 0;
    std::uint16_t writtenLength = 0;
    std::uint8_t state = kFree;
    char inlineBytes[23];
  };
  static_assert(sizeof(Slot) == 32);
  static constexpr std::uint8_t kFree = 0, kUnreadable = 1, kReadable = 2;

  static bool isInline(const Slot& slot) {
    return std::size_t{slot.textLength} + slot.writtenLength <= sizeof slot.inlineBytes;
  }
  const char* bytesOf(const Slot& slot) const {
    if (isInline(slot)) return slot.inlineBytes;
    std::size_t stored;
    std::memcpy(&stored, slot.inlineBytes, sizeof stored);
    return bytes_.data() + stored;
  }

  // Whether the `n` bytes at `a` and `b` are equal; texts here are short, and a library call
  // per question costs more than the comparison.
  static bool sameBytes(const char* a, const char* b, std::size_t n) {
    if (n < 8 || n > 16) return std::memcmp(a, b, n) == 0;
    return loadWord<std::uint64_t>(a) == loadWord<std::uint64_t>(b) && loadWord<std::uint64_t>(a + n - 8) == loadWord<std::uint64_t>(b + n - 8);
  }

  // The table is probed linearly from the hash's low bits, so every input bit must reach
  // them: dates differ in a few digits.
  static std::uint64_t hashOf(std::string_view text) {
    const std::size_t n = text.size();
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ n;
    if (n < 8) {
      // Built byte by byte: a short copy into a word, read back at once, would stall.
      std::uint64_t bytes = 0;
      for (std::size_t i = 0; i < n; ++i) bytes |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
      return mixed(hash ^ bytes);
    }
    if (n <= 16) {
      // A date's text is two words, the second ending the text (overlapping the first): each
      // is multiplied apart, so that one mix follows instead of one per word.
      return mixed(hash ^ (loadWord<std::uint64_t>(text.data()) * 0x9FB21C651E98DF25ULL) ^
                   ((loadWord<std::uint64_t>(text.data() + n - 8) ^ 0xC2B2AE3D27D4EB4FULL) * 0xD6E8FEB86659FD93ULL));
    }
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) hash = mixed(hash ^ loadWord<std::uint64_t>(text.data() + i));
    // The last bytes as the word that ends the text, overlapping the one before.
    if (i < n) hash = mixed(hash ^ loadWord<std::uint64_t>(text.data() + n - 8));
    return hash;
  }

  // A 64-bit finalizer whose every output bit depends on every input bit.
  static std::uint64_t mixed(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
  }

  Slot& freeSlot(std::uint64_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].state != kFree) i = (i + 1) & mask;
    return slots_[i];
  }

  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(1024, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.state != kFree) freeSlot(hashOf(std::string_view(bytesOf(slot), slot.textLength))) = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two long
  std::string bytes_;
  std::size_t count_ = 0;
};

}  // namespace

SharedDateValues::Shard& SharedDateValues::shardOf(const std::string& key) const {
  return shards_[std::hash<std::string>{}(key) % kShards];
}

std::optional<std::optional<std::string>> SharedDateValues::find(const std::string& key) const {
  Shard& shard = shardOf(key);
  const std::lock_guard lock(shard.mutex);
  const auto found = shard.values.find(key);
  if (found == shard.values.end()) return std::nullopt;
  return found->second;
}

void SharedDateValues::add(const std::string& key, const std::optional<std::string>& written) {
  Shard& shard = shardOf(key);
  const std::lock_guard lock(shard.mutex);
  if (shard.values.size() < kMostValuesPerShard) shard.values.emplace(key, written);
}

RememberedIsoDates& SharedDateValues::isoDates(const std::string& writerKey) {
  const std::lock_guard lock(isoDatesMutex_);
  std::unique_ptr<RememberedIsoDates>& dates = isoDates_[writerKey];
  if (!dates) dates = std::make_unique<RememberedIsoDates>();
  return *dates;
}

struct ValueReformatter::State {
  using WriterKey = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // kind, format, time format

  // One output format of dates: the writing formatter and the values already written with it.
  struct Writer {
    Writer(const DateEnvironment& environment, const WriterKey& key, SharedDateValues* shared)
        : formatter(environment),
          sharedPrefix(std::to_string(std::get<0>(key)) + "," + std::to_string(std::get<1>(key)) + "," +
                       std::to_string(std::get<2>(key)) + ":"),
          ownIsoDates(shared != nullptr ? nullptr : std::make_unique<RememberedIsoDates>()),
          isoDates(shared != nullptr ? shared->isoDates(sharedPrefix) : *ownIsoDates) {}
    DateFormatter formatter;
    RememberedValues written;
    std::string sharedPrefix;  // what the writer's keys in the shared values start with
    std::unique_ptr<RememberedIsoDates> ownIsoDates;  // when there are no shared values
    // ISO dates are remembered here, for every thread that shares the values, rather than in
    // `written` or the shared values, unless their result is too long for the day's entry.
    RememberedIsoDates& isoDates;
  };

  State(DateEnvironment env, SharedDateValues* sharedValues) : environment(std::move(env)), shared(sharedValues) {}

  // The reading formatter of a cascade, made at its first use: most runs read no dates.
  DateFormatter& reader(std::optional<DateFormatter>& slot) {
    if (!slot) slot.emplace(environment);
    return *slot;
  }

  Writer& writer(std::int64_t kind, std::int64_t format, std::int64_t timeFormat) {
    const WriterKey key{kind, format, kind == AsDateTime ? timeFormat : 0};
    // A column asks for the same writer field after field.
    if (lastWriter != nullptr && lastWriterKey == key) return *lastWriter;
    lastWriterKey = key;
    lastWriter = &findOrMakeWriter(key);
    return *lastWriter;
  }

  Writer& findOrMakeWriter(const WriterKey& key) {
    const auto [kind, format, timeFormat] = key;
    auto found = writers.find(key);
    if (found != writers.end()) return *found->second;
    auto made = std::make_unique<Writer>(environment, key, shared);
    if (kind == AsTime) {
      configureTimeFormatter(made->formatter, format);
    } else {
      configureDateFormatter(made->formatter, format);
      if (kind == AsDateTime) configureTimeFormatter(made->formatter, timeFormat);
    }
    return *writers.emplace(key, std::move(made)).first->second;
  }

  std::optional<DatePoint> read(std::int64_t kind, std::string_view text) {
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    switch (kind) {
      case AsTime: return timeFromString(unicode, reader(timeReader));
      case AsDateTime: return dateTimeFromString(unicode, reader(dateTimeReader));
      default: return dateFromString(unicode, reader(dateReader));
    }
  }

  // The trimmed `text` written in the writer's format: a view of the day's entry when the
  // writers remember it there, which stays as it is for the writer's life, else of `into`;
  // nullopt, with `into` left alone, when it cannot be read. `text` must not lie in `into`.
  std::optional<std::string_view> rewrite(std::int64_t kind, Writer& out, std::string_view text, std::string& into) {
    using Entry = RememberedIsoDates::Entry;
    // An ISO date is remembered by its day; in the tables only when its result is too long for
    // the day's entry.
    const bool isoDate = kind == AsDate && RememberedIsoDates::isIsoDate(text);
    const Entry* entry = isoDate ? out.isoDates.find(text) : nullptr;
    const Entry::State state = entry != nullptr ? entry->state() : Entry::kUnknown;
    if (state == Entry::kWritten) return entry->text();
    if (state == Entry::kUnreadable) return std::nullopt;
    const bool mayBeInTables = !isoDate || state == Entry::kTooLong;
    if (const auto known = mayBeInTables ? out.written.find(text) : std::nullopt) {
      if (!known->readable) return std::nullopt;
      assignShort(into, known->written);
      return into;
    }
    // A writer that remembers all it can holds a column of values that hardly repeat (time
    // stamps): asking the other threads for each would cost more than it saves.
    const bool sharing = shared != nullptr && out.written.size() < kMaxRememberedValues;
    std::optional<std::optional<std::string>> shareable;
    if (mayBeInTables && sharing) shareable = shared->find(sharedKeyOf(out, text));
    const bool fromShared = shareable.has_value();
    std::optional<std::string> result;
    if (fromShared) {
      result = std::move(*shareable);
    } else {
      if (const auto point = read(kind, text)) result = out.formatter.format(*point);
      if (isoDate) out.isoDates.keep(text, result ? std::optional<std::string_view>(*result) : std::nullopt);
    }
    if (!isoDate || (result && !RememberedIsoDates::fits(*result))) {
      if (sharing && !fromShared) shared->add(sharedKeyOf(out, text), result);
      if (out.written.size() < kMaxRememberedValues && text.size() <= kMaxRememberedLength &&
          RememberedValues::fits(text, result)) {
        out.written.add(text, result);
      }
    }
    if (!result) return std::nullopt;
    into = std::move(*result);
    return into;
  }

  // The key of `text` written by `out` in the shared values, in storage reused for every key.
  const std::string& sharedKeyOf(const Writer& out, std::string_view text) {
    sharedKey.assign(out.sharedPrefix);
    sharedKey.append(text);
    return sharedKey;
  }

  DateEnvironment environment;
  SharedDateValues* shared;
  std::string sharedKey;  // the key of a value in `shared`, its storage reused
  std::optional<DateFormatter> dateReader;
  std::optional<DateFormatter> timeReader;
  std::optional<DateFormatter> dateTimeReader;
  std::map<WriterKey, std::unique_ptr<Writer>> writers;
  WriterKey lastWriterKey{};
  Writer* lastWriter = nullptr;  // the writer of lastWriterKey, once one was asked for
};

ValueReformatter::ValueReformatter(DateEnvironment environment, SharedDateValues* shared)
    : state_(std::make_unique<State>(std::move(environment), shared)) {}

ValueReformatter::~ValueReformatter() = default;

ReformatRequest::ReformatRequest(const OperationRecord& operation)
    : ReformatRequest(ColumnEditArguments::read(operation)) {}

ReformatRequest::ReformatRequest(const ColumnEditArguments& arguments)
    : kind(arguments.type.value_or(runDefaults::reformatKind)),
      format(arguments.fromWhereOrFormat.value_or(runDefaults::reformatFormat)),
      timeFormat(arguments.timeFormat.value_or(runDefaults::reformatTimeFormat)),
      digits(arguments.digits.value_or(runDefaults::reformatDigits)),
      useReplacement(flag::isSet(arguments.flags.value_or(runDefaults::reformatFlags), flag::UseReplacementText)),
      replacement(orEmpty(arguments.text)) {}

std::string ValueReformatter::reformat(std::string_view value, const OperationRecord& operation,
                                       std::int64_t lineNumber, std::optional<std::string>& warning) {
  std::string out;
  return std::string(reformatInto(out, value, ReformatRequest(operation), lineNumber, warning));
}

const RememberedIsoDates* ValueReformatter::rememberedDates(const ReformatRequest& request) {
  if (request.kind != AsDate) return nullptr;
  return &state_->writer(request.kind, request.format, request.timeFormat).isoDates;
}

std::string_view ValueReformatter::reformatInto(std::string& out, std::string_view value,
                                                const ReformatRequest& request, std::int64_t lineNumber,
                                                std::optional<std::string>& warning) {
  switch (request.kind) {
    case AsInteger: assignIntegerText(out, value); return out;
    case AsNumber: assignNumberText(out, value, request.digits); return out;
    case AsDate:
    case AsTime:
    case AsDateTime: break;
    default: return value;
  }
  const std::string_view text = trimmed(value);
  if (text.empty()) return value;
  auto& writer = state_->writer(request.kind, request.format, request.timeFormat);
  if (const auto written = state_->rewrite(request.kind, writer, text, out)) return *written;
  warning = localizedFormat(warningFormat(request.kind), {text, lineNumber});
  if (!request.useReplacement) return value;
  out = request.replacement;
  return out;
}

}  // namespace quarlo
