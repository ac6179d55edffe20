#pragma once

#include <QString>
#include <QStringList>

// Runs an action list in a child process of the test executable (MORNVALE_TEST_CHILD=MonkeyRun,
// the list in the file MORNVALE_MONKEY_REPLAY names), so that a crash or a sanitizer's report ends
// only the child: the parent learns what kind of fault it was and at which step.
class MonkeyProcess
{
public:
    struct Outcome
    {
        bool failed = false;
        // The fault's kind: the invariant broken, the sanitizer's summary line, a crash or a hang.
        QString kind;
        // The fault in full, and the last lines the child wrote.
        QString detail;
        // The step last begun, -1 when none.
        qsizetype lastStep = -1;
    };

    static Outcome run(const QStringList &actions);

    // The name of the child and of the environment variables it reads.
    static const char *childName();
    static const char *replayVariable();

    static bool write(const QString &path, const QStringList &actions);
    static QStringList read(const QString &path);
};
