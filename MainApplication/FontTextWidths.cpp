#include "FontTextWidths.h"

#include "CallTraceGuard.h"

namespace {

// Enough for every label line of a large project; beyond it a table starts again.
constexpr qsizetype k_FontTextWidthsMostKept = 1 << 18;

// Texts of the labels' forms, and seams that kerning fonts adjust: a figure after a capital, a
// stop or a sign, and before a stop, a letter or a sign.
constexpr const char16_t *k_FontTextWidthsProbes[] = {
    u"TOP 100.25",
    u"INV. -0.75",
    u"NW INV. 98.01",
    u"25.40-250mm DIA.",
    u"CONC 300mm @ 0.45%",
    u"T.1",
    u"AV7.4",
    u"Y.5%",
    u"L1A",
    u"P.5'",
    u"(7)",
    u"MH-10",
    u"1.1-1.1",
    u"W 11.11 V",
    u"F7r",
    u"Q=0.035 m/s",
    u"7T7Y7V7W7",
    u"1/2\"",
    // Every pair of digits, and every digit before and after a stop.
    u"00102030405060708091121314151617181922324252627282933435363738394454647484955657585966768697787988990",
    u"0.01.12.23.34.45.56.67.78.89.90.9",
};

bool fontTextWidthsDigit(QChar c)
{
    CALL_TRACE_GUARD();
    return c >= u'0' && c <= u'9';
}

// A digit, or a stop between two: the figures of a number.
bool fontTextWidthsFigure(QStringView text, qsizetype i)
{
    CALL_TRACE_GUARD();
    const QChar c = text.at(i);
    if (fontTextWidthsDigit(c))
        return true;
    return c == u'.' && i > 0 && i + 1 < text.size() && fontTextWidthsDigit(text.at(i - 1)) &&
           fontTextWidthsDigit(text.at(i + 1));
}

// Seams are cut between printable ASCII characters only: marks, halves of a surrogate pair and
// joining scripts shape with their neighbours.
bool fontTextWidthsPlain(QChar c)
{
    CALL_TRACE_GUARD();
    return c.unicode() >= 0x20 && c.unicode() < 0x7F;
}

// Texts whose width is the sum of their runs': no control character (a tab's advance depends on
// where it stands), and only scripts written left to right without joining before the Hebrew
// block, and pictographs (the lock), so that no run is reordered or shaped with its neighbour.
bool fontTextWidthsRunsServe(QStringView text)
{
    CALL_TRACE_GUARD();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0x0590)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            const char32_t point = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
            if (point >= 0x1F000 && point <= 0x1FAFF) {
                ++i;
                continue;
            }
        }
        return false;
    }
    return true;
}

template <typename Key> void fontTextWidthsKeep(QHash<Key, double> &table, const Key &key, double width)
{
    CALL_TRACE_GUARD();
    if (table.size() >= k_FontTextWidthsMostKept)
        table.clear();
    table.insert(key, width);
}

} // namespace

FontTextWidths::FontTextWidths(const QFont &font) : m_Metrics(font)
{
    CALL_TRACE_GUARD();
    m_LineHeight = m_Metrics.height();
    m_Ascent = m_Metrics.ascent();
    m_SpaceWidth = m_Metrics.horizontalAdvance(QLatin1Char(' '));
    m_ByRuns = true;
    for (const char16_t *probe : k_FontTextWidthsProbes) {
        const QString text = QString::fromUtf16(probe);
        if (byRuns(text) != m_Metrics.horizontalAdvance(text)) {
            m_ByRuns = false;
            break;
        }
    }
}

double FontTextWidths::width(const QString &text)
{
    CALL_TRACE_GUARD();
    const auto found = m_Widths.constFind(text);
    if (found != m_Widths.cend())
        return found.value();
    const double width =
        m_ByRuns && fontTextWidthsRunsServe(text) ? byRuns(text) : m_Metrics.horizontalAdvance(text);
    fontTextWidthsKeep(m_Widths, text, width);
    return width;
}

double FontTextWidths::lineHeight() const
{
    CALL_TRACE_GUARD();
    return m_LineHeight;
}

double FontTextWidths::ascent() const
{
    CALL_TRACE_GUARD();
    return m_Ascent;
}

double FontTextWidths::spaceWidth() const
{
    CALL_TRACE_GUARD();
    return m_SpaceWidth;
}

bool FontTextWidths::measuresByRuns() const
{
    CALL_TRACE_GUARD();
    return m_ByRuns;
}

double FontTextWidths::run(QStringView text)
{
    CALL_TRACE_GUARD();
    // Looked up in place; copied only to be kept.
    const auto found = m_Runs.constFind(QString::fromRawData(text.data(), text.size()));
    if (found != m_Runs.cend())
        return found.value();
    const QString kept = text.toString();
    const double width = m_Metrics.horizontalAdvance(kept);
    fontTextWidthsKeep(m_Runs, kept, width);
    return width;
}

double FontTextWidths::kerning(QChar before, QChar after)
{
    CALL_TRACE_GUARD();
    const quint32 key = quint32(before.unicode()) << 16 | after.unicode();
    const auto found = m_Kernings.constFind(key);
    if (found != m_Kernings.cend())
        return found.value();
    const QChar pair[] = {before, after};
    // Each shaped as a text: a lone character's own advance may skip the shaping a text gets.
    const double kerning = m_Metrics.horizontalAdvance(QString(pair, 2)) -
                           m_Metrics.horizontalAdvance(QString(before)) -
                           m_Metrics.horizontalAdvance(QString(after));
    fontTextWidthsKeep(m_Kernings, key, kerning);
    return kerning;
}

double FontTextWidths::byRuns(QStringView text)
{
    CALL_TRACE_GUARD();
    double width = 0.0;
    qsizetype start = 0;
    bool beforeIsFigure = !text.isEmpty() && fontTextWidthsFigure(text, 0);
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar before = text.at(i - 1);
        const QChar after = text.at(i);
        const bool afterIsFigure = fontTextWidthsFigure(text, i);
        // Every figure on its own: numbers seldom repeat whole, their digits always.
        const bool seam = beforeIsFigure || afterIsFigure;
        beforeIsFigure = afterIsFigure;
        if (!seam || !fontTextWidthsPlain(before) || !fontTextWidthsPlain(after))
            continue;
        width += run(text.sliced(start, i - start)) + kerning(before, after);
        start = i;
    }
    if (start == 0)
        return m_Metrics.horizontalAdvance(text.toString());
    return width + run(text.sliced(start));
}
