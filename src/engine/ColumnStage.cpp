// The column operations over one kept line.
#include "engine/ColumnStage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/JobLog.h"
#include "engine/LineOperations.h"
#include "engine/ValueReformatter.h"
#include "model/CpuFeatures.h"
#include "model/LineNumbers.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextSplit.h"

namespace quarlo {

namespace {

IndexSet columnList(const OperationRecord& record) {
  IndexSet columns;
  parseLineNumbersString(record.textValue(RecordKey::Arg1), columns, nullptr, true);
  return columns;
}

template <typename Word>
Word loadWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// True when one of the bytes of `word` is a double quote (a zero byte after the xor).
template <typename Word>
bool hasQuoteByte(Word word) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;
  const Word x = word ^ static_cast<Word>(kOnes * '"');
  return ((x - kOnes) & ~x & static_cast<Word>(kOnes * 0x80)) != 0;
}

// Copies `text` to `out` and returns the end. Fields are short, and a library call per field
// costs more than the copy: up to sixteen bytes go as two words that may overlap, read and
// written within the field.
char* copyField(char* out, std::string_view text) {
  const char* in = text.data();
  const std::size_t n = text.size();
  if (n > 16) return std::copy(in, in + n, out);
  if (n >= 8) {
    const std::uint64_t head = loadWord<std::uint64_t>(in), last = loadWord<std::uint64_t>(in + n - 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &last, 8);
  } else if (n >= 4) {
    const std::uint32_t head = loadWord<std::uint32_t>(in), last = loadWord<std::uint32_t>(in + n - 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &last, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
  }
  return out + n;
}

// Writes `field` between double quotes with every quote in it doubled (the add-quotes rule)
// at `out`, which has room for twice the field and two quotes; returns the end. Sixteen bytes
// without a quote are copied at a time.
char* writeQuotedField(char* out, std::string_view field) {
  *out++ = '"';
  const char* in = field.data();
  const char* const end = in + field.size();
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  while (end - in >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, quote));
    if (mask == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
      out += 16;
      in += 16;
      continue;
    }
    const auto through = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) + 1;
    std::memcpy(out, in, through);
    out += through;
    *out++ = '"';
    in += through;
  }
#endif
  // The last bytes (most fields are shorter than sixteen) are copied whole when the two words
  // that cover them hold no quote.
  if (const auto left = static_cast<std::size_t>(end - in); left >= 4 && left <= 16) {
    const bool quoteFree = left >= 8 ? !hasQuoteByte(loadWord<std::uint64_t>(in)) &&
                                           !hasQuoteByte(loadWord<std::uint64_t>(end - 8))
                                     : !hasQuoteByte(loadWord<std::uint32_t>(in)) &&
                                           !hasQuoteByte(loadWord<std::uint32_t>(end - 4));
    if (quoteFree) {
      out = copyField(out, std::string_view(in, left));
      in = end;
    }
  }
  for (; in < end; ++in) {
    *out++ = *in;
    if (*in == '"') *out++ = '"';
  }
  *out++ = '"';
  return out;
}

// Puts `fields` together at `out`, `separator` between them, with `copy` for a field as it
// is and `quote` for one to be quoted; returns the end.
template <typename Field, typename Copy, typename Quote>
[[gnu::always_inline]] inline char* putTogether(char* out, const std::vector<Field>& fields,
                                                std::string_view separator, Copy copy, Quote quote) {
  // A separator of one byte (the usual case) is stored, not copied by a call.
  const bool oneByte = separator.size() == 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out = oneByte ? (*out = separator[0], out + 1) : std::copy(separator.begin(), separator.end(), out);
    out = fields[i].quoted ? quote(out, fields[i].text) : copy(out, fields[i].text);
  }
  return out;
}

#if defined(__x86_64__)
// Up to 64 bytes of `text` from `pos`, loaded by mask (nothing past the text is touched), and
// the mask.
struct WideChunk {
  __m512i bytes;
  __mmask64 present;
  std::size_t length;
};

[[QUARLO_WIDE_BYTES]] inline WideChunk wideChunk(std::string_view text, std::size_t pos) {
  const std::size_t length = std::min<std::size_t>(text.size() - pos, 64);
  const __mmask64 present = length == 64 ? ~__mmask64{0} : _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(length));
  return {_mm512_maskz_loadu_epi8(present, text.data() + pos), present, length};
}

// copyField 64 bytes at a time, with no branch on the length within a chunk. Each chunk is
// stored whole, its last bytes zero: `out` has room for 64 bytes past the field. A field of
// up to 16 bytes, as most are, is loaded by a 16-byte mask: a load by mask does not read the
// bytes it leaves out, but it still fetches their cache line, and a field that lies apart
// from its line (a date the reformatter remembers) would cost a second line from memory.
[[QUARLO_WIDE_BYTES]] inline char* copyFieldWide(char* out, std::string_view text) {
  if (text.size() <= 16) {
    const auto present = static_cast<__mmask16>(_bzhi_u32(0xFFFF, static_cast<unsigned>(text.size())));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_maskz_loadu_epi8(present, text.data()));
    return out + text.size();
  }
  for (std::size_t pos = 0; pos < text.size(); pos += 64) {
    _mm512_storeu_si512(out + pos, wideChunk(text, pos).bytes);
  }
  return out + text.size();
}

// writeQuotedField 64 bytes at a time; a chunk that holds a quote goes byte by byte.
[[QUARLO_WIDE_BYTES]] inline char* writeQuotedFieldWide(char* out, std::string_view field) {
  *out++ = '"';
  const __m512i quote = _mm512_set1_epi8('"');
  for (std::size_t pos = 0; pos < field.size(); pos += 64) {
    const WideChunk chunk = wideChunk(field, pos);
    if (_mm512_mask_cmpeq_epi8_mask(chunk.present, chunk.bytes, quote) == 0) {
      _mm512_storeu_si512(out, chunk.bytes);
      out += chunk.length;
      continue;
    }
    for (const char c : field.substr(pos, chunk.length)) {
      *out++ = c;
      if (c == '"') *out++ = '"';
    }
  }
  *out++ = '"';
  return out;
}

template <typename Field>
[[QUARLO_WIDE_BYTES]] char* putTogetherWide(char* out, const std::vector<Field>& fields, std::string_view separator) {
  return putTogether(out, fields, separator, copyFieldWide, writeQuotedFieldWide);
}
#endif

}  // namespace

void bringToColumnCount(std::vector<std::string>& fields, std::int64_t count, std::string_view text) {
  if (count < 0) return;
  const auto n = static_cast<std::size_t>(count);
  if (fields.size() > n) {
    fields.resize(n);
  } else {
    while (fields.size() < n) fields.emplace_back(text);
  }
}

ColumnWarningHandler warningsTo(JobLog& log) {
  return [&log](std::string warning) { log.performAddToImportLog(LogLevel::Warning, warning); };
}

ColumnStage::ColumnStage(const std::vector<OperationRecord>& pipeline, const FileSettings& settings,
                         ValueReformatter& reformatter, ColumnWarningHandler warn)
    : settings_(settings), reformatter_(reformatter), warn_(std::move(warn)) {
  bool joinSeen = false;
  std::string groupsText;  // the list being read; the pieces point into it
  for (const OperationRecord& record : middleRecords(pipeline)) {
    const bool caseSensitive = record.hasFlag(RecordKey::IntArg1, flag::CaseSensitive);
    switch (record.code()) {
      case op::TrimColumn:
        steps_.emplace_back(ColumnEdit{columnList(record),
                                       TextTrim(record.intValue(RecordKey::IntArg2, 0),
                                                record.intValue(RecordKey::IntArg3, 0),
                                                record.textValue(RecordKey::Arg2), caseSensitive)});
        break;
      case op::ReplaceColumn:
        steps_.emplace_back(ColumnEdit{columnList(record),
                                       TextReplace(record.intValue(RecordKey::IntArg2, 0),
                                                   record.textValue(RecordKey::Arg2),
                                                   record.textValue(RecordKey::Arg3), caseSensitive)});
        break;
      case op::ReformatColumn: {
        ReformatRequest request(record);
        const RememberedIsoDates* dates = reformatter_.rememberedDates(request);
        steps_.emplace_back(ColumnEdit{columnList(record), Reformat{std::move(request), dates}});
        break;
      }
      case op::SetInitialNumberOfColumns:
        steps_.emplace_back(SetColumns{record.intValue(RecordKey::IntArg1, 0), record.textValue(RecordKey::Arg1)});
        break;
      case op::SetFinalNumberOfColumns:
        finalCounts_.push_back({record.intValue(RecordKey::IntArg1, 0), record.textValue(RecordKey::Arg1)});
        break;
      case op::JoinColumns:
        if (joinSeen) break;
        joinSeen = true;
        columnJoiner_ = record.textValue(RecordKey::Arg2);
        groupsText = record.textValue(RecordKey::Arg1);
        for (std::string_view item : splitAt(groupsText, ",")) {
          std::vector<std::int64_t>& group = groups_.emplace_back();
          for (std::string_view piece : splitAt(item, "+")) {
            const std::optional<std::int64_t> number = integerValueOfText(piece);
            group.push_back(number ? *number - 1 : -1);
          }
        }
        break;
      case op::RearrangeColumns:
        if (rearrange_) break;
        rearrange_ = true;
        groupsText = record.textValue(RecordKey::Arg1);
        for (std::string_view entry : splitAt(groupsText, ",")) {
          rearrangeList_.push_back(integerValueOfText(entry).value_or(0));
        }
        break;
      default: break;
    }
  }
  for (const Step& step : steps_) {
    if (const auto* count = std::get_if<SetColumns>(&step)) {
      initialCount_ = count;
      break;
    }
  }
  joined_.resize(groups_.size());
}

std::vector<ColumnEntry> ColumnStage::expectedColumns(std::string_view rawLine) const {
  std::vector<std::string> fields;
  if (settings_.columnSeparator.empty()) {
    fields.emplace_back(rawLine);
  } else {
    FieldsAndLinesParser::findFieldsInLine(rawLine, fields, settings_.columnSeparator, settings_.quote);
  }
  if (initialCount_) bringToColumnCount(fields, initialCount_->count, initialCount_->text);
  std::vector<ColumnEntry> entries;
  entries.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) entries.push_back({i, std::move(fields[i])});
  return entries;
}

void ColumnStage::process(std::string_view line, std::int64_t lineNumber, std::vector<std::string>& outputFields,
                          std::string& outputLine) {
  processLine(line, lineNumber, outputLine, &outputFields);
}

void ColumnStage::processLine(std::string_view line, std::int64_t lineNumber, std::string& outputLine,
                              std::vector<std::string>* outputFields) {
  if (outputFields) outputFields->clear();
  if (settings_.columnSeparator.empty()) {
    if (outputFields) outputFields->emplace_back(line);
    outputLine.assign(line);
    return;
  }
  FieldsAndLinesParser::findFieldViewsInLine(line, fields_, splitStorage_, settings_.columnSeparator,
                                             settings_.quote);
  for (Step& step : steps_) applyStep(step, lineNumber);
  selectFields();
  for (const SetColumns& count : finalCounts_) bringOutputToCount(count);

  joinOutput(outputLine);
  if (outputFields) {
    outputFields->reserve(output_.size());
    for (const OutputField& field : output_) {
      outputFields->push_back(field.quoted ? FieldsAndLinesParser::quotedField(field.text)
                                           : std::string(field.text));
    }
  }
}

void ColumnStage::joinOutput(std::string& outputLine) const {
  // The line is written in place into room for its longest form (every quote doubled), then
  // cut to the length written: one size change per line instead of one append per piece.
  const std::string_view separator = settings_.outputColumnSeparator;
  std::size_t room = output_.empty() ? 0 : separator.size() * (output_.size() - 1);
  for (const OutputField& field : output_) room += field.quoted ? field.text.size() * 2 + 2 : field.text.size();
#if defined(__x86_64__)
  const bool wide = cpu::hasWideBytes();
  outputLine.resize(room + (wide ? 64 : 0));
#else
  outputLine.resize(room);
#endif
  char* out = outputLine.data();
#if defined(__x86_64__)
  if (wide) {
    out = putTogetherWide(out, output_, separator);
  } else
#endif
  {
    out = putTogether(out, output_, separator, copyField, writeQuotedField);
  }
  outputLine.resize(static_cast<std::size_t>(out - outputLine.data()));
}

template <typename Edit>
void ColumnStage::forListedFields(const IndexSet& columns, Edit&& edit) {
  for (const IndexSet::Range& range : columns.ranges()) {
    if (range.first >= fields_.size()) return;
    const std::uint64_t last = std::min<std::uint64_t>(range.last, fields_.size() - 1);
    for (std::uint64_t i = range.first; i <= last; ++i) edit(static_cast<std::size_t>(i));
  }
}

std::string& ColumnStage::changedField(std::size_t index) {
  if (changed_.size() <= index) changed_.resize(index + 1);
  return changed_[index];
}

void ColumnStage::keepChanged(std::size_t index, std::string& changed) {
  changedField(index).swap(changed);
  fields_[index] = changed_[index];
}

void ColumnStage::applyStep(Step& step, std::int64_t lineNumber) {
  if (auto* count = std::get_if<SetColumns>(&step)) {
    if (count->count < 0) return;
    // Added fields are views of the record's text, which the stage keeps.
    fields_.resize(static_cast<std::size_t>(count->count), count->text);
    return;
  }
  auto& columnEdit = std::get<ColumnEdit>(step);
  if (auto* trim = std::get_if<TextTrim>(&columnEdit.edit)) {
    forListedFields(columnEdit.columns, [&](std::size_t i) {
      if (trim->trimsEndsOnly()) {
        fields_[i] = trim->trimmed(fields_[i]);
        return;
      }
      scratch_.assign(fields_[i]);
      trim->apply(scratch_);
      keepChanged(i, scratch_);
    });
  } else if (auto* replace = std::get_if<TextReplace>(&columnEdit.edit)) {
    forListedFields(columnEdit.columns, [&](std::size_t i) {
      if (replace->replaceInto(fields_[i], scratch_)) keepChanged(i, scratch_);
    });
  } else {
    const Reformat& reformat = std::get<Reformat>(columnEdit.edit);
    const ReformatRequest& request = reformat.request;
    forListedFields(columnEdit.columns, [&](std::size_t i) {
      // Most fields of a date column are dates met before: they are looked up here, with no
      // call, and become the text the reformatter wrote for them.
      if (reformat.rememberedDates != nullptr) {
        const RememberedIsoDates::Entry* date = reformat.rememberedDates->find(fields_[i]);
        if (date != nullptr && date->state() == RememberedIsoDates::Entry::kWritten) {
          fields_[i] = date->text();
          return;
        }
      }
      std::optional<std::string> warning;
      // The result goes into the field's own text, unless an earlier edit left the value
      // there; a value the reformatter leaves alone is not copied.
      std::string& own = changedField(i);
      const std::string_view value = fields_[i];
      const bool valueIsOwn = value.data() >= own.data() && value.data() <= own.data() + own.size();
      std::string& into = valueIsOwn ? scratch_ : own;
      const std::string_view result = reformatter_.reformatInto(into, value, request, lineNumber, warning);
      if (valueIsOwn && result.data() == scratch_.data()) {
        own.swap(scratch_);
        fields_[i] = own;
      } else {
        fields_[i] = result;
      }
      if (warning) warn_(std::move(*warning));
    });
  }
}

void ColumnStage::selectFields() {
  output_.clear();
  const bool quoted = settings_.addQuotes;
  if (!groups_.empty()) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      std::string& joined = joined_[g];
      joined.clear();
      bool first = true;
      for (const std::int64_t index : groups_[g]) {
        if (index < 0 || static_cast<std::size_t>(index) >= fields_.size()) continue;
        if (!first) joined.append(columnJoiner_);
        joined.append(fields_[static_cast<std::size_t>(index)]);
        first = false;
      }
      output_.push_back({joined, quoted});
    }
    return;
  }
  for (const std::string_view field : fields_) output_.push_back({field, quoted});
  if (!rearrange_) return;
  const auto sourceCount = static_cast<std::int64_t>(fields_.size());
  for (std::size_t k = 0; k < rearrangeList_.size(); ++k) {
    const std::int64_t n = rearrangeList_[k];
    if (n < 1 || n > sourceCount) continue;
    // A position past the end of the line appends, so a short line still gets every entry
    // that names one of its columns, in list order.
    const OutputField field{fields_[static_cast<std::size_t>(n - 1)], quoted};
    if (k < output_.size()) {
      output_[k] = field;
    } else {
      output_.push_back(field);
    }
  }
}

void ColumnStage::bringOutputToCount(const SetColumns& count) {
  if (count.count < 0) return;
  // Fields added here come after the quoting and are not quoted.
  output_.resize(static_cast<std::size_t>(count.count), OutputField{count.text, false});
}

}  // namespace quarlo
