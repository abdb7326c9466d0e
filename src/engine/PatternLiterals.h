// What the literal text of an LDML date pattern asks of any text a strict parse reads with
// it. ICU's non-lenient parse matches each literal character before a field exactly, and a
// run of white space there against at least one white space character of the text. A text
// that lacks one of those characters, or has no white space where the pattern needs some,
// cannot be read with that pattern, so a reading cascade passes over the form without asking
// ICU: most values fail most forms of a cascade, and a failing parse costs about as much as a
// successful one.
#pragma once

#include <unicode/unistr.h>

namespace quarlo {

/// False only when a strict parse with `pattern` cannot read the whole of `text`.
bool patternMayRead(const icu::UnicodeString& pattern, const icu::UnicodeString& text);

}  // namespace quarlo
