/*
 * Plays an action list in a second copy of the running executable and sorts the way it ended into
 * a kind of fault. The list travels through a temporary file with one action per line, which
 * write() and read() agree on, and the file's path through the environment. Everything else comes
 * back as text: run() searches the child's output for the step lines that MonkeyRun::play() prints
 * and for lines that name a fault.
 */
#include "MonkeyProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

const char *MonkeyProcess::childName()
{
    return "MonkeyRun";
}

const char *MonkeyProcess::replayVariable()
{
    return "MORNVALE_MONKEY_REPLAY";
}

bool MonkeyProcess::write(const QString &path, const QStringList &actions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString &action : actions)
        out << action << '\n';
    return out.status() == QTextStream::Ok;
}

QStringList MonkeyProcess::read(const QString &path)
{
    QFile file(path);
    QStringList actions;
    // A file that cannot be opened gives the same empty list as a file without actions.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return actions;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Blank lines and comments are not actions.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            actions.append(line);
    }
    return actions;
}

MonkeyProcess::Outcome MonkeyProcess::run(const QStringList &actions)
{
    Outcome outcome;
    // Removed with its contents when run() returns, so it must live until the child has ended.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("actions.monkey"));
    if (!write(path, actions)) {
        outcome.failed = true;
        outcome.kind = QStringLiteral("the action list could not be written");
        return outcome;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MORNVALE_TEST_CHILD"), QString::fromLatin1(childName()));
    environment.insert(QString::fromLatin1(replayVariable()), path);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Error output joins standard output, so that a sanitizer's report and the step lines are
    // searched as one text.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    // A step takes well under a second even under the sanitizers.
    const int limit = int(qMin<qsizetype>(60 + actions.size() * 2, 6 * 3600)) * 1000;
    QByteArray output;
    // The limit is 60 seconds plus 2 for each action: 100 actions get 260 seconds. From 10770
    // actions on it stays at six hours, which in milliseconds still fits an int.
    const bool finished = child.waitForStarted() && child.waitForFinished(limit);
    if (!finished) {
        child.kill();
        // Waits for the killed child to end before its output is read.
        child.waitForFinished();
    }
    output = child.readAll();
    const QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'));
    static const QRegularExpression stepLine(QStringLiteral("^monkey step (\\d+): "));
    // The last match wins. Steps are announced before they are performed, so after a crash this is
    // the step that was running.
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = stepLine.match(line);
        if (match.hasMatch())
            outcome.lastStep = match.captured(1).toLongLong();
    }
    // Keeps the last 40 lines: of 100 lines those from index 60 on, of 30 lines all of them.
    outcome.detail = lines.mid(qMax<qsizetype>(0, lines.size() - 40)).join(QLatin1Char('\n'));
    if (!finished) {
        outcome.failed = true;
        outcome.kind = QStringLiteral("hang");
        return outcome;
    }
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return outcome;
    outcome.failed = true;
    // The first line of a known form decides the kind, in the order of the output and not of the
    // tests below.
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("MONKEY FAULT KIND: "))) {
            // The prefix is 19 characters long; the two must change together.
            outcome.kind = line.mid(19).trimmed();
            break;
        }
        // The sanitizers' one-line summary names the kind of error and where it happened.
        if (line.startsWith(QStringLiteral("SUMMARY: "))) {
            outcome.kind = line.trimmed();
            break;
        }
        if (line.startsWith(QStringLiteral("FAIL!"))) {
            // Cuts off the source location, so the kind is only the failure's own text.
            outcome.kind = line.trimmed().section(QStringLiteral(" Loc: "), 0, 0);
            break;
        }
    }
    // No line named the fault, so the way the process ended has to.
    if (outcome.kind.isEmpty())
        outcome.kind = child.exitStatus() == QProcess::CrashExit ? QStringLiteral("crash")
                                                                  : QStringLiteral("exit code %1").arg(child.exitCode());
    return outcome;
}
