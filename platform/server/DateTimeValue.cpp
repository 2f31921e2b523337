/*
 * Converts SQL Server style datetimes, kept as days from 1900-01-01 plus milliseconds of the day,
 * to and from calendar fields, text and clock time. Read is the one parser behind Parse and
 * OutOfRange, and tells a text that is no date from one whose fields no datetime holds. FromCivil
 * and ToCivil shift tw's day numbers by kEpoch1900 for the calendar methods. Part, Add and Diff
 * first map part abbreviations through Canonical, and Add may return values that InRange refuses.
 */
#include "platform/server/DateTimeValue.h"

#include "platform/win32/kernel/Time.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

namespace tw::server {

namespace datetime_detail {


// Day number of 1900-01-01 on tw::DaysFromCivil's scale; subtracting it gives the days field, and
// adding it back restores tw's scale.
const int64_t kEpoch1900 = tw::DaysFromCivil(1900, 1, 1);
const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July", "August",
                               "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// True for a Gregorian date in datetime's years 1753 to 9999: February has 29 days in years
// divisible by 4 but not by 100, or by 400, so 1900-02-29 fails and 2000-02-29 passes.
bool ValidDate(int y, int m, int d)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1753 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= lengths[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Maps a part abbreviation to its full name, case-sensitively; full names and unknown words come
// back unchanged, so callers test full names only. "y" is dayofyear, not year.
std::string Canonical(const std::string& part)
{
    static const std::pair<const char*, const char*> aliases[] = {
        {"yy", "year"}, {"yyyy", "year"}, {"qq", "quarter"}, {"q", "quarter"}, {"mm", "month"}, {"m", "month"},
        {"dy", "dayofyear"}, {"y", "dayofyear"}, {"dd", "day"}, {"d", "day"}, {"wk", "week"}, {"ww", "week"},
        {"dw", "weekday"}, {"hh", "hour"}, {"mi", "minute"}, {"n", "minute"}, {"ss", "second"}, {"s", "second"},
        {"ms", "millisecond"}};
    for (const auto& [alias, name] : aliases)
        if (part == alias)
            return name;
    return part;
}

// Reads the time after a date: hh:mi[:ss[.mmm|:mmm]] [AM|PM].
bool ParseTime(const char*& p, int64_t& ms)
{
    while (*p == ' ' || *p == 'T')
        ++p;
    if (!*p)
        return true;
    int h = 0, mi = 0, s = 0, frac = 0, n = 0;
    if (std::sscanf(p, "%d:%d%n", &h, &mi, &n) < 2)
        return false;
    p += n;
    if (*p == ':') {
        ++p;
        if (std::sscanf(p, "%d%n", &s, &n) < 1)
            return false;
        p += n;
        // Milliseconds follow a point or, as styles 109 and 113 write them, a colon; only three
        // digits count and fewer are padded, so ".5" gives 500 and ".1239" gives 123.
        if (*p == '.' || *p == ':') {
            ++p;
            int digits = 0;
            while (std::isdigit(static_cast<unsigned char>(*p))) {
                if (digits < 3) {
                    frac = frac * 10 + (*p - '0');
                    ++digits;
                }
                ++p;
            }
            while (digits++ < 3)
                frac *= 10;
        }
    }
    while (*p == ' ')
        ++p;
    // 12 PM stays 12 and 1 PM becomes 13, while 12 AM becomes 0; the range check comes after, so
    // 13 with PM passes as 13.
    if ((p[0] == 'P' || p[0] == 'p') && (p[1] == 'M' || p[1] == 'm')) {
        if (h < 12)
            h += 12;
        p += 2;
    } else if ((p[0] == 'A' || p[0] == 'a') && (p[1] == 'M' || p[1] == 'm')) {
        if (h == 12)
            h = 0;
        p += 2;
    }
    while (*p == ' ')
        ++p;
    // Any text left after the time, or an hour, minute or second out of range, rejects the whole
    // input.
    if (*p || h > 23 || mi > 59 || s > 59)
        return false;
    ms = ((h * 60 + mi) * 60 + s) * 1000LL + frac;
    return true;
}

// Takes the run of letters at `p` as a case-insensitive prefix of a month name, three letters at
// least: "sept" is September, "Mar" March, "Ma" nothing. `p` moves past the letters only on a
// match; 0 means no month.
int MonthFromName(const char*& p)
{
    for (int i = 0; i < 12; ++i) {
        const std::string name = kMonths[i];
        size_t n = 0;
        while (p[n] && std::isalpha(static_cast<unsigned char>(p[n])))
            ++n;
        if (n < 3 || n > name.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < n; ++k)
            if (std::tolower(static_cast<unsigned char>(p[k])) != std::tolower(static_cast<unsigned char>(name[k])))
                same = false;
        if (same) {
            p += n;
            return i + 1;
        }
    }
    return 0;
}

} // namespace datetime_detail


DateTimeValue DateTimeValue::FromCivil(int year, int month, int day, int64_t ms)
{
    return {tw::DaysFromCivil(year, month, day) - datetime_detail::kEpoch1900, ms};
}

namespace {

// `civil` holds the calendar fields of `t`; its milliseconds are rounded to
// SQL Server's 1/300 s ticks: .000, .003, .007.
DateTimeValue FromClock(std::chrono::system_clock::time_point t, const std::tm& civil)
{
    const int64_t millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    // Worked: 5 ms gives (1500 + 500) / 1000 = 2 ticks and (2000 + 150) / 300 = 7, so .007; 999 ms
    // gives 300 ticks and 1000, clamped to 997 so the value never carries into the next second.
    const int64_t ticks = (millis * 300 + 500) / 1000;
    int64_t rounded = (ticks * 1000 + 150) / 300;
    if (rounded > 997)
        rounded = 997;
    return DateTimeValue::FromCivil(civil.tm_year + 1900, civil.tm_mon + 1, civil.tm_mday,
                                    ((civil.tm_hour * 60 + civil.tm_min) * 60 + civil.tm_sec) * 1000LL + rounded);
}

} // namespace

DateTimeValue DateTimeValue::Now() { return LocalAt(std::chrono::system_clock::now()); }

DateTimeValue DateTimeValue::LocalAt(std::chrono::system_clock::time_point t)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return FromClock(t, local);
}

DateTimeValue DateTimeValue::UtcAt(std::chrono::system_clock::time_point t)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return FromClock(t, utc);
}

namespace datetime_detail {

// Date: parsed and valid. NoDate: the text matches no accepted form. OutOfRange: a form matched
// but ValidDate refuses its fields.
enum class Reading { Date, NoDate, OutOfRange };

Reading Read(const std::string& input, const std::string& dateFormat, DateTimeValue* value)
{
    std::string text = input;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    const char* p = text.c_str();
    while (*p == ' ')
        ++p;
    int y = 0, m = 0, d = 0, n = 0;
    int64_t ms = 0;
    // A leading letter means a month name: "Jan 5, 2024" reads month, day, an optional comma, then
    // year.
    if (std::isalpha(static_cast<unsigned char>(*p))) {
        m = datetime_detail::MonthFromName(p);
        if (!m || std::sscanf(p, " %d%n", &d, &n) < 1)
            return Reading::NoDate;
        p += n;
        if (*p == ',')
            ++p;
        if (std::sscanf(p, " %d%n", &y, &n) < 1)
            return Reading::NoDate;
        p += n;
    } else if (std::sscanf(p, "%4d-%2d-%2d%n", &y, &m, &d, &n) == 3 && n >= 8) {
        p += n;
    } else if (std::isdigit(static_cast<unsigned char>(p[0])) && text.size() >= 8 &&
               std::sscanf(p, "%4d%2d%2d%n", &y, &m, &d, &n) == 3 && n == 8) {
        p += n;
    } else {
        // Three numbers joined by one repeated separator, '/', '-' or '.', e.g. "5/1/24"; mixed
        // separators as in "5/1-24" are no date.
        int a = 0, b = 0, c = 0;
        char sep1 = 0, sep2 = 0;
        if (std::sscanf(p, "%d%c%d%c%d%n", &a, &sep1, &b, &sep2, &c, &n) < 5 || sep1 != sep2 ||
            (sep1 != '/' && sep1 != '-' && sep1 != '.'))
            return Reading::NoDate;
        p += n;
        // A first number above 31 can only be a year, so "2024/1/5" is year-first whatever
        // dateFormat says; otherwise any dateFormat but "dmy" or "ymd" reads month first.
        if (a > 31) {
            y = a; m = b; d = c;
        } else if (dateFormat == "dmy") {
            d = a; m = b; y = c;
        } else if (dateFormat == "ymd") {
            y = a; m = b; d = c;
        } else {
            m = a; d = b; y = c;
        }
        // Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950.
        if (y < 100)
            y += y < 50 ? 2000 : 1900;
    }
    // The time is read before the date is checked, so bad time text gives NoDate even after a date
    // like 30 February.
    if (!ParseTime(p, ms))
        return Reading::NoDate;
    if (!ValidDate(y, m, d))
        return Reading::OutOfRange;
    *value = DateTimeValue::FromCivil(y, m, d, ms);
    return Reading::Date;
}

} // namespace datetime_detail

std::optional<DateTimeValue> DateTimeValue::Parse(const std::string& text, const std::string& dateFormat)
{
    DateTimeValue value;
    if (datetime_detail::Read(text, dateFormat, &value) != datetime_detail::Reading::Date)
        return std::nullopt;
    return value;
}

bool DateTimeValue::OutOfRange(const std::string& text, const std::string& dateFormat)
{
    DateTimeValue value;
    return datetime_detail::Read(text, dateFormat, &value) == datetime_detail::Reading::OutOfRange;
}

void DateTimeValue::ToCivil(int& year, int& month, int& day) const
{
    tw::CivilFromDays(days + datetime_detail::kEpoch1900, year, month, day);
}

std::string DateTimeValue::ToCanonical() const
{
    int y, m, d;
    ToCivil(y, m, d);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d,
                  static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return buffer;
}

std::string DateTimeValue::Format(int style) const
{
    int y, m, d;
    ToCivil(y, m, d);
    const int h = static_cast<int>(ms / 3600000), mi = static_cast<int>(ms / 60000 % 60);
    const int s = static_cast<int>(ms / 1000 % 60), milli = static_cast<int>(ms % 1000);
    // Styles from 100 put four digits in `year`, the others two: 2024 gives "24" for style 1 and
    // "2024" for 101; styles 0, 9 and 13 print the full year either way.
    const bool century = style >= 100;
    const int yy = century ? y : y % 100;
    const char* yfmt = century ? "%04d" : "%02d";
    char year[8];
    std::snprintf(year, sizeof year, yfmt, yy);
    const std::string mon = std::string(datetime_detail::kMonths[m - 1]).substr(0, 3);
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    const char* ampm = h < 12 ? "AM" : "PM";
    char b[80];
    switch (style) {
    case 0: case 100:
        std::snprintf(b, sizeof b, "%s %2d %04d %2d:%02d%s", mon.c_str(), d, y, h12, mi, ampm); break;
    case 1: case 101: std::snprintf(b, sizeof b, "%02d/%02d/%s", m, d, year); break;
    case 2: case 102: std::snprintf(b, sizeof b, "%s.%02d.%02d", year, m, d); break;
    case 3: case 103: std::snprintf(b, sizeof b, "%02d/%02d/%s", d, m, year); break;
    case 4: case 104: std::snprintf(b, sizeof b, "%02d.%02d.%s", d, m, year); break;
    case 5: case 105: std::snprintf(b, sizeof b, "%02d-%02d-%s", d, m, year); break;
    case 6: case 106: std::snprintf(b, sizeof b, "%02d %s %s", d, mon.c_str(), year); break;
    case 7: case 107: std::snprintf(b, sizeof b, "%s %02d, %s", mon.c_str(), d, year); break;
    case 8: case 108: std::snprintf(b, sizeof b, "%02d:%02d:%02d", h, mi, s); break;
    case 9: case 109:
        std::snprintf(b, sizeof b, "%s %2d %04d %2d:%02d:%02d:%03d%s", mon.c_str(), d, y, h12, mi, s, milli, ampm);
        break;
    case 10: case 110: std::snprintf(b, sizeof b, "%02d-%02d-%s", m, d, year); break;
    case 11: case 111: std::snprintf(b, sizeof b, "%s/%02d/%02d", year, m, d); break;
    case 12: case 112: std::snprintf(b, sizeof b, "%s%02d%02d", year, m, d); break;
    case 13: case 113:
        std::snprintf(b, sizeof b, "%02d %s %04d %02d:%02d:%02d:%03d", d, mon.c_str(), y, h, mi, s, milli); break;
    case 14: case 114: std::snprintf(b, sizeof b, "%02d:%02d:%02d:%03d", h, mi, s, milli); break;
    case 20: case 120: std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s); break;
    case 21: case 121: return ToCanonical();
    case 126: std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", y, m, d, h, mi, s, milli); break;
    default: return {};
    }
    return b;
}

std::optional<int64_t> DateTimeValue::Part(const std::string& rawPart, int dateFirst) const
{
    const std::string part = datetime_detail::Canonical(rawPart);
    int y, m, d;
    ToCivil(y, m, d);
    // Worked: days 0, 1900-01-01, gives 1 % 7 + 1 = 2, Monday.
    const int64_t weekday = ((days + 1) % 7 + 7) % 7 + 1; // 1 = Sunday (1900-01-01 was a Monday)
    if (part == "year") return y;
    if (part == "quarter") return (m - 1) / 3 + 1;
    if (part == "month") return m;
    if (part == "dayofyear") return days - FromCivil(y, 1, 1).days + 1;
    if (part == "day") return d;
    // Shifts so that day `dateFirst` counts as 1: with dateFirst 1, Monday, 1900-01-01 gives (2 -
    // 1 - 1 + 7) % 7 + 1 = 1; with the default 7 the Sunday-based number is unchanged.
    if (part == "weekday") return ((weekday - 1 - dateFirst % 7 + 7) % 7) + 1;
    // Weeks start on Sunday whatever dateFirst is, and 1 January is in week 1: with 1900-01-01 a
    // Monday, Saturday 6 January gives (5 + 1) / 7 + 1 = 1 and Sunday 7 January gives 2.
    if (part == "week") {
        const DateTimeValue jan1 = FromCivil(y, 1, 1);
        const int64_t jan1Weekday = ((jan1.days + 1) % 7 + 7) % 7;
        return (days - jan1.days + jan1Weekday) / 7 + 1;
    }
    if (part == "hour") return ms / 3600000;
    if (part == "minute") return ms / 60000 % 60;
    if (part == "second") return ms / 1000 % 60;
    if (part == "millisecond") return ms % 1000;
    return std::nullopt;
}

bool DateTimeValue::InRange(bool small) const
{
    static const int64_t first = FromCivil(1753, 1, 1).days;
    static const int64_t last = FromCivil(9999, 12, 31).days;
    static const int64_t smallLast = FromCivil(2079, 6, 6).days;
    return ms >= 0 && ms < 86400000 && days >= (small ? 0 : first) && days <= (small ? smallLast : last);
}

std::optional<DateTimeValue> DateTimeValue::Add(const std::string& rawPart, int64_t amount) const
{
    const std::string part = datetime_detail::Canonical(rawPart);
    // Far past any year a datetime holds, in the direction the date was moved.
    const DateTimeValue beyond{amount < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max(),
                               0};
    // Months are added as one count, y * 12 + (m - 1); an overflow or a result before 1753 or from
    // year 10000 on returns `beyond`.
    if (part == "year" || part == "quarter" || part == "month") {
        int y, m, d;
        ToCivil(y, m, d);
        const int64_t perUnit = part == "year" ? 12 : part == "quarter" ? 3 : 1;
        int64_t months = 0, total = 0;
        if (__builtin_mul_overflow(amount, perUnit, &months) ||
            __builtin_add_overflow(static_cast<int64_t>(y) * 12 + (m - 1), months, &total) || total < 1753 * 12 ||
            total >= 10000 * 12)
            return beyond;
        y = static_cast<int>(total / 12);
        m = static_cast<int>(total % 12) + 1;
        // A day the new month lacks drops to its last day: 31 January plus one month gives 28 or
        // 29 February.
        while (d > 28 && !datetime_detail::ValidDate(y, m, d))
            --d;
        return FromCivil(y, m, d, ms);
    }
    int64_t unit = 0;
    if (part == "day" || part == "dayofyear" || part == "weekday") unit = 86400000LL;
    else if (part == "week") unit = 7 * 86400000LL;
    else if (part == "hour") unit = 3600000LL;
    else if (part == "minute") unit = 60000LL;
    else if (part == "second") unit = 1000LL;
    else if (part == "millisecond") unit = 1;
    else return std::nullopt;
    int64_t delta = 0, total = 0;
    if (__builtin_mul_overflow(amount, unit, &delta) || __builtin_add_overflow(days * 86400000LL + ms, delta, &total))
        return beyond;
    DateTimeValue r;
    // Floor division keeps ms in 0 to 86399999 for negative totals: total -1 gives days -1 and ms
    // 86399999, the last millisecond of 1899-12-31.
    r.days = total >= 0 ? total / 86400000LL : -((-total + 86399999LL) / 86400000LL);
    r.ms = total - r.days * 86400000LL;
    return r;
}

std::optional<int64_t> DateTimeValue::Diff(const std::string& rawPart, const DateTimeValue& a, const DateTimeValue& b)
{
    const std::string part = datetime_detail::Canonical(rawPart);
    int y1, m1, d1, y2, m2, d2;
    a.ToCivil(y1, m1, d1);
    b.ToCivil(y2, m2, d2);
    // DATEDIFF counts boundaries crossed, not elapsed units.
    if (part == "year") return y2 - y1;
    // E.g. 2023-12-31 to 2024-01-01 counts one year, one quarter and one month though a single day
    // passed.
    if (part == "quarter") return (y2 * 4 + (m2 - 1) / 3) - (y1 * 4 + (m1 - 1) / 3);
    if (part == "month") return (y2 * 12 + m2) - (y1 * 12 + m1);
    if (part == "day" || part == "dayofyear") return b.days - a.days;
    // Each side is moved back to its Sunday before dividing, so Sundays crossed are counted: days
    // 5, a Saturday, to days 6, a Sunday, gives (7 - 0 - (6 - 6)) / 7 = 1.
    if (part == "week") return (b.days + 1 - ((b.days + 1) % 7 + 7) % 7 - (a.days + 1 - ((a.days + 1) % 7 + 7) % 7)) / 7;
    // Each side is truncated to the unit before subtracting, so 10:59:59 to 11:00:00 counts one
    // hour.
    if (part == "hour") return (b.days * 24 + b.ms / 3600000) - (a.days * 24 + a.ms / 3600000);
    if (part == "minute") return (b.days * 1440 + b.ms / 60000) - (a.days * 1440 + a.ms / 60000);
    if (part == "second") return (b.days * 86400 + b.ms / 1000) - (a.days * 86400 + a.ms / 1000);
    if (part == "millisecond") return (b.days - a.days) * 86400000LL + (b.ms - a.ms);
    return std::nullopt;
}

// Month 13 wraps to January and weekday 8 to Sunday.
std::string DateTimeValue::MonthName(int month) { return datetime_detail::kMonths[(month - 1) % 12]; }
std::string DateTimeValue::DayName(int weekday) { return datetime_detail::kDays[(weekday - 1) % 7]; }

} // namespace tw::server
