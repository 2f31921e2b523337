/*
 * Converts between DATE values, whose whole part counts days from 12/30/1899 and whose fraction is
 * the time of day, and calendar parts or US-style text. Parse runs text through Tokenize,
 * Classify, ResolveTime and ResolveDate. Classify sorts the tokens into date numbers, one month
 * word, one time and one meridiem, and FromParts then builds and range-checks the value. Format
 * and ToSystemTime go the other way through SplitDate, which rounds to whole seconds. The clock is
 * read only when a date lacks its year, through CurrentYear; the SYSTEMTIME functions at the end
 * wrap FromParts and ToSystemTime.
 */
#include "platform/com/VariantDate.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/win32/kernel/Time.h"

namespace tw::vardate {

namespace {

constexpr long kSecondsPerDay = 86400;


// The civil day number of 12/30/1899: subtracting it makes that date DATE day 0, so 12/31/1899 is
// day 1.
const long kEpochOffset = static_cast<long>(tw::DaysFromCivil(1899, 12, 30));

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1-12, which FromParts checks before calling; the leap rule gives 2000 a 29th
    // day and 1900 none.
    return month == 2 && leap ? 29 : days[month - 1];
}

struct DateToken {
    enum Kind { Number, Word, Separator } kind;
    std::string text;
    int value = 0;
    int digits = 0;
};

bool Tokenize(std::string_view text, std::vector<DateToken>& tokens)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (std::isspace(c)) {
            ++pos;
        } else if (std::isdigit(c)) {
            DateToken token{DateToken::Number, {}};
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                // Only the first nine digits build the value, keeping it within int, while digits
                // counts them all so a long number still looks like a year.
                if (token.digits < 9)
                    token.value = token.value * 10 + (text[pos] - '0');
                ++token.digits;
                ++pos;
            }
            tokens.push_back(token);
        } else if (std::isalpha(c)) {
            DateToken token{DateToken::Word, {}};
            while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos])))
                token.text += static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos++])));
            tokens.push_back(token);
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ':') {
            tokens.push_back(DateToken{DateToken::Separator, std::string(1, static_cast<char>(c))});
            ++pos;
        } else {
            // Any other character, such as a plus sign or an apostrophe, rejects the whole text.
            return false;
        }
    }
    return true;
}

const char* const kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};
const char* const kDayNames[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

bool IsPrefixName(const std::string& word, const char* name)
{
    // A prefix of three letters or more matches: sep, sept and september are September, but se and
    // septembers are not.
    return word.size() >= 3 && std::string_view(name).substr(0, word.size()) == word;
}

int MonthFromWord(const std::string& word)
{
    for (int i = 0; i < 12; ++i) {
        if (IsPrefixName(word, kMonthNames[i]))
            return i + 1;
    }
    return 0;
}

bool IsDayName(const std::string& word)
{
    for (const char* name : kDayNames) {
        if (IsPrefixName(word, name))
            return true;
    }
    return false;
}

int ExpandYear(const DateToken& token)
{
    if (token.digits > 2)
        return token.value;
    // Two-digit years pivot at 30: 29 is 2029 and 30 is 1930. Three or more digits stand as
    // written, so 099 is 99, which FromParts then rejects.
    return token.value < 30 ? 2000 + token.value : 1900 + token.value;
}

int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

struct ParsedDateTime {
    std::vector<DateToken> dateNumbers;
    int monthWord = 0;
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    int meridiem = 0; // 0 none, 1 AM, 2 PM
};

bool IsSeparator(const std::vector<DateToken>& tokens, size_t i, char which)
{
    return i < tokens.size() && tokens[i].kind == DateToken::Separator && tokens[i].text[0] == which;
}

bool IsMeridiem(const std::vector<DateToken>& tokens, size_t i)
{
    if (i >= tokens.size() || tokens[i].kind != DateToken::Word)
        return false;
    const std::string& w = tokens[i].text;
    return w == "am" || w == "pm" || w == "a" || w == "p";
}

bool ReadTime(const std::vector<DateToken>& tokens, size_t& i, ParsedDateTime& parsed)
{
    // Only one time per text: a second one fails the parse.
    if (parsed.hasTime)
        return false;
    parsed.hasTime = true;
    parsed.hour = tokens[i].value;
    if (!IsSeparator(tokens, i + 1, ':')) {
        ++i; // "3 PM": an hour alone before its meridiem
        return true;
    }
    // A colon must be followed by the minutes; "10:" alone fails.
    if (i + 2 >= tokens.size() || tokens[i + 2].kind != DateToken::Number)
        return false;
    parsed.minute = tokens[i + 2].value;
    // Skips hour, colon and minutes; for 10:30:15 the index moves five tokens in all.
    i += 3;
    if (IsSeparator(tokens, i, ':')) {
        if (i + 1 >= tokens.size() || tokens[i + 1].kind != DateToken::Number)
            return false;
        parsed.second = tokens[i + 1].value;
        i += 2;
    }
    return true;
}

bool Classify(const std::vector<DateToken>& tokens, ParsedDateTime& parsed)
{
    size_t i = 0;
    while (i < tokens.size()) {
        const DateToken& token = tokens[i];
        if (token.kind == DateToken::Separator) {
            // Separators are skipped without checking which one, so 3-5/2024 reads like 3/5/2024.
            ++i;
        } else if (token.kind == DateToken::Number) {
            // A number is a time only when a colon or an AM/PM word follows it; every other number
            // is a date part, kept in order.
            if (IsSeparator(tokens, i + 1, ':') || IsMeridiem(tokens, i + 1)) {
                if (!ReadTime(tokens, i, parsed))
                    return false;
            } else {
                parsed.dateNumbers.push_back(token);
                ++i;
            }
        } else if (IsMeridiem(tokens, i)) {
            if (parsed.meridiem != 0)
                return false;
            parsed.meridiem = token.text[0] == 'a' ? 1 : 2;
            ++i;
        } else if (int month = MonthFromWord(token.text); month != 0 && parsed.monthWord == 0) {
            parsed.monthWord = month;
            ++i;
        } else if (IsDayName(token.text)) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

bool LooksLikeYear(const DateToken& token)
{
    // A value over 31 can't be a day: 2024 and 99 look like years, 05 does not.
    return token.digits >= 3 || token.value > 31;
}

bool ResolveDate(const ParsedDateTime& parsed, int& year, int& month, int& day)
{
    const auto& n = parsed.dateNumbers;
    if (parsed.monthWord != 0) {
        month = parsed.monthWord;
        if (n.size() == 2) {
            // March 5, 2024 gives numbers 5 and 2024, and 2024 Mar 5 gives 2024 and 5; whichever
            // looks like a year is the year.
            const bool yearFirst = LooksLikeYear(n[0]);
            year = ExpandYear(yearFirst ? n[0] : n[1]);
            day = (yearFirst ? n[1] : n[0]).value;
        } else if (n.size() == 1) {
            // March 2024 is 3/1/2024; March 5 is March 5 of the current year.
            year = LooksLikeYear(n[0]) ? ExpandYear(n[0]) : CurrentYear();
            day = LooksLikeYear(n[0]) ? 1 : n[0].value;
        } else {
            return false;
        }
        return true;
    }
    if (n.size() == 3) {
        // Three numbers are year-month-day when the first looks like a year (2024-03-05), else
        // month-day-year (3/5/24 is 3/5/2024).
        if (LooksLikeYear(n[0])) {
            year = ExpandYear(n[0]);
            month = n[1].value;
            day = n[2].value;
        } else {
            month = n[0].value;
            day = n[1].value;
            year = ExpandYear(n[2]);
        }
        return true;
    }
    if (n.size() == 2) {
        // Two numbers start with the month: 3/2024 is 3/1/2024, and 3/5 is March 5 of the current
        // year.
        month = n[0].value;
        if (LooksLikeYear(n[1])) {
            year = ExpandYear(n[1]);
            day = 1;
        } else {
            year = CurrentYear();
            day = n[1].value;
        }
        return true;
    }
    return false;
}

bool ResolveTime(ParsedDateTime& parsed)
{
    if (parsed.meridiem != 0) {
        // AM or PM needs an hour of 1-12: 12 AM becomes 0, 12 PM stays 12, 3 PM becomes 15; 13 PM,
        // or PM with no time, fails.
        if (!parsed.hasTime || parsed.hour < 1 || parsed.hour > 12)
            return false;
        parsed.hour %= 12;
        if (parsed.meridiem == 2)
            parsed.hour += 12;
    }
    return parsed.hour < 24 && parsed.minute < 60 && parsed.second < 60;
}

} // namespace

bool FromParts(int year, int month, int day, int hour, int minute, int second, DATE& out)
{
    // Years below 100 are refused, and the day is checked against its month, so February 30 fails
    // here.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    const long dayNumber = static_cast<long>(tw::DaysFromCivil(year, month, day)) - kEpochOffset;
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
    // Before day 0 the time is subtracted, so 6:00 AM on 12/29/1899 is -1.25 rather than -0.75;
    // SplitDate reads the fraction back by its magnitude.
    out = dayNumber >= 0 ? dayNumber + fraction : dayNumber - fraction;
    return true;
}

// Splits a date into its day number and the second of that day, rounded.
bool SplitDate(DATE value, long& dayNumber, long& secondOfDay)
{
    // Up to half a second past kMaximumDate is still accepted; NaN and infinities are not.
    if (!std::isfinite(value) || value < kMinimumDate || value > kMaximumDate + 0.5 / kSecondsPerDay)
        return false;
    // Within the range the conversions to long cut toward zero, as trunc
    // does, and floor does for the never negative count of half seconds,
    // without a call to the library for each.
    dayNumber = static_cast<long>(value);
    // Rounds to the nearest second: 0.999999 gives 86399.91 + 0.5, so 86400, which the next step
    // carries into day 1 at second 0.
    long seconds = static_cast<long>(std::fabs(value - double(dayNumber)) * kSecondsPerDay + 0.5);
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        ++dayNumber;
    }
    // The last instants of 12/31/9999 would round into a day no date holds:
    // they read as that day's last second.
    const long lastDay = static_cast<long>(kMaximumDate);
    if (dayNumber > lastDay) {
        dayNumber = lastDay;
        seconds = kSecondsPerDay - 1;
    }
    secondOfDay = seconds;
    return true;
}

bool ToSystemTime(DATE value, SYSTEMTIME& out)
{
    long dayNumber = 0;
    long secondOfDay = 0;
    if (!SplitDate(value, dayNumber, secondOfDay))
        return false;
    int year = 0, month = 0, day = 0;
    const long civilDay = dayNumber + kEpochOffset;
    tw::CivilFromDays(civilDay, year, month, day);
    if (year > 9999)
        return false;
    out.wYear = static_cast<WORD>(year);
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(day);
    // Adding 7 before the final % keeps the weekday in 0-6 when civilDay is negative, since %
    // keeps the sign: -1 gives (-1 + 7 + 4) % 7 = 3.
    out.wDayOfWeek = static_cast<WORD>(((civilDay % 7) + 7 + 4) % 7); // 1/1/1970 was a Thursday
    out.wHour = static_cast<WORD>(secondOfDay / 3600);
    out.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    out.wSecond = static_cast<WORD>(secondOfDay % 60);
    // SplitDate has already rounded to whole seconds, so milliseconds are always 0.
    out.wMilliseconds = 0;
    return true;
}

// Appends `value` in decimal, at least `width` digits: every date a result
// shows as text passes here, so no formatted printing.
static void AppendDateNumber(std::string& out, unsigned value, unsigned width)
{
    // Ten places hold every 32-bit unsigned value; width pads with leading zeros, so 7 at width 2
    // becomes 07.
    char digits[10];
    unsigned count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < sizeof digits);
    for (unsigned padding = count; padding < width; ++padding)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

HRESULT Format(DATE value, DWORD flags, std::string& out)
{
    SYSTEMTIME parts{};
    long dayNumber = 0;
    long secondOfDay = 0;
    if (!SplitDate(value, dayNumber, secondOfDay) || !ToSystemTime(value, parts))
        return E_INVALIDARG;
    bool showDate = dayNumber != 0;
    // Day 0 shows only its time, and midnight on other days shows only its date: 0.0 is 12:00:00
    // AM, 1.5 is 12/31/1899 12:00:00 PM, and 2.0 is 1/1/1900.
    bool showTime = secondOfDay != 0 || !showDate;
    // VAR_TIMEVALUEONLY wins when both flags are set.
    if (flags & VAR_TIMEVALUEONLY) {
        showDate = false;
        showTime = true;
    } else if (flags & VAR_DATEVALUEONLY) {
        showDate = true;
        showTime = false;
    }
    out.clear();
    if (showDate) {
        // Month, day and year are unpadded, as in 3/5/2024, while minutes and seconds always take
        // two digits.
        AppendDateNumber(out, parts.wMonth, 1);
        out += '/';
        AppendDateNumber(out, parts.wDay, 1);
        out += '/';
        AppendDateNumber(out, parts.wYear, 1);
    }
    if (showTime) {
        // Hours 0 and 12 both show as 12, with AM before noon.
        const unsigned hour12 = parts.wHour % 12 == 0 ? 12 : parts.wHour % 12;
        if (!out.empty())
            out += ' ';
        AppendDateNumber(out, hour12, 1);
        out += ':';
        AppendDateNumber(out, parts.wMinute, 2);
        out += ':';
        AppendDateNumber(out, parts.wSecond, 2);
        out += parts.wHour < 12 ? " AM" : " PM";
    }
    return S_OK;
}

HRESULT Parse(std::string_view text, DATE& out)
{
    std::vector<DateToken> tokens;
    ParsedDateTime parsed;
    // Empty or blank text gives no tokens and is refused; every failure answers
    // DISP_E_TYPEMISMATCH.
    if (!Tokenize(text, tokens) || tokens.empty() || !Classify(tokens, parsed) || !ResolveTime(parsed))
        return DISP_E_TYPEMISMATCH;
    const bool hasDate = parsed.monthWord != 0 || !parsed.dateNumbers.empty();
    if (!hasDate) {
        if (!parsed.hasTime)
            return DISP_E_TYPEMISMATCH;
        // A time alone is a fraction of day 0: 6 PM gives 0.75.
        out = (parsed.hour * 3600.0 + parsed.minute * 60.0 + parsed.second) / kSecondsPerDay;
        return S_OK;
    }
    int year = 0, month = 0, day = 0;
    if (!ResolveDate(parsed, year, month, day))
        return DISP_E_TYPEMISMATCH;
    // FromParts range-checks the resolved parts, so 2/30/2024 or month 13 fail here.
    if (!FromParts(year, month, day, parsed.hour, parsed.minute, parsed.second, out))
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

} // namespace tw::vardate

INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DATE* variantTime)
{
    if (!systemTime || !variantTime)
        return FALSE;
    const SYSTEMTIME& t = *systemTime;
    // wDayOfWeek and wMilliseconds are not read; out-of-range parts or a null pointer give FALSE.
    return tw::vardate::FromParts(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, *variantTime) ? TRUE
                                                                                                         : FALSE;
}

INT VariantTimeToSystemTime(DATE variantTime, LPSYSTEMTIME systemTime)
{
    if (!systemTime)
        return FALSE;
    // FALSE for a null pointer or a DATE that SplitDate or ToSystemTime refuses.
    return tw::vardate::ToSystemTime(variantTime, *systemTime) ? TRUE : FALSE;
}
