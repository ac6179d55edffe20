/*
 * Reads and writes single settings in a text file of "key: value" lines, and turns unit codes into
 * short texts and back. Each call opens the file anew and nothing is cached, so a read sees what
 * the last successful write left. The typed setters turn their code into a text and hand it to
 * setParam, which rewrites the whole file; the unit getters go through codeOfKey to getParam and
 * look the text up in a table.
 */
#include "ConfigManager.h"

#include "CallTraceGuard.h"
#include "FileLocationManager.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

namespace {

const char *const k_KeyDefaultUnitSystem = "DefaultUnitSystem";
const char *const k_KeyDefaultFlowUnits = "DefaultFlowUnits";
const char *const k_KeyDefaultLandSurfaceAreaUnits = "DefaultLandSurfaceAreaUnits";
const char *const k_KeyAutoCadConsoleRootFolder = "AutoCadConsoleRootFolder";
const char *const k_KeyAutoCadConsoleTimeLimit = "AutoCadConsoleTimeLimit";
const char *const k_KeyAutoCadPlotIdleLimit = "AutoCadPlotIdleLimit";

// Keys a rewrite keeps, in this order of the file's lines; anything else is dropped.
const char *const k_KnownKeys[] = {k_KeyDefaultUnitSystem, k_KeyDefaultFlowUnits,
                                   k_KeyDefaultLandSurfaceAreaUnits, k_KeyAutoCadConsoleRootFolder,
                                   k_KeyAutoCadConsoleTimeLimit, k_KeyAutoCadPlotIdleLimit};

// The place of a text in its table is the code it stands for when read, so the order may not
// change on its own: "CFS", at place 2, is read back as code 2.
const char *const k_UnitSystemTexts[] = {"SI", "US"};
const char *const k_FlowUnitsTexts[] = {"LPS", "CMS", "CFS", "GPM"};
const char *const k_LandSurfaceAreaUnitsTexts[] = {"M2", "HA", "FT2", "AC"};

bool isKnownKey(const QString &key)
{
    for (const char *known : k_KnownKeys)
        if (key == QLatin1String(known))
            return true;
    return false;
}

// A code past the table gives an empty text instead of reading beyond the array: with four flow
// units, 3 gives "GPM" and 4 gives nothing. The key is then stored with an empty value, which
// codeOfKey matches to no unit.
template <std::size_t N> QString textOfCode(const char *const (&texts)[N], quint16 code)
{
    return code < N ? QString::fromLatin1(texts[code]) : QString();
}

// A missing key and an unreadable file both arrive here as an empty text, which no table holds, so
// the result has no value. Case counts: "HA" gives 1, "ha" gives nothing.
template <std::size_t N> Maybe<quint16> codeOfKey(const char *key, const char *const (&texts)[N])
{
    const QString text = ConfigManager::getParam(QString::fromLatin1(key));
    for (std::size_t code = 0; code < N; ++code)
        if (text == QLatin1String(texts[code]))
            return Maybe<quint16>(static_cast<quint16>(code));
    return Maybe<quint16>();
}

} // namespace

bool ConfigManager::setParam(const QString &key, const QString &value)
{
    CALL_TRACE_GUARD();
    const QString path = FileLocationManager::configFilepath();
    QFile file(path);
    // Opening for writing too creates a missing file and tells early when it cannot be written.
    if (!file.open(QIODevice::ReadWrite))
        return false;

    QString content;
    QSet<QString> seenKeys;
    bool found = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString line = in.readLine();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString lineKey = line.left(colon);
        // The first line of a key wins, the same one getParam reads; later repeats are dropped.
        if (!isKnownKey(lineKey) || seenKeys.contains(lineKey))
            continue;
        seenKeys.insert(lineKey);
        if (lineKey == key) {
            found = true;
            // A line that already holds the value is kept as it stands, with its own spacing.
            if (line.mid(colon + 1).trimmed() != value)
                line = key + QStringLiteral(": ") + value;
        }
        content += line + QLatin1Char('\n');
    }
    // Every kept line ends in a newline, so the added setting starts on a line of its own.
    if (!found)
        content += key + QStringLiteral(": ") + value;
    // Closed before the replacement, because Windows can refuse to rename over a file that is
    // still open.
    file.close();

    // Written beside and renamed over the old file, so a crash never leaves it empty or half written.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = content.toUtf8();
    // After a short write the new content is discarded and the old file stays in place.
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString ConfigManager::getParam(const QString &key, bool *found)
{
    CALL_TRACE_GUARD();
    // Cleared before the file is opened, so a failed open also counts as not found; it tells a
    // missing key from one stored with an empty value.
    if (found)
        *found = false;
    QFile file(FileLocationManager::configFilepath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0 || line.left(colon) != key)
            continue;
        if (found)
            *found = true;
        // Only the first colon separates key and value, so "AutoCadConsoleRootFolder: C:\CAD"
        // gives "C:\CAD" with its own colon intact.
        return line.mid(colon + 1).trimmed();
    }
    return QString();
}

bool ConfigManager::setParam_DefaultUnitSystem(UnitSystem code)
{
    CALL_TRACE_GUARD();
    const QString text = QString::fromLatin1(code == UnitSystems::Metric ? "SI" : "US");
    return setParam(QString::fromLatin1(k_KeyDefaultUnitSystem), text);
}

bool ConfigManager::setParam_DefaultFlowUnits(FlowUnits code)
{
    CALL_TRACE_GUARD();
    return setParam(QString::fromLatin1(k_KeyDefaultFlowUnits), textOfCode(k_FlowUnitsTexts, code));
}

bool ConfigManager::setParam_DefaultLandSurfaceAreaUnits(LandSurfaceAreaUnits code)
{
    CALL_TRACE_GUARD();
    return setParam(QString::fromLatin1(k_KeyDefaultLandSurfaceAreaUnits),
                    textOfCode(k_LandSurfaceAreaUnitsTexts, code));
}

Maybe<UnitSystem> ConfigManager::getParam_DefaultUnitSystem()
{
    CALL_TRACE_GUARD();
    return codeOfKey(k_KeyDefaultUnitSystem, k_UnitSystemTexts);
}

Maybe<FlowUnits> ConfigManager::getParam_DefaultFlowUnits()
{
    CALL_TRACE_GUARD();
    return codeOfKey(k_KeyDefaultFlowUnits, k_FlowUnitsTexts);
}

Maybe<LandSurfaceAreaUnits> ConfigManager::getParam_DefaultLandSurfaceAreaUnits()
{
    CALL_TRACE_GUARD();
    return codeOfKey(k_KeyDefaultLandSurfaceAreaUnits, k_LandSurfaceAreaUnitsTexts);
}

QString ConfigManager::getParam_AutoCadConsoleRootFolder()
{
    CALL_TRACE_GUARD();
    return getParam(QString::fromLatin1(k_KeyAutoCadConsoleRootFolder));
}

QString ConfigManager::getParam_AutoCadConsoleTimeLimit()
{
    CALL_TRACE_GUARD();
    return getParam(QString::fromLatin1(k_KeyAutoCadConsoleTimeLimit));
}

QString ConfigManager::getParam_AutoCadPlotIdleLimit()
{
    CALL_TRACE_GUARD();
    return getParam(QString::fromLatin1(k_KeyAutoCadPlotIdleLimit));
}
