// The field splitter: a line cut into fields at a one-character column separator, walking
// grapheme clusters, with double-quote handling (its reverse, the add-quotes rule, is in
// FieldQuoting.h). A separator or quote matches only a whole grapheme cluster equal to it, so
// one of two or more characters never matches and the line stays one field. Nothing here
// keeps state. Checked against tests/support/ReferenceSplitter.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

/// Appends the fields of `line` to `fields`. An empty separator or quote means none. Inside
/// quotes a separator is text and a doubled quote is one quote; the quotes themselves are
/// dropped, wherever in a field they stand.
void findFieldsInLine(std::string_view line, std::vector<std::string>& fields, std::string_view separatorString,
                      std::string_view quoteString);

/// findFieldsInLine without a string per field: `fields` is cleared and gets views of the
/// fields, into `line` for a field that is one stretch of it and into `storage` for one put
/// together from several (a doubled quote, text around quotes). `storage` is cleared and
/// reserved here; the views stay valid while `line` and `storage` are left unchanged.
void findFieldViewsInLine(std::string_view line, std::vector<std::string_view>& fields, std::string& storage,
                          std::string_view separatorString, std::string_view quoteString);

}  // namespace quarlo
