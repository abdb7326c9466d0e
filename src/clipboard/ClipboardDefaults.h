// The user defaults of the clipboard data window: the last record of each operation window,
// kept together in one dictionary under ClipboardDataLastKey, and the texts of the prompts.
#pragma once

#include <string_view>

#include "model/OperationRecord.h"
#include "model/UserDefaults.h"

namespace quarlo {

namespace clipboard_keys {
inline constexpr const char* ClipboardDataLastKey = "ClipboardDataLastKey";
inline constexpr const char* ClipboardDataSplitKey = "ClipboardDataSplitKey";
inline constexpr const char* ClipboardDataJoinKey = "ClipboardDataJoinKey";
inline constexpr const char* ClipboardDataTrimKey = "ClipboardDataTrimKey";
inline constexpr const char* ClipboardDataReplaceKey = "ClipboardDataReplaceKey";
inline constexpr const char* ClipboardDataFillKey = "ClipboardDataFillKey";
inline constexpr const char* MergeString = "MergeString";
inline constexpr const char* JoinRows = "JoinRows";
inline constexpr const char* JoinColumns = "JoinColumns";
inline constexpr const char* FillType = "FillType";
inline constexpr const char* FillSequence = "FillSequence";
inline constexpr const char* FillString = "FillString";
}  // namespace clipboard_keys

/// Remembers `record` as the entry `key` of the dictionary under ClipboardDataLastKey (read,
/// or started empty when unset or not a dictionary; written back whole).
void storeLastDictionaryToDefaults(UserDefaults& defaults, const OperationRecord& record, std::string_view key);
/// The record remembered as the entry `key`; an empty record when there is none or when it
/// cannot be read as a record.
OperationRecord lastDictionaryFromDefaults(const UserDefaults& defaults, std::string_view key);

}  // namespace quarlo
