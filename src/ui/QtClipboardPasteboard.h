// The system clipboard behind the clipboard workspace's pasteboard seam: plain text on the
// CLIPBOARD selection (what Ctrl+C and Ctrl+V use, not the middle-button selection).
#pragma once

#include "clipboard/ClipboardViews.h"

namespace quarlo {

class QtClipboardPasteboard : public ClipboardPasteboard {
 public:
  std::optional<std::string> readText() override;
  /// Writes the text and reads it back: a clipboard another program holds on to (the X
  /// selection could not be taken) reads back other text, and the write counts as refused.
  bool writeText(std::string_view text) override;
};

}  // namespace quarlo
