// The details text of a saved file.
#include "editor/SavedFileDetails.h"

#include "editor/OperationLabels.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Localized.h"

namespace quarlo {

// An unset option or column list leaves out its part, so the shortest result is the type and
// encoding lines.
std::string stringForFileDetails(const SavedFileRecord& record) {
  std::string details = localizedFormat("Type: %@\nEncoding: %@\n",
                                        {stringForInputFileType(record.fileType),
                                         FieldsAndLinesParser::stringForEncoding(record.fileEncoding)});
  if (record.skipBlankLines) details += localized("Skip blank lines\n");
  // The stored text is appended after the lookup, so the key passed to localized stays constant.
  if (record.skipLineNumbers) details += localized("Skip line numbers: ") + record.lineNumbersToSkip + "\n";
  if (record.skipLinesThatContain) details += localized("Skip that contain: ") + record.containRegex + "\n";
  if (record.containRegexCS) details += localized("Case-sensitive\n");
  // An unset list prints nothing here, while a list that was read but is empty still prints a
  // count of 0 without an order line.
  if (record.columns) {
    details += "\n";
    details += localizedFormat("Number of columns: %d\n", {static_cast<std::int64_t>(record.columns->size())});
    if (!record.columns->empty()) {
      std::string order;
      for (const SavedColumnRecord& column : *record.columns) {
        if (!order.empty()) order += ", ";
        // Saved indexes count from 0 and are shown from 1, so 2, 0, 1 reads "3, 1, 2".
        order += std::to_string(column.columnIndex + 1);
      }
      details += localizedFormat("Column order: %@\n", {order});
    }
  }
  return details;
}

}  // namespace quarlo
