// The fast cluster walk must agree with ICU's character BreakIterator everywhere; random
// texts drawn from characters of every Grapheme_Cluster_Break kind check that it does.
#include "model/Graphemes.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <random>
#include <set>

#include "support/EveryWidth.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {

// Boundaries (byte offsets) of `text` as ICU finds them, the end included.
std::vector<std::size_t> icuBoundaries(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  UText utext = UTEXT_INITIALIZER;
  utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
  it->setText(&utext, status);
  std::vector<std::size_t> result;
  for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) result.push_back(static_cast<std::size_t>(b));
  utext_close(&utext);
  return result;
}

std::string randomMixedText(std::mt19937& random, std::size_t codePoints) {
  static const char32_t kPool[] = {
      U'a', U'b', U',', U'"', U'\t', U'\r', U'\n', 0x07,          // Other, CR, LF, Control
      0x0301, 0x0308, 0xFE0F, 0x1F3FB,                             // Extend (emoji modifier too)
      0x200D,                                                      // ZWJ
      0x1F600, 0x1F468, 0x2764, 0x00A9,                            // Extended_Pictographic
      0x1F1E9, 0x1F1EA, 0x1F1FA,                                   // Regional_Indicator
      0x1100, 0x1161, 0x11A8, 0xAC00, 0xAC01,                      // Hangul L V T LV LVT
      0x0600, 0x0D4E, 0x110BD,                                     // Prepend
      0x0903, 0x093E,                                              // SpacingMark
      0x00E9, 0x4E2D, 0x10348,                                     // plain non-ASCII
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPool) - 1);
  std::string text;
  for (std::size_t i = 0; i < codePoints; ++i) utf8::append(text, kPool[pick(random)]);
  return text;
}

TEST(Graphemes, WalkAgreesWithIcuOnMixedText) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = randomMixedText(random, 1 + round % 40);
    std::vector<std::size_t> ours;
    for (std::size_t pos = 0; pos < text.size(); pos = graphemes::clusterEnd(text, pos)) {
      ours.push_back(graphemes::clusterEnd(text, pos));
    }
    ASSERT_EQ(ours, icuBoundaries(text)) << "round " << round;
    EXPECT_EQ(graphemes::countClusters(text), ours.size());
  }
}

// Every cluster ICU finds is whole; every other run of code points between two code point
// starts is not.
TEST(Graphemes, WholeClusterTestAgreesWithIcu) {
  std::mt19937 random(11);
  for (int round = 0; round < 1500; ++round) {
    const std::string text = randomMixedText(random, 1 + round % 12);
    const std::vector<std::size_t> ends = icuBoundaries(text);
    std::set<std::pair<std::size_t, std::size_t>> clusters;
    std::size_t begin = 0;
    for (std::size_t end : ends) clusters.insert({std::exchange(begin, end), end});
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    for (std::size_t a = 0; a < starts.size(); ++a) {
      for (std::size_t b = a + 1; b < starts.size() && b <= a + 4; ++b) {
        const bool expected = clusters.count({starts[a], starts[b]}) != 0;
        ASSERT_EQ(graphemes::isWholeCluster(text, starts[a], starts[b]), expected)
            << "round " << round << " bytes " << starts[a] << ".." << starts[b];
      }
    }
  }
}

// The count looks at sixteen or sixty-four bytes at a time and passes over ASCII and plain
// letters without decoding them, so it is checked on long texts too: stretches of ASCII and
// of letters of every length, so that marks, emoji, CR LF and sequences fall on every position
// of a block and across two; some texts are longer than the narrow count's 4080-byte rounds.
// Both widths are checked where the machine has the wider.
class GraphemeCount : public testing::EveryWidth<> {};

TEST_P(GraphemeCount, AgreesWithIcuOnLongTexts) {
  static const char* const kPlain[] = {"a", "Zo\u00EB", "\u00B1", "\u03BB\u0416", "\u4E2D\u6771",
                                       "\u20AC", "\u2713", ",", "\r\n", "\"\""};
  std::mt19937 random(13);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t pieces = round % 50 == 0 ? 1500 : 1 + round % 30;
    for (std::size_t p = 0; p < pieces; ++p) {
      if (random() % 3 == 0) {
        text += randomMixedText(random, 1 + random() % 3);
      } else {
        for (std::size_t k = random() % 20; k > 0; --k) text += kPlain[random() % std::size(kPlain)];
        text.append(random() % 18, 'x');
      }
    }
    ASSERT_EQ(graphemes::countClusters(text), icuBoundaries(text).size()) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, GraphemeCount, testing::everyWidth(), testing::widthName);

TEST(Graphemes, SingleClusterTexts) {
  const struct {
    const char* text;
    bool single;
  } cases[] = {
      {",", true},
      {"\r\n", true},
      {"e\u0301", true},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", true},  // family emoji joined by ZWJ
      {"\U0001F1E9\U0001F1EA", true},                        // a flag
      {", ", false},
      {"\n\r", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(graphemes::isSingleCluster(c.text), c.single) << c.text;
}

}  // namespace
}  // namespace quarlo
