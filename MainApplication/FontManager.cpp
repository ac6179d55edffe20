#include "FontManager.h"

#include "CallTraceGuard.h"

#include <QFontDatabase>

namespace {

// Made on first use, after the application object exists.
QFont &labelFont()
{
    static QFont font;
    return font;
}

} // namespace

void FontManager::init()
{
    CALL_TRACE_GUARD();
    QFont &font = labelFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setFamily(preferredFamily(QFontDatabase::families(), QFont().family()));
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
