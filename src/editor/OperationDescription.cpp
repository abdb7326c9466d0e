// One describer per family of codes; each returns the description lines of its record, and
// descriptionForOperation joins them. Every fixed text is looked up by its English form.
#include "editor/OperationDescription.h"

#include <string_view>
#include <vector>

#include "editor/OperationLabels.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Localized.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextEscapes.h"

namespace quarlo {

namespace {
using Lines = std::vector<std::string>;
using K = RecordKey;

const std::string kNoWord;  // grid cells are named without a word before them

std::string joined(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += "; ";
    out += line;
  }
  return out;
}

void addCaseSensitive(const OperationRecord& r, Lines& lines) {
  if (r.hasFlag(K::IntArg1, flag::CaseSensitive)) lines.push_back(localized("Case-sensitive"));
}

// The split lines shared by the initial operation and the grid's Split.
void addSplitLines(const OperationRecord& r, Lines& lines) {
  if (r.hasFlag(K::IntArg1, flag::SplitLines)) {
    lines.push_back(localizedFormat("Split contents into lines by \"%@\"",
                                    {replaceWithBackslashedCharacters(r.textValue(K::Arg1))}));
  }
  if (r.hasFlag(K::IntArg1, flag::SplitColumns)) {
    lines.push_back(localizedFormat("Split lines Into columns by \"%@\"",
                                    {replaceWithBackslashedCharacters(r.textValue(K::Arg2))}));
  }
}

Lines describeInitial(const OperationRecord& r) {
  Lines lines{localized("Decode as ") +
              FieldsAndLinesParser::stringForEncoding(r.intValue(K::IntArg2, 4))};
  addSplitLines(r, lines);
  return lines;
}

Lines describeReplaceCharacter(const OperationRecord& r) {
  const std::int64_t kind = r.intValue(K::IntArg2, 0);
  const std::string with = r.textValue(K::Arg2);
  if (kind == 1) return {localizedFormat("%@ with \"%@\"", {localized("ASCII Control Character"), with})};
  if (kind == 2) return {localizedFormat("%@ with \"%@\"", {localized("Uncommon Character"), with})};
  return {localizedFormat("%@ \"%@\" with \"%@\"", {localized("Characters"), r.textValue(K::Arg1), with})};
}

Lines describeSkipLine(const OperationRecord& r) {
  const std::int64_t type = r.intValue(K::IntArg2, 0);
  std::string first = localized("Skip ") + stringForLineSkipType(type);
  if (type >= 1 && type <= 5) first += " \"" + r.textValue(K::Arg1) + "\"";
  Lines lines{first};
  // Blank lines and line numbers have no case to be sensitive to.
  if (type == 1 || type == 3 || type == 4 || type == 5) addCaseSensitive(r, lines);
  return lines;
}

// Trim Line, Trim Column and the grid's Trim. `word` is null for lines, which name no
// columns; for columns it is "columns ", for grid cells the empty text.
Lines describeTrim(const OperationRecord& r, const std::string& subject, const std::string* word) {
  const std::int64_t type = r.intValue(K::IntArg2, 0);
  const std::string typeLabel = stringForTrimType(type);
  const std::string fromLabel = stringForTrimFromWhere(r.intValue(K::IntArg3, 0));
  const std::string where = r.textValue(K::Arg1);
  Lines lines;
  if (type == 0 || type == 1) {
    lines.push_back(word ? localizedFormat("%@ \"%@\" %@ in %@\"%@\"", {typeLabel, subject, fromLabel, *word, where})
                         : localizedFormat("%@ \"%@\" %@", {typeLabel, subject, fromLabel}));
    addCaseSensitive(r, lines);
  } else if (type == 3) {
    // A regular expression says itself where it matches, so no side and no columns.
    lines.push_back(localizedFormat("%@ \"%@\"", {typeLabel, subject}));
    addCaseSensitive(r, lines);
  } else {
    lines.push_back(word ? localizedFormat("%@ %@ in %@\"%@\"", {typeLabel, fromLabel, *word, where})
                         : localizedFormat("%@ %@", {typeLabel, fromLabel}));
  }
  return lines;
}

// Replace Line (`word` null), Replace Column and Replace Cells, as for describeTrim.
Lines describeReplace(const OperationRecord& r, const std::string& what, const std::string& with,
                      const std::string* word) {
  const std::int64_t type = r.intValue(K::IntArg2, 0);
  if (type != 0 && type != 1) return {};
  const std::string typeLabel = stringForReplaceType(type);
  Lines lines{word ? localizedFormat("%@ \"%@\" with \"%@\" in %@\"%@\"",
                                     {typeLabel, what, with, *word, r.textValue(K::Arg1)})
                   : localizedFormat("%@ \"%@\" with \"%@\"", {typeLabel, what, with})};
  addCaseSensitive(r, lines);
  return lines;
}

Lines describeReformat(const OperationRecord& r) {
  const std::string columns = r.textValue(K::Arg1);
  const std::int64_t format = r.intValue(K::IntArg3, 1);
  Lines lines;
  switch (r.intValue(K::IntArg2, 1)) {
    case 1:
      lines.push_back(localizedFormat("Reformat as Date with format \"%@\" in columns \"%@\"",
                                      {stringForReformatAs(1, format), columns}));
      break;
    case 2:
      lines.push_back(localizedFormat("Reformat as Time with format \"%@\" in columns \"%@\"",
                                      {stringForReformatAs(2, format), columns}));
      break;
    case 3:
      lines.push_back(localizedFormat(
          "Reformat as Date Time with format \"%@\" in columns \"%@\"",
          {stringForReformatAs(1, format) + " " + stringForReformatAs(2, r.intValue(K::IntArg4, 1)),
           columns}));
      break;
    case 4:
      lines.push_back(localizedFormat("Reformat as Integer in columns \"%@\"", {columns}));
      break;
    case 5:
      lines.push_back(
          localizedFormat("Reformat as Number with \"%ld\" digits after decimal point in columns \"%@\"",
                          {r.intValue(K::Arg5, 0), columns}));
      break;
    default:
      break;
  }
  if (r.hasFlag(K::IntArg1, 1)) {
    lines.push_back(localizedFormat("Use \"%@\" if cannot be reformatted", {r.textValue(K::Arg2)}));
  }
  return lines;
}

Lines describeFillCells(const OperationRecord& r) {
  const std::int64_t type = r.intValue(K::IntArg1, 0);
  if (type != 0 && type != 1) return {};
  return {localizedFormat("%@ with \"%@\" in \"%@\"",
                          {stringForFillType(type), r.textValue(K::Arg1), r.textValue(K::Arg2)})};
}

Lines describeNumberOfColumns(const OperationRecord& r) {
  return {localizedFormat("Number of columns: %d", {r.intValue(K::IntArg1, -1)}),
          localizedFormat("Text for added columns \"%@\"", {r.textValue(K::Arg1)})};
}

// Only groups of two or more columns join anything; single columns are left out, each kept
// group exactly as stored (its leading blank included).
Lines describeJoinColumns(const OperationRecord& r) {
  const std::string groups = r.textValue(K::Arg1);
  std::string kept;
  bool any = false;
  std::size_t start = 0;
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
  return {any ? kept : localized("(None)"),
          localizedFormat("Separated by \"%@\"", {r.textValue(K::Arg2)})};
}

Lines describeFinal(const OperationRecord& r, const OperationRecord* initialOperation) {
  const std::int64_t flags = initialOperation ? initialOperation->intValue(K::IntArg1, 0) : 0;
  Lines lines;
  if ((flags & flag::SplitColumns) == flag::SplitColumns) {
    lines.push_back(localizedFormat("Join columns with \"%@\"",
                                    {replaceWithBackslashedCharacters(r.textValue(K::Arg2))}));
  }
  if ((flags & flag::SplitLines) == flag::SplitLines) {
    lines.push_back(localizedFormat("Join lines with \"%@\"",
                                    {replaceWithBackslashedCharacters(r.textValue(K::Arg1))}));
  }
  lines.push_back(localized("Encode as ") +
                  FieldsAndLinesParser::stringForEncoding(r.intValue(K::IntArg2, 4)));
  std::string fileName = r.textValue(K::Arg4);
  if (fileName.empty()) fileName = "output.txt";
  const std::string verb = localized(r.intValue(K::IntArg3, 2) == 3 ? "Append" : "Write");
  const std::string folder = r.textValue(K::Arg3);
  lines.push_back(folder.empty() ? localizedFormat("%@ to \"%@\"", {verb, fileName})
                                 : localizedFormat("%@ to \"%@/%@\"", {verb, folder, fileName}));
  return lines;
}

Lines describeGridJoin(const OperationRecord& r) {
  return {localizedFormat("Join columns with \"%@\"", {replaceWithBackslashedCharacters(r.textValue(K::Arg2))}),
          localizedFormat("Join lines with \"%@\"", {replaceWithBackslashedCharacters(r.textValue(K::Arg1))})};
}

Lines describeLines(const OperationRecord& r, const OperationRecord* initialOperation) {
  switch (r.code()) {
    case op::Initial: return describeInitial(r);
    case op::Split: {
      Lines lines;
      addSplitLines(r, lines);
      return lines;
    }
    case op::ReplaceCharacter: return describeReplaceCharacter(r);
    case op::SkipLine: return describeSkipLine(r);
    case op::TrimLine: return describeTrim(r, r.textValue(K::Arg1), nullptr);
    case op::ReplaceLine: return describeReplace(r, r.textValue(K::Arg1), r.textValue(K::Arg2), nullptr);
    case op::JoinLines:
      return {localizedFormat("Number of lines to join: %ld", {r.intValue(K::IntArg1, 0)}),
              localizedFormat("Separated by \"%@\"", {r.textValue(K::Arg1)})};
    case op::TrimColumn: {
      const std::string word = localized("columns ");
      return describeTrim(r, r.textValue(K::Arg2), &word);
    }
    case op::TrimCells: return describeTrim(r, r.textValue(K::Arg2), &kNoWord);
    case op::ReplaceColumn: {
      const std::string word = localized("columns ");
      return describeReplace(r, r.textValue(K::Arg2), r.textValue(K::Arg3), &word);
    }
    case op::ReplaceCells: return describeReplace(r, r.textValue(K::Arg2), r.textValue(K::Arg3), &kNoWord);
    case op::ReformatColumn: return describeReformat(r);
    case op::FillCells: return describeFillCells(r);
    case op::SetInitialNumberOfColumns:
    case op::SetFinalNumberOfColumns: return describeNumberOfColumns(r);
    case op::RearrangeColumns: return {r.textValue(K::Arg1)};
    case op::JoinColumns: return describeJoinColumns(r);
    case op::EditCell:
      return {localizedFormat("Set value at line %ld column %ld to \"%@\"",
                              {r.intValue(K::IntArg1, -1) + 1, r.intValue(K::IntArg2, -1) + 1,
                               r.textValue(K::Arg1)})};
    case op::DeleteSelectedLines:
    case op::MoveLineUp:
    case op::MoveLineDown: return {localized("Lines ") + r.textValue(K::Arg1)};
    case op::DeleteSelectedColumns:
    case op::MoveColumnLeft:
    case op::MoveColumnRight: return {localized("Columns ") + r.textValue(K::Arg1)};
    case op::MergeLeft:
    case op::MergeRight: return {localized("Columns ") + r.textValue(K::Arg2)};
    case op::MergeUp:
    case op::MergeDown: return {localized("Lines ") + r.textValue(K::Arg2)};
    case op::Final: return describeFinal(r, initialOperation);
    case op::Join: return describeGridJoin(r);
    default: return {};  // the grid's structural operations and Undo Last say nothing more
  }
}

}  // namespace

OperationDescription descriptionForOperation(const OperationRecord& operation,
                                             const OperationRecord* initialOperation,
                                             const OperationRecord* /*finalOperation*/) {
  const OperationInfo* info = operationInfo(operation.code());
  if (info == nullptr) return {};
  return {localized(info->title), info->iconName, joined(describeLines(operation, initialOperation))};
}

}  // namespace quarlo
