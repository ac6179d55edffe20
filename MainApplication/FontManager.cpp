/*
 * Picks one font family for the plan labels and measures texts in it. The measuring functions
 * share one table of widths, built from planLableFont() at the first measurement, so their results
 * are for pixel size 1 and must be scaled as the drawn text is. init() sets the family and
 * discards that table.
 */
#include "FontManager.h"

#include "CallTraceGuard.h"
#include "FontTextWidths.h"

#include <QFontDatabase>

#include <optional>

namespace {

// Made on first use, after the application object exists.
QFont &labelFont()
{
    static QFont font;
    return font;
}

// The plan label font's widths, made again when the font changes.
std::optional<FontTextWidths> &planWidths()
{
    // Empty until something is measured and again after init(), which ends the life of any
    // reference planMetrics() gave out.
    CALL_TRACE_GUARD();
    static std::optional<FontTextWidths> widths;
    return widths;
}

// Made on first use, after the application object exists.
FontTextWidths &planMetrics()
{
    CALL_TRACE_GUARD();
    std::optional<FontTextWidths> &kept = planWidths();
    if (!kept)
        kept.emplace(FontManager::planLableFont());
    return *kept;
}

} // namespace

void FontManager::init()
{
    CALL_TRACE_GUARD();
    QFont &font = labelFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setFamily(preferredFamily(QFontDatabase::families(), QFont().family()));
    // Without this, widths measured before the call would still be those of the former font.
    planWidths().reset();
}

double FontManager::planLabelTextWidth(const QString &text)
{
    CALL_TRACE_GUARD();
    return planMetrics().width(text);
}

double FontManager::planLabelLineHeight()
{
    CALL_TRACE_GUARD();
    return planMetrics().lineHeight();
}

double FontManager::planLabelAscent()
{
    CALL_TRACE_GUARD();
    return planMetrics().ascent();
}

double FontManager::planLabelSpaceWidth()
{
    CALL_TRACE_GUARD();
    return planMetrics().spaceWidth();
}

QFont FontManager::planLableFont()
{
    CALL_TRACE_GUARD();
    // The size is set on a copy, leaving the shared font as init() made it.
    QFont font = labelFont();
    font.setPixelSize(1);
    return font;
}

// The order of the list decides, not that of the installed families. The name comes back as
// spelled here: an installed "arial" gives "Arial".
QString FontManager::preferredFamily(const QStringList &installedFamilies, const QString &defaultFamily)
{
    for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("Segoe UI")})
        if (installedFamilies.contains(family, Qt::CaseInsensitive))
            return family;
    return defaultFamily;
}
