/*
 * Translates a length unit between its box text, its stored code and its length in metres, and
 * proposes a resolution for it. Texts are matched exactly, and the fallbacks differ by direction:
 * an unknown text becomes inches, an unknown code metres, so code 7 reads as "m" and would be
 * stored again as 1.
 */
#include "FormDrawingUnits.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"

QStringList FormDrawingUnits::boxTexts()
{
    CALL_TRACE_GUARD();
    return {QStringLiteral("m"), QStringLiteral("mm"), QStringLiteral("yd"), QStringLiteral("ft"),
            QStringLiteral("in")};
}

QString FormDrawingUnits::projectDefaultText()
{
    CALL_TRACE_GUARD();
    return Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial ? QStringLiteral("ft")
                                                                               : QStringLiteral("m");
}

// The codes do not follow the order of the box: "yd" is entry 2 there but code 4. Convert through
// the text, not the box index.
quint16 FormDrawingUnits::codeFromText(const QString &text)
{
    CALL_TRACE_GUARD();
    if (text == QLatin1String("mm"))
        return 0;
    if (text == QLatin1String("m"))
        return 1;
    if (text == QLatin1String("ft"))
        return 3;
    if (text == QLatin1String("yd"))
        return 4;
    return 2;
}

QString FormDrawingUnits::textFromCode(quint16 code)
{
    CALL_TRACE_GUARD();
    switch (code) {
    case 0:
        return QStringLiteral("mm");
    case 2:
        return QStringLiteral("in");
    case 3:
        return QStringLiteral("ft");
    case 4:
        return QStringLiteral("yd");
    default:
        return QStringLiteral("m");
    }
}

double FormDrawingUnits::metresPerUnit(const QString &text)
{
    CALL_TRACE_GUARD();
    const double foot = 0.3048;
    if (text == QLatin1String("m"))
        return 1.0;
    if (text == QLatin1String("mm"))
        return 0.001;
    if (text == QLatin1String("yd"))
        return foot * 3.0;
    if (text == QLatin1String("ft"))
        return foot;
    return foot / 12.0;
}

// The values describe nearly one density: 0.02 per mm equals 20 per metre, while 0.5 per inch, 6
// per foot and 18 per yard are equal and come to about 19.7 per metre.
QString FormDrawingUnits::defaultResolution(const QString &text)
{
    CALL_TRACE_GUARD();
    if (text == QLatin1String("mm"))
        return QStringLiteral("0.02");
    if (text == QLatin1String("m"))
        return QStringLiteral("20");
    if (text == QLatin1String("ft"))
        return QStringLiteral("6");
    if (text == QLatin1String("yd"))
        return QStringLiteral("18");
    return QStringLiteral("0.5");
}
