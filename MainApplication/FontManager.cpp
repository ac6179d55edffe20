#include "FontManager.h"

#include "CallTraceGuard.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <optional>

namespace {

// Made on first use, after the application object exists.
QFont &labelFont()
{
    static QFont font;
    return font;
}

// The plan label font's metrics and the widths measured in it, made again when the font changes.
struct FontManagerPlanWidths
{
    std::optional<QFontMetricsF> metrics;
    QHash<QString, double> widths;
    double lineHeight = 0.0;
    double spaceWidth = 0.0;
};

FontManagerPlanWidths &planWidths()
{
    CALL_TRACE_GUARD();
    static FontManagerPlanWidths widths;
    return widths;
}

// The kept metrics, measured on first use.
FontManagerPlanWidths &planMetrics()
{
    CALL_TRACE_GUARD();
    FontManagerPlanWidths &kept = planWidths();
    if (!kept.metrics) {
        kept.metrics.emplace(FontManager::planLableFont());
        kept.lineHeight = kept.metrics->height();
        kept.spaceWidth = kept.metrics->horizontalAdvance(QLatin1Char(' '));
    }
    return kept;
}

// Enough for every label line of a large project; beyond it the table starts again.
constexpr qsizetype k_FontManagerMostWidthsKept = 1 << 18;

} // namespace

void FontManager::init()
{
    CALL_TRACE_GUARD();
    QFont &font = labelFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setFamily(preferredFamily(QFontDatabase::families(), QFont().family()));
    planWidths() = FontManagerPlanWidths();
}

double FontManager::planLabelTextWidth(const QString &text)
{
    CALL_TRACE_GUARD();
    FontManagerPlanWidths &kept = planMetrics();
    const auto found = kept.widths.constFind(text);
    if (found != kept.widths.cend())
        return found.value();
    if (kept.widths.size() >= k_FontManagerMostWidthsKept)
        kept.widths.clear();
    const double width = kept.metrics->horizontalAdvance(text);
    kept.widths.insert(text, width);
    return width;
}

double FontManager::planLabelLineHeight()
{
    CALL_TRACE_GUARD();
    return planMetrics().lineHeight;
}

double FontManager::planLabelSpaceWidth()
{
    CALL_TRACE_GUARD();
    return planMetrics().spaceWidth;
}

QFont FontManager::planLableFont()
{
    CALL_TRACE_GUARD();
    QFont font = labelFont();
    font.setPixelSize(1);
    return font;
}

QString FontManager::preferredFamily(const QStringList &installedFamilies, const QString &defaultFamily)
{
    for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("Segoe UI")})
        if (installedFamilies.contains(family, Qt::CaseInsensitive))
            return family;
    return defaultFamily;
}
