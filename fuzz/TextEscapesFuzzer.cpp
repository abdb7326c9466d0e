// Text escapes: writing \n, \r and \t out and reading them back is the identity wherever it
// must be (a text whose backslashes stand before none of n, r and t; a text that holds no line
// feed, carriage return or tab), and the other conversions take any text.
#include "FuzzInput.h"
#include "model/TextEscapes.h"
#include "model/Utf8.h"

namespace {

using namespace quarlo;
using fuzz::require;

bool hasEscapeSequence(std::string_view text) {
  for (std::size_t at = text.find('\\'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('\\', at + 1)) {
    const char next = text[at + 1];
    if (next == 'n' || next == 'r' || next == 't') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  static const char* const lineSeparators[] = {"", "\n", "\r\n", "|", "\t"};
  const std::string_view lineSeparator = input.pick(lineSeparators);
  const std::string text = utf8::validated(input.rest());

  if (!hasEscapeSequence(text)) {
    require(replaceBackslashedCharacters(replaceWithBackslashedCharacters(text)) == text,
            "an escaped text reads back as another", text);
  }
  if (text.find_first_of("\n\r\t") == std::string::npos) {
    require(replaceWithBackslashedCharacters(replaceBackslashedCharacters(text)) == text,
            "an unescaped text writes back as another", text);
  }
  for (const std::string& character : decodeCharacterList(text))
    require(utf8::validated(character) == character, "a character list broke the UTF-8");
  const std::string shown = stringByReplacingControlCharactersFromString(text, lineSeparator);
  require(utf8::validated(shown) == shown, "control pictures broke the UTF-8");
  for (char c : shown) require(c == '\n' || static_cast<unsigned char>(c) >= 0x20, "a control character stayed");
  return 0;
}
