// A preview run: the one selected input file of the context read on the owning thread into
// a PreviewResult, with the same line flow as a job run. Its sink keeps the lines (the rows
// of fields as read and as output, and the output text as a job run would write it) instead
// of writing a file, and reading stops after ten lines so a preview is as quick on any file
// size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/LineFlow.h"
#include "engine/LineSink.h"
#include "engine/OwnerThread.h"
#include "engine/PrepContext.h"

namespace quarlo {

class PreviewRun {
 public:
  explicit PreviewRun(PrepContext& context);
  PreviewRun(const PreviewRun&) = delete;
  PreviewRun& operator=(const PreviewRun&) = delete;

  /// The preview of the request's selected file: empty unless exactly one file, of the list,
  /// is selected. Problems go to the job log; the file's first kept line's columns go into
  /// its record.
  PreviewResult run();

 private:
  void readFile(std::size_t index, const std::string& path, const InputFileRecord& record,
                const FileSettings& settings, PreviewResult& result);

  OwnerThread owner_;
  JobLog& log_;
  const StopFlag& stop_;
  const PrepRequest& request_;
  RunLineValues lineValues_;
};

class PreviewSink : public LineSink {
 public:
  /// Lines read from one file before a preview stops.
  static constexpr std::int64_t kPreviewLines = 10;

  PreviewSink(const FileSettings& settings, PreviewResult& result);

  bool showsLines() const override { return true; }
  void lineRead(std::string_view line) override;
  void lineKept(const std::vector<std::string>& outputFields) override;
  bool wantsMoreLines() const override;

 protected:
  bool writeText(std::string_view text) override;
  bool writeSeparator(std::string_view separator) override;

 private:
  /// Adds `fields` as a row; without line splitting the pieces after the first extend the
  /// first row's first field instead, up to one piece's length in all.
  void addRow(PreviewRows& rows, std::vector<std::string>& fields);

  PreviewResult& result_;
  std::vector<std::string> fields_;  // reused for every line read
};

/// `text` cut to at most `units` UTF-16 code units, never inside a character.
void truncateToUtf16Units(std::string& text, std::size_t units);

}  // namespace quarlo
