// The sink of a preview run: lines go into the preview state of the context (the rows of
// fields as read and as output, and the output text as a job run would write it) instead of
// a file, and reading stops after ten lines so a preview is as quick on any file size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/LineSink.h"
#include "engine/PrepContext.h"

namespace quarlo {

class PreviewSink : public LineSink {
 public:
  /// Lines read from one file before a preview stops.
  static constexpr std::int64_t kPreviewLines = 10;

  PreviewSink(const FileSettings& settings, PrepContext& context);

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

  PrepContext& context_;
  std::vector<std::string> fields_;  // reused for every line read
};

/// `text` cut to at most `units` UTF-16 code units, never inside a character.
void truncateToUtf16Units(std::string& text, std::size_t units);

}  // namespace quarlo
