// Per-file values from the initial, final, Join Lines and Replace Character records.
#include "engine/FileSettings.h"

#include <algorithm>

#include "engine/LineOperations.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextEscapes.h"

namespace quarlo {

namespace {
// The whole character is searched for as a substring, so "\r\n" contains "\n". An empty character
// would be found in any text that is not empty.
bool contains(std::string_view text, std::string_view character) {
  return !text.empty() && text.find(character) != std::string_view::npos;
}
}  // namespace

// The first record is read as the initial one and the last as the final one; with fewer than two
// records their settings keep the defaults. The replacement rules come last because they need the
// quote and separators set before them.
FileSettings FileSettings::fromPipeline(const std::vector<OperationRecord>& pipeline) {
  FileSettings s;
  if (pipeline.size() >= 2) {
    const InitialArguments initial = InitialArguments::read(pipeline.front());
    const FinalArguments final = FinalArguments::read(pipeline.back());
    const std::int64_t initialFlags = initial.flags.value_or(runDefaults::initialFlags);
    const std::int64_t finalFlags = final.flags.value_or(runDefaults::finalFlags);
    s.decodeEncoding = initial.encoding.value_or(runDefaults::decodeEncoding);
    s.splitLines = flag::isSet(initialFlags, flag::SplitLines);
    const bool splitColumns = flag::isSet(initialFlags, flag::SplitColumns);
    if (s.splitLines) s.lineSeparator = orEmpty(initial.lineSeparator);
    if (splitColumns) s.columnSeparator = orEmpty(initial.columnSeparator);
    if (flag::isSet(initialFlags, flag::RemoveQuotes)) s.quote.push_back('"');
    s.addQuotes = flag::isSet(finalFlags, flag::AddQuotes);
    s.leadingSeparator = flag::isSet(finalFlags, flag::LeadingSeparator);
    s.encodeEncoding = final.encoding.value_or(runDefaults::encodeEncoding);
    s.writeMode = final.writeMode.value_or(runDefaults::outputWriteMode);
    // The output separators depend on the split flags of the initial record, not on the final
    // one's flags: without splitting, a separator named in the final record is ignored.
    if (s.splitLines) s.outputLineSeparator = orEmpty(final.lineSeparator);
    if (splitColumns) s.outputColumnSeparator = orEmpty(final.columnSeparator);
    s.outputFileName = orEmpty(final.fileName);
  }
  for (const OperationRecord& record : middleRecords(pipeline)) {
    if (record.code() != op::JoinLines) continue;
    const JoinLinesArguments join = JoinLinesArguments::read(record);
    // A negative count becomes 0. The first Join Lines record wins, as the break leaves later ones
    // unread.
    s.linesPerGroup = std::max<std::int64_t>(0, join.count.value_or(runDefaults::linesToJoin));
    s.groupJoiner = orEmpty(join.separator);
    break;
  }
  s.rules = characterReplacementRules(pipeline, s.quote, s.lineSeparator, s.columnSeparator);
  return s;
}

// Rules follow the order of the pipeline and, within a record, of its decoded list. Kinds 1 and 2
// add a single rule that holds the number in place of a character; kinds above 2 or below 0 add
// none.
CharacterReplacementRules characterReplacementRules(const std::vector<OperationRecord>& pipeline,
                                                    std::string_view quote, std::string_view lineSeparator,
                                                    std::string_view columnSeparator) {
  CharacterReplacementRules rules;
  for (const OperationRecord& record : pipeline) {
    if (record.code() != op::ReplaceCharacter) continue;
    const ReplaceCharacterArguments replace = ReplaceCharacterArguments::read(record);
    const std::string replacement = orEmpty(replace.replacement);
    switch (replace.kind.value_or(runDefaults::replaceCharacterKind)) {
      case 0:
        for (std::string& character : decodeCharacterList(orEmpty(replace.characters))) {
          // A character that is part of the quote or a separator gets no rule: with the column
          // separator "," a list of "," and ";" yields a rule for ";" alone.
          if (contains(quote, character) || contains(lineSeparator, character) ||
              contains(columnSeparator, character)) {
            continue;
          }
          rules.push_back({std::move(character), replacement});
        }
        break;
      case 1: rules.push_back({std::int64_t{1}, replacement}); break;
      case 2: rules.push_back({std::int64_t{2}, replacement}); break;
      default: break;
    }
  }
  return rules;
}

}  // namespace quarlo
