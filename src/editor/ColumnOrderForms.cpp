/*
 * Translates between lists of column entries and the text of 1-based column numbers that a record
 * stores. Loading cuts the text at its separators and looks each number up in the file's columns;
 * a number without a column is lost, so a later store writes only what was found. The join window
 * also tracks selected rows, which are positions in its group list and must be replaced or trimmed
 * whenever that list changes. Its methods that change the list therefore finish by recomputing the
 * button states.
 */
#include "editor/ColumnOrderForms.h"

#include <algorithm>
#include <string_view>

#include "editor/ColumnTable.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"

namespace quarlo {

namespace {

using K = RecordKey;

/// Calls `visit` with each piece of `text` between the separators `separator`.
template <typename Visit>
void forEachPiece(std::string_view text, char separator, Visit visit) {
  // Pieces arrive untrimmed, and empty ones are visited too: "3, 1" gives "3" and " 1", and an
  // empty text gives one empty piece. They are views into `text`, valid only as long as its
  // characters are.
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

/// The entry that piece names as a 1-based number, or null when it names none of `entries`.
const ColumnEntry* entryNamedBy(std::string_view piece, const std::vector<ColumnEntry>& entries) {
  const std::optional<std::int64_t> n = integerValueOfText(piece);
  // The range is checked while the number is still signed, so zero and negatives are rejected
  // before the cast to an unsigned index. With 5 entries, 1 gives entries[0], 5 gives entries[4],
  // and 0 and 6 give null.
  if (!n || *n < 1 || *n > static_cast<std::int64_t>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(*n - 1)];
}

// Writes each entry's own columnIndex, not its place in the list, so a reordered list still names
// the file's columns: indexes 2, 0, 1 become "3, 1, 2". Lookup goes by position instead, so the
// two agree only while entry i of the file's list has columnIndex i.
std::string columnNumbers(const std::vector<ColumnEntry>& entries, std::string_view separator) {
  std::string out;
  for (const ColumnEntry& entry : entries) {
    if (!out.empty()) out += separator;
    out += std::to_string(entry.columnIndex + 1);
  }
  return out;
}

std::vector<ColumnGroup> singleColumnGroups(const std::vector<ColumnEntry>& entries) {
  std::vector<ColumnGroup> groups;
  for (const ColumnEntry& entry : entries) groups.push_back({entry});
  return groups;
}

}  // namespace

std::string stringListFromColumnDictionaryArray(const std::vector<ColumnEntry>& entries) {
  return columnNumbers(entries, ", ");
}

// Duplicates are kept: "2, 2" returns the second entry twice. The result holds copies and does not
// depend on `entries` afterwards.
std::vector<ColumnEntry> entriesFromColumnNumbers(std::string_view numbers,
                                                  const std::vector<ColumnEntry>& entries) {
  std::vector<ColumnEntry> out;
  forEachPiece(numbers, ',', [&](std::string_view piece) {
    if (const ColumnEntry* entry = entryNamedBy(piece, entries)) out.push_back(*entry);
  });
  return out;
}

void RearrangeColumnsForm::prepareToAdd(const InputFileRecord* file) {
  if (file) columns = columnsOfFile(file);
}

bool RearrangeColumnsForm::fill(const OperationRecord& record, const InputFileRecord* file) {
  if (file == nullptr) return false;
  // A column that the stored order leaves out is not listed, and readInto does not add it back.
  columns = entriesFromColumnNumbers(orEmpty(ColumnOrderArguments::read(record).columns), columnsOfFile(file));
  return true;
}

void RearrangeColumnsForm::readInto(OperationRecord& record) const {
  record.set(K::Arg1, stringListFromColumnDictionaryArray(columns));
}

std::string columnGroupRowText(const ColumnGroup& group) {
  std::string out;
  for (const ColumnEntry& entry : group) {
    if (!out.empty()) out += ", ";
    out += columnRowText(entry);
  }
  return out;
}

void JoinColumnsForm::prepareToAdd(const InputFileRecord* file) {
  if (file) {
    const std::vector<ColumnEntry> entries = columnsOfFile(file);
    // A rearrange that names only some columns limits the start list as well: "3, 1" over three
    // columns gives two groups, 3 and then 1.
    const auto rearrange = std::find_if(file->operations.begin(), file->operations.end(),
                                        [](const OperationRecord& r) { return r.code() == op::RearrangeColumns; });
    // Joining comes after rearranging in a run, so the groups start in the rearranged order.
    groups = singleColumnGroups(rearrange == file->operations.end()
                                    ? entries
                                    : entriesFromColumnNumbers(
                                          orEmpty(ColumnOrderArguments::read(*rearrange).columns), entries));
    // The old row numbers referred to the groups just replaced.
    selectedRows.clear();
  }
  updateJoinColumnsOperationWindow();
}

void JoinColumnsForm::fill(const OperationRecord& record, const InputFileRecord* file) {
  const ColumnOrderArguments a = ColumnOrderArguments::read(record);
  separator = orEmpty(a.separator);
  groups.clear();
  selectedRows.clear();
  const std::string stored = orEmpty(a.columns);
  const std::vector<ColumnEntry> entries = columnsOfFile(file);
  // Without the check for entries, a file with no known columns would get an empty group for every
  // piece that holds a "+".
  if (!stored.empty() && !entries.empty()) {
    forEachPiece(stored, ',', [&](std::string_view piece) {
      // Commas are split first, so a "+" can only bind numbers within one piece. Over three
      // columns, "1 + 2, 3, 9" gives the groups 1 + 2 and 3, and the 9 is dropped.
      if (piece.find('+') != std::string_view::npos) {
        ColumnGroup group;
        forEachPiece(piece, '+', [&](std::string_view number) {
          if (const ColumnEntry* entry = entryNamedBy(number, entries)) group.push_back(*entry);
        });
        groups.push_back(std::move(group));
      } else if (const ColumnEntry* entry = entryNamedBy(piece, entries)) {
        groups.push_back({*entry});
      }
    });
  }
  updateJoinColumnsOperationWindow();
}

void JoinColumnsForm::readInto(OperationRecord& record) const {
  std::string stored;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) stored += ", ";
    stored += columnNumbers(groups[i], " + ");
  }
  record.set(K::Arg1, stored);
  record.set(K::Arg2, separator);
}

void JoinColumnsForm::updateJoinColumnsOperationWindow() {
  // Rows past the end go first, because the loop below indexes `groups` without a check.
  selectedRows.removeRange(groups.size(), IndexSet::kMaxIndex);
  joinEnabled = selectedRows.count() > 1;
  unjoinEnabled = false;
  selectedRows.forEachIndex([&](std::uint64_t row) {
    unjoinEnabled = groups[row].size() >= 2;
    // Returning false ends the walk at the first group that can be split; going on would let a
    // later single-column group reset the flag.
    return !unjoinEnabled;
  });
}

void JoinColumnsForm::joinButtonClicked() {
  selectedRows.removeRange(groups.size(), IndexSet::kMaxIndex);
  if (selectedRows.empty()) return;
  // The first selected row is also the right place in `kept`, since every row above it is
  // unselected and is kept. With rows A, B, C, D and B and D selected, `kept` is A, C and the
  // joined group goes in at 1: A, B + D, C.
  const std::uint64_t first = *selectedRows.firstIndex();
  ColumnGroup joined;
  std::vector<ColumnGroup> kept;
  for (std::size_t row = 0; row < groups.size(); ++row) {
    if (selectedRows.contains(row)) joined.insert(joined.end(), groups[row].begin(), groups[row].end());
    else kept.push_back(std::move(groups[row]));
  }
  kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(first), std::move(joined));
  groups = std::move(kept);
  selectedRows = IndexSet{first};
  updateJoinColumnsOperationWindow();
}

void JoinColumnsForm::unjoinButtonClicked() {
  selectedRows.removeRange(groups.size(), IndexSet::kMaxIndex);
  std::vector<ColumnGroup> result;
  IndexSet newSelection;
  for (std::size_t row = 0; row < groups.size(); ++row) {
    if (!selectedRows.contains(row)) {
      result.push_back(std::move(groups[row]));
      continue;
    }
    ColumnGroup group = std::move(groups[row]);
    // Joining may have put the columns in another order; splitting goes back to column order, and
    // equal indexes keep their relative order.
    std::stable_sort(group.begin(), group.end(),
                     [](const ColumnEntry& a, const ColumnEntry& b) { return a.columnIndex < b.columnIndex; });
    for (ColumnEntry& entry : group) {
      // The size before the push is the index of the row about to be added. Splitting 3 + 1 at row
      // 0 with 2 below it gives 1, 3, 2 and selects rows 0 and 1. An empty selected group adds no
      // row and so disappears.
      newSelection.add(result.size());
      result.push_back({std::move(entry)});
    }
  }
  groups = std::move(result);
  selectedRows = std::move(newSelection);
  updateJoinColumnsOperationWindow();
}

}  // namespace quarlo
