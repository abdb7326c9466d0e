// Separator escapes, character-list escapes and control pictures. Each is a single pass over
// the text; the control pictures keep positions unchanged because every picture is one UTF-16
// code unit, as the control it stands for.
#include "model/TextEscapes.h"

#include "model/Graphemes.h"
#include "model/Utf8.h"

namespace quarlo {

std::string replaceWithBackslashedCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// One left-to-right pass gives the same text as three passes for \n, \r and \t: what a pass
// puts in is never a backslash, so it cannot start a sequence for a later pass.
std::string replaceBackslashedCharacters(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      const char real = next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\0';
      if (real != '\0') {
        out.push_back(real);
        ++i;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::vector<std::string> decodeCharacterList(std::string_view text) {
  std::vector<std::string> characters;
  bool escaped = false;
  graphemes::forEachCluster(text, [&](std::string_view cluster) {
    if (!escaped) {
      if (cluster == "\\") {
        escaped = true;
      } else {
        characters.emplace_back(cluster);
      }
      return;
    }
    escaped = false;
    if (cluster.size() != 1) return;
    switch (cluster[0]) {
      case '\\': characters.emplace_back("\\"); break;
      case 'a': characters.emplace_back("\a"); break;
      case 'b': characters.emplace_back("\b"); break;
      case 'f': characters.emplace_back("\f"); break;
      case 'n': characters.emplace_back("\n"); break;
      case 'r': characters.emplace_back("\r"); break;
      case 't': characters.emplace_back("\t"); break;
      case 'v': characters.emplace_back("\v"); break;
      default: break;  // an unknown escape names nothing
    }
  });
  return characters;
}

std::string stringByReplacingControlCharactersFromString(std::string_view text,
                                                         std::string_view lineSeparator) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  // Bytes shown as they are (all but the controls other than line feed, and the separator's
  // first byte) are copied a run at a time: a clipboard text can be a hundred megabytes.
  const auto shownAsIs = [&lineSeparator](unsigned char c) {
    return ((c >= 0x20 && c != 0x7F) || c == '\n') &&
           (lineSeparator.empty() || c != static_cast<unsigned char>(lineSeparator.front()));
  };
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = i;
    while (run < text.size() && shownAsIs(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text, i, run - i);
    i = run;
    if (i == text.size()) break;
    if (!lineSeparator.empty() && text.compare(i, lineSeparator.size(), lineSeparator) == 0) {
      out.push_back('\n');
      i += lineSeparator.size();
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      utf8::append(out, 0x30FB);
    } else if (c == 0x7F) {
      utf8::append(out, 0x2421);
    } else if (c < 0x20 && c != '\n') {
      utf8::append(out, 0x2400 + c);
    } else {
      out.push_back(static_cast<char>(c));
    }
    ++i;
  }
  return out;
}

}  // namespace quarlo
