// Trim (311), Replace (312) and Fill (314) of the cells named by the record's cell string.
// The cell string is read into a selection of its own, so a replayed record touches the
// cells it named when it was made, whatever is selected now. Only existing cells are
// visited, row by row from the top and left to right; no row is padded.
//
// Text searches ignore case unless bit 1 of IntArg1 is set, and patterns are compiled once
// per operation, not per cell. A pattern or template that ICU refuses leaves the cells as
// they were: these operations report no error of their own.
#include <unicode/regex.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "clipboard/GridOperations.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using CellEdit = std::function<void(std::string&)>;

void editSelectedCells(Grid& grid, const TwoDimensionalMutableIndexSet& cells, const CellEdit& edit) {
  for (std::size_t r = 0; r < grid.size(); ++r) {
    GridRow& row = grid[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (cells.containsRowIndex(r, c)) edit(row[c]);
    }
  }
}

icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::unique_ptr<icu::RegexPattern> compiledPattern(std::string_view pattern, std::uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(toUnicode(pattern), flags, parseError, status));
  if (U_FAILURE(status)) return nullptr;
  return compiled;
}

// Every match of `pattern` in `cell` replaced by `replacement`, a template ($0, $1, ...,
// backslash escapes); the cell stays as it was when the template cannot be applied.
void replaceMatches(const icu::RegexPattern& pattern, const icu::UnicodeString& replacement, std::string& cell) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString input = toUnicode(cell);  // the matcher keeps a reference to it
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
  if (U_FAILURE(status)) return;
  const icu::UnicodeString result = matcher->replaceAll(replacement, status);
  if (U_SUCCESS(status)) cell = toUtf8(result);
}

// Tab and the Unicode space separators; line breaks are not white space for trimming.
const icu::UnicodeSet& whitespaceSet() {
  static const icu::UnicodeSet* set = [] {
    UErrorCode status = U_ZERO_ERROR;
    auto* made = new icu::UnicodeSet(icu::UnicodeString(u"[[:Zs:]\\t]"), status);
    made->freeze();
    return made;
  }();
  return *set;
}

// The characters of `characters`; ignoring case, also those of its lower- and upper-case forms.
icu::UnicodeSet characterSet(std::string_view characters, bool caseSensitive) {
  icu::UnicodeString text = toUnicode(characters);
  icu::UnicodeSet set;
  set.addAll(text);
  if (!caseSensitive) {
    icu::UnicodeString lower = text;
    icu::UnicodeString upper = text;
    set.addAll(lower.toLower());
    set.addAll(upper.toUpper());
  }
  set.freeze();
  return set;
}

enum TrimWhat : std::int64_t { kTrimString = 0, kTrimCharacters = 1, kTrimWhitespace = 2, kTrimPattern = 3 };
enum TrimFrom : std::int64_t { kFromBothSides = 0, kFromStart = 1, kFromEnd = 2 };

// One occurrence of `affix` at the very start (or end) of `text`, compared ignoring case
// unless `caseSensitive`.
bool hasAffix(const icu::UnicodeString& text, const icu::UnicodeString& affix, bool atEnd, bool caseSensitive) {
  const int32_t length = affix.length();
  if (length == 0 || text.length() < length) return false;
  const int32_t start = atEnd ? text.length() - length : 0;
  if (caseSensitive) return text.compare(start, length, affix) == 0;
  return text.caseCompare(start, length, affix, U_FOLD_CASE_DEFAULT) == 0;
}

CellEdit trimEdit(const OperationRecord& record) {
  const std::int64_t what = record.intValue(RecordKey::IntArg2);
  const std::int64_t from = record.intValue(RecordKey::IntArg3);
  const bool caseSensitive = record.hasFlag(RecordKey::IntArg1, 1);
  const std::string text = record.textValue(RecordKey::Arg2);

  if (what == kTrimPattern) {
    if (text.empty()) return nullptr;
    std::shared_ptr<icu::RegexPattern> pattern =
        compiledPattern(text, caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE);
    if (!pattern) return nullptr;
    return [pattern](std::string& cell) { replaceMatches(*pattern, icu::UnicodeString(), cell); };
  }
  if (what < kTrimString || what > kTrimWhitespace || from < kFromBothSides || from > kFromEnd) return nullptr;
  const bool trimStart = from != kFromEnd;
  const bool trimEnd = from != kFromStart;

  if (what == kTrimString) {
    const icu::UnicodeString affix = toUnicode(text);
    return [=](std::string& cell) {
      icu::UnicodeString value = toUnicode(cell);
      if (trimStart && hasAffix(value, affix, false, caseSensitive)) value.remove(0, affix.length());
      if (trimEnd && hasAffix(value, affix, true, caseSensitive)) value.truncate(value.length() - affix.length());
      cell = toUtf8(value);
    };
  }
  auto set = std::make_shared<icu::UnicodeSet>(what == kTrimWhitespace ? whitespaceSet()
                                                                       : characterSet(text, caseSensitive));
  return [=](std::string& cell) {
    icu::UnicodeString value = toUnicode(cell);
    int32_t begin = 0;
    int32_t end = value.length();
    if (trimStart) begin = set->span(value, 0, USET_SPAN_CONTAINED);
    if (trimEnd) end = std::max(begin, set->spanBack(value, end, USET_SPAN_CONTAINED));
    if (begin == 0 && end == value.length()) return;
    cell = toUtf8(icu::UnicodeString(value, begin, end - begin));
  };
}

void replaceAllOccurrences(std::string& cell, std::string_view what, std::string_view with) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = cell.find(what); at != std::string::npos; at = cell.find(what, start)) {
    out.append(cell, start, at - start);
    out += with;
    start = at + what.size();
  }
  if (start == 0) return;
  out.append(cell, start);
  cell = std::move(out);
}

CellEdit replaceEdit(const OperationRecord& record) {
  const std::int64_t kind = record.intValue(RecordKey::IntArg2);
  const bool caseSensitive = record.hasFlag(RecordKey::IntArg1, 1);
  const std::string what = record.textValue(RecordKey::Arg2);
  const std::string with = record.textValue(RecordKey::Arg3);
  if (what.empty() || (kind != 0 && kind != 1)) return nullptr;
  if (kind == 0 && caseSensitive) {
    return [=](std::string& cell) { replaceAllOccurrences(cell, what, with); };
  }
  // A text searched ignoring case becomes a literal pattern, and its replacement a template
  // whose two special characters are escaped, so both stay literal.
  icu::UnicodeString replacement = toUnicode(with);
  std::uint32_t flags = caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE;
  if (kind == 0) {
    flags |= UREGEX_LITERAL;
    replacement.findAndReplace(u"\\", u"\\\\");
    replacement.findAndReplace(u"$", u"\\$");
  }
  std::shared_ptr<icu::RegexPattern> pattern = compiledPattern(what, flags);
  if (!pattern) return nullptr;
  return [=](std::string& cell) { replaceMatches(*pattern, replacement, cell); };
}

std::int64_t saturatedAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

CellEdit fillEdit(const OperationRecord& record) {
  const std::int64_t type = record.intValue(RecordKey::IntArg1);
  const std::string text = record.textValue(RecordKey::Arg1);
  if (type == 0) return [text](std::string& cell) { cell = text; };
  if (type != 1) return nullptr;
  // "start,step": the start has no digits -> 0; no second piece -> a step of 1.
  const std::size_t comma = text.find(',');
  const std::string_view whole = text;
  auto counter = std::make_shared<std::int64_t>(integerValueOfText(whole.substr(0, comma)).value_or(0));
  std::int64_t step = 1;
  if (comma != std::string::npos) {
    const std::string_view second = whole.substr(comma + 1);
    step = integerValueOfText(second.substr(0, second.find(','))).value_or(0);
  }
  return [counter, step](std::string& cell) {
    cell = std::to_string(*counter);
    *counter = saturatedAdd(*counter, step);
  };
}

}  // namespace

bool applyCellContentOperation(const OperationRecord& record, GridOperationContext& context) {
  CellEdit edit;
  RecordKey cellsKey = RecordKey::Arg1;
  switch (record.code()) {
    case op::TrimCells:
      edit = trimEdit(record);
      break;
    case op::ReplaceCells:
      edit = replaceEdit(record);
      break;
    case op::FillCells:
      edit = fillEdit(record);
      cellsKey = RecordKey::Arg2;
      break;
    default:
      return false;
  }
  if (edit) editSelectedCells(context.grid, TwoDimensionalMutableIndexSet(record.textValue(cellsKey)), edit);
  return true;
}

}  // namespace quarlo
