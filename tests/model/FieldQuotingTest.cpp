// The blockwise forms of the add-quotes rule against the plain one: fields whose quotes stand
// at every position around the word and block edges (8, 16 and 64 bytes), empty fields and
// fields of quotes only, each field at the very end of its own allocation so that a read past
// it shows under the address sanitizer; at every width of the scans.
#include "model/FieldQuoting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/EveryWidth.h"

namespace quarlo {
namespace {

// Every field of the table: for lengths around the edges, one without a quote, one with a
// quote at each position, one with two quotes side by side at each position, and one all
// quotes.
std::vector<std::string> fieldTable() {
  std::vector<std::string> fields;
  for (const std::size_t n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 79, 80, 81, 127, 128, 129}) {
    std::string plain(n, 'a');
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<char>('a' + i % 26);
    fields.push_back(plain);
    fields.emplace_back(n, '"');
    for (std::size_t at = 0; at < n; ++at) {
      std::string one = plain;
      one[at] = '"';
      fields.push_back(one);
      if (at + 1 < n) {
        one[at + 1] = '"';
        fields.push_back(one);
      }
    }
  }
  return fields;
}

// A copy of `text` that ends where its allocation ends.
class TightText {
 public:
  explicit TightText(const std::string& text) : bytes_(new char[text.size()]), size_(text.size()) {
    text.copy(bytes_.get(), text.size());
  }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

class FieldQuotingTest : public testing::EveryWidth<> {};

TEST_P(FieldQuotingTest, AQuotedOrCopiedFieldIsWhatThePlainRuleGives) {
  std::string line = "left from before";  // storage reused, as from line to line
  for (const std::string& field : fieldTable()) {
    const TightText tight(field);
    const LineField quoted[] = {{tight.view(), true}};
    joinFieldsInto(line, quoted, ",");
    ASSERT_EQ(line, quotedField(field)) << field;
    const LineField copied[] = {{tight.view(), false}};
    joinFieldsInto(line, copied, ",");
    ASSERT_EQ(line, field);
  }
}

TEST_P(FieldQuotingTest, ALineIsItsFieldsJoinedQuotedWhereMarked) {
  const std::vector<std::string> table = fieldTable();
  for (const std::string separator : {",", "", "<->"}) {
    // Neighbouring fields of the table, each quoted or not, so that every field follows
    // fields of other lengths and of either kind.
    for (std::size_t first = 0; first + 3 <= table.size(); first += 7) {
      std::vector<TightText> texts;
      std::vector<LineField> fields;
      std::string expected;
      for (std::size_t k = 0; k < 3; ++k) {
        texts.emplace_back(table[first + k]);
      }
      for (std::size_t k = 0; k < 3; ++k) {
        const bool quoted = (first + k) % 2 == 0;
        fields.push_back({texts[k].view(), quoted});
        if (k > 0) expected += separator;
        if (quoted) {
          appendQuotedField(expected, table[first + k]);
        } else {
          expected += table[first + k];
        }
      }
      std::string line;
      joinFieldsInto(line, fields, separator);
      ASSERT_EQ(line, expected) << "separator " << separator << ", fields from " << first;
    }
  }
  std::string line = "x";
  joinFieldsInto(line, {}, ",");
  EXPECT_EQ(line, "");
}

INSTANTIATE_TEST_SUITE_P(Widths, FieldQuotingTest, testing::everyWidth(), testing::widthName);

}  // namespace
}  // namespace quarlo
