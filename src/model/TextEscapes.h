// Three small conversions for characters a text field cannot show: the backslash escapes of
// separator fields (\n, \r, \t), the character-list escapes of Replace Character, and the
// control pictures used wherever text is shown for inspection. All are pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

/// `text` with every line feed, carriage return and tab written as "\n", "\r", "\t".
std::string replaceWithBackslashedCharacters(std::string_view text);

/// `text` with every "\n", "\r" and "\t" turned into the real character (in that order of
/// passes); every other backslash stays.
std::string replaceBackslashedCharacters(std::string_view text);

/// The characters named by a Replace Character list, one grapheme cluster each, in order,
/// duplicates kept, with the escapes \\ \a \b \f \n \r \t \v.
std::vector<std::string> decodeCharacterList(std::string_view text);

/// `text` with each control code unit shown as a visible picture (tab as U+30FB, U+007F as
/// U+2421, other C0 controls but line feed as U+2400 + code). A non-empty `lineSeparator` is
/// first replaced everywhere by a line feed.
std::string stringByReplacingControlCharactersFromString(std::string_view text,
                                                         std::string_view lineSeparator);

}  // namespace quarlo
