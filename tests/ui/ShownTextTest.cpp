// How the clipboard window's views cut a huge line or cell.
#include "ui/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlo {
namespace {

TEST(ShownText, CutsOnlyHugeTextsAndNeverInsideACharacter) {
  EXPECT_EQ(shownText("a\u00E9b"), QString::fromUtf8("a\u00E9b"));
  const std::string exactly(kMaxShownBytes, 'x');
  EXPECT_EQ(shownText(exactly).size(), static_cast<qsizetype>(kMaxShownBytes)) << "a text at the limit is whole";

  // Two bytes over the limit: both are dropped and a single ellipsis takes their place.
  const QString cut = shownText(exactly + "yz");
  EXPECT_EQ(cut, QString::fromStdString(exactly) + QChar(0x2026));

  std::string accented = "a";
  for (std::size_t i = 0; i < kMaxShownBytes; ++i) accented += "\u00E9";  // two bytes each
  const QString shown = shownText(accented);
  EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter)) << "cut between the bytes of a character";
  // The leading one-byte "a" shifts the pairs, so an even limit falls inside one. With a limit of
  // 10, "a" and (10 - 2) / 2 = 4 accented letters fill 9 bytes, the split letter is dropped, and
  // the ellipsis makes 6 characters.
  EXPECT_EQ(shown.size(), static_cast<qsizetype>(1 + (kMaxShownBytes - 2) / 2 + 1));
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
}

}  // namespace
}  // namespace quarlo
