// The string writer: a text is encoded grapheme cluster by cluster, a cluster the target
// encoding cannot hold whole is replaced by the encode-error replacement, and the bytes of
// the whole text go out in one write call.
//
// Every cluster's bytes end at its first zero byte, so a U+0000 counts as encoded but puts
// nothing in the output. Texts in the core are well-formed UTF-8, so UTF-8 output is the text
// itself without its NUL bytes; only the clusters still have to be counted, and plain ASCII
// is counted sixteen bytes at a time. Diagnostics for the developer go to standard error.
#include "model/StringWriter.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "model/Encodings.h"
#include "model/Graphemes.h"
#include "model/LineScanner.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {


// The bytes of `text` in single-byte `encoding`, cut at the first zero byte, or nullopt when
// one of its code points has no byte there.
std::optional<std::string> encodeSingleByteText(std::string_view text, std::int64_t encoding) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<unsigned char> byte = encodings::encodeSingleByte(encoding, utf8::decode(text, i));
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<char>(*byte));
  }
  if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

// True when `encoding` writes every ASCII character as its own byte, so ASCII clusters can be
// copied without a table lookup. Checked once per known encoding against its table.
bool keepsAscii(std::int64_t encoding) {
  static const std::array<bool, 3> known = [] {
    std::array<bool, 3> result{};
    const std::int64_t codes[] = {encoding::ASCII, encoding::WindowsCP1252, encoding::MacRoman};
    for (std::size_t k = 0; k < 3; ++k) {
      result[k] = true;
      for (char32_t cp = 0; cp < 0x80; ++cp) {
        if (encodings::encodeSingleByte(codes[k], cp) != static_cast<unsigned char>(cp)) result[k] = false;
      }
    }
    return result;
  }();
  switch (encoding) {
    case encoding::ASCII: return known[0];
    case encoding::WindowsCP1252: return known[1];
    case encoding::MacRoman: return known[2];
    default: return false;
  }
}

// The first byte at or after `from` that is outside ASCII, a CR or a NUL, or the end.
std::size_t plainAsciiEnd(std::string_view text, std::size_t from) {
  static const std::array<std::uint8_t, 256> classes = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t b = 0x80; b < table.size(); ++b) table[b] = linescan::kSlow;
    table['\r'] = table[0] = linescan::kSpecial;
    return table;
  }();
  static const linescan::StopScanner scanner = [] {
    linescan::StopScanner made;
    made.configure(classes, false);
    return made;
  }();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  return static_cast<std::size_t>(scanner.find(bytes + from, bytes + text.size()) - bytes);
}

void appendWithoutNuls(std::string& out, std::string_view text) {
  for (std::size_t start = 0;;) {
    const std::size_t zero = text.find('\0', start);
    if (zero == std::string_view::npos) {
      out.append(text.substr(start));
      return;
    }
    out.append(text.substr(start, zero - start));
    start = zero + 1;
  }
}

class SingleByteEncoder {
 public:
  SingleByteEncoder(std::int64_t encoding, std::string_view replacement)
      : encoding_(encoding), replacement_(replacement), asciiKept_(keepsAscii(encoding)) {}

  /// Appends the bytes of `cluster` (or of the replacement) to `out`; false when neither
  /// can be encoded and the cluster was dropped.
  bool encode(std::string_view cluster, std::string& out) {
    const auto lead = static_cast<unsigned char>(cluster[0]);
    if (asciiKept_ && cluster.size() == 1 && lead < 0x80) {
      if (lead != 0) out.push_back(static_cast<char>(lead));
      return true;
    }
    if (std::optional<std::string> bytes = encodeSingleByteText(cluster, encoding_)) {
      out += *bytes;
      return true;
    }
    if (!replacementBytes_) replacementBytes_ = encodeSingleByteText(replacement_, encoding_);
    if (!*replacementBytes_) {
      const std::string shown(replacement_);
      std::fprintf(stderr, "Could not encode replacement string [%s]\n", shown.c_str());
      return false;
    }
    out += **replacementBytes_;
    return true;
  }

 private:
  std::int64_t encoding_;
  std::string_view replacement_;
  bool asciiKept_;
  std::optional<std::optional<std::string>> replacementBytes_;  // encoded once, when first needed
};

}  // namespace

std::int64_t encodeString(std::string_view text, std::int64_t encoding, std::string_view encodeErrorReplacement,
                          std::int64_t& encodedCharacters, std::string& out) {
  const std::size_t before = out.size();
  if (text.empty()) return 0;
  if (encoding == encoding::UTF8) {
    // One ASCII byte (a line separator, written once per line) is one cluster.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
      ++encodedCharacters;
      if (text[0] != '\0') out.push_back(text[0]);
      return static_cast<std::int64_t>(out.size() - before);
    }
    encodedCharacters += static_cast<std::int64_t>(graphemes::countClusters(text));
    appendWithoutNuls(out, text);
    return static_cast<std::int64_t>(out.size() - before);
  }
  SingleByteEncoder encoder(encoding, encodeErrorReplacement);
  if (!keepsAscii(encoding)) {
    graphemes::forEachCluster(text, [&](std::string_view cluster) {
      if (encoder.encode(cluster, out)) ++encodedCharacters;
    });
    return static_cast<std::int64_t>(out.size() - before);
  }
  // An ASCII byte other than CR and NUL that an ASCII byte follows is a cluster of its own,
  // and the encoding writes it as itself: such runs are copied whole, the clusters between
  // them encoded one by one. The byte before one outside ASCII may hold to it (a combining
  // mark), so it is encoded with its cluster.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = plainAsciiEnd(text, at);
    if (end < text.size() && end > at && static_cast<unsigned char>(text[end]) >= 0x80) --end;
    out.append(text.substr(at, end - at));
    encodedCharacters += static_cast<std::int64_t>(end - at);
    if (end == text.size()) break;
    const std::size_t clusterEnd = graphemes::clusterEnd(text, end);
    if (encoder.encode(text.substr(end, clusterEnd - end), out)) ++encodedCharacters;
    at = clusterEnd;
  }
  return static_cast<std::int64_t>(out.size() - before);
}

std::int64_t writeStringToFileDescriptor(int fd, std::string_view text, std::int64_t encoding,
                                         std::string_view encodeErrorReplacement, std::int64_t& encodedCharacters) {
  if (text.empty()) return 0;
  // One buffer per thread: the run writes every output line through here.
  thread_local std::string bytes;
  bytes.clear();
  encodeString(text, encoding, encodeErrorReplacement, encodedCharacters, bytes);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      std::fprintf(stderr, "Could not write string [%s] to file, errno: %d\n", bytes.c_str() + written, error);
      errno = error;
      return -1;
    }
    written += static_cast<std::size_t>(result);
  }
  return static_cast<std::int64_t>(written);
}

}  // namespace quarlo
