#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>

// The advances of texts in one font, as QFontMetricsF gives them, kept per text.
//
// Labels repeat their words and their digits but rarely whole numbers, and never the two together
// ("INV. " with every elevation), and shaping is most of a label's cost. A text is measured by
// its figures one by one and its runs of the rest, each shaped once, plus at each seam the kerning
// of the two characters there (the pair's advance less each alone's). Shaping adds kerning pair
// by pair, so the sum is the whole text's advance; a font that shapes figures by what stands
// around them fails the probe at construction and has every text measured whole.
class FontTextWidths
{
public:
    explicit FontTextWidths(const QFont &font);

    double width(const QString &text);
    double lineHeight() const;
    double ascent() const;
    double spaceWidth() const;
    // Whether texts are measured by their runs: the font passed the probe.
    bool measuresByRuns() const;

private:
    double run(QStringView text);
    double kerning(QChar before, QChar after);
    double byRuns(QStringView text);

    QFontMetricsF m_Metrics;
    QHash<QString, double> m_Widths;
    QHash<QString, double> m_Runs;
    QHash<quint32, double> m_Kernings;
    double m_LineHeight = 0.0;
    double m_Ascent = 0.0;
    double m_SpaceWidth = 0.0;
    bool m_ByRuns = false;
};
