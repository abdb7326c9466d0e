// What the reformatter remembers of the values it has written. Reading a date costs a cascade
// of up to a dozen ICU parses, while a column of dates holds the same few thousand values over
// and over, so each distinct text is read and written once per output format and its result
// kept; the result depends on nothing but the text, because locale, zone and "now" are fixed
// for the run.
//
// The result is kept in one of several caches, each laid out for the values it holds (ISO
// dates by their day, other values of one reformatter in a hashed table, values of all the
// threads of a run in a locked map). They all have one shape, WrittenValueCache: find() says
// what is known of a text, keep() remembers what was written for it, and a text already kept
// keeps its first result. This file holds that shape and the hashed table.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ShortCopies.h"

namespace quarlo {

/// What a cache knows of a text: that it could not be read, or what it was written as.
struct KnownValue {
  bool readable;
  std::string_view written;  // when readable; for as long as the cache says
};

/// A cache of written values: find(text) gives what is known of `text`, or nullopt; keep(text,
/// written) remembers `written` for it (nullopt: it could not be read) unless the cache is
/// full, the text is not one it holds, or the text is already kept.
template <typename Cache>
concept WrittenValueCache = requires(Cache& cache, const std::string_view text,
                                     const std::optional<std::string_view> written) {
  { cache.find(text) } -> std::same_as<std::optional<KnownValue>>;
  cache.keep(text, written);
};

/// The values one writer of one reformatter has written, by text: an open-addressing table,
/// because a column of dates asks it once for every field. Fields of neighbouring lines hold
/// unrelated dates, so nearly every question misses the cache; the table is laid out for
/// that. Each slot holds a part of the hash, the text and its result side by side in half a
/// cache line, so that a question costs one fetch from memory and the table stays small.
/// Longer texts and results are kept in a byte store instead.
class RememberedValues {
 public:
  /// The bound keeps a column of all-different values from growing the table without end;
  /// past it, values are simply read every time.
  static constexpr std::size_t kMostValues = 1 << 16;
  /// Longer texts are not kept: they are hardly ever dates met again.
  static constexpr std::size_t kLongestText = 64;

  /// What is known of `text`, or nullopt. The written text stays valid until the next keep().
  std::optional<KnownValue> find(std::string_view text) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint64_t hash = hashOf(text);
    const Slot* slot = slotOf(text, hash);
    if (slot->state == kFree) return std::nullopt;
    if (slot->state == kUnreadable) return KnownValue{false, {}};
    return KnownValue{true, std::string_view(bytesOf(*slot) + text.size(), slot->writtenLength)};
  }

  /// Keeps `written` (nullopt: unreadable) for `text`, unless the table is full, the text is
  /// longer than kLongestText or already kept, or the result is too long for a slot's count.
  void keep(std::string_view text, const std::optional<std::string_view>& written) {
    constexpr std::size_t kLongestWritten = std::numeric_limits<std::uint16_t>::max();
    if (full() || text.size() > kLongestText || (written && written->size() > kLongestWritten)) return;
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hashOf(text);
    Slot& slot = slots_[static_cast<std::size_t>(slotOf(text, hash) - slots_.data())];
    if (slot.state != kFree) return;
    slot.state = written ? kReadable : kUnreadable;
    slot.tag = static_cast<std::uint32_t>(hash >> 32);
    slot.textLength = static_cast<std::uint16_t>(text.size());
    slot.writtenLength = written ? static_cast<std::uint16_t>(written->size()) : 0;
    char* into = slot.inlineBytes;
    if (!isInline(slot)) {
      const std::size_t stored = bytes_.size();
      std::memcpy(slot.inlineBytes, &stored, sizeof stored);
      bytes_.resize(stored + slot.textLength + slot.writtenLength);
      into = bytes_.data() + stored;
    }
    std::memcpy(into, text.data(), text.size());
    if (written) std::memcpy(into + text.size(), written->data(), written->size());
    ++count_;
  }

  /// Whether the table holds all it may: a writer whose table is full meets values that hardly
  /// repeat (time stamps).
  bool full() const { return count_ >= kMostValues; }

 private:
  // Half a cache line: a date and its short form fit in one. Longer pairs keep their place
  // in bytes_ where the bytes would be.
  struct alignas(32) Slot {
    std::uint32_t tag = 0;  // the hash's high half
    std::uint16_t textLength = 0;
    std::uint16_t writtenLength = 0;
    std::uint8_t state = kFree;
    char inlineBytes[23];
  };
  static_assert(sizeof(Slot) == 32);
  static constexpr std::uint8_t kFree = 0, kUnreadable = 1, kReadable = 2;

  static bool isInline(const Slot& slot) {
    return std::size_t{slot.textLength} + slot.writtenLength <= sizeof slot.inlineBytes;
  }
  const char* bytesOf(const Slot& slot) const {
    if (isInline(slot)) return slot.inlineBytes;
    std::size_t stored;
    std::memcpy(&stored, slot.inlineBytes, sizeof stored);
    return bytes_.data() + stored;
  }

  // The slot that holds `text`, or the free slot where it would go.
  const Slot* slotOf(std::string_view text, std::uint64_t hash) const {
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.state == kFree) return &slot;
      if (slot.tag == tag && slot.textLength == text.size() && sameBytes(bytesOf(slot), text.data(), text.size())) {
        return &slot;
      }
    }
  }

  // Whether the `n` bytes at `a` and `b` are equal; texts here are short, and a library call
  // per question costs more than the comparison.
  static bool sameBytes(const char* a, const char* b, std::size_t n) {
    if (n < 8 || n > 16) return std::memcmp(a, b, n) == 0;
    return loadWord<std::uint64_t>(a) == loadWord<std::uint64_t>(b) &&
           loadWord<std::uint64_t>(a + n - 8) == loadWord<std::uint64_t>(b + n - 8);
  }

  // The table is probed linearly from the hash's low bits, so every input bit must reach
  // them: dates differ in a few digits.
  static std::uint64_t hashOf(std::string_view text) {
    const std::size_t n = text.size();
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ n;
    if (n < 8) {
      // Built byte by byte: a short copy into a word, read back at once, would stall.
      std::uint64_t bytes = 0;
      for (std::size_t i = 0; i < n; ++i) bytes |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
      return mixed(hash ^ bytes);
    }
    if (n <= 16) {
      // A date's text is two words, the second ending the text (overlapping the first): each
      // is multiplied apart, so that one mix follows instead of one per word.
      return mixed(hash ^ (loadWord<std::uint64_t>(text.data()) * 0x9FB21C651E98DF25ULL) ^
                   ((loadWord<std::uint64_t>(text.data() + n - 8) ^ 0xC2B2AE3D27D4EB4FULL) * 0xD6E8FEB86659FD93ULL));
    }
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) hash = mixed(hash ^ loadWord<std::uint64_t>(text.data() + i));
    // The last bytes as the word that ends the text, overlapping the one before.
    if (i < n) hash = mixed(hash ^ loadWord<std::uint64_t>(text.data() + n - 8));
    return hash;
  }

  // A 64-bit finalizer whose every output bit depends on every input bit.
  static std::uint64_t mixed(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
  }

  Slot& freeSlot(std::uint64_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].state != kFree) i = (i + 1) & mask;
    return slots_[i];
  }

  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(1024, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.state != kFree) freeSlot(hashOf(std::string_view(bytesOf(slot), slot.textLength))) = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two long
  std::string bytes_;
  std::size_t count_ = 0;
};

static_assert(WrittenValueCache<RememberedValues>);

}  // namespace quarlo
