// Line-number lists: the text form "1, 2, 5 - 8" of a set of 1-based line or column numbers,
// read and written by two pure functions that the engine, the column windows and the grid
// share. Reading never clears the set it is given; it only adds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/IndexSet.h"

namespace quarlo {

/// The written form of `set` (0-based indexes shown 1-based): ascending items joined by ", ",
/// a single index i as i+1, a run i..j as "i+1 - j+1". The empty text for an empty set.
std::string stringPlus1FromIndexSet(const IndexSet& set);

/// Adds the numbers named by `text` to `into`. With `subtract1`, numbers of 1 and more are
/// lowered by one. An open-ended item ("5 -") stores its start in `skipBeyondNumber` when the
/// caller passes one and adds nothing. An empty text changes nothing.
void parseLineNumbersString(std::string_view text, IndexSet& into, std::int64_t* skipBeyondNumber,
                            bool subtract1);

}  // namespace quarlo
