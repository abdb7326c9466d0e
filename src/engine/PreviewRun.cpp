// Preview rows and text from the first lines of a file.
#include "engine/PreviewRun.h"

#include "model/FieldsAndLinesParser.h"
#include "model/Utf8.h"

namespace quarlo {

void truncateToUtf16Units(std::string& text, std::size_t units) {
  std::size_t counted = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t width = lead >= 0xF0 ? 2 : 1;
    if (counted + width > units) break;
    counted += width;
    i += utf8::sequenceLength(lead);
  }
  if (i < text.size()) text.resize(i);
}

PreviewSink::PreviewSink(const FileSettings& settings, PrepContext& context)
    : LineSink(settings), context_(context) {}

void PreviewSink::lineRead(std::string_view line) {
  ++context_.linesInCurrentFile;
  fields_.clear();
  if (settings_.columnSeparator.empty()) {
    fields_.emplace_back(line);
  } else {
    FieldsAndLinesParser::findFieldsInLine(line, fields_, settings_.columnSeparator, settings_.quote);
  }
  addRow(context_.previewInputRows, fields_);
}

void PreviewSink::lineKept(const std::vector<std::string>& outputFields) {
  std::vector<std::string> row = outputFields;
  addRow(context_.previewOutputRows, row);
}

bool PreviewSink::wantsMoreLines() const { return context_.linesInCurrentFile < kPreviewLines; }

bool PreviewSink::writeText(std::string_view text) {
  context_.previewOutputString.append(text);
  return true;
}

bool PreviewSink::writeSeparator(std::string_view separator) {
  context_.previewOutputString.append(separator);
  return true;
}

void PreviewSink::addRow(PreviewRows& rows, std::vector<std::string>& fields) {
  if (settings_.splitLines || rows.empty()) {
    rows.push_back(fields);
    return;
  }
  // Without line splitting the pieces are cuts of one text, shown as one field.
  std::vector<std::string>& first = rows.front();
  if (first.empty()) first.emplace_back();
  if (!fields.empty()) {
    first.front().append(fields.front());
    truncateToUtf16Units(first.front(), FieldsAndLinesParser::kMaxLinePieceUnits);
  }
  first.resize(1);
}

}  // namespace quarlo
