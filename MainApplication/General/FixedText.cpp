#include "FixedText.h"

#include "CallTraceGuard.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

constexpr int k_FixedTextMostDecimals = 9;
// 2^52: from there on a double has no fraction, and Qt's formatter takes over.
constexpr double k_FixedTextLargest = 4503599627370496.0;

// Writes value with decimals into the end of buffer and returns where the text starts, or null
// where Qt's formatter must decide: no finite number, a magnitude from 2^52 on, more than nine
// decimals, or a negative value that rounds to zero (and -0.0), whose sign Qt keeps its own way.
char16_t *fixedTextWrite(double value, int decimals, char16_t *end)
{
    if (decimals < 0 || decimals > k_FixedTextMostDecimals || !std::isfinite(value) ||
        std::signbit(value) != (value < 0.0))
        return nullptr;
    const bool negative = value < 0.0;
    const double magnitude = std::fabs(value);
    if (!(magnitude < k_FixedTextLargest))
        return nullptr;
    // magnitude = mantissa * 2^-shift exactly, the mantissa an integer below 2^53. Rounding
    // mantissa * 10^decimals / 2^shift half up (away from zero, as Qt does) is exact in 128 bits.
    unsigned __int128 rounded = 0;
    if (magnitude > 0.0) {
        int exponent = 0;
        const double fraction = std::frexp(magnitude, &exponent);
        const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        // At least 1, the magnitude being below 2^52.
        const int shift = 53 - exponent;
        unsigned __int128 scaled = mantissa;
        for (int i = 0; i < decimals; ++i)
            scaled *= 10u;
        // scaled is below 2^83: from a shift of 85 on it is less than half a unit.
        if (shift < 85)
            rounded = (scaled + (static_cast<unsigned __int128>(1) << (shift - 1))) >> shift;
    }
    if (negative && rounded == 0)
        return nullptr;
    char16_t *start = end;
    int written = 0;
    do {
        *--start = char16_t(u'0' + int(rounded % 10u));
        rounded /= 10u;
        if (++written == decimals)
            *--start = u'.';
    } while (rounded != 0 || written <= decimals);
    if (negative)
        *--start = u'-';
    return start;
}

} // namespace

QString FixedText::number(double value, int decimals)
{
    CALL_TRACE_GUARD();
    QString text;
    append(text, value, decimals);
    return text;
}

void FixedText::append(QString &text, double value, int decimals)
{
    CALL_TRACE_GUARD();
    char16_t buffer[48];
    char16_t *end = buffer + std::size(buffer);
    if (const char16_t *start = fixedTextWrite(value, decimals, end))
        text.append(reinterpret_cast<const QChar *>(start), end - start);
    else
        text.append(QString::number(value, 'f', decimals));
}
