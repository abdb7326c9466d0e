// Trimming and replacing inside one line or field.
#include "model/TextEdits.h"

#include <unicode/ustring.h>

#include "model/Utf8.h"

namespace quarlo {

namespace {

// Trims and replaces text within one string. The constructors pick one matcher from a numeric code
// and build it once, so the apply calls can reuse it for many strings. Trimming by string or by
// character set first narrows a view of the text, and apply then erases what lies outside that
// view; trimming by expression goes through the regex matcher instead. An expression that is not
// valid leaves the text unchanged.
icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The set of the characters of `characters`; without case sensitivity also those of its
// lowercase and uppercase forms.
icu::UnicodeSet characterSet(std::string_view characters, bool caseSensitive) {
  icu::UnicodeSet set;
  const icu::UnicodeString text = toUnicode(characters);
  set.addAll(text);
  if (!caseSensitive) {
    // toLower() and toUpper() change the string they are called on, so each works on its own copy
    // of the text.
    icu::UnicodeString lower = text;
    icu::UnicodeString upper = text;
    set.addAll(lower.toLower());
    set.addAll(upper.toUpper());
  }
  set.freeze();
  return set;
}

}  // namespace

const icu::UnicodeSet& whitespaceSet() {
  // Built on the first call and never deleted, so the returned reference stays valid until the
  // process ends.
  static const icu::UnicodeSet* set = [] {
    UErrorCode status = U_ZERO_ERROR;
    // Zs covers the space separators, including the no-break space, but no line breaks; the tab is
    // a control character and has to be added.
    auto* s = new icu::UnicodeSet(icu::UnicodeString(u"[[:Zs:]\\t]"), status);
    s->freeze();
    return s;
  }();
  return *set;
}

// The result counts bytes, not characters, so callers can cut the text with it directly.
std::size_t longestRangeOfCharactersInSet(const icu::UnicodeSet& set, std::string_view text, bool fromEnd) {
  // Most fields start and end with an ASCII character outside the set: an ASCII byte is its
  // own character and needs no decoding.
  if (!fromEnd) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (const auto byte = static_cast<unsigned char>(text[i]); byte < 0x80) {
        if (!set.contains(byte)) break;
        ++i;
        continue;
      }
      std::size_t next = i;
      if (!set.contains(static_cast<UChar32>(utf8::decode(text, next)))) break;
      i = next;
    }
    return i;
  }
  std::size_t end = text.size();
  while (end > 0) {
    if (const auto byte = static_cast<unsigned char>(text[end - 1]); byte < 0x80) {
      if (!set.contains(byte)) break;
      --end;
      continue;
    }
    // Steps back over continuation bytes (10xxxxxx) to the lead byte: for a final C3 A9 it passes
    // A9 and stops at C3. Decoding advances `at`, so `start` still marks where the character
    // begins.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t at = start;
    if (!set.contains(static_cast<UChar32>(utf8::decode(text, at)))) break;
    end = start;
  }
  return text.size() - end;
}

TextTrim::TextTrim(std::int64_t what, std::int64_t where, std::string_view argument, bool caseSensitive)
    : what_(what), where_(where) {
  switch (what) {
    case String: string_.emplace(argument, caseSensitive); break;
    case Characters: set_.emplace(characterSet(argument, caseSensitive)); break;
    case RegularExpression: regex_.emplace(argument, caseSensitive); break;
    default: break;
  }
}

void TextTrim::apply(std::string& text) {
  if (what_ == RegularExpression) {
    if (regex_->valid()) regex_->replaceAll(text, icu::UnicodeString());
    return;
  }
  const std::string_view kept = trimmed(text);
  if (kept.size() == text.size()) return;
  const auto start = static_cast<std::size_t>(kept.data() - text.data());
  // The tail goes first, while `start` is still a valid offset: for "  ab " start is 2 and two
  // bytes are kept, so erase(4) and then erase(0, 2) leave "ab".
  text.erase(start + kept.size());
  text.erase(0, start);
}

std::string_view TextTrim::trimmed(std::string_view text) {
  if (what_ < String || what_ > Whitespace) return text;
  const icu::UnicodeSet& set = what_ == Characters ? *set_ : whitespaceSet();
  if (where_ == BothSides || where_ == FromStart) {
    text.remove_prefix(what_ == String ? string_->prefixLength(text).value_or(0)
                                       : longestRangeOfCharactersInSet(set, text, false));
  }
  // Works on what the front trim left, so no byte is removed twice.
  if (where_ == BothSides || where_ == FromEnd) {
    if (what_ == String) {
      if (const auto start = string_->suffixStart(text)) text = text.substr(0, *start);
    } else {
      text.remove_suffix(longestRangeOfCharactersInSet(set, text, true));
    }
  }
  return text;
}

TextReplace::TextReplace(std::int64_t type, std::string_view find, std::string_view with, bool caseSensitive)
    : with_(with) {
  // With nothing to find, no matcher is built and replaceInto returns false.
  if (find.empty()) return;
  switch (type) {
    case String: string_.emplace(find, caseSensitive); break;
    case RegularExpression:
      regex_.emplace(find, caseSensitive);
      template_ = toUnicode(with);
      break;
    default: break;
  }
}

void TextReplace::apply(std::string& text) {
  std::string out;
  if (replaceInto(text, out)) text = std::move(out);
}

bool TextReplace::replaceInto(std::string_view text, std::string& out) {
  if (string_) return string_->replaceInto(text, with_, out);
  if (regex_ && regex_->valid()) return regex_->replaceInto(text, template_, out);
  return false;
}

}  // namespace quarlo
