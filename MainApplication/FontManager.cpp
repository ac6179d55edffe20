#include "FontManager.h"

#include "CallTraceGuard.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

namespace {

// Made on first use, after the application object exists.
QFont &labelFont()
{
    static QFont font;
    return font;
}

// The widths measured in the plan label font, until init() changes it. Edits bring new values, so
// the store starts afresh once it is this large.
constexpr qsizetype k_FontManagerWidthsKept = 1 << 17;

QHash<QString, double> &labelTextWidths()
{
    static QHash<QString, double> widths;
    return widths;
}

} // namespace

void FontManager::init()
{
    CALL_TRACE_GUARD();
    QFont &font = labelFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setFamily(preferredFamily(QFontDatabase::families(), QFont().family()));
    labelTextWidths().clear();
}

QFont FontManager::planLableFont()
{
    CALL_TRACE_GUARD();
    QFont font = labelFont();
    font.setPixelSize(1);
    return font;
}

double FontManager::planLabelTextWidth(const QString &text)
{
    CALL_TRACE_GUARD();
    QHash<QString, double> &widths = labelTextWidths();
    const auto known = widths.constFind(text);
    if (known != widths.cend())
        return known.value();
    if (widths.size() >= k_FontManagerWidthsKept)
        widths.clear();
    const double width = QFontMetricsF(planLableFont()).horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

QString FontManager::preferredFamily(const QStringList &installedFamilies, const QString &defaultFamily)
{
    for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("Segoe UI")})
        if (installedFamilies.contains(family, Qt::CaseInsensitive))
            return family;
    return defaultFamily;
}
