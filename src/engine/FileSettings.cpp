// Per-file values from the initial, final, Join Lines and Replace Character records.
#include "engine/FileSettings.h"

#include <algorithm>

#include "engine/LineOperations.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextEscapes.h"

namespace quarlo {

namespace {
bool contains(std::string_view text, std::string_view character) {
  return !text.empty() && text.find(character) != std::string_view::npos;
}
}  // namespace

FileSettings FileSettings::fromPipeline(const std::vector<OperationRecord>& pipeline) {
  FileSettings s;
  if (pipeline.size() >= 2) {
    const OperationRecord& initial = pipeline.front();
    const OperationRecord& final = pipeline.back();
    s.decodeEncoding = initial.intValue(RecordKey::IntArg2, 4);
    s.splitLines = initial.hasFlag(RecordKey::IntArg1, flag::SplitLines);
    const bool splitColumns = initial.hasFlag(RecordKey::IntArg1, flag::SplitColumns);
    if (s.splitLines) s.lineSeparator = initial.textValue(RecordKey::Arg1);
    if (splitColumns) s.columnSeparator = initial.textValue(RecordKey::Arg2);
    if (initial.hasFlag(RecordKey::IntArg1, flag::RemoveQuotes)) s.quote.push_back('"');
    s.addQuotes = final.hasFlag(RecordKey::IntArg1, flag::AddQuotes);
    s.leadingSeparator = final.hasFlag(RecordKey::IntArg1, flag::LeadingSeparator);
    s.encodeEncoding = final.intValue(RecordKey::IntArg2, 4);
    s.writeMode = final.intValue(RecordKey::IntArg3, writeMode::Overwrite);
    if (s.splitLines) s.outputLineSeparator = final.textValue(RecordKey::Arg1);
    if (splitColumns) s.outputColumnSeparator = final.textValue(RecordKey::Arg2);
    s.outputFileName = final.textValue(RecordKey::Arg4);
  }
  for (const OperationRecord& record : middleRecords(pipeline)) {
    if (record.code() != op::JoinLines) continue;
    s.linesPerGroup = std::max<std::int64_t>(0, record.intValue(RecordKey::IntArg1, 0));
    s.groupJoiner = record.textValue(RecordKey::Arg1);
    break;
  }
  s.rules = characterReplacementRules(pipeline, s.quote, s.lineSeparator, s.columnSeparator);
  return s;
}

CharacterReplacementRules characterReplacementRules(const std::vector<OperationRecord>& pipeline,
                                                    std::string_view quote, std::string_view lineSeparator,
                                                    std::string_view columnSeparator) {
  CharacterReplacementRules rules;
  for (const OperationRecord& record : pipeline) {
    if (record.code() != op::ReplaceCharacter) continue;
    const std::string replacement = record.textValue(RecordKey::Arg2);
    switch (record.intValue(RecordKey::IntArg2, 0)) {
      case 0:
        for (std::string& character : decodeCharacterList(record.textValue(RecordKey::Arg1))) {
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
