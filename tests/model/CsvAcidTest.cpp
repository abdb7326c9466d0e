// An outside check of the reader and the field splitter together: every file of the public
// CSV acid test, read as UTF-8 with its own line end and double quotes and split at commas,
// must give the header and the values of its JSON twin. The collection lives beside the
// checkout (not in a user's clone), so without it the test says that it skipped.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "support/LineReaderHarness.h"

namespace quarlo {
namespace {

namespace fs = std::filesystem;

const fs::path kSpectrum = fs::path(QUARLO_SHARED_TESTDATA) / "csv-spectrum";

// Where this system's defined result differs from the collection's JSON, the value it must
// give instead, with why. Anything not listed must match the JSON exactly.
struct KnownDifference {
  const char* file;
  std::size_t row;
  const char* column;
  const char* value;
};
const KnownDifference kKnownDifferences[] = {
    // The collection's JSON has a different phone number from its own CSV.
    {"location_coordinates", 0, "Contact Phone Number", "2095257564"},
    // A quote inside an unquoted field opens quotes here and is removed, as every quote
    // outside quotes is; the collection keeps such quotes as text.
    {"location_coordinates", 0, "Location Coordinates",
     "37\xEF\xBF\xBD" "36'37.8N 121\xEF\xBF\xBD" "2'17.9W"},
};

std::string expectedValue(const std::string& file, std::size_t row, const std::string& column,
                          const nlohmann::json& record) {
  for (const KnownDifference& d : kKnownDifferences) {
    if (file == d.file && row == d.row && column == d.column) return d.value;
  }
  return record[column].get<std::string>();
}

// The fields of every line of `csv`, read and split as a job run does.
std::vector<std::vector<std::string>> readRecords(const fs::path& csv) {
  testing::ReadSetting setting;
  setting.quote = "\"";
  setting.lineSeparator = csv.stem().string().ends_with("_crlf") ? "\r\n" : "\n";
  setting.columnSeparator = ",";
  testing::ByteSource source(testing::readWholeFile(csv), 0);
  const testing::ReadResult result = testing::readAll(source.fd(), setting);
  EXPECT_TRUE(result.messages.empty()) << result.messages;
  std::vector<std::vector<std::string>> records;
  for (const testing::ReadCall& call : result.calls) {
    EXPECT_NE(call.status, kReadFailed);
    if (call.status == kReadEndOfFile && call.text.empty()) continue;
    std::vector<std::string> fields;
    FieldsAndLinesParser::findFieldsInLine(call.text, fields, ",", "\"");
    records.push_back(std::move(fields));
  }
  return records;
}

TEST(CsvSpectrum, EveryFileGivesTheFieldsOfItsJson) {
  if (!fs::is_directory(kSpectrum / "csvs")) {
    GTEST_SKIP() << "skipped: the CSV acid test is not at " << kSpectrum << " (it lives beside the checkout)";
  }
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSpectrum / "csvs")) {
    if (entry.path().extension() != ".csv") continue;
    ++files;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::ifstream jsonFile(kSpectrum / "json" / (name + ".json"));
    ASSERT_TRUE(jsonFile) << "no JSON for " << name;
    nlohmann::json expected = nlohmann::json::parse(jsonFile);
    if (expected.is_object()) expected = nlohmann::json::array({expected});  // a file of one record

    const auto records = readRecords(entry.path());
    ASSERT_FALSE(records.empty());
    const std::vector<std::string>& header = records.front();
    ASSERT_EQ(records.size() - 1, expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
      const std::vector<std::string>& fields = records[row + 1];
      ASSERT_EQ(fields.size(), header.size()) << "row " << row;
      for (std::size_t column = 0; column < header.size(); ++column) {
        ASSERT_TRUE(expected[row].contains(header[column])) << "header " << header[column];
        EXPECT_EQ(fields[column], expectedValue(name, row, header[column], expected[row]))
            << "row " << row << " column " << header[column];
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quarlo
