// Reading the literal texts of a regular expression, and asking them of lines.
#include "model/RegexLiterals.h"

#include <cstring>
#include <optional>

#include <unicode/utf8.h>

#include "model/CaseFoldings.h"

namespace quarlo {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool hasByteOutsideAscii(std::string_view text) {
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return (any & 0x80) != 0;
}

// A walk over an ICU pattern that collects, for each sequence, the texts every match of it
// holds. It knows the plain forms only; anything else makes the whole reading give up
// (nullopt), which is always safe: the pattern then goes to ICU for every line.
class PatternWalk {
 public:
  PatternWalk(std::string_view pattern, bool caseSensitive) : p_(pattern), caseSensitive_(caseSensitive) {}

  std::optional<std::vector<std::string>> texts() {
    std::optional<std::vector<std::string>> found = alternation();
    if (!found || at_ != p_.size()) return std::nullopt;
    return found;
  }

 private:
  // What one piece of a sequence is: a character to match literally (its UTF-8), something
  // that matches other text (a class, a dot, a group, with the texts it holds), or a test
  // that matches no text (^, $, \b).
  struct Atom {
    enum Kind { Literal, Other, Assertion } kind;
    std::string literal;
    std::vector<std::string> texts;
  };

  bool atEnd() const { return at_ >= p_.size(); }
  char peek(std::size_t ahead = 0) const { return at_ + ahead < p_.size() ? p_[at_ + ahead] : '\0'; }

  // Alternatives up to a ")" or the end: with more than one, no text is certain.
  std::optional<std::vector<std::string>> alternation() {
    std::optional<std::vector<std::string>> first = sequence();
    if (!first) return std::nullopt;
    bool several = false;
    while (peek() == '|' && !atEnd()) {
      ++at_;
      several = true;
      if (!sequence()) return std::nullopt;
    }
    if (several) return std::vector<std::string>{};
    return first;
  }

  std::optional<std::vector<std::string>> sequence() {
    std::vector<std::string> texts;
    std::string run;  // literal characters met one after the other
    const auto endRun = [&] {
      if (!run.empty()) texts.push_back(std::move(run));
      run.clear();
    };
    while (!atEnd() && peek() != '|' && peek() != ')') {
      std::optional<Atom> atom = nextAtom();
      if (!atom) return std::nullopt;
      const std::optional<std::int64_t> least = quantifierLeast();
      if (!least) return std::nullopt;
      const bool optional = *least == 0;
      switch (atom->kind) {
        case Atom::Literal:
          if (!optional) run += atom->literal;
          // A counted character repeats: what follows it is not next to it.
          if (optional || hadQuantifier_) endRun();
          break;
        case Atom::Other:
          endRun();
          if (!optional) texts.insert(texts.end(), atom->texts.begin(), atom->texts.end());
          break;
        case Atom::Assertion:
          endRun();
          break;
      }
    }
    endRun();
    return texts;
  }

  // The least count of a quantifier after an atom (1 without one); nullopt for a form this
  // walk does not read. Notes whether there was one.
  std::optional<std::int64_t> quantifierLeast() {
    hadQuantifier_ = true;
    std::int64_t least = 1;
    switch (peek()) {
      case '*': case '?': least = 0; ++at_; break;
      case '+': ++at_; break;
      case '{': {
        ++at_;
        const std::optional<std::int64_t> n = number();
        if (!n) return std::nullopt;
        if (peek() == ',') {
          ++at_;
          if (peek() != '}' && !number()) return std::nullopt;
        }
        if (peek() != '}') return std::nullopt;
        ++at_;
        least = *n;
        break;
      }
      default:
        hadQuantifier_ = false;
        return least;
    }
    if (peek() == '?' || peek() == '+') ++at_;  // lazy or possessive: the same texts
    if (peek() == '*' || peek() == '+' || peek() == '?' || peek() == '{') return std::nullopt;
    return least;
  }

  std::optional<std::int64_t> number() {
    std::int64_t value = 0;
    const std::size_t start = at_;
    while (peek() >= '0' && peek() <= '9' && at_ - start < 9) value = value * 10 + (p_[at_++] - '0');
    if (at_ == start || (peek() >= '0' && peek() <= '9')) return std::nullopt;
    return value;
  }

  std::optional<Atom> nextAtom() {
    const char c = p_[at_];
    switch (c) {
      case '(': return group();
      case '[': return skipClass() ? std::optional<Atom>(Atom{Atom::Other, {}, {}}) : std::nullopt;
      case '.': ++at_; return Atom{Atom::Other, {}, {}};
      case '^': case '$': ++at_; return Atom{Atom::Assertion, {}, {}};
      case '\\': return escape();
      case '*': case '+': case '?': case '{': case '}': case ']': return std::nullopt;
      default: return literal();
    }
  }

  // "(...)", "(?:...)", "(?<name>...)" and "(?>...)"; look-around, flags and comments are not read.
  std::optional<Atom> group() {
    ++at_;
    if (peek() == '?') {
      if (peek(1) == ':' || peek(1) == '>') {
        at_ += 2;
      } else if (peek(1) == '<' && isAsciiLetterOrDigit(peek(2))) {
        at_ += 2;
        while (isAsciiLetterOrDigit(peek())) ++at_;
        if (peek() != '>') return std::nullopt;
        ++at_;
      } else {
        return std::nullopt;
      }
    }
    std::optional<std::vector<std::string>> inner = alternation();
    if (!inner || peek() != ')' || atEnd()) return std::nullopt;
    ++at_;
    return Atom{Atom::Other, {}, std::move(*inner)};
  }

  // Passes over a bracketed set, sets inside it included.
  bool skipClass() {
    ++at_;
    if (peek() == '^') ++at_;
    if (peek() == ']') return false;  // a "]" first: not read here
    int depth = 1;
    while (!atEnd()) {
      const char c = p_[at_++];
      if (c == '\\') {
        if (atEnd() || peek() == 'Q') return false;
        ++at_;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']' && --depth == 0) {
        return true;
      }
    }
    return false;
  }

  std::optional<Atom> escape() {
    ++at_;
    if (atEnd()) return std::nullopt;
    const char e = p_[at_++];
    if (std::strchr("dDwWsShHvVRX", e)) return Atom{Atom::Other, {}, {}};
    if (std::strchr("bBAzZG", e)) return Atom{Atom::Assertion, {}, {}};
    if (e == 'p' || e == 'P') {
      if (peek() == '{') {
        while (!atEnd() && peek() != '}') ++at_;
        if (atEnd()) return std::nullopt;
      }
      if (atEnd()) return std::nullopt;
      ++at_;
      return Atom{Atom::Other, {}, {}};
    }
    const char* const controls = "t\tn\nr\rf\fa\ae\x1b";
    for (const char* k = controls; *k; k += 2) {
      if (*k == e) return literalAtom(std::string(1, k[1]));
    }
    // Any other escape of a letter or digit names a character, a group or a mode.
    const auto byte = static_cast<unsigned char>(e);
    if (byte < 0x21 || byte > 0x7e || isAsciiLetterOrDigit(e)) return std::nullopt;
    return literalAtom(std::string(1, e));
  }

  std::optional<Atom> literal() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p_.data());
    const auto length = static_cast<int32_t>(p_.size());
    auto next = static_cast<int32_t>(at_);
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    if (c < 0) return std::nullopt;  // not UTF-8: ICU reads something else there
    std::string utf8(p_.substr(at_, static_cast<std::size_t>(next) - at_));
    at_ = static_cast<std::size_t>(next);
    if (c == 0xFFFD) return Atom{Atom::Other, {}, {}};
    return literalAtom(std::move(utf8));
  }

  // A literal character; ignoring case, one outside ASCII matches text this walk does not
  // follow, and is taken as matching other text.
  Atom literalAtom(std::string utf8) const {
    if (caseSensitive_) return Atom{Atom::Literal, std::move(utf8), {}};
    if (static_cast<unsigned char>(utf8[0]) >= 0x80) return Atom{Atom::Other, {}, {}};
    return Atom{Atom::Literal, std::string(1, asciiLower(utf8[0])), {}};
  }

  std::string_view p_;
  bool caseSensitive_;
  std::size_t at_ = 0;
  bool hadQuantifier_ = false;
};

}  // namespace

RegexLiterals::RegexLiterals(std::string_view pattern, bool caseSensitive) : caseSensitive_(caseSensitive) {
  std::optional<std::vector<std::string>> texts = PatternWalk(pattern, caseSensitive).texts();
  if (!texts) return;
  texts_ = std::move(*texts);
  if (caseSensitive || texts_.empty()) return;
  // Superset of the characters whose caseless match could take a part of a text: those
  // whose folding holds any of its characters.
  for (const CaseFolding& folding : caseFoldings()) {
    if (folding.character < 0x80) continue;
    for (const std::string& text : texts_) {
      if (folding.folded.find_first_of(text) != std::string::npos) {
        caseTwins_.add(folding.character);
        break;
      }
    }
  }
}

bool RegexLiterals::holdsIgnoringCase(std::string_view line, std::string_view text) {
  // Candidates are found by the first character in either case, each with memchr.
  const char lower = text[0];
  const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 0x20) : lower;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const auto next = [end](const char* from, char c) {
    const void* found = from < end ? std::memchr(from, c, static_cast<std::size_t>(end - from)) : nullptr;
    return found ? static_cast<const char*>(found) : end;
  };
  const char* atLower = next(begin, lower);
  const char* atUpper = upper == lower ? end : next(begin, upper);
  while (atLower != end || atUpper != end) {
    const char* at = std::min(atLower, atUpper);
    if (static_cast<std::size_t>(end - at) < text.size()) return false;
    std::size_t k = 1;
    while (k < text.size() && asciiLower(at[k]) == text[k]) ++k;
    if (k == text.size()) return true;
    if (at == atLower) atLower = next(at + 1, lower);
    if (at == atUpper) atUpper = next(at + 1, upper);
  }
  return false;
}

bool RegexLiterals::mayMatch(std::string_view line) const {
  for (const std::string& text : texts_) {
    const bool held = caseSensitive_ ? line.find(text) != std::string_view::npos : holdsIgnoringCase(line, text);
    if (held) continue;
    // Ignoring case, a character outside ASCII may stand for a part of the text.
    return !caseSensitive_ && hasByteOutsideAscii(line) && caseTwins_.inText(line);
  }
  return true;
}

}  // namespace quarlo
