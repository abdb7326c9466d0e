// Line-number lists: a set written and read back is the same set, and a text read, written
// and read again gives the set it gave the first time. The first byte says which: a text, or
// a set built from runs of the bytes that follow.
#include <cstring>

#include "FuzzInput.h"
#include "model/IndexSet.h"
#include "model/LineNumbers.h"

namespace {

using namespace quarlo;
using fuzz::require;

IndexSet readBack(const std::string& text) {
  IndexSet set;
  parseLineNumbersString(text, set, nullptr, true);
  return set;
}

/// Runs of up to 2^16 indexes from 8-byte starts; most starts are small, some near the top.
IndexSet setOf(fuzz::FuzzInput& input) {
  IndexSet set;
  while (input.rest().size() >= 10) {
    std::uint64_t start = 0;
    std::memcpy(&start, input.take(8).data(), 8);
    start = (start & 1) ? start & IndexSet::kMaxIndex : start % 4096;
    const std::uint64_t length = input.byte() | std::uint64_t{input.byte()} << 8;
    set.addRange(start, std::min(IndexSet::kMaxIndex, start + length));
  }
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  if (input.byte() & 1) {
    const IndexSet set = setOf(input);
    const std::string text = stringPlus1FromIndexSet(set);
    require(readBack(text) == set, "a written set reads back as another", text);
    return 0;
  }
  const std::string text(input.rest());
  IndexSet first;
  std::int64_t skipBeyond = -1;
  parseLineNumbersString(text, first, &skipBeyond, true);
  const std::string written = stringPlus1FromIndexSet(first);
  require(readBack(written) == first, "a read set, written, reads back as another", written);
  return 0;
}
