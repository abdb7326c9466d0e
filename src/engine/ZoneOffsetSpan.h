// Local time in one zone without ICU's calendar. ICU's Calendar turns fields into a point in
// time, and a point into fields, through its whole field machinery and a look-up of the zone's
// offset every time: for a column of time stamps that is about half the cost of reformatting
// them. Between two of its transitions a zone's offset holds, so within such a span local time
// is UTC plus that offset, and the fields follow from day arithmetic in the proleptic Gregorian
// calendar.
//
// This holds where ICU's Gregorian calendar is itself proleptic Gregorian: from 1583 on (it
// counts Julian days before its cutover in October 1582) and up to year 9999. A local time read
// must lie at least two days inside the span: offsets differ by at most 26 hours, so there no
// other offset of the zone can name the same wall time, and the wall time is neither repeated
// (a clock set back) nor skipped (a clock set forward, which a strict calendar refuses). At and
// around a transition, and outside those years, the answer is left to ICU.
//
// Spans are taken from ICU's own transitions of the zone, the same data its calendar uses, and
// kept by the month they were asked for in, for some forty years: the values of a column lie
// close together, or are spread over a few decades in any order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/utypes.h>

namespace quarlo {

/// The fields of a local time, as written: months count from 1.
struct LocalFields {
  std::int32_t year = 2000;
  std::int32_t month = 1;
  std::int32_t day = 1;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
};

class ZoneOffsetSpan {
 public:
  /// For `zone`, which must outlive this; a zone without ICU's transitions leaves every answer
  /// to ICU.
  explicit ZoneOffsetSpan(const icu::TimeZone& zone);

  /// The point in time of the local time `fields` (each field in its range, the day in its
  /// month or not), in `point`; false, with `point` left alone, when ICU must decide: a day
  /// its month lacks, a time near a transition of the zone, a year outside 1583 to 9999. (A
  /// point handed back in an optional is stored and loaded again in pieces, a stall on every
  /// value read.)
  bool pointOf(const LocalFields& fields, UDate& point);

  /// The local fields of `point`; false, with `fields` unspecified, when ICU must tell them (a
  /// year outside 1583 to 9999).
  bool fieldsOf(UDate point, LocalFields& fields) {
    // A cascade writes back the date it has just read, to read it again with a time.
    if (point == lastPoint_) {
      fields = lastFields_;
      return true;
    }
    return computedFieldsOf(point, fields);
  }

 private:
  // A span [start, end) of one offset, milliseconds added to UTC within it; empty at first.
  struct Span {
    UDate start = 0;
    UDate end = 0;
    double offset = 0;
    bool holds(UDate point) const { return point >= start && point < end; }
  };
  static constexpr std::size_t kSpans = 512;  // months of 32 days

  /// The span kept for the month of `point`, which may not hold it.
  Span& spanNear(UDate point);
  /// The span of the zone's offset that holds at `point`, kept in `span`; empty when ICU
  /// gives none.
  void moveTo(Span& span, UDate point) const;
  bool computedFieldsOf(UDate point, LocalFields& fields);

  const icu::BasicTimeZone* zone_;  // null when the zone tells no transitions
  std::array<Span, kSpans> spans_{};
  // The last point pointOf() gave, and its fields: NaN, which equals nothing, until then.
  UDate lastPoint_ = std::numeric_limits<double>::quiet_NaN();
  LocalFields lastFields_;
};

}  // namespace quarlo
