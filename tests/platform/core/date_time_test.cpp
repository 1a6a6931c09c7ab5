/*
 * Compares date conversion and printing with Python's datetime over the whole range of years, then
 * pins down fractions, rounding and refusals by hand. Times enter as Unix milliseconds, Unix
 * seconds or ticks, and are read back in another form, so an error in one conversion can't cancel
 * itself out.
 */
#include "platform/core/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/core/error.h"
#include "tests/support/peer.h"

namespace platform {
namespace {

TEST(DateTime, AgreesWithPythonFromTheFirstYearToTheLast) {
    // Each line has the milliseconds since 1970, the ticks since year 1 (10,000 to a millisecond)
    // and the text. The fixed moments are both ends of the range, the leap day of 2000, the last
    // millisecond of February 1900, which had no leap day, and the one before 1970. The seed keeps
    // the 500 random ones the same in each run.
    std::istringstream cases(support::RunPython(R"(
from datetime import datetime, timedelta
import random
random.seed(1)
ms = timedelta(milliseconds=1)
moments = [datetime.min, datetime(9999, 12, 31, 23, 59, 59, 999000), datetime(2000, 2, 29), datetime(1900, 3, 1) - ms,
           datetime(1970, 1, 1) - ms]
moments += [datetime.min + random.randrange((datetime.max - datetime.min) // ms) * ms for _ in range(500)]
for m in moments:
    print((m - datetime(1970, 1, 1)) // ms, (m - datetime.min) // ms * 10000, m.isoformat(timespec='seconds'))
)"));
    int count = 0;
    std::string text;
    for (int64_t milliseconds, ticks; cases >> milliseconds >> ticks >> text; ++count) {
        const DateTime time = DateTime::FromUnixMilliseconds(milliseconds);
        EXPECT_EQ(time, DateTime::FromTicks(ticks));
        EXPECT_EQ(time.unixMilliseconds(), milliseconds);
        EXPECT_EQ(time.Format("yyyy-MM-ddTHH:mm:ss"), text);
    }
    // Guards the loop, which would end quietly on missing or unreadable output: 5 fixed moments
    // and 500 random ones.
    EXPECT_EQ(count, 505);
}

TEST(DateTime, PrintsShortPatternsAndDropsFractions) {
    const DateTime time = DateTime::TryFromUnixSeconds(1'234'567'890.75).value();
    EXPECT_EQ(time.Format("yy-MM-dd_HH-mm"), "09-02-13_23-31");
    EXPECT_EQ(time.ToString(), "02/13/2009 23:31:30");
    // The fraction is kept in the value and just left out of the text.
    EXPECT_EQ(time.unixMilliseconds(), 1'234'567'890'750);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1999).unixSeconds(), 1);
    // Cut towards zero: rounding down would give -2.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1999).unixSeconds(), -1);
}

TEST(DateTime, ImpossibleTimesAreRefused) {
    // The first two lie one second outside the range on either side. Converting a huge, infinite
    // or NaN double to an integer is undefined, so the check has to come before the conversion.
    for (const double seconds : {-62'135'596'801.0, 253'402'300'800.0, 1e300, -HUGE_VAL, std::nan("")}) {
        EXPECT_FALSE(DateTime::TryFromUnixSeconds(seconds)) << seconds;
    }
    // Scaling these milliseconds to ticks would overflow 64 bits, so the range must be tested
    // before the multiplication.
    for (const int64_t count : {INT64_MIN, INT64_MAX}) {
        EXPECT_THROW(DateTime::FromUnixMilliseconds(count), OutOfRangeError);
        EXPECT_THROW(DateTime::FromTicks(count), OutOfRangeError);
    }
}

}  // namespace
}  // namespace platform
