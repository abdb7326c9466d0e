// The encoding pop-ups (decode as, encode as) list UTF-8, Windows CP1252, Mac Roman and
// ASCII under the tags 1 to 4; records store the encoding code. These convert between them.
#pragma once

#include <cstdint>

namespace quarlo {

/// Tag of the pop-up item for encoding `code`: 12 -> 2, 30 -> 3, 1 -> 4, every other code 1
/// (UTF-8, the encoding the system falls back to everywhere).
std::int64_t tagForEncodingCode(std::int64_t code);

/// Encoding code of pop-up item `tag`: 2 -> 12, 3 -> 30, 4 -> 1, every other tag 4.
std::int64_t encodingCodeForTag(std::int64_t tag);

}  // namespace quarlo
