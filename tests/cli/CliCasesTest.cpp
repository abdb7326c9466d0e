// Golden end-to-end cases of quarlo-cli. Each folder of cases/ is one test:
//   cmd          the arguments, one line, as a shell would read them; {CASE} stands for the
//                case folder, {TMP} for a fresh temporary folder (also QUARLO_HOME and the
//                working directory)
//   tmp/         optional: files copied into {TMP} first (a data folder in a given state)
//   setup        optional: quarlo-cli argument lines run first, in order, in the same {TMP}
//                (for a case that needs a saved job); each must exit 0, their output is dropped
//   stdin        optional: standard input (else empty)
//   expout       expected standard output; when absent, `expout-lines` may list lines that
//                must each appear in it (for texts such as --help that grow with every
//                subcommand); with neither, standard output must be empty
//   experr       expected standard error, the whole text; required of every `run` case, whose
//                job log it pins entry by entry (else optional, and not compared when absent).
//                The date and time of the "Job started" and "Job ended" entries are written
//                as <date>, the only part of a log that changes from run to run. The log
//                file, {TMP}/Log/LastLog.txt, must hold the same text after a run that got
//                under way (status 0 or 1), unless the case's tmp/ puts something at Log
//   status       the expected exit status
//   expected/    optional: the files the command must leave in {TMP}/out/, no more, no fewer
// In what the command prints, the actual temporary and case folders are written back as
// {TMP} and {CASE} before comparing, so expected texts can name files in them.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace quarlo {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(QUARLO_CLI_CASES))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string withoutTrailingLineBreaks(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

/// `text` with the date and time of each "Job started" and "Job ended" entry written as
/// <date>. Only the medium date and time styles of the tests' locale (en_US) are taken for
/// one, so an entry whose date is missing or has another form still shows in the comparison.
std::string withRunDatesMasked(const std::string& text) {
  // "Dec 19, 2026, 9:15:02 AM", with a narrow no-break space before AM in newer ICU data.
  static const std::regex entry(
      "^(Job started|Job ended) [A-Z][a-z]{2} [0-9]{1,2}, [0-9]{4}, "
      "[0-9]{1,2}:[0-9]{2}:[0-9]{2}(?: |\xE2\x80\xAF)[AP]M$");
  std::istringstream lines(text);
  std::string masked;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    masked += std::regex_match(line, match, entry) ? match[1].str() + " <date>" : line;
    if (!lines.eof()) masked += '\n';
  }
  return masked;
}

/// Single-quotes `text` for /bin/sh.
std::string shellQuoted(const std::string& text) {
  return "'" + replaceAll(text, "'", "'\\''") + "'";
}

/// Relative paths of the regular files below `folder`.
std::set<std::string> filesBelow(const fs::path& folder) {
  std::set<std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
  return files;
}

// What runs the binary when it was built for another machine (an emulator), with a space
// after it; empty when the binary runs as it is.
const std::string kCliRunner = std::string(QUARLO_CLI_RUNNER).empty() ? "" : std::string(QUARLO_CLI_RUNNER) + " ";

/// Runs quarlo-cli with `arguments` (already substituted) in `tmp`, which is also its
/// QUARLO_HOME; returns the wait status.
int runCli(const fs::path& tmp, const std::string& arguments, const fs::path& input, const fs::path& out,
           const fs::path& err) {
  const std::string command = "cd " + shellQuoted(tmp.string()) + " && QUARLO_HOME=" + shellQuoted(tmp.string()) +
                              " " + kCliRunner + shellQuoted(QUARLO_CLI) + " " + arguments + " <" + shellQuoted(input.string()) +
                              " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
  return std::system(command.c_str());
}

/// Every line of `wanted` appears as a whole line of `text`.
void expectLines(const std::string& text, const std::string& wanted) {
  std::istringstream lines(wanted);
  const std::string all = "\n" + text;
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(all.find("\n" + line + "\n"), std::string::npos) << "missing line: " << line << "\nin:\n" << text;
}

class CliCase : public ::testing::TestWithParam<std::string> {};

TEST_P(CliCase, MatchesItsGoldenFiles) {
  const fs::path caseFolder = fs::path(QUARLO_CLI_CASES) / GetParam();
  testing::ScratchFolder scratch;
  const fs::path tmp = scratch / "tmp";
  fs::create_directories(tmp / "out");

  ASSERT_TRUE(fs::exists(caseFolder / "cmd")) << "a case needs a cmd file";
  ASSERT_TRUE(fs::exists(caseFolder / "status")) << "a case needs a status file";
  const auto substituted = [&](const std::string& text) {
    return replaceAll(replaceAll(text, "{CASE}", caseFolder.string()), "{TMP}", tmp.string());
  };
  if (fs::is_directory(caseFolder / "tmp")) {
    fs::copy(caseFolder / "tmp", tmp, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  if (fs::exists(caseFolder / "setup")) {
    std::istringstream lines(readWholeFile(caseFolder / "setup"));
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      const int wait = runCli(tmp, substituted(line), "/dev/null", "/dev/null", scratch / "setup-stderr");
      ASSERT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0)
          << "setup line failed: " << line << "\n" << readWholeFile(scratch / "setup-stderr");
    }
  }
  const std::string arguments = substituted(withoutTrailingLineBreaks(readWholeFile(caseFolder / "cmd")));
  const fs::path input = fs::exists(caseFolder / "stdin") ? caseFolder / "stdin" : fs::path("/dev/null");
  const int wait = runCli(tmp, arguments, input, scratch / "stdout", scratch / "stderr");
  ASSERT_TRUE(WIFEXITED(wait)) << "quarlo-cli did not exit normally: " << arguments;

  const auto normalized = [&](const fs::path& path) {
    return replaceAll(replaceAll(readWholeFile(path), tmp.string(), "{TMP}"), caseFolder.string(),
                      "{CASE}");
  };
  const std::string out = normalized(scratch / "stdout");
  const std::string err = withRunDatesMasked(normalized(scratch / "stderr"));
  SCOPED_TRACE("stderr was:\n" + err);

  const int exitStatus = WEXITSTATUS(wait);
  EXPECT_EQ(exitStatus, std::stoi(readWholeFile(caseFolder / "status")));
  if (fs::exists(caseFolder / "expout")) {
    EXPECT_EQ(out, readWholeFile(caseFolder / "expout"));
  } else if (fs::exists(caseFolder / "expout-lines")) {
    expectLines(out, readWholeFile(caseFolder / "expout-lines"));
  } else {
    EXPECT_EQ(out, "");
  }
  const bool isRun = arguments.starts_with("run ");
  if (fs::exists(caseFolder / "experr")) {
    EXPECT_EQ(err, readWholeFile(caseFolder / "experr"));
  } else {
    EXPECT_FALSE(isRun) << "a run case needs its whole log in experr";
  }
  if (isRun && exitStatus != 2 && !fs::exists(caseFolder / "tmp" / "Log")) {
    EXPECT_EQ(withRunDatesMasked(normalized(tmp / "Log" / "LastLog.txt")), err)
        << "the log file does not hold the log the run printed";
  }

  const fs::path expected = caseFolder / "expected";
  if (!fs::is_directory(expected)) return;
  EXPECT_EQ(filesBelow(tmp / "out"), filesBelow(expected));
  for (const std::string& file : filesBelow(expected)) {
    if (!fs::exists(tmp / "out" / file)) continue;
    EXPECT_EQ(readWholeFile(tmp / "out" / file), readWholeFile(expected / file)) << file;
  }
}

std::string caseTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CliCase, ::testing::ValuesIn(caseNames()), caseTestName);

}  // namespace
}  // namespace quarlo
