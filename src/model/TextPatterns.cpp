// Regular expressions and literal search over UTF-8 texts.
#include "model/TextPatterns.h"

#include <algorithm>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include "model/CaseFoldings.h"
#include "model/MatchStop.h"

namespace quarlo {

namespace {

// A UText over `text` that lives as long as this object; the UTF-8 bytes are not copied.
class Utf8Text {
 public:
  explicit Utf8Text(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&ut_, text.data(), static_cast<int64_t>(text.size()), &status);
  }
  ~Utf8Text() { utext_close(&ut_); }
  Utf8Text(const Utf8Text&) = delete;
  Utf8Text& operator=(const Utf8Text&) = delete;
  UText* get() { return &ut_; }

 private:
  UText ut_ = UTEXT_INITIALIZER;
};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ICU asks this every few thousand steps of a match; false ends the match with
// U_REGEX_STOPPED_BY_CALLER.
UBool keepMatching(const void*, int32_t) { return !matchStopRequested(); }

// A match that ICU ended at the thread's stop flag ends the search for the caller too: its
// "no match" would be a wrong answer, not a result.
void throwIfStopped(UErrorCode status) {
  if (status == U_REGEX_STOPPED_BY_CALLER) throw MatchStopped();
}

}  // namespace

LineRegex::LineRegex(std::string_view pattern, bool caseSensitive) {
  if (pattern.empty()) return;
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(
      icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  pattern_.reset(icu::RegexPattern::compile(source, caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE,
                                            parseError, status));
  if (U_FAILURE(status)) {
    pattern_.reset();
    return;
  }
  matcher_.reset(pattern_->matcher(status));
  if (U_FAILURE(status)) {
    matcher_.reset();
    return;
  }
  matcher_->setMatchCallback(keepMatching, nullptr, status);
  byteClass_ = ByteClassPattern::of(pattern, caseSensitive);
  if (!byteClass_) sequence_ = ByteSequencePattern::of(pattern, caseSensitive);
  if (sequence_ && sequence_->groupCount() != matcher_->groupCount()) sequence_.reset();  // read otherwise
  literals_ = RegexLiterals(pattern, caseSensitive);
}

LineRegex::LineRegex(LineRegex&&) noexcept = default;
LineRegex& LineRegex::operator=(LineRegex&&) noexcept = default;
LineRegex::~LineRegex() = default;

bool LineRegex::foundIn(std::string_view text) {
  return find(text, 0).has_value();
}

std::optional<std::pair<std::size_t, std::size_t>> LineRegex::find(std::string_view text, std::size_t from) {
  if (!matcher_ || !literals_.mayMatch(text)) return std::nullopt;
  if (byteClass_ && byteClass_->searches(text)) return byteClass_->find(text, from);
  if (sequence_ && sequence_->searches(text)) {
    if (!sequence_->find(text, from)) return std::nullopt;
    const auto [start, end] = sequence_->group(0);
    return std::pair{static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
  }
  Utf8Text input(text);
  UErrorCode status = U_ZERO_ERROR;
  matcher_->reset(input.get());
  std::optional<std::pair<std::size_t, std::size_t>> found;
  if (matcher_->find(static_cast<int64_t>(from), status) && U_SUCCESS(status)) {
    found.emplace(static_cast<std::size_t>(matcher_->start64(status)),
                  static_cast<std::size_t>(matcher_->end64(status)));
  }
  matcher_->reset(icu::UnicodeString());  // drop the reference to `text`
  throwIfStopped(status);
  return found;
}

bool LineRegex::replaceAll(std::string& text, const icu::UnicodeString& replacement) {
  std::string out;
  if (!replaceInto(text, replacement, out)) return false;
  text = std::move(out);
  return true;
}

const LineRegex::Replacement* LineRegex::replacementOf(const icu::UnicodeString& replacement) {
  if (lastTemplateKnown_ && lastTemplate_ == replacement) return lastReplacement_ ? &*lastReplacement_ : nullptr;
  lastTemplate_ = replacement;
  lastTemplateKnown_ = true;
  lastReplacement_.reset();
  std::string utf8;
  replacement.toUTF8String(utf8);
  // An escape, a named group, a group number of more than one digit or one the pattern does
  // not have: ICU applies such a template, or refuses it.
  if (utf8.find('\\') != std::string::npos) return nullptr;
  Replacement parsed;
  parsed.literals.emplace_back();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '$') {
      parsed.literals.back().push_back(utf8[i]);
      continue;
    }
    const auto isDigit = [&](std::size_t at) { return at < utf8.size() && utf8[at] >= '0' && utf8[at] <= '9'; };
    if (!isDigit(i + 1) || isDigit(i + 2)) return nullptr;
    const int group = utf8[i + 1] - '0';
    if (group > matcher_->groupCount()) return nullptr;
    parsed.groups.push_back(group);
    parsed.literals.emplace_back();
    ++i;
  }
  lastReplacement_ = std::move(parsed);
  return &*lastReplacement_;
}

template <typename Group, typename Next>
void LineRegex::replaceEachMatch(std::string_view text, const Replacement& replacement, const Group& group,
                                 const Next& next, std::string& out) {
  out.clear();
  std::size_t copied = 0;
  do {
    const auto [start, end] = group(0);
    out.append(text.substr(copied, static_cast<std::size_t>(start) - copied));
    replacement.appendTo(out, text, group);
    copied = static_cast<std::size_t>(end);
  } while (next());
  out.append(text.substr(copied));
}

template <typename Group>
void LineRegex::Replacement::appendTo(std::string& out, std::string_view text, const Group& group) const {
  out.append(literals.front());
  for (std::size_t k = 0; k < groups.size(); ++k) {
    // A group that took no part in the match adds nothing.
    const auto [start, end] = group(groups[k]);
    if (start >= 0) out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    out.append(literals[k + 1]);
  }
}

bool LineRegex::replaceInto(std::string_view text, const icu::UnicodeString& replacement, std::string& out) {
  if (!matcher_ || !literals_.mayMatch(text)) return false;
  if (byteClass_ && byteClass_->searches(text)) {
    auto match = byteClass_->find(text, 0);
    if (!match) return false;
    if (const Replacement* simple = replacementOf(replacement)) {
      const auto whole = [&match](int) { return std::pair<std::int64_t, std::int64_t>(match->first, match->second); };
      const auto next = [&] { return (match = byteClass_->find(text, match->second)).has_value(); };
      replaceEachMatch(text, *simple, whole, next, out);
      return true;
    }
  }
  if (sequence_ && sequence_->searches(text)) {
    if (!sequence_->find(text, 0)) return false;
    if (const Replacement* simple = replacementOf(replacement)) {
      const auto group = [this](int number) { return sequence_->group(number); };
      replaceEachMatch(text, *simple, group, [&] { return sequence_->findNext(text); }, out);
      return true;
    }
    return replaceOverUtf16(text, replacement, out);
  }
  UErrorCode status = U_ZERO_ERROR;
  bool found = false;
  bool replaced = false;
  {
    // Most texts are searched in place as UTF-8, without a conversion.
    Utf8Text input(text);
    matcher_->reset(input.get());
    found = matcher_->find(status) && U_SUCCESS(status);
    if (const Replacement* simple = found ? replacementOf(replacement) : nullptr) {
      // A template of text and group numbers: the matches, found one after the other as
      // replaceAll finds them, are replaced in the UTF-8 text directly.
      const auto group = [this, &status](int number) {
        return std::pair<std::int64_t, std::int64_t>(matcher_->start64(number, status), matcher_->end64(number, status));
      };
      replaceEachMatch(text, *simple, group, [&] { return matcher_->find(status) && U_SUCCESS(status); }, out);
      replaced = true;
    }
    matcher_->reset(icu::UnicodeString());  // drop the reference to `text`
  }
  throwIfStopped(status);
  if (U_FAILURE(status)) return false;
  if (replaced || !found) return replaced;
  return replaceOverUtf16(text, replacement, out);
}

bool LineRegex::replaceOverUtf16(std::string_view text, const icu::UnicodeString& replacement, std::string& out) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  matcher_->reset(input);
  const icu::UnicodeString result = matcher_->replaceAll(replacement, status);
  matcher_->reset(icu::UnicodeString());
  throwIfStopped(status);
  if (U_FAILURE(status)) return false;
  out.clear();
  result.toUTF8String(out);
  return true;
}

std::string escapedForRegex(std::string_view text) {
  static constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}\t\r\n";
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (kSpecial.find(c) != std::string_view::npos) {
      // Control characters have escape names of their own; the others only need a backslash.
      switch (c) {
        case '\t': out += "\\t"; continue;
        case '\r': out += "\\r"; continue;
        case '\n': out += "\\n"; continue;
        default: out.push_back('\\');
      }
    }
    out.push_back(c);
  }
  return out;
}

LiteralText::LiteralText(std::string_view text, bool caseSensitive) : text_(text) {
  if (caseSensitive || text_.empty()) return;
  const std::string escaped = escapedForRegex(text_);
  anywhere_.emplace(escaped, false);
  atStart_.emplace("^" + escaped, false);
  atEnd_.emplace(escaped + "\\z", false);
  if (!isAscii(text_)) {
    prepareFolded();
    return;
  }
  asciiLower_.emplace(text_);
  for (char& c : *asciiLower_) c = asciiLower(c);
  // A caseless match takes whole characters of the searched text, so a character outside
  // ASCII can be part of a match of this ASCII text only when its folding is ASCII and a part
  // of the text: ß for "ss", the Kelvin sign for "k", but İ (i and a dot) never.
  for (const CaseFolding& folding : caseFoldings()) {
    if (folding.character >= 0x80 && isAscii(folding.folded) && asciiLower_->find(folding.folded) != std::string::npos) {
      caseTwins_.add(folding.character);
    }
  }
}

void LiteralText::prepareFolded() {
  icu::UnicodeString folded = icu::UnicodeString::fromUTF8(text_);
  folded.foldCase();
  std::string foldedUtf8;
  folded.toUTF8String(foldedUtf8);
  for (int32_t i = 0; i < folded.length(); i = folded.moveIndex32(i, 1)) folded_.push_back(folded.char32At(i));
  // A caseless match is a part of the searched text whose folding is this text's folding,
  // taking whole characters: a character folding to more than one character can be a part of
  // it only when its folding is a part of this text's folding (ß in "strasse"), and any other
  // character only as the one character it folds to. Without the first kind, a match is found
  // character by character.
  for (const CaseFolding& folding : caseFoldings()) {
    if (folding.severalCharacters && foldedUtf8.find(folding.folded) != std::string::npos) {
      foldTwins_.add(folding.character);
    }
  }
  // And it holds a character whose folding holds the first character outside ASCII of this
  // text's folding, if it has one.
  const auto anchor = std::find_if(folded_.begin(), folded_.end(), [](char32_t c) { return c >= 0x80; });
  if (anchor == folded_.end()) return;  // "ß" and "ﬁ" fold to ASCII
  anchors_.add(static_cast<UChar32>(*anchor));
  std::string anchorUtf8;
  icu::UnicodeString(static_cast<UChar32>(*anchor)).toUTF8String(anchorUtf8);
  for (const CaseFolding& folding : caseFoldings()) {
    if (folding.folded.find(anchorUtf8) != std::string::npos) anchors_.add(folding.character);
  }
}

std::optional<std::size_t> LiteralText::foldedMatchEnd(std::string_view in, std::size_t at) const {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(in.data());
  const auto length = static_cast<int32_t>(in.size());
  auto next = static_cast<int32_t>(at);
  for (const char32_t expected : folded_) {
    if (next == length) return std::nullopt;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    const UChar32 folded = c < 0x80 ? asciiLower(static_cast<char>(c)) : u_foldCase(c, U_FOLD_CASE_DEFAULT);
    if (static_cast<char32_t>(folded) != expected) return std::nullopt;
  }
  return static_cast<std::size_t>(next);
}

std::optional<std::pair<std::size_t, std::size_t>> LiteralText::findFolded(std::string_view in, std::size_t from) const {
  for (std::size_t at = from; at < in.size(); ++at) {
    if ((static_cast<unsigned char>(in[at]) & 0xC0) == 0x80) continue;  // inside a character
    if (const auto end = foldedMatchEnd(in, at)) return std::pair{at, *end};
  }
  return std::nullopt;
}

bool LiteralText::matchesByBytes(std::string_view in) const { return asciiLower_ && !caseTwins_.inText(in); }

bool LiteralText::cannotMatch(std::string_view in) const { return !anchors_.empty() && !anchors_.inText(in); }

bool LiteralText::matchesByFolding(std::string_view in) const { return !folded_.empty() && !foldTwins_.inText(in); }

bool LiteralText::equalsIgnoringCase(std::string_view in, std::size_t at) const {
  const std::string& lower = *asciiLower_;
  for (std::size_t k = 0; k < lower.size(); ++k) {
    if (asciiLower(in[at + k]) != lower[k]) return false;
  }
  return true;
}

std::size_t LiteralText::findIgnoringCase(std::string_view in, std::size_t from) const {
  const std::size_t n = asciiLower_->size();
  const char first = (*asciiLower_)[0];
  const char firstUpper = first >= 'a' && first <= 'z' ? static_cast<char>(first - 0x20) : first;
  for (std::size_t at = from; at + n <= in.size(); ++at) {
    if ((in[at] == first || in[at] == firstUpper) && equalsIgnoringCase(in, at)) return at;
  }
  return std::string_view::npos;
}

bool LiteralText::foundIn(std::string_view in) {
  if (text_.empty()) return false;
  if (matchesByBytes(in)) return findIgnoringCase(in, 0) != std::string_view::npos;
  if (cannotMatch(in)) return false;
  if (!folded_.empty() && in.find(text_) != std::string_view::npos) return true;  // as it stands
  if (matchesByFolding(in)) return findFolded(in, 0).has_value();
  if (anywhere_) return anywhere_->foundIn(in);
  return in.find(text_) != std::string_view::npos;
}

std::optional<std::size_t> LiteralText::prefixLength(std::string_view in) {
  if (text_.empty()) return std::nullopt;
  if (matchesByBytes(in)) {
    if (text_.size() > in.size() || !equalsIgnoringCase(in, 0)) return std::nullopt;
    return text_.size();
  }
  if (cannotMatch(in)) return std::nullopt;
  if (matchesByFolding(in)) return foldedMatchEnd(in, 0);
  if (atStart_) {
    const auto match = atStart_->find(in, 0);
    if (!match) return std::nullopt;
    return match->second;
  }
  if (!in.starts_with(text_)) return std::nullopt;
  return text_.size();
}

std::optional<std::size_t> LiteralText::suffixStart(std::string_view in) {
  if (text_.empty()) return std::nullopt;
  if (matchesByBytes(in)) {
    if (text_.size() > in.size() || !equalsIgnoringCase(in, in.size() - text_.size())) return std::nullopt;
    return in.size() - text_.size();
  }
  if (cannotMatch(in)) return std::nullopt;
  if (matchesByFolding(in)) {
    // The first match that ends the text: matches of one start differ in length from others.
    for (auto match = findFolded(in, 0); match; match = findFolded(in, match->first + 1)) {
      if (match->second == in.size()) return match->first;
    }
    return std::nullopt;
  }
  if (atEnd_) {
    const auto match = atEnd_->find(in, 0);
    if (!match) return std::nullopt;
    return match->first;
  }
  if (!in.ends_with(text_)) return std::nullopt;
  return in.size() - text_.size();
}

void LiteralText::replaceAll(std::string& in, std::string_view with) {
  std::string out;
  if (replaceInto(in, with, out)) in = std::move(out);
}

bool LiteralText::replaceInto(std::string_view in, std::string_view with, std::string& out) {
  if (text_.empty() || cannotMatch(in)) return false;
  const bool byBytes = matchesByBytes(in);
  const bool byFolding = !byBytes && matchesByFolding(in);
  std::size_t copied = 0;
  std::size_t from = 0;
  bool replaced = false;
  while (from <= in.size()) {
    std::optional<std::pair<std::size_t, std::size_t>> match;
    if (byFolding) {
      match = findFolded(in, from);
    } else if (anywhere_ && !byBytes) {
      match = anywhere_->find(in, from);
    } else if (const std::size_t at = byBytes ? findIgnoringCase(in, from) : in.find(text_, from);
               at != std::string_view::npos) {
      match.emplace(at, at + text_.size());
    }
    if (!match || match->second == match->first) break;
    if (!replaced) {
      out.clear();
      out.reserve(in.size() + with.size());
      replaced = true;
    }
    out.append(in.substr(copied, match->first - copied)).append(with);
    copied = from = match->second;
  }
  if (!replaced) return false;  // no occurrence: the text stays as it is
  out.append(in.substr(copied));
  return true;
}

}  // namespace quarlo
