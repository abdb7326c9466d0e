// The string writer: a text encoded grapheme cluster by cluster into one of the encodings the
// reader decodes, with an encode-error replacement in place of a cluster the encoding cannot
// hold, and the bytes of the whole text written with as few write calls as the system takes.
// Nothing here keeps state between calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarlo {

/// Encodes `text` cluster by cluster into `out` (bytes of `encoding`), putting the encoded
/// `encodeErrorReplacement` in place of a cluster the encoding cannot hold; adds the number
/// of clusters encoded to `encodedCharacters`. A cluster whose replacement cannot be encoded
/// either is dropped and reported on standard error. A cluster's bytes end at its first zero
/// byte. Returns the number of bytes appended.
std::int64_t encodeString(std::string_view text, std::int64_t encoding, std::string_view encodeErrorReplacement,
                          std::int64_t& encodedCharacters, std::string& out);

/// encodeString, then writes the bytes to `fd`. Returns the bytes written (0 for an empty
/// text), or -1 when a write failed (errno tells why).
std::int64_t writeStringToFileDescriptor(int fd, std::string_view text, std::int64_t encoding,
                                         std::string_view encodeErrorReplacement, std::int64_t& encodedCharacters);

}  // namespace quarlo
