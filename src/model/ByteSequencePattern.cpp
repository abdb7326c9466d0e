// Reading a sequence pattern, and the backtracking walk that matches it in the bytes.
#include "model/ByteSequencePattern.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <unicode/regex.h>
#include <unicode/uniset.h>
#include <unicode/utf8.h>

#include "model/CaseFoldings.h"
#include "model/MatchStop.h"
#include "model/ShortCopies.h"

namespace quarlo {
namespace {

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isAscii(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  std::uint64_t any = 0;
  for (; end - at >= 8; at += 8) any |= loadWord<std::uint64_t>(at);
  for (; at < end; ++at) any |= static_cast<unsigned char>(*at);
  return (any & 0x8080808080808080ULL) == 0;
}

// Which ASCII characters the one-character pattern `piece` matches, as ICU says: the piece
// compiled alone with the same flags and tried on each of them. Remembered per piece, for
// the same pieces come back in every file's patterns. Nullopt when ICU does not compile the
// piece alone.
std::optional<std::array<bool, 256>> asciiMembers(const std::string& piece, bool caseSensitive) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, bool>, std::optional<std::array<bool, 256>>> known;
  const std::lock_guard lock(mutex);
  const auto key = std::pair(piece, caseSensitive);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  std::array<bool, 256> members{};
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  const std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(piece), caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
  const std::unique_ptr<icu::RegexMatcher> matcher(U_SUCCESS(status) ? pattern->matcher(status) : nullptr);
  for (UChar32 c = 0; matcher && c < 0x80; ++c) {
    const icu::UnicodeString one(c);
    matcher->reset(one);
    members[static_cast<std::size_t>(c)] = matcher->matches(status) && U_SUCCESS(status);
  }
  std::optional<std::array<bool, 256>> answer;
  if (matcher && U_SUCCESS(status)) answer = members;
  known.emplace(key, answer);
  return answer;
}

}  // namespace

// Reads the pattern into nodes. Anything outside the plain forms gives up (nullopt); ICU
// then matches the pattern as before.
class ByteSequencePattern::Reader {
 public:
  Reader(std::string_view pattern, bool caseSensitive, ByteSequencePattern& out)
      : p_(pattern), caseSensitive_(caseSensitive), out_(out) {}

  bool read() {
    if (!sequence() || at_ != p_.size() || depth_ != 0) return false;
    return true;
  }
  int groups() const { return groups_; }
  bool matchesOutsideAscii() const { return outsideAscii_; }
  const std::array<bool, 256>& asciiOnlyMembers() const { return asciiOnlyMembers_; }

 private:
  char peek(std::size_t ahead = 0) const { return at_ + ahead < p_.size() ? p_[at_ + ahead] : '\0'; }
  bool atEnd() const { return at_ >= p_.size(); }
  static bool isCount(char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }

  bool sequence() {
    while (!atEnd()) {
      const char c = p_[at_];
      if (c == ')') {
        if (depth_ == 0) return false;
        return true;
      }
      if (!item()) return false;
    }
    return true;
  }

  bool item() {
    const char c = p_[at_];
    switch (c) {
      case '(': return group();
      case '^': ++at_; return assertion(Node::LineStart);
      case '$': ++at_; return assertion(Node::LineEnd);
      case '[': return bracketSet();
      case '.': ++at_; return characters(".", true);
      case '\\': return escape();
      case '|': case '*': case '+': case '?': case '{': case '}': case ']': return false;
      default:
        if (static_cast<unsigned char>(c) >= 0x80) return false;  // a character of several bytes
        ++at_;
        return characters(std::string(1, c), false);
    }
  }

  // A test between characters; a count after one is not read (some of those do not end in ICU).
  bool assertion(Node::Kind kind) {
    if (isCount(peek())) return false;
    out_.nodes_.push_back(Node{kind});
    return true;
  }

  // "(...)" and "(?:...)", without a count.
  bool group() {
    ++at_;
    int number = 0;
    if (peek() == '?') {
      if (peek(1) != ':') return false;
      at_ += 2;
    } else {
      number = ++groups_;
      out_.nodes_.push_back(Node{Node::GroupStart, 0, 1, 1, Node::Greedy, number});
    }
    ++depth_;
    if (!sequence() || peek() != ')' || atEnd()) return false;
    --depth_;
    ++at_;
    if (number != 0) out_.nodes_.push_back(Node{Node::GroupEnd, 0, 1, 1, Node::Greedy, number});
    return !isCount(peek());
  }

  bool escape() {
    if (at_ + 1 >= p_.size()) return false;
    const char e = p_[at_ + 1];
    at_ += 2;
    switch (e) {
      case 'b': return assertion(Node::WordBoundary);
      case 'B': return assertion(Node::NotWordBoundary);
      case 'A': return assertion(Node::LineStart);
      case 'z': return assertion(Node::TextEnd);
      case 'd': case 'D': case 'w': case 'W': case 's': case 'S':
        return characters(std::string{'\\', e}, true);
      case 't': case 'n': case 'r': case 'f': case 'a': case 'e':
        return characters(std::string{'\\', e}, false);
      default: break;
    }
    // Any other letter or digit names a character, a property, a group or a mode.
    const auto byte = static_cast<unsigned char>(e);
    if (byte < 0x21 || byte > 0x7e || isAsciiLetterOrDigit(e)) return false;
    return characters(std::string{'\\', e}, false);
  }

  // "[...]" of ASCII characters, ranges, escapes of punctuation and controls and \d, \w, \s;
  // sets inside sets, properties, strings and set operations are not read.
  bool bracketSet() {
    const std::size_t start = at_;
    ++at_;
    bool outside = false;
    if (peek() == '^') {
      outside = true;
      ++at_;
    }
    if (peek() == ']' || peek() == ':') return false;
    while (!atEnd() && peek() != ']') {
      const char c = p_[at_++];
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x80 || c == '[' || c == '&' || c == '{' || c == '}' || c == '$') return false;
      if (c != '\\') continue;
      if (atEnd()) return false;
      const char e = p_[at_++];
      if (std::strchr("dDwWsS", e)) {
        outside = true;
      } else if (!std::strchr("tnrfae", e) &&
                 (static_cast<unsigned char>(e) < 0x21 || static_cast<unsigned char>(e) > 0x7e || isAsciiLetterOrDigit(e))) {
        return false;
      }
    }
    if (atEnd()) return false;
    ++at_;
    return characters(std::string(p_.substr(start, at_ - start)), outside);
  }

  // One character matched by `piece`, and its count. `outside`: the piece may match a
  // character outside ASCII.
  bool characters(const std::string& piece, bool outside) {
    Node node{Node::Characters};
    node.set = out_.sets_.size();
    const auto members = asciiMembers(piece, caseSensitive_);
    if (!members) return false;
    out_.sets_.push_back(*members);
    if (outside) {
      outsideAscii_ = true;
    } else {
      for (std::size_t c = 0; c < 0x80; ++c) asciiOnlyMembers_[c] = asciiOnlyMembers_[c] || out_.sets_.back()[c];
    }
    if (!count(node)) return false;
    out_.nodes_.push_back(node);
    return true;
  }

  bool count(Node& node) {
    switch (peek()) {
      case '*': node.least = 0; node.most = 0; ++at_; break;
      case '+': node.least = 1; node.most = 0; ++at_; break;
      case '?': node.least = 0; node.most = 1; ++at_; break;
      case '{': {
        ++at_;
        const auto least = number();
        if (!least) return false;
        node.least = node.most = *least;
        if (peek() == ',') {
          ++at_;
          node.most = 0;
          if (peek() != '}') {
            const auto most = number();
            if (!most || *most < *least || *most == 0) return false;
            node.most = *most;
          }
        }
        if (peek() != '}') return false;
        ++at_;
        if (node.most == 0 && node.least == 0 && p_[at_ - 2] != ',') return false;  // {0}
        break;
      }
      default: return true;
    }
    if (peek() == '?') {
      node.mode = Node::Lazy;
      ++at_;
    } else if (peek() == '+') {
      node.mode = Node::Possessive;
      ++at_;
    }
    return !isCount(peek());
  }

  std::optional<std::size_t> number() {
    std::size_t value = 0;
    const std::size_t start = at_;
    while (peek() >= '0' && peek() <= '9' && at_ - start < 6) value = value * 10 + static_cast<std::size_t>(p_[at_++] - '0');
    if (at_ == start || (peek() >= '0' && peek() <= '9')) return std::nullopt;
    return value;
  }

  std::string_view p_;
  bool caseSensitive_;
  ByteSequencePattern& out_;
  std::size_t at_ = 0;
  int depth_ = 0;
  int groups_ = 0;
  bool outsideAscii_ = false;
  std::array<bool, 256> asciiOnlyMembers_{};
};

std::optional<ByteSequencePattern> ByteSequencePattern::of(std::string_view pattern, bool caseSensitive) {
  ByteSequencePattern form;
  Reader reader(pattern, caseSensitive, form);
  if (!reader.read()) return std::nullopt;
  form.groups_.assign(static_cast<std::size_t>(reader.groups()) + 1, {-1, -1});
  const auto word = asciiMembers("\\w", true);
  if (!word) return std::nullopt;
  form.word_ = *word;

  bool wordTests = false;
  bool startKnown = false;  // a piece every match starts within has been met
  std::size_t leastLength = 0;
  for (const Node& node : form.nodes_) {
    switch (node.kind) {
      case Node::Characters:
        leastLength += node.least;
        if (!startKnown) {
          for (std::size_t c = 0; c < 0x80; ++c) form.starts_[c] = form.starts_[c] || form.sets_[node.set][c];
          startKnown = node.least > 0;
        }
        break;
      case Node::LineStart: form.anchored_ = true; break;
      case Node::WordBoundary: case Node::NotWordBoundary: wordTests = true; break;
      default: break;
    }
  }
  // Tests take no characters; a count fixes its least number of characters, and what
  // follows a count that may take more is not at a fixed place.
  constexpr std::size_t kLongestPrefix = 16;
  for (const Node& node : form.nodes_) {
    if (node.kind != Node::Characters) continue;
    for (std::size_t n = 0; n < node.least && form.prefix_.size() < kLongestPrefix; ++n) {
      form.prefix_.push_back(form.sets_[node.set]);
    }
    if (node.most == 0 || node.most != node.least) break;  // most 0: no bound
  }
  for (std::size_t k = 0; k < form.prefix_.size() && !form.anchorByte_; ++k) {
    const ByteSet& set = form.prefix_[k];
    if (std::count(set.begin(), set.end(), true) == 1) {
      form.anchorByte_.emplace(k, static_cast<char>(std::find(set.begin(), set.end(), true) - set.begin()));
    }
  }
  form.mayBeEmpty_ = leastLength == 0;
  if (!startKnown) form.starts_.fill(true);
  form.asciiLinesOnly_ = reader.matchesOutsideAscii() || form.mayBeEmpty_ || wordTests;
  if (!caseSensitive && !form.asciiLinesOnly_) {
    // Ignoring case, a character outside ASCII may match one of the pattern's: those ICU's
    // case closure adds, and those whose full folding holds one (ß holds s).
    const auto& members = reader.asciiOnlyMembers();
    icu::UnicodeSet closed;
    for (UChar32 c = 0; c < 0x80; ++c) {
      if (members[static_cast<std::size_t>(c)]) closed.add(c);
    }
    closed.closeOver(USET_CASE_INSENSITIVE);
    for (int32_t range = 0; range < closed.getRangeCount(); ++range) {
      for (UChar32 c = std::max<UChar32>(closed.getRangeStart(range), 0x80); c <= closed.getRangeEnd(range); ++c) {
        form.caseTwins_.add(c);
      }
    }
    for (const CaseFolding& folding : caseFoldings()) {
      if (folding.character < 0x80) continue;
      const bool holdsMember = std::any_of(folding.folded.begin(), folding.folded.end(), [&](char c) {
        return members[static_cast<unsigned char>(c)];
      });
      if (holdsMember) form.caseTwins_.add(folding.character);
    }
  }
  return form;
}

bool ByteSequencePattern::searches(std::string_view text) const {
  if (asciiLinesOnly_) return isAscii(text);
  return !caseTwins_.inText(text);
}

bool ByteSequencePattern::find(std::string_view text, std::size_t from) {
  text_ = text;
  steps_ = 0;  // counted per search, as ICU counts a match's steps
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t length = text.size();
  if (anchorByte_ && !anchored_) {
    // Every match has the byte at its place, so the places of the byte, in order, give every
    // start where a match may lie, in order.
    const auto [place, byte] = *anchorByte_;
    for (std::size_t at = from + place; at < length;) {
      const void* found = std::memchr(text.data() + at, byte, length - at);
      if (!found) break;
      const auto start = static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) - place;
      if (starts_[bytes[start]] && prefixAt(bytes, length, start) && matchesAt(start)) return true;
      at = start + place + 1;
    }
  } else {
    const std::size_t last = anchored_ ? 0 : length;
    for (std::size_t at = from; at <= last; ++at) {
      if (at < length ? !starts_[bytes[at]] || !prefixAt(bytes, length, at) : !mayBeEmpty_) continue;
      if (matchesAt(at)) return true;
    }
  }
  groups_[0] = {-1, -1};
  return false;
}

bool ByteSequencePattern::matchesAt(std::size_t at) {
  std::fill(groups_.begin(), groups_.end(), std::pair<std::int64_t, std::int64_t>(-1, -1));
  groups_[0].first = static_cast<std::int64_t>(at);
  return matchesFrom(0, at);
}

bool ByteSequencePattern::prefixAt(const unsigned char* bytes, std::size_t length, std::size_t at) const {
  if (length - at < prefix_.size()) return false;
  for (std::size_t k = 1; k < prefix_.size(); ++k) {
    if (!prefix_[k][bytes[at + k]]) return false;
  }
  return true;
}

bool ByteSequencePattern::findNext(std::string_view text) {
  const auto [start, end] = groups_[0];
  auto from = static_cast<std::size_t>(end);
  if (start == end) {
    // A pattern that can match nothing searches only lines of ASCII: one character is one byte.
    if (from >= text.size()) return false;
    ++from;
  }
  return find(text, from);
}

bool ByteSequencePattern::isWordAt(std::size_t at) const {
  return at < text_.size() && word_[static_cast<unsigned char>(text_[at])];
}

// ICU's "$": the end of the text, or before a line terminator that ends it (but not between
// the CR and LF of a CR LF), or before a CR LF that ends it.
bool ByteSequencePattern::isLineEndAt(std::size_t at) const {
  const std::size_t length = text_.size();
  if (at >= length) return true;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
  auto next = static_cast<int32_t>(at);
  UChar32 c;
  U8_NEXT(bytes, next, static_cast<int32_t>(length), c);
  if (static_cast<std::size_t>(next) >= length) {
    const bool terminator = (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
    return terminator && !(c == 0x0A && at > 0 && bytes[at - 1] == 0x0D);
  }
  return c == 0x0D && bytes[next] == 0x0A && static_cast<std::size_t>(next) + 1 == length;
}

bool ByteSequencePattern::matchesFrom(std::size_t index, std::size_t at) {
  // The walk backtracks as ICU does, so counts after one another over the same characters
  // take as long here on a long line that does not match: it looks at the thread's stop flag
  // now and then, as ICU does.
  if ((++steps_ & kStopCheckMask) == 0 && matchStopRequested()) throw MatchStopped();
  if (index == nodes_.size()) {
    groups_[0].second = static_cast<std::int64_t>(at);
    return true;
  }
  const Node& node = nodes_[index];
  switch (node.kind) {
    case Node::Characters: {
      const ByteSet& set = sets_[node.set];
      const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
      const std::size_t room = text_.size() - at;
      const std::size_t limit = node.most == 0 ? room : std::min(node.most, room);
      std::size_t run = 0;
      while (run < limit && set[bytes[at + run]]) ++run;
      if (run < node.least) return false;
      switch (node.mode) {
        case Node::Greedy:
          for (std::size_t n = run;; --n) {
            if (matchesFrom(index + 1, at + n)) return true;
            if (n == node.least) return false;
          }
        case Node::Lazy:
          for (std::size_t n = node.least; n <= run; ++n) {
            if (matchesFrom(index + 1, at + n)) return true;
          }
          return false;
        case Node::Possessive: return matchesFrom(index + 1, at + run);
      }
      return false;
    }
    case Node::GroupStart: case Node::GroupEnd: {
      auto& group = groups_[static_cast<std::size_t>(node.group)];
      std::int64_t& edge = node.kind == Node::GroupStart ? group.first : group.second;
      const std::int64_t saved = edge;
      edge = static_cast<std::int64_t>(at);
      if (matchesFrom(index + 1, at)) return true;
      edge = saved;
      return false;
    }
    case Node::LineStart: return at == 0 && matchesFrom(index + 1, at);
    case Node::LineEnd: return isLineEndAt(at) && matchesFrom(index + 1, at);
    case Node::TextEnd: return at == text_.size() && matchesFrom(index + 1, at);
    case Node::WordBoundary: return isWordAt(at) != (at > 0 && isWordAt(at - 1)) && matchesFrom(index + 1, at);
    case Node::NotWordBoundary: return isWordAt(at) == (at > 0 && isWordAt(at - 1)) && matchesFrom(index + 1, at);
  }
  return false;
}

}  // namespace quarlo
