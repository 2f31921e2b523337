// Dates as text: the platform writes them digit by digit, and the text must
// be exactly what formatted printing of the date's parts gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/com/OleAuto.h"
#include "platform/com/VariantDate.h"

namespace {

// Formats with VarBstrFromDate under the user's default locale; any result other than S_OK becomes
// the text "(failed)".
std::string TextOfDate(DATE date, ULONG flags)
{
    BSTR text = nullptr;
    if (VarBstrFromDate(date, LOCALE_USER_DEFAULT, flags, &text) != S_OK)
        return "(failed)";
    std::string result = tw::BstrToUtf8(text);
    SysFreeString(text);
    return result;
}

// What the text must be, from the date's parts and printf.
std::string PrintedDate(DATE date, ULONG flags)
{
    SYSTEMTIME t{};
    if (!VariantTimeToSystemTime(date, &t))
        return "(failed)";
    // Day zero, 1899-12-30, prints its time alone even at midnight, and any other midnight prints
    // its date alone; the flags override this, with VAR_TIMEVALUEONLY winning when both are set.
    const bool midnight = t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0;
    const bool dayZero = t.wYear == 1899 && t.wMonth == 12 && t.wDay == 30;
    bool showDate = !dayZero;
    bool showTime = !midnight || dayZero;
    if (flags & VAR_TIMEVALUEONLY) {
        showDate = false;
        showTime = true;
    } else if (flags & VAR_DATEVALUEONLY) {
        showDate = true;
        showTime = false;
    }
    char buffer[80] = "";
    int at = 0;
    // snprintf returns how many characters it wrote, so at is both where the time goes and whether
    // a space is needed before it.
    if (showDate)
        at = std::snprintf(buffer, sizeof buffer, "%u/%u/%u", t.wMonth, t.wDay, t.wYear);
    if (showTime)
        std::snprintf(buffer + at, sizeof buffer - at, "%s%u:%02u:%02u %s", at ? " " : "",
                      t.wHour % 12 == 0 ? 12u : t.wHour % 12u, t.wMinute, t.wSecond, t.wHour < 12 ? "AM" : "PM");
    return buffer;
}

TEST(DateText, KnownDatesAndParts)
{
    struct Case {
        int year, month, day, hour, minute, second;
        ULONG flags;
        const char* text;
    };
    // Year 100 prints without padding, and day zero with no time shows "12:00:00 AM" rather than
    // an empty text.
    const Case cases[] = {
        {2024, 1, 5, 10, 7, 0, 0, "1/5/2024 10:07:00 AM"},
        {1999, 12, 31, 23, 59, 59, 0, "12/31/1999 11:59:59 PM"},
        {2003, 10, 20, 0, 0, 0, 0, "10/20/2003"},
        {2003, 10, 20, 12, 0, 1, 0, "10/20/2003 12:00:01 PM"},
        {2003, 10, 20, 0, 5, 9, 0, "10/20/2003 12:05:09 AM"},
        {100, 1, 1, 0, 0, 0, 0, "1/1/100"},
        {9999, 12, 31, 23, 59, 59, 0, "12/31/9999 11:59:59 PM"},
        {1899, 12, 30, 0, 0, 0, 0, "12:00:00 AM"},
        {1899, 12, 30, 13, 30, 0, 0, "1:30:00 PM"},
        {2021, 7, 4, 13, 2, 3, VAR_DATEVALUEONLY, "7/4/2021"},
        {2021, 7, 4, 0, 0, 0, VAR_TIMEVALUEONLY, "12:00:00 AM"},
        {2021, 7, 4, 9, 0, 0, VAR_TIMEVALUEONLY, "9:00:00 AM"},
    };
    for (const Case& c : cases) {
        DATE date = 0;
        ASSERT_TRUE(tw::vardate::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, date)) << c.text;
        EXPECT_EQ(TextOfDate(date, c.flags), c.text);
    }
}

// Every day of four centuries' first and last years and of a span around
// today, at times that change the digit counts of each part.
TEST(DateText, SameAsPrintedPartsAcrossTheRange)
{
    // Years at the ends of the range and where the year gains a digit, with times that move the
    // hour between one and two digits and across AM and PM.
    const int years[] = {100, 101, 999, 1000, 1899, 1900, 1999, 2000, 2024, 2025, 9998, 9999};
    const int times[][3] = {{0, 0, 0}, {0, 0, 1}, {1, 9, 10}, {9, 59, 59}, {11, 0, 0}, {12, 0, 0}, {12, 30, 5}, {23, 59, 59}};
    int compared = 0;
    for (int year : years)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day)
                for (const auto& time : times) {
                    DATE date = 0;
                    // Days a month does not have, such as 31 April, are rejected by FromParts and
                    // skipped.
                    if (!tw::vardate::FromParts(year, month, day, time[0], time[1], time[2], date))
                        continue;
                    for (ULONG flags : {ULONG(0), ULONG(VAR_DATEVALUEONLY), ULONG(VAR_TIMEVALUEONLY)}) {
                        ASSERT_EQ(TextOfDate(date, flags), PrintedDate(date, flags))
                            << year << "-" << month << "-" << day << " flags " << flags;
                        ++compared;
                    }
                }
    // Twelve years of about 365 valid days, eight times and three flags give roughly 105,000
    // comparisons, so a loop that skipped everything would fail here.
    EXPECT_GT(compared, 10000);
}

TEST(DateText, TheLastInstantsOfTheLastDayReadAsItsLastSecond)
{
    DATE lastSecond = 0;
    ASSERT_TRUE(tw::vardate::FromParts(9999, 12, 31, 23, 59, 59, lastSecond));
    // One millisecond as a fraction of a day.
    const double millisecond = 1.0 / (24.0 * 3600.0 * 1000.0);
    // Even 997 and 999 ms past the last second, and kMaximumDate itself, must print as 23:59:59
    // rather than rounding up into a day past the last one.
    for (DATE date : {lastSecond + 997 * millisecond, lastSecond + 999 * millisecond, tw::vardate::kMaximumDate})
        EXPECT_EQ(TextOfDate(date, 0), "12/31/9999 11:59:59 PM") << date;
}

TEST(DateText, OutOfRangeFails)
{
    BSTR text = nullptr;
    // One day past either end fails with E_INVALIDARG and leaves text null, so there is nothing to
    // free.
    EXPECT_EQ(VarBstrFromDate(tw::vardate::kMaximumDate + 1, LOCALE_USER_DEFAULT, 0, &text), E_INVALIDARG);
    EXPECT_EQ(VarBstrFromDate(tw::vardate::kMinimumDate - 1, LOCALE_USER_DEFAULT, 0, &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);
}

} // namespace
