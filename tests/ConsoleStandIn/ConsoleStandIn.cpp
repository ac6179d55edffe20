// Stands in for the drawing console in the CAD export's tests. It takes the conversion's switches
//   /i <drawing to open> /s <script> /product ACAD /l en-US
// reads the script, and writes a drawing at the path of the script's save command: the line
// "STAND-IN DRAWING units=<code of the last units command>" followed by the opened file's bytes.
// MORNVALE_CONSOLE_STANDIN_MODE chooses another ending: "hang" never ends, "nothing" ends without
// writing. MORNVALE_CONSOLE_STANDIN_LOG names a file that gets its working folder and then each
// argument, one per line.
//
// Started without arguments it plots: it reads the plot script from its standard input up to the
// line "quit", answers in 16-bit characters as the real console does ("Command: open", heartbeats,
// "Command: _.-plot" per tile) and writes a small PNG at each quoted output path. The log then also
// gets the script as read. MORNVALE_CONSOLE_STANDIN_MODE: "hang" reads the script and then stays
// silent, "nothing" writes no tile, "slow" waits a second after each tile;
// MORNVALE_CONSOLE_STANDIN_MISSING_TILE skips the tile of that number (from 1).
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QThread>

#include <cstdio>

namespace {

QByteArray standInReadFile(const QByteArray &path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int standInFail(const char *message)
{
    std::fprintf(stderr, "console stand-in: %s\n", message);
    return 2;
}

// What the console prints, in 16-bit little-endian characters, a moment apart as the real console's
// messages come (each then reaches the log window as a piece of its own).
void standInSay(const QByteArray &text)
{
    QThread::msleep(100);
    QByteArray wide;
    for (char c : text)
        wide.append(c).append('\0');
    std::fwrite(wide.constData(), 1, size_t(wide.size()), stdout);
    std::fflush(stdout);
}

int standInPlot(const QByteArray &mode, const QByteArray &logPath)
{
    QList<QByteArray> script;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        QByteArray line(buffer);
        if (line.endsWith('\n'))
            line.chop(1);
        script.append(line);
        if (line == "quit")
            break;
    }
    if (!logPath.isEmpty()) {
        QFile log(QString::fromLocal8Bit(logPath));
        if (log.open(QIODevice::Append))
            for (const QByteArray &line : script)
                log.write(line + '\n');
    }
    if (mode == "hang")
        for (;;)
            QThread::sleep(60);

    const int missingTile = qEnvironmentVariableIntValue("MORNVALE_CONSOLE_STANDIN_MISSING_TILE");
    int tile = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script.at(i) == "open") {
            standInSay("Command: open\r\nEnter name of drawing to open: ");
            standInSay("CoreHeartBeat\r\n");
        }
        // The output file is the quoted line 16 lines after the plot command.
        if (script.at(i) == "_.-plot" && i + 16 < script.size()) {
            ++tile;
            standInSay("Command: _.-plot\r\nDetailed plot configuration? [Yes/No] <No>: Y\r\n");
            const QByteArray quoted = script.at(i + 16);
            if (quoted.size() < 2 || !quoted.startsWith('"') || !quoted.endsWith('"'))
                return standInFail("the plot has no quoted output file");
            if (mode != "nothing" && tile != missingTile) {
                QImage image(16, 12, QImage::Format_RGB32);
                image.fill(QColor(200, 220, 240));
                if (!image.save(QString::fromLocal8Bit(quoted.mid(1, quoted.size() - 2)), "PNG"))
                    return standInFail("a tile cannot be written");
            }
            standInSay("CoreHeartBeatCoreHeartBeat\r\nPlot complete.\r\n");
            if (mode == "slow")
                QThread::sleep(1);
        }
    }
    standInSay("Command: quit\r\n");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(argv[i]);

    const QByteArray logPath = qgetenv("MORNVALE_CONSOLE_STANDIN_LOG");
    if (!logPath.isEmpty()) {
        QFile log(QString::fromLocal8Bit(logPath));
        if (log.open(QIODevice::WriteOnly)) {
            log.write(QDir::currentPath().toLocal8Bit() + '\n');
            for (const QByteArray &argument : arguments)
                log.write(argument + '\n');
        }
    }

    if (arguments.isEmpty())
        return standInPlot(qgetenv("MORNVALE_CONSOLE_STANDIN_MODE"), logPath);

    if (arguments.size() != 8 || arguments.at(0) != "/i" || arguments.at(2) != "/s" ||
        arguments.at(4) != "/product" || arguments.at(6) != "/l")
        return standInFail("expected /i <drawing> /s <script> /product <product> /l <language>");

    const QByteArray mode = qgetenv("MORNVALE_CONSOLE_STANDIN_MODE");
    if (mode == "hang")
        for (;;)
            QThread::sleep(60);

    const QByteArray drawing = standInReadFile(arguments.at(1));
    if (drawing.isEmpty())
        return standInFail("the drawing to open is missing or empty");
    const QList<QByteArray> script = standInReadFile(arguments.at(3)).split('\n');
    QByteArray units;
    QByteArray savePath;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script.at(i) == "_.-dwgunits" && i + 1 < script.size())
            units = script.at(i + 1);
        // The save command, the default answer, the quoted file name, the answer to replacing it.
        if (script.at(i) == "_.QSAVE" && i + 3 < script.size() && script.at(i + 1).isEmpty()) {
            const QByteArray quoted = script.at(i + 2);
            if (quoted.size() < 2 || !quoted.startsWith('"') || !quoted.endsWith('"') ||
                script.at(i + 3) != "Y")
                return standInFail("the save command has no quoted file name and answer");
            savePath = quoted.mid(1, quoted.size() - 2);
        }
    }
    if (savePath.isEmpty())
        return standInFail("the script saves nothing");
    if (mode == "nothing")
        return 0;

    QFile out(QString::fromUtf8(savePath));
    if (!out.open(QIODevice::WriteOnly))
        return standInFail("the drawing cannot be saved");
    out.write("STAND-IN DRAWING units=" + units + '\n' + drawing);
    return 0;
}
