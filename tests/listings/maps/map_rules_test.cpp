/*
 * Pins the rules that turn listing figures into marker colours and texts: the NOC and rent scales,
 * the colour of recent listings and the month arithmetic. The colour tests run through tables of
 * cases with values on both sides of a threshold, so a bound that moves or turns strict shows up
 * as one failing row. The rule functions are called directly, without a page or a publisher.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "listing_records.h"
#include "listings/maps/map_rules.h"

namespace parvela::listings::maps {
namespace {

using testing::at;

// NaN compares false with every bound, so the NOC scale is expected to fall through to its lowest
// colour, the same as for 0, and the text reads "nan".
const double missing = std::nan("");

TEST(NocScale, BoundariesAndMissing) {
  struct Case {
    double noc;
    std::string_view colour;
  };
  for (const Case& c : {Case{40, "#00008B"}, Case{30, "#00008B"}, Case{29.9, "#0000FF"}, Case{25, "#0000FF"},
                        Case{24.99, "#6495ED"}, Case{20, "#6495ED"}, Case{15, "#87CEEB"}, Case{14.9, "#ADD8E6"},
                        Case{0, "#ADD8E6"}, Case{missing, "#ADD8E6"}}) {
    EXPECT_EQ(noc_colour(c.noc), c.colour) << c.noc;
  }
}

// The colour is chosen from the unrounded number: 29.96 is shown as "30.0" but stays below the
// bound of 30, so it keeps the colour of the band from 25.
TEST(NocScale, ColourFollowsTheNocNotItsRoundedText) {
  EXPECT_EQ(noc_text(29.96), "30.0");
  EXPECT_EQ(noc_colour(29.96), "#0000FF");
}

TEST(Noc, RentAndFeePerPyeongWithItsText) {
  EXPECT_DOUBLE_EQ(noc(300, 50, 0), 3500);  // an area reading as 0 gives ten times rent plus fee
  EXPECT_EQ(noc_text(noc(300, 50, 33.7)), "10.4");
  // 120 / 9.9 is 12.12, yet the text must be "12.0", so this row catches noc being simplified to a
  // plain division.
  EXPECT_EQ(noc_text(noc(120, 0, 9.9)), "12.0");
  EXPECT_EQ(noc_text(noc(missing, 50, 33.7)), "nan");
  EXPECT_EQ(noc_text(noc(300, 50, missing)), "nan");
  EXPECT_EQ(noc_text(0.15), "0.1");  // a single value rounds from the exact double
}

// A house brokerage turns the marker red at a rent of 100 as well as 9000, but only when the whole
// name is equal. A branch suffix or a leading blank sends the listing back to the rent scale.
TEST(RentScale, BoundariesAndHouseBrokerages) {
  struct Case {
    int64_t rent;
    std::string_view brokerage;
    std::string_view colour;
  };
  for (const Case& c :
       {Case{5000, "", "#006400"}, Case{4999, "", "#228B22"}, Case{2500, "", "#228B22"}, Case{2499, "", "#32CD32"},
        Case{1000, "", "#32CD32"}, Case{999, "", "#3CB371"}, Case{500, "", "#3CB371"}, Case{499, "", "#90EE90"},
        Case{0, "", "#90EE90"}, Case{100, "(주)Korvane부동산중개법인", "red"},
        Case{9000, "(주)Meltris부동산중개법인", "red"}, Case{100, "(주)Korvane부동산중개법인 강남지점", "#90EE90"},
        Case{9000, " (주)Meltris부동산중개법인", "#006400"}}) {
    EXPECT_EQ(rent_colour(c.rent, c.brokerage), c.colour) << c.rent << " " << c.brokerage;
  }
}

// Green means that fewer than two whole calendar months have passed, counted to the second; an
// upload date after now is green too.
TEST(RecentListing, WholeCalendarMonthsBeforeNow) {
  struct Case {
    table::DateTime upload;
    table::DateTime now;
    std::string_view colour;
  };
  const table::DateTime now = at(2026, 12, 21, 10, 0, 0);
  for (const Case& c : {
           Case{at(2026, 10, 21, 10, 0, 0), now, "white"},  // exactly two months
           Case{at(2026, 10, 21, 10, 0, 1), now, "green"},  // one second later
           Case{at(2026, 8, 1), now, "white"},
           Case{at(2026, 11, 21, 10, 0, 0), now, "green"},
           Case{at(2027, 3, 1), now, "green"},  // after now
           Case{now, now, "green"},
           // The 30th lies before the 31st: one whole month only.
           Case{at(2026, 10, 31, 8, 0, 0), at(2026, 12, 30, 8, 0, 0), "green"},
           // Two months after the 31st of December is the last of February.
           Case{at(2025, 12, 31, 8, 0, 0), at(2026, 2, 28, 8, 0, 0), "white"},
           Case{at(2025, 12, 31, 8, 0, 1), at(2026, 2, 28, 8, 0, 0), "green"},
       }) {
    EXPECT_EQ(recent_listing_colour(c.upload, c.now), c.colour)
        << table::date_time_text(c.upload) << " -> " << table::date_time_text(c.now);
  }
}

TEST(CalendarMonths, DayClippedToTheMonthsEnd) {
  EXPECT_EQ(add_months(at(2024, 1, 31, 7, 15), 1), at(2024, 2, 29, 7, 15));
  EXPECT_EQ(add_months(at(2026, 11, 30), 3), at(2027, 2, 28));
  EXPECT_EQ(add_months(at(2026, 3, 31), -1), at(2026, 2, 28));
  // Going back 13 months from January 2026 crosses two year ends and lands in December 2024.
  EXPECT_EQ(add_months(at(2026, 1, 15), -13), at(2024, 12, 15));
}

}  // namespace
}  // namespace parvela::listings::maps
