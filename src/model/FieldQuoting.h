// The add-quotes rule: a field between two double quotes, every double quote in it doubled.
//
// appendQuotedField is the rule as written, and the reference. An output line of a job run
// is put together field by field on the hot path instead, straight into room sized for it;
// joinFieldsInto does that with a loop that copies sixteen bytes at a time (64 where the
// processor has them, chosen at run time) and falls back to the byte-by-byte rule only
// where a block holds a quote.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quarlo {

/// `field` with every double quote doubled, between two double quotes.
std::string quotedField(std::string_view field);
/// Appends quotedField(field) to `out` without a temporary.
void appendQuotedField(std::string& out, std::string_view field);

/// A field of an output line, and whether quotes are added to it when the line is put
/// together.
struct LineField {
  std::string_view text;
  bool quoted;
};

/// `line` becomes `fields` with `separator` between them, each marked one quoted by the
/// add-quotes rule. The line's storage is reused; the fields must not lie in it.
void joinFieldsInto(std::string& line, std::span<const LineField> fields, std::string_view separator);

}  // namespace quarlo
