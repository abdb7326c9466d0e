// Preview rows and text from the first lines of a file.
#include "engine/PreviewRun.h"

#include "engine/RunInput.h"
#include "engine/RunStatistics.h"
#include "model/FieldsAndLinesParser.h"
#include "model/MatchStop.h"
#include "model/RecordKeys.h"
#include "model/UserDefaults.h"
#include "model/Utf8.h"

namespace quarlo {

// Fills a PreviewResult from the one selected file. run() settles the selection, record and
// settings, then readFile() reads the file twice: once for the decoded input text, then again as
// lines through the LineFlow. The flow hands each line to PreviewSink, which appends rows and text
// to the same PreviewResult, so whatever was collected before a stop or failure stays in it. The
// sink's count of lines read also decides when reading ends.
PreviewRun::PreviewRun(PrepContext& context)
    : owner_(context), log_(context.prepLog), stop_(context.stopJob), request_(context.request) {}

PreviewResult PreviewRun::run() {
  // A preview that a newer one replaces is stopped through its context's flag, even inside
  // a match that would never end.
  const MatchStopScope stopMatches(stop_.flag());
  if (const UserDefaults* defaults = request_.userDefaults) {
    lineValues_.decodeErrorReplacement = defaults->textValue(keys::DecodeErrorReplacement, "?");
    lineValues_.encodeErrorReplacement = defaults->textValue(keys::EncodeErrorReplacement, "?");
  }
  log_.clearAtLeastOneFlags();
  PreviewResult result;
  result.previewInputRows.reserve(PreviewSink::kPreviewLines);
  result.previewOutputRows.reserve(PreviewSink::kPreviewLines);
  // With no file or several selected, the result stays empty; past this check firstIndex() has a
  // value to dereference.
  if (request_.selectedFileIndexes.count() != 1) return result;
  const std::uint64_t index = *request_.selectedFileIndexes.firstIndex();
  const std::optional<InputFileRecord> record = owner_.recordAt(index);
  if (!record || stop_.requested()) return result;
  const FileSettings settings = FileSettings::fromPipeline(record->operations);
  result.previewInputLineSeparator = settings.lineSeparator;
  const std::string path = record->filePath.value_or(std::string());
  // An exception here ends up in the log, and the rows already added through the reference are
  // still returned.
  containingFailure(path, log_, [&] { readFile(index, path, *record, settings, result); });
  return result;
}

void PreviewRun::readFile(std::size_t index, const std::string& path, const InputFileRecord& record,
                          const FileSettings& settings, PreviewResult& result) {
  RunInput input(path, log_);
  if (!input.opened() || !input.workable(record.operations, settings)) return;
  // This also rewinds the descriptor, so readLines() below starts again at the first line.
  input.firstRead(settings, lineValues_.decodeErrorReplacement, result.previewInputString);
  PreviewSink sink(settings, result);
  RunStatistics statistics;  // a preview counts nothing
  RunProgress progress;      // ... and reports no progress
  LineFlow lines(path, record.operations, settings, lineValues_, sink, statistics, progress, log_,
                 [this, index, &path](std::vector<ColumnEntry> entries) {
                   owner_.recordExpectedColumns(index, path, std::move(entries), OwnerCall::Waited);
                 });
  // One thread rules out the batched path in readLines(), so the 0 is never compared with the
  // file's size.
  input.readLines(lines, 1, 0);
  sink.finish();
}

void truncateToUtf16Units(std::string& text, std::size_t units) {
  std::size_t counted = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A lead byte from 0xF0 starts a four-byte sequence, which takes two UTF-16 units. With units
    // = 2, "a" followed by an emoji is cut to "a", since 1 + 2 > 2.
    const std::size_t width = lead >= 0xF0 ? 2 : 1;
    if (counted + width > units) break;
    counted += width;
    i += utf8::sequenceLength(lead);
  }
  // A sequence cut short at the end can carry i past the size, where resize() would pad with NULs.
  if (i < text.size()) text.resize(i);
}

PreviewSink::PreviewSink(const FileSettings& settings, PreviewResult& result)
    : LineSink(settings), result_(result) {}

void PreviewSink::lineRead(std::string_view line) {
  ++result_.linesInCurrentFile;
  fields_.clear();
  if (settings_.columnSeparator.empty()) {
    fields_.emplace_back(line);
  } else {
    FieldsAndLinesParser::findFieldsInLine(line, fields_, settings_.columnSeparator, settings_.quote);
  }
  addRow(result_.previewInputRows, fields_);
}

void PreviewSink::lineKept(const std::vector<std::string>& outputFields) {
  std::vector<std::string> row = outputFields;
  addRow(result_.previewOutputRows, row);
}

// Counts lines read, not lines kept, so the output may have fewer rows than the input.
bool PreviewSink::wantsMoreLines() const { return result_.linesInCurrentFile < kPreviewLines; }

bool PreviewSink::writeText(std::string_view text) {
  result_.previewOutputString.append(text);
  return true;
}

bool PreviewSink::writeSeparator(std::string_view separator) {
  result_.previewOutputString.append(separator);
  return true;
}

void PreviewSink::addRow(PreviewRows& rows, std::vector<std::string>& fields) {
  if (settings_.splitLines || rows.empty()) {
    rows.push_back(fields);
    return;
  }
  // Without line splitting the pieces are cuts of one text, shown as one field.
  std::vector<std::string>& first = rows.front();
  // A row stored without fields has no front() to append to.
  if (first.empty()) first.emplace_back();
  if (!fields.empty()) {
    first.front().append(fields.front());
    truncateToUtf16Units(first.front(), FieldsAndLinesParser::kMaxLinePieceUnits);
  }
  // Rows {a, b} followed by {c, d} become the single field {ac}.
  first.resize(1);
}

}  // namespace quarlo
