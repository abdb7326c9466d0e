// The column stage: a kept line is split into fields at the column separator, the column
// operations change the fields in pipeline order, Join Columns or Rearrange Columns selects
// and orders them, quotes are added, Set Final Number of Columns brings them to a count, and
// the fields are joined into the output line. Without a column separator the line is its own
// single field and nothing else happens.
//
// Everything fixed for the file (column lists, patterns, groups, the rearrange list) is read
// once when the stage is made. Per line the fields are views: into the line, into the
// splitter's storage, into the stage's own buffers for fields an edit changed, into a
// record's text, or into the dates the reformatter remembers; a field is copied only when an
// edit makes a text that is not kept elsewhere already, and the output line is put together
// (and quoted) straight from the views. Buffers are reused from line to line.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/FileSettings.h"
#include "engine/ValueReformatter.h"
#include "model/FieldQuoting.h"
#include "model/TextEdits.h"
#include "model/IndexSet.h"
#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"

namespace quarlo {

class JobLog;

/// Where the column stage sends a reformat warning (a level 1 entry of the job log).
using ColumnWarningHandler = std::function<void(std::string warning)>;

/// The handler that adds each warning to `log` at once.
ColumnWarningHandler warningsTo(JobLog& log);

/// Brings `fields` to `count` fields: removes those from position `count` on, or appends
/// copies of `text`. A negative count leaves them as they are.
void bringToColumnCount(std::vector<std::string>& fields, std::int64_t count, std::string_view text);

class ColumnStage {
 public:
  /// Prepares the column records of `pipeline` for a file read with `settings`. Reformat
  /// warnings go to `warn` as they arise. The stage refers to `pipeline` and `settings`,
  /// which must outlive it.
  ColumnStage(const std::vector<OperationRecord>& pipeline, const FileSettings& settings,
              ValueReformatter& reformatter, ColumnWarningHandler warn);
  ColumnStage(const ColumnStage&) = delete;
  ColumnStage& operator=(const ColumnStage&) = delete;

  /// Runs the stage over `line`, the `lineNumber`th line read (1-based): `outputFields` gets
  /// the output fields and `outputLine` the output line text.
  void process(std::string_view line, std::int64_t lineNumber, std::vector<std::string>& outputFields,
               std::string& outputLine);
  /// process() for a caller that needs the output fields only sometimes: they are made only
  /// when `outputFields` is not null.
  void processLine(std::string_view line, std::int64_t lineNumber, std::string& outputLine,
                   std::vector<std::string>* outputFields);

  /// The column entries recorded for the first kept line: `rawLine` as read (before the line
  /// operations), split into fields, brought to the first Set Initial Number of Columns.
  std::vector<ColumnEntry> expectedColumns(std::string_view rawLine) const;

 private:
  struct ColumnEdit {
    IndexSet columns;
    std::variant<TextTrim, TextReplace, ReformatRequest> edit;
  };
  struct SetColumns {
    std::int64_t count;
    std::string text;
  };
  using Step = std::variant<ColumnEdit, SetColumns>;

  void applyStep(Step& step, std::int64_t lineNumber);
  /// The stage's own text of field `index`, which an edit may fill.
  std::string& changedField(std::size_t index);
  /// Field `index` becomes the text of `changed`, which is swapped into the stage's buffer.
  void keepChanged(std::size_t index, std::string& changed);
  void selectFields();
  void bringOutputToCount(const SetColumns& count);

  // Calls `edit(index)` for each field index that is in `columns`.
  template <typename Edit>
  void forListedFields(const IndexSet& columns, Edit&& edit);

  const FileSettings& settings_;
  ValueReformatter& reformatter_;
  ColumnWarningHandler warn_;
  std::vector<Step> steps_;                         // 301, 302, 303 and 351 in pipeline order
  std::vector<std::vector<std::int64_t>> groups_;   // first Join Columns: 0-based indexes, -1 none
  std::string columnJoiner_;
  bool rearrange_ = false;                          // a Rearrange Columns record is present
  std::vector<std::int64_t> rearrangeList_;         // its 1-based source numbers
  std::vector<SetColumns> finalCounts_;             // every 361 in order
  const SetColumns* initialCount_ = nullptr;        // the first 351, for the recorded columns
  std::vector<std::string_view> fields_;            // the line's fields, reused for every line
  std::string splitStorage_;                        // fields the splitter put together
  std::deque<std::string> changed_;                 // by index: fields an edit changed (a deque,
                                                    // so growing it moves none of them)
  std::string scratch_;                             // an edit's result before it is kept
  std::vector<std::string> joined_;                 // by group: the Join Columns results
  std::vector<LineField> output_;
};

}  // namespace quarlo
