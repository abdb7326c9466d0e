#include "engine/ValueReformatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include <locale.h>
#include <stdlib.h>

#include <unicode/timezone.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include "engine/DateFormatter.h"
#include "engine/DateReading.h"
#include "engine/DateWriting.h"
#include "engine/RememberedIsoDates.h"
#include "engine/RememberingPayoff.h"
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

// The longest text of ASCII that utf16Of() widens itself.
constexpr std::size_t kLongestWidened = 64;

// `text` in UTF-16. A short text of ASCII only, as the dates of exports are, is its own
// UTF-16 unit for unit: it is widened into `units` without the converter's checks of every
// byte, and the result is a read-only alias of them, valid while they are. Any other text
// goes through the converter, which replaces bad bytes.
icu::UnicodeString utf16Of(std::string_view text, std::array<char16_t, kLongestWidened>& units) {
  if (text.size() <= kLongestWidened) {
    // Widened and checked in one pass: any byte from 0x80 on sets the top bit of `all`.
    unsigned all = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      all |= byte;
      units[i] = byte;
    }
    if (all < 0x80) return icu::UnicodeString(false, units.data(), static_cast<std::int32_t>(text.size()));
  }
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

// `out` becomes what `cache` knows `text` was written as, or else what `write(out)` writes
// there (false: it cannot be read, and it leaves `out` alone), which the cache then keeps.
// False when the text cannot be read, with `out` left alone. `text` must not lie in `out`.
template <WrittenValueCache Cache, typename Write>
bool writeThrough(Cache& cache, std::string_view text, std::string& out, Write&& write) {
  if (const std::optional<KnownValue> known = cache.find(text)) {
    if (known->readable) assignShort(out, known->written);
    return known->readable;
  }
  const bool readable = write(out);
  cache.keep(text, readable ? std::optional<std::string_view>(out) : std::nullopt);
  return readable;
}

// What one writer has written, each value in the cache laid out for it: an ISO date by its
// day, for every thread of the run; any other value in this reformatter's table and, while
// that is not full, in the values shared with the run's other threads. A writer whose table
// is full meets values that hardly repeat (time stamps): asking the other threads for each
// would cost more than it saves. Other values are asked for and kept only while that pays
// (RememberingPayoff.h); the ISO dates, a lookup of a few kilobytes, always are.
class WrittenValues {
 public:
  WrittenValues(SharedDateValues* shared, std::string format)
      : shared_(shared != nullptr ? std::make_optional<SharedDateValues::OfFormat>(*shared, std::move(format))
                                  : std::nullopt),
        ownIsoDates_(shared != nullptr ? nullptr : std::make_unique<RememberedIsoDates>()),
        isoDates_(shared_ ? shared_->isoDates() : *ownIsoDates_) {}

  std::optional<KnownValue> find(std::string_view text) {
    if (const std::optional<KnownValue> known = isoDates_.find(text)) return known;
    if (!payoff_.pays()) return std::nullopt;
    const std::optional<KnownValue> known = findRemembered(text);
    payoff_.count(known.has_value());
    return known;
  }

  void keep(std::string_view text, const std::optional<std::string_view>& written) {
    isoDates_.keep(text, written);
    if (RememberedIsoDates::holds(text, written) || !payoff_.pays()) return;
    if (sharing()) shared_->keep(text, written);
    table_.keep(text, written);
  }

  const RememberedIsoDates& isoDates() const { return isoDates_; }

 private:
  bool sharing() const { return shared_.has_value() && !table_.full(); }

  std::optional<KnownValue> findRemembered(std::string_view text) {
    if (const std::optional<KnownValue> known = table_.find(text)) return known;
    if (!sharing()) return std::nullopt;
    const std::optional<KnownValue> known = shared_->find(text);
    // What another thread wrote is answered here from then on.
    if (known) table_.keep(text, known->readable ? std::optional<std::string_view>(known->written) : std::nullopt);
    return known;
  }

  std::optional<SharedDateValues::OfFormat> shared_;
  std::unique_ptr<RememberedIsoDates> ownIsoDates_;  // when there are no shared values
  RememberedIsoDates& isoDates_;
  RememberedValues table_;
  RememberingPayoff payoff_;
};

static_assert(WrittenValueCache<WrittenValues>);

}  // namespace

SharedDateValues::OfFormat::OfFormat(SharedDateValues& all, std::string format)
    : all_(all), prefix_(std::move(format) + ":"), isoDates_(all.isoDatesOf(prefix_)) {}

const std::string& SharedDateValues::OfFormat::keyOf(std::string_view text) {
  key_.assign(prefix_);
  key_.append(text);
  return key_;
}

std::optional<KnownValue> SharedDateValues::OfFormat::find(std::string_view text) {
  const std::string& key = keyOf(text);
  Shard& shard = all_.shardOf(key);
  const std::lock_guard lock(shard.mutex);
  const auto found = shard.values.find(key);
  if (found == shard.values.end()) return std::nullopt;
  // A kept value is never changed or removed, and the map's nodes stay where they are.
  if (!found->second) return KnownValue{false, {}};
  return KnownValue{true, *found->second};
}

void SharedDateValues::OfFormat::keep(std::string_view text, const std::optional<std::string_view>& written) {
  const std::string& key = keyOf(text);
  Shard& shard = all_.shardOf(key);
  const std::lock_guard lock(shard.mutex);
  if (shard.values.size() < kMostValuesPerShard) shard.values.emplace(key, written);
}

SharedDateValues::Shard& SharedDateValues::shardOf(const std::string& key) {
  return shards_[std::hash<std::string>{}(key) % kShards];
}

RememberedIsoDates& SharedDateValues::isoDatesOf(const std::string& format) {
  const std::lock_guard lock(isoDatesMutex_);
  std::unique_ptr<RememberedIsoDates>& dates = isoDates_[format];
  if (!dates) dates = std::make_unique<RememberedIsoDates>();
  return *dates;
}

struct ValueReformatter::State {
  using WriterKey = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // kind, format, time format
  static_assert(kDates == AsDate);

  // One output format: the writing formatter and what it has written.
  struct Writer {
    Writer(const DateEnvironment& environment, ZoneOffsetSpan& span, const WriterKey& key, SharedDateValues* shared)
        : formatter(environment, &span),
          values(shared, std::to_string(std::get<0>(key)) + "," + std::to_string(std::get<1>(key)) + "," +
                             std::to_string(std::get<2>(key))) {}
    DateFormatter formatter;
    WrittenValues values;
  };

  State(DateEnvironment env, SharedDateValues* sharedValues,
        std::array<const RememberedIsoDates*, 8>& isoDatesOfFormats)
      : environment(std::move(env)), shared(sharedValues), isoDatesByFormat(isoDatesOfFormats) {}

  // The reformat rule of dates, times and date-times, write(read(trim(value))): the value is
  // trimmed, read by the request's reading cascade and written in its output form, into
  // `out`. One that cannot be read gets the warning and stays as it is, or becomes the
  // replacement; a blank one stays as it is. What a writer has written is remembered around
  // the reading and writing, so that each distinct text is read once.
  std::string_view reformatDate(std::string& out, std::string_view value, const ReformatRequest& request,
                                std::int64_t lineNumber, std::optional<std::string>& warning) {
    const std::string_view text = trimmed(value);
    if (text.empty()) return value;
    Writer& writer = writerFor(request);
    const bool readable = writeThrough(writer.values, text, out, [&](std::string& written) {
      DatePoint point = 0;
      if (!read(request.kind, text, point)) return false;
      writer.formatter.assignFormatted(point, written);
      return true;
    });
    if (readable) return out;
    warning = localizedFormat(warningFormat(request.kind), {text, lineNumber});
    if (!request.useReplacement) return value;
    out = request.replacement;
    return out;
  }

  // The reading formatter of a cascade, made at its first use: most runs read no dates.
  DateFormatter& reader(std::optional<DateFormatter>& slot) {
    if (!slot) slot.emplace(environment, &localTime());
    return *slot;
  }

  // The offset spans of the environment's zone, shared by every formatter of the reformatter:
  // the writer then finds the fields of the point just read where the reader's span kept
  // them, rather than working them out again. Made at the first date, as the readers are.
  ZoneOffsetSpan& localTime() {
    if (!span) {
      zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(environment.timeZone)));
      span.emplace(*zone);
    }
    return *span;
  }

  // `text` read by the cascade of `kind`, the point in `point`; false when it is not read.
  bool read(std::int64_t kind, std::string_view text, DatePoint& point) {
    std::array<char16_t, kLongestWidened> units;
    const icu::UnicodeString unicode = utf16Of(text, units);
    switch (kind) {
      case AsTime: point = cascadePoints::time(unicode, reader(timeReader)); break;
      case AsDateTime: point = cascadePoints::dateTime(unicode, reader(dateTimeReader)); break;
      default: point = cascadePoints::date(unicode, reader(dateReader)); break;
    }
    return !std::isnan(point);
  }

  Writer& writerFor(const ReformatRequest& request) {
    const WriterKey key{request.kind, request.format, request.kind == AsDateTime ? request.timeFormat : 0};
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
    auto made = std::make_unique<Writer>(environment, localTime(), key, shared);
    if (kind == AsTime) {
      configureTimeFormatter(made->formatter, format);
    } else {
      configureDateFormatter(made->formatter, format);
      if (kind == AsDateTime) configureTimeFormatter(made->formatter, timeFormat);
    }
    if (kind == AsDate && format >= 0 && format < static_cast<std::int64_t>(isoDatesByFormat.size())) {
      isoDatesByFormat[static_cast<std::size_t>(format)] = &made->values.isoDates();
    }
    return *writers.emplace(key, std::move(made)).first->second;
  }

  DateEnvironment environment;
  SharedDateValues* shared;
  std::array<const RememberedIsoDates*, 8>& isoDatesByFormat;  // the reformatter's
  // Before the formatters, which use them, so that they outlive them.
  std::unique_ptr<icu::TimeZone> zone;
  std::optional<ZoneOffsetSpan> span;  // of `zone`, once a formatter is made
  std::optional<DateFormatter> dateReader;
  std::optional<DateFormatter> timeReader;
  std::optional<DateFormatter> dateTimeReader;
  std::map<WriterKey, std::unique_ptr<Writer>> writers;
  WriterKey lastWriterKey{};
  Writer* lastWriter = nullptr;  // the writer of lastWriterKey, once one was asked for
};

ValueReformatter::ValueReformatter(DateEnvironment environment, SharedDateValues* shared)
    : state_(std::make_unique<State>(std::move(environment), shared, isoDatesByFormat_)) {}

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

std::string_view ValueReformatter::reformatInto(std::string& out, std::string_view value,
                                                const ReformatRequest& request, std::int64_t lineNumber,
                                                std::optional<std::string>& warning) {
  switch (request.kind) {
    case AsInteger: assignIntegerText(out, value); return out;
    case AsNumber: assignNumberText(out, value, request.digits); return out;
    case AsDate:
    case AsTime:
    case AsDateTime: return state_->reformatDate(out, value, request, lineNumber, warning);
    default: return value;
  }
}

}  // namespace quarlo
