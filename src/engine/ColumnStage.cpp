// The column operations over one kept line.
#include "engine/ColumnStage.h"

#include <algorithm>
#include <cstdint>

#include "engine/JobLog.h"
#include "engine/LineOperations.h"
#include "engine/RunDefaults.h"
#include "engine/ValueReformatter.h"
#include "model/FieldQuoting.h"
#include "model/LineNumbers.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextSplit.h"

namespace quarlo {

namespace {

// forListedFields uses the ranges of this set directly as 0-based positions in the line's fields.
IndexSet columnList(const ColumnEditArguments& arguments) {
  IndexSet columns;
  parseLineNumbersString(orEmpty(arguments.columns), columns, nullptr, true);
  return columns;
}

}  // namespace

// With count 2, a, b, c becomes a, b; with count 3 and the text "-", a becomes a, -, -. The text
// must not point into the fields themselves, because growing the vector can move them.
void bringToColumnCount(std::vector<std::string>& fields, std::int64_t count, std::string_view text) {
  if (count < 0) return;
  const auto n = static_cast<std::size_t>(count);
  if (fields.size() > n) {
    fields.resize(n);
  } else {
    while (fields.size() < n) fields.emplace_back(text);
  }
}

// The handler holds a reference to the log, so the log must outlive each copy of it.
ColumnWarningHandler warningsTo(JobLog& log) {
  return [&log](std::string warning) { log.performAddToImportLog(LogLevel::Warning, warning); };
}

// Sorts the records by when they act on a line: edits and initial counts go into one ordered step
// list, final counts into a list of their own, and the first join or rearrange record into the
// data selectFields reads.
ColumnStage::ColumnStage(const std::vector<OperationRecord>& pipeline, const FileSettings& settings,
                         ValueReformatter& reformatter, ColumnWarningHandler warn)
    : settings_(settings), reformatter_(reformatter), warn_(std::move(warn)) {
  bool joinSeen = false;
  std::string groupsText;  // the list being read; the pieces point into it
  for (const OperationRecord& record : middleRecords(pipeline)) {
    const std::int64_t code = record.code();
    const bool edits = code == op::TrimColumn || code == op::ReplaceColumn || code == op::ReformatColumn;
    const ColumnEditArguments edit = edits ? ColumnEditArguments::read(record) : ColumnEditArguments{};
    const bool caseSensitive = flag::isSet(edit.flags.value_or(runDefaults::editFlags), flag::CaseSensitive);
    const std::int64_t editType = edit.type.value_or(runDefaults::editType);
    switch (code) {
      case op::TrimColumn:
        steps_.emplace_back(ColumnEdit{columnList(edit),
                                       TextTrim(editType, edit.fromWhereOrFormat.value_or(runDefaults::trimFromWhere),
                                                orEmpty(edit.text), caseSensitive)});
        break;
      case op::ReplaceColumn:
        steps_.emplace_back(ColumnEdit{columnList(edit),
                                       TextReplace(editType, orEmpty(edit.text), orEmpty(edit.replacement),
                                                   caseSensitive)});
        break;
      case op::ReformatColumn:
        steps_.emplace_back(ColumnEdit{columnList(edit), ReformatRequest(edit)});
        break;
      // This is a step like the edits, so its place matters: an edit before it does not reach the
      // fields it adds, while one after it does.
      case op::SetInitialNumberOfColumns: {
        const ColumnCountArguments count = ColumnCountArguments::read(record);
        steps_.emplace_back(SetColumns{count.count.value_or(runDefaults::columnCount), orEmpty(count.text)});
        break;
      }
      // Kept out of steps_ because it counts output fields, which exist only after joining or
      // rearranging.
      case op::SetFinalNumberOfColumns: {
        const ColumnCountArguments count = ColumnCountArguments::read(record);
        finalCounts_.push_back({count.count.value_or(runDefaults::columnCount), orEmpty(count.text)});
        break;
      }
      case op::JoinColumns: {
        // Only the first such record counts; groups of a second one would add further output
        // fields.
        if (joinSeen) break;
        joinSeen = true;
        const ColumnOrderArguments join = ColumnOrderArguments::read(record);
        columnJoiner_ = orEmpty(join.separator);
        groupsText = orEmpty(join.columns);
        for (std::string_view item : splitAt(groupsText, ",")) {
          std::vector<std::int64_t>& group = groups_.emplace_back();
          for (std::string_view piece : splitAt(item, "+")) {
            const std::optional<std::int64_t> number = integerValueOfText(piece);
            // "1+3,2" gives the groups 0, 2 and 1. A piece without a number becomes -1, which
            // selectFields skips, but its group stays and still yields an output field.
            group.push_back(number ? *number - 1 : -1);
          }
        }
        break;
      }
      case op::RearrangeColumns:
        if (rearrange_) break;
        rearrange_ = true;
        groupsText = orEmpty(ColumnOrderArguments::read(record).columns);
        for (std::string_view entry : splitAt(groupsText, ",")) {
          // An entry without a number is stored as 0 instead of being dropped, so the entries
          // after it keep their positions in the list.
          rearrangeList_.push_back(integerValueOfText(entry).value_or(0));
        }
        break;
      default: break;
    }
  }
  // The pointer is taken only once all steps are in place, since appending to the vector could
  // move them. No step may be added or removed after this.
  for (const Step& step : steps_) {
    if (const auto* count = std::get_if<SetColumns>(&step)) {
      initialCount_ = count;
      break;
    }
  }
  // Sized once here, so the views that output_ takes of these strings are not broken by the vector
  // growing.
  joined_.resize(groups_.size());
}

// Builds its own strings and leaves the per-line buffers alone, so it can be called between lines.
// Edits are not applied to these entries.
std::vector<ColumnEntry> ColumnStage::expectedColumns(std::string_view rawLine) const {
  std::vector<std::string> fields;
  if (settings_.columnSeparator.empty()) {
    fields.emplace_back(rawLine);
  } else {
    FieldsAndLinesParser::findFieldsInLine(rawLine, fields, settings_.columnSeparator, settings_.quote);
  }
  if (initialCount_) bringToColumnCount(fields, initialCount_->count, initialCount_->text);
  std::vector<ColumnEntry> entries;
  entries.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) entries.push_back({i, std::move(fields[i])});
  return entries;
}

void ColumnStage::process(std::string_view line, std::int64_t lineNumber, std::vector<std::string>& outputFields,
                          std::string& outputLine) {
  processLine(line, lineNumber, outputLine, &outputFields);
}

// The fields may be views into the line until the output is joined, so the line must stay
// unchanged during the call and must not be stored in outputLine.
void ColumnStage::processLine(std::string_view line, std::int64_t lineNumber, std::string& outputLine,
                              std::vector<std::string>* outputFields) {
  if (outputFields) outputFields->clear();
  if (settings_.columnSeparator.empty()) {
    if (outputFields) outputFields->emplace_back(line);
    outputLine.assign(line);
    return;
  }
  FieldsAndLinesParser::findFieldViewsInLine(line, fields_, splitStorage_, settings_.columnSeparator,
                                             settings_.quote);
  // The order is fixed: the steps change fields_, selectFields builds output_ from the result, and
  // the final counts then work on output_ alone.
  for (Step& step : steps_) applyStep(step, lineNumber);
  selectFields();
  for (const SetColumns& count : finalCounts_) bringOutputToCount(count);

  joinFieldsInto(outputLine, output_, settings_.outputColumnSeparator);
  if (outputFields) {
    outputFields->reserve(output_.size());
    for (const LineField& field : output_) {
      // These are copies with the quotes included, so they stay valid when the next line reuses
      // the buffers.
      outputFields->push_back(field.quoted ? quotedField(field.text) : std::string(field.text));
    }
  }
}

template <typename Edit>
void ColumnStage::forListedFields(const IndexSet& columns, Edit&& edit) {
  // Ranges include their last index and must ascend, because the first one past the end stops the
  // loop. For six fields, the ranges 0-1 and 4-9 visit 0, 1, 4 and 5.
  for (const IndexSet::Range& range : columns.ranges()) {
    if (range.first >= fields_.size()) return;
    const std::uint64_t last = std::min<std::uint64_t>(range.last, fields_.size() - 1);
    for (std::uint64_t i = range.first; i <= last; ++i) edit(static_cast<std::size_t>(i));
  }
}

// The string may still hold text from an earlier line; it belongs to the current line only once
// fields_ points to it.
std::string& ColumnStage::changedField(std::size_t index) {
  if (changed_.size() <= index) changed_.resize(index + 1);
  return changed_[index];
}

void ColumnStage::keepChanged(std::size_t index, std::string& changed) {
  // Swap first, then take the view: a short string keeps its characters inside the object, so a
  // view taken before would not follow them. The caller gets the old buffer back for reuse.
  changedField(index).swap(changed);
  fields_[index] = changed_[index];
}

void ColumnStage::applyStep(Step& step, std::int64_t lineNumber) {
  if (auto* count = std::get_if<SetColumns>(&step)) {
    // A negative count leaves the fields alone. Otherwise the count works both ways: 2 on three
    // fields drops the third, and 5 adds two.
    if (count->count < 0) return;
    // Added fields are views of the record's text, which the stage keeps.
    fields_.resize(static_cast<std::size_t>(count->count), count->text);
    return;
  }
  auto& columnEdit = std::get<ColumnEdit>(step);
  if (auto* trim = std::get_if<TextTrim>(&columnEdit.edit)) {
    forListedFields(columnEdit.columns, [&](std::size_t i) {
      // Trimming only the ends narrows the view over the same characters, so no buffer is needed.
      if (trim->trimsEndsOnly()) {
        fields_[i] = trim->trimmed(fields_[i]);
        return;
      }
      // The other trims edit text in place, and the field may be a view of the input line or of a
      // record's text, so they work on a copy.
      scratch_.assign(fields_[i]);
      trim->apply(scratch_);
      keepChanged(i, scratch_);
    });
  } else if (auto* replace = std::get_if<TextReplace>(&columnEdit.edit)) {
    forListedFields(columnEdit.columns, [&](std::size_t i) {
      // The result is written to scratch_ and not to the field's own buffer, which an earlier step
      // may have made the source. Without a change the field keeps its view.
      if (replace->replaceInto(fields_[i], scratch_)) keepChanged(i, scratch_);
    });
  } else {
    const ReformatRequest& request = std::get<ReformatRequest>(columnEdit.edit);
    forListedFields(columnEdit.columns, [&](std::size_t i) {
      // Most fields of a date column are dates met before: they become the text the
      // reformatter wrote for them, which it keeps, without a call.
      if (const std::optional<std::string_view> date = reformatter_.rememberedDate(fields_[i], request)) {
        fields_[i] = *date;
        return;
      }
      std::optional<std::string> warning;
      // The result goes into the field's own text, unless an earlier edit left the value
      // there; a value the reformatter leaves alone is not copied.
      std::string& own = changedField(i);
      const std::string_view value = fields_[i];
      // Compares addresses, not contents, since the buffer may hold leftover text. The upper end
      // is included so that an empty view left at the end of the buffer by a trim still counts.
      const bool valueIsOwn = value.data() >= own.data() && value.data() <= own.data() + own.size();
      std::string& into = valueIsOwn ? scratch_ : own;
      const std::string_view result = reformatter_.reformatInto(into, value, request, lineNumber, warning);
      // scratch_ is overwritten by the next field, so a result written there is swapped into the
      // field's own buffer. Any other result is a view of text outside scratch_ and is taken as it
      // is.
      if (valueIsOwn && result.data() == scratch_.data()) {
        own.swap(scratch_);
        fields_[i] = own;
      } else {
        fields_[i] = result;
      }
      if (warning) warn_(std::move(*warning));
    });
  }
}

void ColumnStage::selectFields() {
  output_.clear();
  const bool quoted = settings_.addQuotes;
  // Groups take precedence: when there are any, the rearrange list is not looked at.
  if (!groups_.empty()) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      std::string& joined = joined_[g];
      joined.clear();
      bool first = true;
      for (const std::int64_t index : groups_[g]) {
        // Missing columns are skipped along with their joiner: "1+5+3" on a, b, c with the joiner
        // "-" gives "a-c". The separate flag, instead of a test for empty text, keeps the joiner
        // after an empty first field.
        if (index < 0 || static_cast<std::size_t>(index) >= fields_.size()) continue;
        if (!first) joined.append(columnJoiner_);
        joined.append(fields_[static_cast<std::size_t>(index)]);
        first = false;
      }
      output_.push_back({joined, quoted});
    }
    return;
  }
  for (const std::string_view field : fields_) output_.push_back({field, quoted});
  if (!rearrange_) return;
  const auto sourceCount = static_cast<std::int64_t>(fields_.size());
  // Sources are read from fields_, which stays unchanged while output_ is overwritten. The list 3,
  // 1 on a, b, c gives c, a, c: position 3 has no entry and keeps its field.
  for (std::size_t k = 0; k < rearrangeList_.size(); ++k) {
    const std::int64_t n = rearrangeList_[k];
    // A number outside the line leaves its position as it was, so 2, 9 on a, b gives b, b.
    if (n < 1 || n > sourceCount) continue;
    // A position past the end of the line appends, so a short line still gets every entry
    // that names one of its columns, in list order.
    const LineField field{fields_[static_cast<std::size_t>(n - 1)], quoted};
    if (k < output_.size()) {
      output_[k] = field;
    } else {
      output_.push_back(field);
    }
  }
}

// Several final counts run in turn: 2 and then 4 replaces the third and fourth fields with the
// second record's text. The added fields are views of that text, so finalCounts_ must stay
// unchanged while output_ is in use.
void ColumnStage::bringOutputToCount(const SetColumns& count) {
  if (count.count < 0) return;
  // Fields added here come after the quoting and are not quoted.
  output_.resize(static_cast<std::size_t>(count.count), LineField{count.text, false});
}

}  // namespace quarlo
