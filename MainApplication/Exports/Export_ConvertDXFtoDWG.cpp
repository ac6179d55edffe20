/*
 * Turns the temporary DXF into a DWG by running an AutoCAD console program on a script written for
 * that one conversion. Given the console's folder, convert checks the target, reserves an empty
 * temporary drawing, writes the script that names it, runs the console and copies the saved bytes
 * to the target. The order matters: the script needs the temporary name, and the target is written
 * only after the console has ended and left a drawing with content. The script and the temporary
 * drawing live in the application data folder.
 */
#include "Exports/Export_ConvertDXFtoDWG.h"

#include "CallTraceGuard.h"
#include "ConfigManager.h"
#include "Data/Data_ProjectOptions.h"
#include "FileLocationManager.h"
#include "SaveLoad/AtomicFileWriter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QProcess>
#include <QTemporaryFile>

const char *const Export_ConvertDXFtoDWG::k_ConsoleProgramName = "accoreconsole.exe";
const char *const Export_ConvertDXFtoDWG::k_ScriptFileName = "AutoCadDxfToDwgScript.scr";
const char *const Export_ConvertDXFtoDWG::k_DefaultConsoleRootFolder = "C:/Program Files/Autodesk";

namespace {

// How long the console may take to start, and to die once killed.
const int k_DwgConsoleStartMilliseconds = 30000;
const int k_DwgConsoleKillMilliseconds = 5000;

// The existing target must be writable without being emptied; a missing one needs its folder.
bool dwgTargetIsWritable(const QString &path)
{
    CALL_TRACE_GUARD();
    const QFileInfo info(path);
    if (info.exists()) {
        QFile existing(path);
        // Read and write without truncating: a file another program holds open fails here.
        return existing.open(QIODevice::ReadWrite);
    }
    // Only the folder's presence is tested, so the final write can still fail.
    return info.absoluteDir().exists();
}

bool dwgWriteBytes(const QString &path, const QByteArray &bytes)
{
    CALL_TRACE_GUARD();
    return AtomicFileWriter::write(
        path, [&bytes](QIODevice *device) { return device->write(bytes) == bytes.size(); });
}

} // namespace

QString Export_ConvertDXFtoDWG::consoleRootFolder()
{
    CALL_TRACE_GUARD();
    const QString configured = ConfigManager::getParam_AutoCadConsoleRootFolder();
    return configured.isEmpty() ? QString::fromLatin1(k_DefaultConsoleRootFolder) : configured;
}

int Export_ConvertDXFtoDWG::timeLimitSeconds()
{
    CALL_TRACE_GUARD();
    bool ok = false;
    // A day of 86400 seconds is 86,400,000 milliseconds, within an int's 2,147,483,647. Zero,
    // negative or larger values and text that is no number give the default.
    const int seconds = ConfigManager::getParam_AutoCadConsoleTimeLimit().toInt(&ok);
    // Milliseconds must fit an int.
    return ok && seconds > 0 && seconds <= 86400 ? seconds : k_DefaultTimeLimitSeconds;
}

QString Export_ConvertDXFtoDWG::findAutoCadCoreConsoleExeDirectory()
{
    CALL_TRACE_GUARD();
    const QDir root(consoleRootFolder());
    if (!root.exists())
        return QString();
    // Sorted by name and read from the end, so AutoCAD 2025 is tried before AutoCAD 2024; a folder
    // without the program is passed over for the next lower name.
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QString program = QString::fromLatin1(k_ConsoleProgramName);
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        if (!folders.at(i).startsWith(QStringLiteral("AutoCAD")))
            continue;
        const QDir folder(root.filePath(folders.at(i)));
        if (folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System).contains(program))
            return QDir::toNativeSeparators(folder.absolutePath());
    }
    return QString();
}

bool Export_ConvertDXFtoDWG::isScriptablePath(const QString &path)
{
    CALL_TRACE_GUARD();
    return !path.contains(QLatin1Char('"')) && !path.contains(QLatin1Char('\r')) &&
           !path.contains(QLatin1Char('\n'));
}

// Each entry becomes one script line, and the console takes the lines as answers in the order it
// asks, so one added or dropped answer shifts all that follow.
QByteArray Export_ConvertDXFtoDWG::scriptText(UnitSystem unitSystem, const QString &savePath)
{
    CALL_TRACE_GUARD();
    // Centimetres first, then metres, so that the units command really changes the drawing.
    QStringList lines{QStringLiteral("_.-dwgunits"), QStringLiteral("5"),
                      QStringLiteral("2"),           QStringLiteral("4"),
                      QStringLiteral("Y"),           QStringLiteral("Y"),
                      QStringLiteral("N"),           QStringLiteral("_.-dwgunits"),
                      QStringLiteral("6"),           QStringLiteral("2"),
                      QStringLiteral("4"),           QStringLiteral("Y"),
                      QStringLiteral("Y"),           QStringLiteral("N")};
    if (unitSystem == UnitSystems::Imperial)
        lines << QStringLiteral("_.-dwgunits") << QStringLiteral("2") << QStringLiteral("2")
              << QStringLiteral("4") << QStringLiteral("Y") << QStringLiteral("Y") << QStringLiteral("Y")
              << QStringLiteral("N");
    // The quotes keep blanks in the path from ending the answer, and each empty entry is a blank
    // line, which a script reads as Enter.
    lines << QStringLiteral("_.QSAVE") << QString() << QLatin1Char('"') + savePath + QLatin1Char('"')
          << QStringLiteral("Y") << QString();
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// Only the two paths go through toNative; the switches stay as written. The language is fixed to
// English, the language of the script's Y and N answers.
QStringList Export_ConvertDXFtoDWG::consoleArguments(const QString &dxfPath, const QString &scriptPath,
                                                     const SeparatorConversion &toNative)
{
    CALL_TRACE_GUARD();
    return {QStringLiteral("/i"), toNative(dxfPath),          QStringLiteral("/s"),
            toNative(scriptPath), QStringLiteral("/product"), QStringLiteral("ACAD"),
            QStringLiteral("/l"), QStringLiteral("en-US")};
}

// A true result says only that the process ended normally in time. The exit code is not looked at,
// so convert has to check that a drawing was saved.
bool Export_ConvertDXFtoDWG::runConsole(const QString &consoleFolder, const QStringList &arguments)
{
    CALL_TRACE_GUARD();
    QProcess console;
    console.setProgram(consoleFolder + QLatin1Char('/') + QString::fromLatin1(k_ConsoleProgramName));
    console.setArguments(arguments);
    console.setWorkingDirectory(consoleFolder);
    // Its chatter is not read: a full pipe must never stall it.
    console.setStandardOutputFile(QProcess::nullDevice());
    console.setStandardErrorFile(QProcess::nullDevice());
    console.start();
    if (!console.waitForStarted(k_DwgConsoleStartMilliseconds)) {
        qDebug().noquote() << "The drawing console did not start:" << console.program()
                           << console.errorString();
        return false;
    }
    // The script answers every question; nothing more comes on its input.
    console.closeWriteChannel();
    if (!console.waitForFinished(timeLimitSeconds() * 1000)) {
        qDebug().noquote() << "The drawing console did not end within" << timeLimitSeconds() << "s; stopped.";
        console.kill();
        // Gives the killed process time to end before the caller removes its temporary drawing.
        console.waitForFinished(k_DwgConsoleKillMilliseconds);
        return false;
    }
    if (console.exitStatus() != QProcess::NormalExit) {
        qDebug().noquote() << "The drawing console crashed.";
        return false;
    }
    return true;
}

Export_ConvertDXFtoDWG::Result Export_ConvertDXFtoDWG::convert(const QString &consoleFolder,
                                                               const QString &dwgPath)
{
    CALL_TRACE_GUARD();
    // A quote would end the script's file name and a line break start a new script line.
    if (!isScriptablePath(dwgPath))
        return Result::RefusedPath;
    // Checked before the console runs, so that a target held open fails at once and not after a
    // long conversion.
    if (!dwgTargetIsWritable(dwgPath))
        return Result::Failed;

    const QString appData = FileLocationManager::appDataDirectory();
    // The console saves here; created empty first, so the script's "Y" answers its replace question.
    QTemporaryFile drawing(appData + QStringLiteral("/DwgConversion_XXXXXX.dwg"));
    if (!drawing.open())
        return Result::Failed;
    const QString drawingPath = drawing.fileName();
    // Closed so that the console can write it; the file itself stays until the object goes, which
    // removes it on every way out.
    drawing.close();
    // This path comes from the application data folder, not from the user's choice, so the result
    // is Failed and not RefusedPath.
    if (!isScriptablePath(drawingPath))
        return Result::Failed;

    const QString scriptPath = appData + QLatin1Char('/') + QString::fromLatin1(k_ScriptFileName);
    if (!dwgWriteBytes(scriptPath, scriptText(Data_ProjectOptions::projectUnits_System(), drawingPath)))
        return Result::Failed;

    const QStringList arguments =
        consoleArguments(FileLocationManager::tempDxfFilepath(), scriptPath,
                         [](const QString &path) { return QDir::toNativeSeparators(path); });
    if (!runConsole(consoleFolder, arguments))
        return Result::Failed;

    // Read through a new file object by path, so the result is found even if the console replaced
    // the file instead of writing into it.
    QFile converted(drawingPath);
    if (!converted.open(QIODevice::ReadOnly))
        return Result::Failed;
    const QByteArray bytes = converted.readAll();
    converted.close();
    // Still empty as created means that the console ended without saving.
    if (bytes.isEmpty()) {
        qDebug().noquote() << "The drawing console wrote no drawing.";
        return Result::Failed;
    }
    // The first change to the user's drawing comes here, once the whole result is in memory.
    return dwgWriteBytes(dwgPath, bytes) ? Result::Converted : Result::Failed;
}
