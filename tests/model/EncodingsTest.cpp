// The single-byte tables: chosen bytes of each encoding, the bytes Windows CP1252 leaves
// undefined, and that encoding reverses decoding for every byte of every table.
#include "model/Encodings.h"

#include <gtest/gtest.h>

namespace quarlo::encodings {
namespace {

constexpr std::int64_t kAscii = encoding::ASCII, kCp1252 = encoding::WindowsCP1252, kMacRoman = encoding::MacRoman;

struct ByteCase {
  std::int64_t encoding;
  unsigned char byte;
  // Empty where the encoding defines no character for the byte.
  std::optional<char32_t> codePoint;
};

TEST(Encodings, DecodesChosenBytes) {
  // The last three rows name encodings without a single-byte table. They must give nothing even
  // for 0x41, rather than fall back to ASCII.
  const ByteCase cases[] = {
      {kAscii, 0x00, 0x0000}, {kAscii, 0x41, U'A'}, {kAscii, 0x7F, 0x007F}, {kAscii, 0x80, std::nullopt},
      {kAscii, 0xFF, std::nullopt},
      {kCp1252, 0x41, U'A'}, {kCp1252, 0x80, 0x20AC}, {kCp1252, 0x9F, 0x0178}, {kCp1252, 0xE9, 0x00E9},
      {kCp1252, 0xFF, 0x00FF},
      {kCp1252, 0x81, std::nullopt}, {kCp1252, 0x8D, std::nullopt}, {kCp1252, 0x8F, std::nullopt},
      {kCp1252, 0x90, std::nullopt}, {kCp1252, 0x9D, std::nullopt},
      {kMacRoman, 0x41, U'A'}, {kMacRoman, 0x80, 0x00C4}, {kMacRoman, 0x8E, 0x00E9}, {kMacRoman, 0xCA, 0x00A0},
      {kMacRoman, 0xD5, 0x2019},
      {4, 0x41, std::nullopt}, {5, 0x41, std::nullopt}, {-1, 0x00, std::nullopt},
  };
  for (const ByteCase& c : cases) {
    EXPECT_EQ(decodeSingleByte(c.encoding, c.byte), c.codePoint)
        << "encoding " << c.encoding << " byte " << static_cast<int>(c.byte);
  }
}

TEST(Encodings, EncodingReversesEveryDefinedByte) {
  for (std::int64_t encoding : {kAscii, kCp1252, kMacRoman}) {
    // Undefined bytes are skipped, so a decoder that returned nothing at all would pass the loop.
    // The count catches that: 128 for ASCII, 256 less the five undefined bytes for CP1252, and 256
    // for MacRoman.
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
      const auto cp = decodeSingleByte(encoding, static_cast<unsigned char>(b));
      if (!cp) continue;
      ++defined;
      EXPECT_EQ(encodeSingleByte(encoding, *cp), static_cast<unsigned char>(b)) << encoding << " byte " << b;
    }
    EXPECT_EQ(defined, encoding == kAscii ? 128 : encoding == kCp1252 ? 251 : 256) << encoding;
  }
}

TEST(Encodings, EncodingRefusesWhatTheTableLacks) {
  // Casting the code point to a byte would wrongly accept these: U+0081 fits in a byte but CP1252
  // leaves 0x81 undefined, MacRoman has U+00C4 at 0x80, and U+4E00 and U+1F600 would both shrink
  // to 0x00.
  const std::pair<std::int64_t, char32_t> cases[] = {
      {kAscii, 0x00E9}, {kCp1252, 0x0081}, {kCp1252, 0x4E00}, {kMacRoman, 0x0080}, {kCp1252, 0x1F600},
      {4, U'a'}, {5, U'a'}};
  for (const auto& [encoding, cp] : cases) {
    EXPECT_EQ(encodeSingleByte(encoding, cp), std::nullopt) << encoding << " U+" << std::hex << static_cast<std::uint32_t>(cp);
  }
  // One accepted character, so that an encoder which refuses everything does not pass.
  EXPECT_EQ(encodeSingleByte(kCp1252, 0x20AC), 0x80);
}

TEST(Encodings, AsciiRangeDecodesToItself) {
  for (std::int64_t encoding : {kAscii, kCp1252, kMacRoman}) EXPECT_TRUE(asciiIsIdentity(encoding)) << encoding;
  EXPECT_FALSE(asciiIsIdentity(4));
  EXPECT_FALSE(asciiIsIdentity(5));
}

}  // namespace
}  // namespace quarlo::encodings
