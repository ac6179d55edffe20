#pragma once

#include "UnitsManager.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The drawing console layer: finds an installed console and converts the temporary DXF into a DWG
// drawing with it. The console runs as a process of its own, with an argument list and a time
// limit; it saves into a private temporary file that replaces the user's drawing only when the
// console ended in time and wrote something, so a failed conversion never touches an existing DWG.
class Export_ConvertDXFtoDWG
{
public:
    enum class Result
    {
        Converted,
        // The console could not do it, or the target cannot be written; nothing was changed.
        Failed,
        // The DWG path holds a double quote or a line break, which the script cannot carry.
        RefusedPath,
    };

    static const char *const k_ConsoleProgramName;
    static const char *const k_ScriptFileName;
    static const char *const k_DefaultConsoleRootFolder;
    static const int k_DefaultTimeLimitSeconds = 600;

    // The newest console folder ("AutoCAD..." holding the console program, the last by name) under
    // the configured root folder, with native separators; empty when there is none.
    static QString findAutoCadCoreConsoleExeDirectory();
    // The configured root folder and time limit, or their defaults.
    static QString consoleRootFolder();
    static int timeLimitSeconds();

    // Converts the temporary DXF into a drawing at the DWG path.
    static Result convert(const QString &consoleFolder, const QString &dwgPath);

    // The script that sets the drawing to metres (then feet for a US customary project) and saves
    // it under the path, as UTF-8 with line feeds.
    static QByteArray scriptText(UnitSystem unitSystem, const QString &savePath);
    // The console's arguments; toNative turns a path into the form the console's platform takes.
    using SeparatorConversion = std::function<QString(const QString &path)>;
    static QStringList consoleArguments(const QString &dxfPath, const QString &scriptPath,
                                        const SeparatorConversion &toNative);
    // True when the path can stand in the script's quoted file name.
    static bool isScriptablePath(const QString &path);

private:
    // Runs the console until it ends or its time is up; true when it ended by itself in time.
    static bool runConsole(const QString &consoleFolder, const QStringList &arguments);
};
