// One describer per family of codes; each returns the description lines of its record, and
// descriptionForOperation joins them. Every fixed text is looked up by its English form.
#include "editor/OperationDescription.h"

#include <string_view>
#include <vector>

#include "editor/OperationLabels.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Encodings.h"
#include "model/Localized.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextEscapes.h"

namespace quarlo {

namespace {
using Lines = std::vector<std::string>;

// The descriptions' defaults: what an argument a record lacks is shown as. They differ from
// the run's where a description says more than a run reads: a Final without a file name is
// shown writing "output.txt" (an empty name too), a Set Number of Columns without a count
// shows -1, an Edit Cell without a place shows line and column 0. Texts not named here show
// as the empty text.
namespace described {
// With no flags stored, every flag test is false, so the split, join, case and replacement text
// lines are left out.
constexpr std::int64_t flags = 0;
constexpr std::int64_t decodeEncoding = encoding::UTF8;
constexpr std::int64_t encodeEncoding = encoding::UTF8;
constexpr std::int64_t outputWriteMode = writeMode::Overwrite;
constexpr std::string_view outputFileName = "output.txt";
constexpr std::int64_t replaceCharacterKind = 0;
constexpr std::int64_t editType = 0;  // skip type, trim what, replace type
constexpr std::int64_t trimFromWhere = 0;
constexpr std::int64_t linesToJoin = 0;
constexpr std::int64_t reformatKind = reformatAs::Date;
constexpr std::int64_t reformatFormat = 1;
constexpr std::int64_t reformatTimeFormat = 1;
constexpr std::int64_t reformatDigits = 0;
constexpr std::int64_t fillType = 0;
constexpr std::int64_t columnCount = -1;
// Edit Cell stores positions counted from 0 and the description adds 1, so -1 here is what makes a
// missing place show as 0.
constexpr std::int64_t editCellRow = -1;
constexpr std::int64_t editCellColumn = -1;
}  // namespace described

const std::string kNoWord;  // grid cells are named without a word before them

// The separator depends on the text built so far, not on the position in the list. An empty first
// line therefore leaves no leading "; ": an empty line followed by "a" gives just "a".
std::string joined(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += "; ";
    out += line;
  }
  return out;
}

// All flag tests in the descriptions go through here, so a record without flags is treated alike
// everywhere.
bool isSetIn(const IntArgument& flags, std::int64_t mask) {
  return flag::isSet(flags.value_or(described::flags), mask);
}

void addCaseSensitive(const IntArgument& flags, Lines& lines) {
  if (isSetIn(flags, flag::CaseSensitive)) lines.push_back(localized("Case-sensitive"));
}

// The split lines shared by the initial operation and the grid's Split.
void addSplitLines(const InitialArguments& a, Lines& lines) {
  // Each split has its own flag, so a record may show both lines, one or none. A set flag with no
  // stored separator still shows its line, with empty quotes. The separators are passed through
  // replaceWithBackslashedCharacters so that characters such as line breaks can be read within the
  // one-line description.
  if (isSetIn(a.flags, flag::SplitLines)) {
    lines.push_back(localizedFormat("Split contents into lines by \"%@\"",
                                    {replaceWithBackslashedCharacters(orEmpty(a.lineSeparator))}));
  }
  if (isSetIn(a.flags, flag::SplitColumns)) {
    lines.push_back(localizedFormat("Split lines Into columns by \"%@\"",
                                    {replaceWithBackslashedCharacters(orEmpty(a.columnSeparator))}));
  }
}

// The encoding line is always present and comes first; the split lines follow only when their
// flags are set.
Lines describeInitial(const InitialArguments& a) {
  Lines lines{localized("Decode as ") +
              FieldsAndLinesParser::stringForEncoding(a.encoding.value_or(described::decodeEncoding))};
  addSplitLines(a, lines);
  return lines;
}

Lines describeReplaceCharacter(const ReplaceCharacterArguments& a) {
  // Kinds 1 and 2 name a whole class of characters, so the stored character list is not shown for
  // them. Kind 0 and any other number fall through to the last return, which quotes the list.
  const std::int64_t kind = a.kind.value_or(described::replaceCharacterKind);
  const std::string with = orEmpty(a.replacement);
  if (kind == 1) return {localizedFormat("%@ with \"%@\"", {localized("ASCII Control Character"), with})};
  if (kind == 2) return {localizedFormat("%@ with \"%@\"", {localized("Uncommon Character"), with})};
  return {localizedFormat("%@ \"%@\" with \"%@\"", {localized("Characters"), orEmpty(a.characters), with})};
}

Lines describeSkipLine(const LineEditArguments& a) {
  const std::int64_t type = a.type.value_or(described::editType);
  std::string first = localized("Skip ") + stringForLineSkipType(type);
  // Types 1 to 5 compare against something the user typed, so that text is quoted after the label.
  // Type 0, or a number outside the range, shows the label alone.
  if (type >= 1 && type <= 5) first += " \"" + orEmpty(a.text) + "\"";
  Lines lines{first};
  // Blank lines and line numbers have no case to be sensitive to.
  if (type == 1 || type == 3 || type == 4 || type == 5) addCaseSensitive(a.flags, lines);
  return lines;
}

// What Trim Line, Trim Column and the grid's Trim show, whichever keys hold it.
struct TrimShown {
  // This is a reference into the caller's arguments, so a TrimShown must not outlive them. Both
  // callers build it as a temporary within the call to describeTrim, which returns finished
  // strings.
  const IntArgument& flags;
  std::int64_t type;
  std::int64_t fromWhere;
  std::string subject;  // the string, characters or expression
  std::string where;    // the column list or cell string; unused for lines
};

// Trim Line, Trim Column and the grid's Trim. `word` is null for lines, which name no
// columns; for columns it is "columns ", for grid cells the empty text.
Lines describeTrim(const TrimShown& t, const std::string* word) {
  // The side label is looked up for every type, but the regular expression branch does not use it.
  const std::string typeLabel = stringForTrimType(t.type);
  const std::string fromLabel = stringForTrimFromWhere(t.fromWhere);
  Lines lines;
  // Types 0 and 1 name a subject, a side and, for columns and cells, a place. With subject "ab"
  // and columns "2", the line has the type label, "ab" in quotes, the side label and then: in
  // columns "2".
  if (t.type == 0 || t.type == 1) {
    lines.push_back(word ? localizedFormat("%@ \"%@\" %@ in %@\"%@\"", {typeLabel, t.subject, fromLabel, *word, t.where})
                         : localizedFormat("%@ \"%@\" %@", {typeLabel, t.subject, fromLabel}));
    addCaseSensitive(t.flags, lines);
  } else if (t.type == 3) {
    // A regular expression says itself where it matches, so no side and no columns.
    lines.push_back(localizedFormat("%@ \"%@\"", {typeLabel, t.subject}));
    addCaseSensitive(t.flags, lines);
  } else {
    // Type 2 and any unlisted number end up here. The subject and the case line are left out, even
    // if the record still stores a text or has the case flag set.
    lines.push_back(word ? localizedFormat("%@ %@ in %@\"%@\"", {typeLabel, fromLabel, *word, t.where})
                         : localizedFormat("%@ %@", {typeLabel, fromLabel}));
  }
  return lines;
}

Lines describeTrimLine(const LineEditArguments& a) {
  // The place is passed as an empty text, which is never read because the null word selects the
  // formats without a place.
  return describeTrim({a.flags, a.type.value_or(described::editType),
                       a.fromWhere.value_or(described::trimFromWhere), orEmpty(a.text), {}},
                      nullptr);
}

// The word's address is passed on even when the word is empty, since describeTrim uses null, not
// emptiness, to tell lines from columns and cells. The side comes from fromWhereOrFormat, the same
// argument that Reformat Column reads as its format number.
Lines describeTrimColumn(const ColumnEditArguments& a, const std::string& word) {
  return describeTrim({a.flags, a.type.value_or(described::editType),
                       a.fromWhereOrFormat.value_or(described::trimFromWhere), orEmpty(a.text), orEmpty(a.columns)},
                      &word);
}

// Replace Line (`word` null, `where` unused), Replace Column and Replace Cells, as for
// describeTrim.
Lines describeReplace(const IntArgument& flags, const IntArgument& typeArgument, const std::string& what,
                      const std::string& with, const std::string* word, const std::string& where) {
  const std::int64_t type = typeArgument.value_or(described::editType);
  // An unlisted type gives no lines at all, not even the case line, so the operation shows its
  // title with an empty description.
  if (type != 0 && type != 1) return {};
  const std::string typeLabel = stringForReplaceType(type);
  Lines lines{word ? localizedFormat("%@ \"%@\" with \"%@\" in %@\"%@\"", {typeLabel, what, with, *word, where})
                   : localizedFormat("%@ \"%@\" with \"%@\"", {typeLabel, what, with})};
  addCaseSensitive(flags, lines);
  return lines;
}

Lines describeReplaceColumn(const ColumnEditArguments& a, const std::string& word) {
  return describeReplace(a.flags, a.type, orEmpty(a.text), orEmpty(a.replacement), &word, orEmpty(a.columns));
}

Lines describeReformat(const ColumnEditArguments& a) {
  const std::string columns = orEmpty(a.columns);
  // One format number serves Date and Time alike; the kind chosen in the switch decides which set
  // of formats stringForReformatAs looks it up in.
  const std::int64_t format = a.fromWhereOrFormat.value_or(described::reformatFormat);
  Lines lines;
  switch (a.type.value_or(described::reformatKind)) {
    case reformatAs::Date:
      lines.push_back(localizedFormat("Reformat as Date with format \"%@\" in columns \"%@\"",
                                      {stringForReformatAs(reformatAs::Date, format), columns}));
      break;
    case reformatAs::Time:
      lines.push_back(localizedFormat("Reformat as Time with format \"%@\" in columns \"%@\"",
                                      {stringForReformatAs(reformatAs::Time, format), columns}));
      break;
    // Date Time uses two stored numbers: format picks the date part and timeFormat the time part,
    // joined by one blank. Each falls back to its own default, so a record may lack either one.
    case reformatAs::DateTime:
      lines.push_back(localizedFormat(
          "Reformat as Date Time with format \"%@\" in columns \"%@\"",
          {stringForReformatAs(reformatAs::Date, format) + " " +
               stringForReformatAs(reformatAs::Time, a.timeFormat.value_or(described::reformatTimeFormat)),
           columns}));
      break;
    case reformatAs::Integer:
      lines.push_back(localizedFormat("Reformat as Integer in columns \"%@\"", {columns}));
      break;
    case reformatAs::Number:
      // This text has a %ld place for the digit count, which is passed as a number while the
      // column list is passed as a string. The order of the arguments must follow the order of the
      // places in the text.
      lines.push_back(
          localizedFormat("Reformat as Number with \"%ld\" digits after decimal point in columns \"%@\"",
                          {a.digits.value_or(described::reformatDigits), columns}));
      break;
    default:
      break;
  }
  // This stands after the switch because the replacement text applies to every kind. It is shown
  // even for an unlisted kind, which adds no line of its own.
  if (isSetIn(a.flags, flag::UseReplacementText)) {
    lines.push_back(localizedFormat("Use \"%@\" if cannot be reformatted", {orEmpty(a.text)}));
  }
  return lines;
}

Lines describeFillCells(const FillCellsArguments& a) {
  const std::int64_t type = a.type.value_or(described::fillType);
  // As with replacing, an unlisted type returns no lines instead of a sentence with a doubtful
  // label.
  if (type != 0 && type != 1) return {};
  return {localizedFormat("%@ with \"%@\" in \"%@\"", {stringForFillType(type), orEmpty(a.text), orEmpty(a.cells)})};
}

Lines describeNumberOfColumns(const ColumnCountArguments& a) {
  // Both lines are shown in every case; without a stored text the second one shows empty quotes.
  // Set Initial and Set Final share this description and are told apart by their titles.
  return {localizedFormat("Number of columns: %d", {a.count.value_or(described::columnCount)}),
          localizedFormat("Text for added columns \"%@\"", {orEmpty(a.text)})};
}

// Only groups of two or more columns join anything; single columns are left out, each kept
// group exactly as stored (its leading blank included).
Lines describeJoinColumns(const ColumnOrderArguments& a) {
  // The list is cut at commas and a part is kept only if it contains a plus sign. For "1+2, 3,4+5"
  // the parts are "1+2", " 3" and "4+5"; the middle one is dropped and the result is "1+2, 4+5".
  // Nothing is trimmed, so a part stored as " 4+5" would show two blanks after the comma.
  const std::string groups = orEmpty(a.columns);
  std::string kept;
  bool any = false;
  std::size_t start = 0;
  // The loop also runs with start equal to the size, which handles an empty list or a trailing
  // comma as one empty part. At the last part end becomes the size, so start moves to size + 1 and
  // the loop stops.
  while (start <= groups.size()) {
    std::size_t end = groups.find(',', start);
    if (end == std::string::npos) end = groups.size();
    const std::string_view item = std::string_view(groups).substr(start, end - start);
    if (item.find('+') != std::string_view::npos) {
      if (any) kept += ", ";
      kept += item;
      any = true;
    }
    start = end + 1;
  }
  // When no group was kept, because the list is empty or has only single columns, "(None)" takes
  // the place of the groups. The separator line follows in either case.
  return {any ? kept : localized("(None)"), localizedFormat("Separated by \"%@\"", {orEmpty(a.separator)})};
}

Lines describeFinal(const FinalArguments& a, const OperationRecord* initialOperation) {
  // Whether columns and lines are joined again depends on how the initial operation split them, so
  // its flags are read here and not the final operation's. Without an initial operation the flags
  // are absent and both join lines are left out.
  const IntArgument initialFlags = initialOperation ? InitialArguments::read(*initialOperation).flags : IntArgument();
  Lines lines;
  if (isSetIn(initialFlags, flag::SplitColumns)) {
    lines.push_back(localizedFormat("Join columns with \"%@\"",
                                    {replaceWithBackslashedCharacters(orEmpty(a.columnSeparator))}));
  }
  if (isSetIn(initialFlags, flag::SplitLines)) {
    lines.push_back(localizedFormat("Join lines with \"%@\"",
                                    {replaceWithBackslashedCharacters(orEmpty(a.lineSeparator))}));
  }
  lines.push_back(localized("Encode as ") +
                  FieldsAndLinesParser::stringForEncoding(a.encoding.value_or(described::encodeEncoding)));
  std::string fileName = orEmpty(a.fileName);
  if (fileName.empty()) fileName = described::outputFileName;
  // Only the Append mode gives "Append"; a missing mode or any other number is shown as "Write".
  const bool appends = a.writeMode.value_or(described::outputWriteMode) == writeMode::Append;
  const std::string verb = localized(appends ? "Append" : "Write");
  const std::string folder = orEmpty(a.outputFolder);
  // Without a folder the slash is dropped too. Folder "/out" and name "a.csv" give: Write to
  // "/out/a.csv"; with no folder the line reads: Write to "a.csv".
  lines.push_back(folder.empty() ? localizedFormat("%@ to \"%@\"", {verb, fileName})
                                 : localizedFormat("%@ to \"%@/%@\"", {verb, folder, fileName}));
  return lines;
}

// Unlike describeFinal, this tests no flags, so both lines are shown with whatever separators the
// record holds.
Lines describeGridJoin(const FinalArguments& a) {
  return {localizedFormat("Join columns with \"%@\"", {replaceWithBackslashedCharacters(orEmpty(a.columnSeparator))}),
          localizedFormat("Join lines with \"%@\"", {replaceWithBackslashedCharacters(orEmpty(a.lineSeparator))})};
}

// Picks the argument reader and the describer by code. Related codes share a reader, so the code
// decides how the same stored keys are worded. Only the final operation uses initialOperation. A
// new code needs a case here, or it shows its title without a description.
Lines describeLines(const OperationRecord& r, const OperationRecord* initialOperation) {
  switch (r.code()) {
    case op::Initial: return describeInitial(InitialArguments::read(r));
    // Split stores its settings like the initial operation but shows no encoding, so it calls
    // addSplitLines directly instead of describeInitial.
    case op::Split: {
      Lines lines;
      addSplitLines(InitialArguments::read(r), lines);
      return lines;
    }
    case op::ReplaceCharacter: return describeReplaceCharacter(ReplaceCharacterArguments::read(r));
    case op::SkipLine: return describeSkipLine(LineEditArguments::read(r));
    case op::TrimLine: return describeTrimLine(LineEditArguments::read(r));
    case op::ReplaceLine: {
      const LineEditArguments a = LineEditArguments::read(r);
      return describeReplace(a.flags, a.type, orEmpty(a.text), orEmpty(a.replacement), nullptr, {});
    }
    case op::JoinLines: {
      const JoinLinesArguments a = JoinLinesArguments::read(r);
      return {localizedFormat("Number of lines to join: %ld", {a.count.value_or(described::linesToJoin)}),
              localizedFormat("Separated by \"%@\"", {orEmpty(a.separator)})};
    }
    // The blank at the end of "columns " is part of the text that is looked up and separates the
    // word from the opening quote. Cells pass kNoWord instead, so the quote follows directly.
    case op::TrimColumn: return describeTrimColumn(ColumnEditArguments::read(r), localized("columns "));
    case op::TrimCells: return describeTrimColumn(ColumnEditArguments::read(r), kNoWord);
    case op::ReplaceColumn: return describeReplaceColumn(ColumnEditArguments::read(r), localized("columns "));
    case op::ReplaceCells: return describeReplaceColumn(ColumnEditArguments::read(r), kNoWord);
    case op::ReformatColumn: return describeReformat(ColumnEditArguments::read(r));
    case op::FillCells: return describeFillCells(FillCellsArguments::read(r));
    case op::SetInitialNumberOfColumns:
    case op::SetFinalNumberOfColumns: return describeNumberOfColumns(ColumnCountArguments::read(r));
    // The stored order is shown as it is, without a label. A record without one yields a single
    // empty line, which joined turns into an empty text.
    case op::RearrangeColumns: return {orEmpty(ColumnOrderArguments::read(r).columns)};
    case op::JoinColumns: return describeJoinColumns(ColumnOrderArguments::read(r));
    case op::EditCell: {
      const GridArguments a = GridArguments::read(r);
      return {localizedFormat("Set value at line %ld column %ld to \"%@\"",
                              {a.row.value_or(described::editCellRow) + 1,
                               a.column.value_or(described::editCellColumn) + 1, orEmpty(a.text)})};
    }
    case op::DeleteSelectedLines:
    case op::MoveLineUp:
    case op::MoveLineDown: return {localized("Lines ") + orEmpty(GridArguments::read(r).text)};
    case op::DeleteSelectedColumns:
    case op::MoveColumnLeft:
    case op::MoveColumnRight: return {localized("Columns ") + orEmpty(GridArguments::read(r).text)};
    // The merges take their columns or lines from the list argument, while the deletes and moves
    // above take theirs from the text argument, so the two groups cannot share a case.
    case op::MergeLeft:
    case op::MergeRight: return {localized("Columns ") + orEmpty(GridArguments::read(r).list)};
    case op::MergeUp:
    case op::MergeDown: return {localized("Lines ") + orEmpty(GridArguments::read(r).list)};
    case op::Final: return describeFinal(FinalArguments::read(r), initialOperation);
    case op::Join: return describeGridJoin(FinalArguments::read(r));
    default: return {};  // the grid's structural operations and Undo Last say nothing more
  }
}

}  // namespace

// The title and icon come from the operation table and the text from the record. A code missing
// from that table returns an empty description before any argument is read. A null
// initialOperation is allowed and affects only the join lines of a final operation.
OperationDescription descriptionForOperation(const OperationRecord& operation,
                                             const OperationRecord* initialOperation,
                                             const OperationRecord* /*finalOperation*/) {
  const OperationInfo* info = operationInfo(operation.code());
  if (info == nullptr) return {};
  return {localized(info->title), info->iconName, joined(describeLines(operation, initialOperation))};
}

}  // namespace quarlo
