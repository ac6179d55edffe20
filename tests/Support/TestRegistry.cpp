/*
 * Gathers test classes and child scenarios while static initialisers run, before main. The run
 * then takes one of two ways: a child named in the environment is executed alone, or the
 * registered classes are built, run and destroyed one after another, with their failures summed.
 */
#include "TestRegistry.h"

#include "DialogScript.h"

#include <QApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QtTest>

#include <memory>

namespace {

QList<QPair<QByteArray, TestRegistry::Factory>> &classes()
{
    // A local static is built on first use, so registrations from other source files find it ready
    // whatever order their initialisers run in.
    static QList<QPair<QByteArray, TestRegistry::Factory>> list;
    return list;
}

QMap<QByteArray, TestRegistry::Child> &children()
{
    static QMap<QByteArray, TestRegistry::Child> map;
    return map;
}

} // namespace

bool TestRegistry::addClass(const char *name, Factory factory)
{
    classes().append({QByteArray(name), std::move(factory)});
    return true;
}

bool TestRegistry::addChild(const char *name, Child child)
{
    children().insert(QByteArray(name), std::move(child));
    return true;
}

int TestRegistry::run(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // No test may wait for a dialog that nobody answers.
    DialogScript::installGuard();
    const QByteArray child = qgetenv("MORNVALE_TEST_CHILD");
    // The child's own result becomes the exit code; 99 reports a name that was not registered.
    if (!child.isEmpty()) {
        if (!children().contains(child))
            return 99;
        return children().value(child)();
    }
    // "-select Name" runs one class; any other arguments go to Qt Test.
    QStringList arguments = application.arguments();
    QByteArray only;
    const qsizetype at = arguments.indexOf(QStringLiteral("-select"));
    // Index 0 is the program itself, and a last "-select" with no name after it stays in the list.
    if (at > 0 && at + 1 < arguments.size()) {
        only = arguments.at(at + 1).toUtf8();
        arguments.remove(at, 2);
    }
    int failures = 0;
    for (const auto &entry : classes()) {
        if (!only.isEmpty() && entry.first != only)
            continue;
        std::unique_ptr<QObject> test(entry.second());
        failures += QTest::qExec(test.get(), arguments);
    }
    return failures;
}
