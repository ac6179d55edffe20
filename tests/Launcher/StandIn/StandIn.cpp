// Stands in for the main program in the launcher's tests. Each run takes its line of the script
// named by MORNVALE_STANDIN_SCRIPT (the first line for the first run, and so on; the runs are
// counted in the log) and appends one line to the log named by MORNVALE_STANDIN_LOG:
//   run <n> attached=<0|1> depth=<d> slots=<first five IDs> pid=<p> arg=<its one argument>
// A script line is an action and options:
//   exit [code=<c>] [ids=<a,b,...>]       pushes the IDs, pops them and exits with the code
//   crash ids=<a,b,...>                   pushes the IDs and crashes: a trace is left
//   crash-untraced [ids=<a,b,...>]        pushes and pops the IDs, then crashes: no trace
// with sleep=<ms> and wait=<file>, both after the pushes: it acts once the time has passed and the
// file exists, and after a wait the log gets a second line "released depth=<d> slots=<...>" for
// what the block holds at that moment.
#include "CallTraceStack.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QThread>

#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray slotsOf(const CallTraceBlock *block)
{
    QByteArray text;
    for (int i = 0; i < 5; ++i)
        text += (i ? "," : "") + QByteArray::number(block ? block->traceIds[i] : 0);
    return text;
}

void appendLog(const QByteArray &line)
{
    QFile log(QString::fromLocal8Bit(qgetenv("MORNVALE_STANDIN_LOG")));
    if (log.open(QIODevice::Append))
        log.write(line + '\n');
}

int runsSoFar()
{
    QFile log(QString::fromLocal8Bit(qgetenv("MORNVALE_STANDIN_LOG")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int runs = 0;
    for (const QByteArray &line : log.readAll().split('\n'))
        runs += line.startsWith("run ") ? 1 : 0;
    return runs;
}

[[noreturn]] void crash()
{
    // No core file: the tests crash it often.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    std::abort();
}

} // namespace

int main(int argc, char *argv[])
{
    const int run = runsSoFar() + 1;
    const bool attached = CallTraceStack::attach();
    CallTraceBlock *const block = CallTraceStack::data();
    appendLog("run " + QByteArray::number(run) + " attached=" + QByteArray::number(attached ? 1 : 0) +
              " depth=" + QByteArray::number(block ? block->depth : 0) + " slots=" + slotsOf(block) +
              " pid=" + QByteArray::number(qint64(getpid())) + " arg=" +
              (argc == 2 ? QByteArray(argv[1]) : QByteArray("<" + QByteArray::number(argc - 1) + " args>")));

    QFile script(QString::fromLocal8Bit(qgetenv("MORNVALE_STANDIN_SCRIPT")));
    if (!script.open(QIODevice::ReadOnly))
        return 90;
    const QList<QByteArray> lines = script.readAll().split('\n');
    if (run > lines.size() || lines.at(run - 1).trimmed().isEmpty())
        return 91;
    const QList<QByteArray> words = lines.at(run - 1).simplified().split(' ');
    const QByteArray action = words.first();
    int code = 0;
    QList<qint32> ids;
    unsigned long sleepMs = 0;
    QString waitFor;
    for (const QByteArray &word : words.mid(1)) {
        const QByteArray value = word.mid(word.indexOf('=') + 1);
        if (word.startsWith("code="))
            code = value.toInt();
        else if (word.startsWith("ids="))
            for (const QByteArray &id : value.split(','))
                ids.append(id.toInt());
        else if (word.startsWith("sleep="))
            sleepMs = value.toULong();
        else if (word.startsWith("wait="))
            waitFor = QString::fromLocal8Bit(value);
    }

    for (const qint32 id : ids)
        if (block)
            CallTraceStack::push(block, id);
    QThread::msleep(sleepMs);
    if (!waitFor.isEmpty()) {
        while (!QFile::exists(waitFor))
            QThread::msleep(20);
        appendLog("released depth=" + QByteArray::number(block ? block->depth : 0) +
                  " slots=" + slotsOf(block));
    }
    if (action == "crash")
        crash();
    for (int i = 0; i < ids.size(); ++i)
        if (block)
            CallTraceStack::pop(block);
    if (action == "crash-untraced")
        crash();
    return code;
}
