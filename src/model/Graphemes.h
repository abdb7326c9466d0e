// Grapheme cluster walking over UTF-8 texts, with the results of ICU's character
// BreakIterator but without paying for ICU on plain text.
//
// Whether two neighbouring code points are split depends only on their two
// Grapheme_Cluster_Break values, except in two cases that need the text before them: a ZWJ
// followed by an Extended_Pictographic (joined only after "ExtPict Extend* ZWJ") and two
// Regional_Indicators (joined in pairs counted from the start of the run). Those pairs, and
// only those, are handed to ICU; every other pair is decided from a table built from ICU's
// own property data. Texts are assumed to be well-formed UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quarlo::graphemes {

/// The byte offset where the cluster that starts at `pos` ends. `pos` must be a cluster
/// boundary before the end of `text`; the result is greater than `pos`.
std::size_t clusterEnd(std::string_view text, std::size_t pos);

/// isWholeCluster for the cases the inline test below does not settle.
bool isWholeClusterSlow(std::string_view text, std::size_t begin, std::size_t end);

/// True when the bytes [begin, end) of `text` form exactly one whole cluster of `text`:
/// a boundary at both ends and none between. Only the neighbours are looked at, unless a
/// pair that needs more context is involved.
inline bool isWholeCluster(std::string_view text, std::size_t begin, std::size_t end) {
  // One ASCII character between ASCII neighbours (the splitter's everyday case): among ASCII
  // only CR LF holds together.
  if (end == begin + 1) {
    const auto c = static_cast<unsigned char>(text[begin]);
    const auto before = begin > 0 ? static_cast<unsigned char>(text[begin - 1]) : 0;
    const auto after = end < text.size() ? static_cast<unsigned char>(text[end]) : 0;
    if ((c | before | after) < 0x80) return !((before == '\r' && c == '\n') || (c == '\r' && after == '\n'));
  }
  return isWholeClusterSlow(text, begin, end);
}

/// Lead bytes whose code points never hold to a neighbour: Latin, Greek and Cyrillic letters up
/// to U+047F, CJK ideographs from U+4000 to U+9FFF. Scans that pass over such letters without
/// a look at each may trust these ranges only where leadRangesAreOrdinary().
struct LeadRange {
  unsigned char low, high;
};
inline constexpr LeadRange kOrdinaryLeadRanges[] = {{0xC2, 0xCB}, {0xCE, 0xD1}, {0xE4, 0xE9}};

/// Whether every code point of kOrdinaryLeadRanges is ordinary in this ICU's Unicode data.
bool leadRangesAreOrdinary();

/// The lead bytes in kOrdinaryLeadRanges among the 64 bytes at `block`, one bit per byte.
std::uint64_t ordinaryLeadBits(const char* block);

/// True when `text` as a whole is exactly one cluster (the empty text is not).
bool isSingleCluster(std::string_view text);

/// Number of clusters in `text`.
std::size_t countClusters(std::string_view text);

/// Calls `visit(cluster)` for each cluster of `text` in order.
template <typename Visit>
void forEachCluster(std::string_view text, Visit&& visit) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = clusterEnd(text, pos);
    visit(text.substr(pos, end - pos));
    pos = end;
  }
}

}  // namespace quarlo::graphemes
