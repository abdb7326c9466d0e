// The scan of a new input file's start and the default pipeline that follows from it.
#include "editor/InputFileScanner.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "model/Encodings.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Localized.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/Utf8.h"

namespace quarlo {

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when none starts there (overlong
// forms, surrogates, code points past U+10FFFF and cut sequences are not well formed).
std::size_t wellFormedSequenceLength(std::string_view bytes, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  // Reads `bytes[i]` unchecked, so the caller must pass an `i` below the size; decodeSample's loop
  // condition ensures that.
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 could only start overlong forms of ASCII, and 80 to BF are continuation bytes, so
  // both fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    // With lead E0, a second byte under A0 would encode a value below U+0800, which fits in two
    // bytes. With lead ED, one above 9F would reach the surrogates from U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    // The same idea for four bytes: F0 needs at least 90 to reach U+10000, and F4 at most 8F to
    // stay within U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which index up to `i + n - 1`.
  if (i + n > bytes.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

// Bytes at the end of `bytes` that begin a UTF-8 sequence the end cuts short (0 when none).
std::size_t incompleteUtf8Tail(std::string_view bytes) {
  const std::size_t size = bytes.size();
  // Three steps are enough: a four-byte sequence whose lead lies four bytes back is already
  // complete.
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto c = static_cast<unsigned char>(bytes[size - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t needed = utf8::sequenceLength(c);
    // For a tail of E2 82, the first step skips 82 and the second finds E2, which needs 3 bytes
    // but has 2, so 2 is returned. With E2 82 AC the need is met and the result is 0.
    return (c >= 0xC0 && needed > back) ? back : 0;
  }
  return 0;
}

// `bytes` decoded from `encoding` as UTF-8 text, or false when a byte or sequence is not
// valid in it.
bool decodeSample(std::string_view bytes, std::int64_t encoding, std::string& text) {
  if (!encodings::isSingleByte(encoding)) {
    for (std::size_t i = 0; i < bytes.size();) {
      const std::size_t n = wellFormedSequenceLength(bytes, i);
      if (n == 0) return false;
      i += n;
    }
    // Assigned only once every sequence has passed, so a failure here leaves `text` untouched,
    // while the single-byte branch below may leave it partly filled.
    text.assign(bytes);
    return true;
  }
  text.clear();
  for (unsigned char byte : bytes) {
    const std::optional<char32_t> cp = encodings::decodeSingleByte(encoding, byte);
    if (!cp) return false;
    utf8::append(text, *cp);
  }
  return true;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not scanned again. `from`
  // must not be empty, since it would match at every position.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool endsInCsv(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".csv";
}

}  // namespace

void scanFile(const std::string& path, std::int64_t encoding, bool& lineEndsInCR, std::int64_t& detectedFileType,
              JobLog& log) {
  // Without blocking: opening a FIFO would otherwise wait, with the window, for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    log.performAddToImportLog(LogLevel::Error,
                              localizedFormat("Error %d: Could not open \"%@\" for scan", {errno, path}));
    return;
  }
  std::string buffer(kScanSampleBytes, '\0');
  std::size_t filled = 0;
  // One read may deliver less than asked, so reading goes on until the buffer is full or the file
  // ends.
  while (filled < kScanSampleBytes) {
    const ssize_t n = ::read(fd, buffer.data() + filled, kScanSampleBytes - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is taken for the message before the close, which could overwrite it.
      log.performAddToImportLog(LogLevel::Error,
                                localizedFormat("Error %d: Could not read file \"%@\"", {errno, path}));
      ::close(fd);
      return;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (filled == 0) return;

  std::string_view bytes(buffer.data(), filled);
  // The sample stops at the first NUL; when there is none, find returns npos and substr keeps
  // everything.
  bytes = bytes.substr(0, bytes.find('\0'));
  // Only a full buffer without a NUL can have been cut by the sample limit. In a shorter file an
  // incomplete last character belongs to the file itself and makes the decoding fail.
  if (filled == kScanSampleBytes && !encodings::isSingleByte(encoding) && bytes.size() == filled) {
    bytes.remove_suffix(incompleteUtf8Tail(bytes));
  }
  std::string sample;
  if (!decodeSample(bytes, encoding, sample)) {
    log.performAddToImportLog(LogLevel::Error,
                              localizedFormat("Could not encode first line using encoding %@ in \"%@\"",
                                              {FieldsAndLinesParser::stringForEncoding(encoding), path}));
    return;
  }
  replaceAll(sample, "\r\n", "\n");
  replaceAll(sample, "\n\r", "\n");
  lineEndsInCR = sample.find('\r') != std::string::npos;
  // A tab anywhere in the sample wins, even in a file named .csv. Commas are not looked for; CSV
  // rests on the name alone.
  if (sample.find('\t') != std::string::npos) {
    detectedFileType = fileType::TabDelimited;
  } else if (sample.find('|') != std::string::npos) {
    detectedFileType = fileType::PipeDelimited;
  } else if (endsInCsv(path)) {
    detectedFileType = fileType::CSV;
  } else {
    detectedFileType = fileType::TabDelimited;
  }
  // The file did hold bytes, so an empty sample means it starts with a NUL. The type was still set
  // above, from the path.
  if (sample.empty()) {
    log.performAddToImportLog(LogLevel::Info, localizedFormat("First line was empty in \"%@\"", {path}));
  }
}

std::vector<OperationRecord> defaultPipeline(std::int64_t type, const std::string& fileName, bool dontAutoSplit) {
  // A type that is neither tab nor pipe gets the comma, and `quoted` below follows the same split.
  const std::string separator = type == fileType::TabDelimited    ? "\t"
                                : type == fileType::PipeDelimited ? "|"
                                                                  : ",";
  const bool quoted = type != fileType::TabDelimited && type != fileType::PipeDelimited;
  OperationRecord initial(op::Initial);
  // `dontAutoSplit` drops both split flags but not the quote removal: a CSV file then gets
  // RemoveQuotes alone, a tab-delimited one 0.
  initial.set(RecordKey::IntArg1, (dontAutoSplit ? 0 : flag::SplitLines + flag::SplitColumns) + (quoted ? flag::RemoveQuotes : 0));
  initial.set(RecordKey::IntArg2, encoding::UTF8);
  initial.set(RecordKey::Arg1, "\n");
  initial.set(RecordKey::Arg2, separator);
  OperationRecord final(op::Final);
  final.set(RecordKey::IntArg1, quoted ? flag::AddQuotes : 0);
  final.set(RecordKey::IntArg2, encoding::UTF8);
  final.set(RecordKey::IntArg3, writeMode::Overwrite);
  final.set(RecordKey::Arg1, "\n");
  final.set(RecordKey::Arg2, separator);
  final.set(RecordKey::Arg4, fileName);
  // The order matters, as the initial and final operations are recognised by being first and last
  // in the pipeline.
  return {initial, final};
}

InputFileRecord scannedInputFileRecord(const std::string& path, JobLog& log) {
  const std::string name = std::filesystem::path(path).filename().string();
  log.performAddToImportLog(LogLevel::Info, localizedFormat("Scanning \"%@\"", {name}));
  // This starting value is what the record keeps when the scan fails or the file is empty, because
  // scanFile then leaves it alone.
  std::int64_t type = fileType::TabDelimited;
  bool lineEndsInCR = false;
  scanFile(path, encoding::UTF8, lineEndsInCR, type, log);
  // JobEditor::addInputFiles dereferences `fileType` and `fileName` to build the default pipeline,
  // so both must be set here even after a failed scan.
  InputFileRecord record;
  record.filePath = path;
  record.fileName = name;
  record.fileEncoding = encoding::UTF8;
  record.fileType = type;
  return record;
}

}  // namespace quarlo
