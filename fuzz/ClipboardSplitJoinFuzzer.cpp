// The clipboard grid's Split and Join: for any text Split takes whole (within the grid's
// limits), Join without quotes of Split without quotes gives the text back, at any line and
// column separators. Split cuts lines at exact occurrences and cells only where the column
// separator stands as a whole cluster, and Join puts back exactly what was cut, so this is
// the identity the window's Split then Join relies on.
#include "FuzzInput.h"
#include "clipboard/ClipboardSplitJoin.h"
#include "model/Utf8.h"

namespace {

using namespace quarlo;
using fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  static const char* const lineSeparators[] = {"\n", "\r\n", "\r", "", "|", "ab", "\u2028", "\n\n"};
  static const char* const columnSeparators[] = {"\t", ",", ";", "", "\"", "\u00A6", "\U0001F600",
                                                 "e\u0301", "\r\n", "\n", ", "};
  const std::string_view lineSeparator = input.pick(lineSeparators);
  const std::string_view columnSeparator = input.pick(columnSeparators);
  // The clipboard only ever holds valid UTF-8 (the pasteboard reader replaces the rest).
  const std::string text = utf8::validated(input.rest());
  const SplitResult split = splitClipboardText(text, lineSeparator, columnSeparator, false);
  if (split.status != SplitResult::Status::kSplit) return 0;
  const std::string joined = joinClipboardGrid(split.rows, lineSeparator, columnSeparator, false);
  require(joined == text, "Join of Split is not the text", joined);
  return 0;
}
