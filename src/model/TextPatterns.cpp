// Regular expressions and literal search over UTF-8 texts.
#include "model/TextPatterns.h"

#include <algorithm>
#include <cstring>

#include <unicode/uniset.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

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

bool isAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes of a pattern of the form [items] or [items]+, the items ASCII letters and digits
// and ranges of them, or nullopt for any other pattern. Letters are refused when case is to be
// ignored, as ICU's case closure reaches characters outside ASCII.
std::optional<std::array<bool, 256>> byteClassOf(std::string_view pattern, bool caseSensitive, bool& repeated) {
  repeated = pattern.ends_with("]+");
  if (repeated) pattern.remove_suffix(1);
  if (pattern.size() < 3 || pattern.front() != '[' || pattern.back() != ']') return std::nullopt;
  const std::string_view items = pattern.substr(1, pattern.size() - 2);
  std::array<bool, 256> bytes{};
  for (std::size_t i = 0; i < items.size();) {
    const char low = items[i];
    char high = low;
    if (!isAsciiAlphanumeric(low)) return std::nullopt;
    if (i + 2 < items.size() && items[i + 1] == '-') {
      high = items[i + 2];
      if (!isAsciiAlphanumeric(high) || high < low) return std::nullopt;
      i += 3;
    } else {
      i += 1;
    }
    for (int c = low; c <= high; ++c) {
      if (!caseSensitive && !(c >= '0' && c <= '9')) return std::nullopt;
      bytes[static_cast<std::size_t>(c)] = true;
    }
  }
  return bytes;
}

// The characters outside ASCII whose full case folding holds an ASCII character: ß (ss), ſ
// (s), the Kelvin sign (k), İ (i and a dot), the ligatures ﬀ to ﬆ and a few more, worked
// out from ICU's data at first use.
const icu::UnicodeSet& foldingToAscii() {
  static const icu::UnicodeSet* set = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeSet changing(u"[[:Changes_When_Casefolded:]-[\\u0000-\\u007F]]", status);
    auto* found = new icu::UnicodeSet();
    for (int32_t range = 0; range < changing.getRangeCount(); ++range) {
      for (UChar32 c = changing.getRangeStart(range); c <= changing.getRangeEnd(range); ++c) {
        icu::UnicodeString folded(c);
        folded.foldCase();
        for (int32_t i = 0; i < folded.length(); ++i) {
          if (folded.charAt(i) < 0x80) {
            found->add(c);
            break;
          }
        }
      }
    }
    found->freeze();
    return found;
  }();
  return *set;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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
  if (const auto bytes = byteClassOf(pattern, caseSensitive, byteClassRepeated_)) {
    byteClass_ = true;
    inByteClass_ = *bytes;
  }
}

std::optional<std::pair<std::size_t, std::size_t>> LineRegex::findInBytes(std::string_view text,
                                                                         std::size_t from) const {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!inByteClass_[static_cast<unsigned char>(text[i])]) continue;
    std::size_t end = i + 1;
    if (byteClassRepeated_) {
      while (end < text.size() && inByteClass_[static_cast<unsigned char>(text[end])]) ++end;
    }
    return std::pair{i, end};
  }
  return std::nullopt;
}

LineRegex::LineRegex(LineRegex&&) noexcept = default;
LineRegex& LineRegex::operator=(LineRegex&&) noexcept = default;
LineRegex::~LineRegex() = default;

bool LineRegex::foundIn(std::string_view text) {
  return find(text, 0).has_value();
}

std::optional<std::pair<std::size_t, std::size_t>> LineRegex::find(std::string_view text, std::size_t from) {
  if (!matcher_) return std::nullopt;
  if (byteClass_) return findInBytes(text, from);
  Utf8Text input(text);
  UErrorCode status = U_ZERO_ERROR;
  matcher_->reset(input.get());
  std::optional<std::pair<std::size_t, std::size_t>> found;
  if (matcher_->find(static_cast<int64_t>(from), status) && U_SUCCESS(status)) {
    found.emplace(static_cast<std::size_t>(matcher_->start64(status)),
                  static_cast<std::size_t>(matcher_->end64(status)));
  }
  matcher_->reset(icu::UnicodeString());  // drop the reference to `text`
  return found;
}

bool LineRegex::replaceAll(std::string& text, const icu::UnicodeString& replacement) {
  std::string out;
  if (!replaceInto(text, replacement, out)) return false;
  text = std::move(out);
  return true;
}

const std::string* LineRegex::literalReplacement(const icu::UnicodeString& replacement) {
  if (!lastTemplateKnown_ || lastTemplate_ != replacement) {
    lastTemplate_ = replacement;
    lastTemplateKnown_ = true;
    lastLiteral_.reset();
    if (replacement.indexOf(u'$') < 0 && replacement.indexOf(u'\\') < 0) {
      replacement.toUTF8String(lastLiteral_.emplace());
    }
  }
  return lastLiteral_ ? &*lastLiteral_ : nullptr;
}

bool LineRegex::replaceInto(std::string_view text, const icu::UnicodeString& replacement, std::string& out) {
  if (!matcher_) return false;
  if (byteClass_) {
    auto match = findInBytes(text, 0);
    const std::string* literal = match ? literalReplacement(replacement) : nullptr;
    if (literal != nullptr) {
      out.clear();
      std::size_t copied = 0;
      for (; match; match = findInBytes(text, copied)) {
        out.append(text.substr(copied, match->first - copied)).append(*literal);
        copied = match->second;
      }
      out.append(text.substr(copied));
      return true;
    }
    if (!match) return false;
  }
  UErrorCode status = U_ZERO_ERROR;
  bool found = false;
  bool replaced = false;
  {
    // Most texts are searched in place as UTF-8, without a conversion.
    Utf8Text input(text);
    matcher_->reset(input.get());
    found = matcher_->find(status) && U_SUCCESS(status);
    if (const std::string* literal = found ? literalReplacement(replacement) : nullptr) {
      // A template without references stands for itself: the matches, found one after the
      // other as replaceAll finds them, are replaced in the UTF-8 text directly.
      out.clear();
      std::size_t copied = 0;
      while (found) {
        const auto start = static_cast<std::size_t>(matcher_->start64(status));
        const auto end = static_cast<std::size_t>(matcher_->end64(status));
        out.append(text.substr(copied, start - copied)).append(*literal);
        copied = end;
        found = matcher_->find(status) && U_SUCCESS(status);
      }
      out.append(text.substr(copied));
      replaced = true;
    }
    matcher_->reset(icu::UnicodeString());  // drop the reference to `text`
  }
  if (U_FAILURE(status)) return false;
  if (replaced || !found) return replaced;
  // A template with group references or escapes is applied by ICU over UTF-16.
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  matcher_->reset(input);
  const icu::UnicodeString result = matcher_->replaceAll(replacement, status);
  matcher_->reset(icu::UnicodeString());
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
  if (!isAscii(text_)) return;
  asciiLower_.emplace(text_);
  for (char& c : *asciiLower_) c = asciiLower(c);
  // A caseless match takes whole characters of the searched text, so a character outside
  // ASCII can be part of a match of this ASCII text only when its folding is ASCII and a part
  // of the text: ß for "ss", the Kelvin sign for "k", but İ (i and a dot) never.
  const icu::UnicodeSet& folding = foldingToAscii();
  for (int32_t range = 0; range < folding.getRangeCount(); ++range) {
    for (UChar32 c = folding.getRangeStart(range); c <= folding.getRangeEnd(range); ++c) {
      icu::UnicodeString folded(c);
      std::string utf8;
      folded.foldCase().toUTF8String(utf8);
      if (!isAscii(utf8) || asciiLower_->find(utf8) == std::string::npos) continue;
      caseTwins_.push_back(c);
      char lead[U8_MAX_LENGTH];
      int32_t length = 0;
      U8_APPEND_UNSAFE(lead, length, c);
      twinLeads_[static_cast<unsigned char>(lead[0])] = true;
    }
  }
}

bool LiteralText::matchesByBytes(std::string_view in) const {
  if (!asciiLower_) return false;
  if (caseTwins_.empty()) return true;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(in.data());
  const auto length = static_cast<int32_t>(in.size());
  for (int32_t at = 0; at < length;) {
    if (!twinLeads_[bytes[at]]) {
      ++at;
      continue;
    }
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    if (std::find(caseTwins_.begin(), caseTwins_.end(), c) != caseTwins_.end()) return false;
  }
  return true;
}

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
  if (anywhere_) return anywhere_->foundIn(in);
  return in.find(text_) != std::string_view::npos;
}

std::optional<std::size_t> LiteralText::prefixLength(std::string_view in) {
  if (text_.empty()) return std::nullopt;
  if (matchesByBytes(in)) {
    if (text_.size() > in.size() || !equalsIgnoringCase(in, 0)) return std::nullopt;
    return text_.size();
  }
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
  if (text_.empty()) return false;
  const bool byBytes = matchesByBytes(in);
  std::size_t copied = 0;
  std::size_t from = 0;
  bool replaced = false;
  while (from <= in.size()) {
    std::optional<std::pair<std::size_t, std::size_t>> match;
    if (anywhere_ && !byBytes) {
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
