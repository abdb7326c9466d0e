/*
 * Maps pop-up tags to stored encoding codes and back; the two switches must stay each other's
 * inverse. An unlisted code shows as tag 1, which converts back to UTF-8.
 */
#include "editor/EncodingTags.h"

#include "model/InputFileRecord.h"

namespace quarlo {

std::int64_t tagForEncodingCode(std::int64_t code) {
  switch (code) {
    case encoding::WindowsCP1252: return 2;
    case encoding::MacRoman: return 3;
    case encoding::ASCII: return 4;
    default: return 1;
  }
}

std::int64_t encodingCodeForTag(std::int64_t tag) {
  switch (tag) {
    case 2: return encoding::WindowsCP1252;
    case 3: return encoding::MacRoman;
    case 4: return encoding::ASCII;
    default: return encoding::UTF8;
  }
}

}  // namespace quarlo
