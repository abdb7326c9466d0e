/*
 * Exercises the conversion of UTF-8 text into a numbered target encoding, once appending to a
 * string and once writing to a file descriptor. A table drives the form in memory, while a fixture
 * gives the descriptor form a new temporary file for each test. Both return the number of bytes
 * produced and report the clusters handled through a counter passed by reference.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "model/FieldsAndLinesParser.h"

namespace quarlo {
namespace {

struct EncodeCase {
  const char* name;
  std::string text;
  std::int64_t encoding;
  std::string replacement;
  std::string bytes;
  // Clusters, not bytes: x, é, the emoji and CR LF count 4 though they take 9 bytes. A cluster
  // removed by an empty replacement still counts, but one dropped because the replacement cannot
  // be encoded does not.
  std::int64_t counted;
};

TEST(StringWriter, EncodesClusterByClusterWithReplacement) {
  const EncodeCase cases[] = {
      {"CP1252 euro", "a\u20ACb", 12, "?", "a\x80" "b", 3},
      {"ASCII replaces euro", "a\u20ACb", 1, "?", "a?b", 3},
      {"Mac Roman", "\u00E9\u2020", 30, "?", "\x8E\xA0", 2},
      {"UTF-8 copied", "x\u00E9\U0001F600\r\n", 4, "?", "x\u00E9\U0001F600\r\n", 4},
      {"UTF-8 long ASCII with CR LF", "abcdefgh\r\nijklmnopqrstu", 4, "?", "abcdefgh\r\nijklmnopqrstu", 22},
      {"UTF-8 accent joins the letter before", "abcdefge\u0301", 4, "?", "abcdefge\u0301", 8},
      {"NUL counts but writes nothing", std::string("a\0b", 3), 4, "?", "ab", 3},
      {"one ASCII byte, as a line separator", "\n", 4, "?", "\n", 1},
      {"a lone NUL counts and writes nothing", std::string("\0", 1), 4, "?", "", 1},
      {"NUL in CP1252", std::string("a\0b", 3), 12, "?", "ab", 3},
      {"decomposed accent replaced whole", "e\u0301x", 12, "?", "?x", 2},
      {"emoji is one cluster, one replacement", "\U0001F468\u200D\U0001F469!", 30, "*", "*!", 2},
      {"multi-character replacement", "\u4E2D", 1, "<?>", "<?>", 1},
      {"empty replacement removes", "a\u4E2Db", 1, "", "ab", 3},
      {"replacement that cannot be encoded drops", "a\u4E2Db", 1, "\u00E9", "ab", 2},
      {"replacement cut at its NUL", "\u4E2D", 12, std::string("#\0#", 3), "#", 1},
      {"unknown encoding holds nothing", "ab", 5, "?", "", 0},
      {"empty text", "", 12, "?", "", 0},
  };
  for (const EncodeCase& c : cases) {
    std::int64_t counted = 0;
    // Not empty at the start, to show that output is appended and that the returned size covers
    // the new bytes alone.
    std::string out = "old";
    const std::int64_t appended =
        FieldsAndLinesParser::encodeString(c.text, c.encoding, c.replacement, counted, out);
    EXPECT_EQ(out, "old" + c.bytes) << c.name;
    EXPECT_EQ(appended, static_cast<std::int64_t>(c.bytes.size())) << c.name;
    EXPECT_EQ(counted, c.counted) << c.name;
  }
}

class StringWriterFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "string_writer_XXXXXX";
    // mkstemp writes the real name over the X characters, so path_ is valid for the later reads
    // and removal only after this call.
    fd_ = ::mkstemp(path_.data());
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a failed SetUp, when fd_ is still -1.
    if (fd_ >= 0) ::close(fd_);
    std::remove(path_.c_str());
  }
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string path_;
  int fd_ = -1;
};

TEST_F(StringWriterFile, WritesBytesAndAddsToTheCounter) {
  std::int64_t counted = 10;
  EXPECT_EQ(FieldsAndLinesParser::writeStringToFileDescriptor(fd_, "a\u20ACb", 12, "?", counted), 3);
  EXPECT_EQ(FieldsAndLinesParser::writeStringToFileDescriptor(fd_, "", 12, "?", counted), 0);
  EXPECT_EQ(FieldsAndLinesParser::writeStringToFileDescriptor(fd_, "\u20AC\n", 1, "?", counted), 2);
  // The counter is added to, never reset: 10 + 3 + 0 + 2 = 15.
  EXPECT_EQ(counted, 15);
  EXPECT_EQ(contents(), "a\x80" "b?\n");
}

TEST_F(StringWriterFile, FailedWriteGivesMinusOneAndErrno) {
  const int readOnly = ::open(path_.c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  std::int64_t counted = 0;
  // Cleared so that the EBADF below can only come from this write.
  errno = 0;
  EXPECT_EQ(FieldsAndLinesParser::writeStringToFileDescriptor(readOnly, "abc", 4, "?", counted), -1);
  EXPECT_EQ(errno, EBADF);
  ::close(readOnly);
}

}  // namespace
}  // namespace quarlo
