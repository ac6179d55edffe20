// Component kinds, their type codes and the checked casts, including the abort on a wrong cast.
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "PopUpMessageManager.h"
#include "Support/TestRegistry.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The child prints every pop-up before the process ends, so the parent can read what it showed.
int castNodeToConduit()
{
    PopUpMessageManager::Handler handler;
    handler.popup = [](const QString &title, const QString &text, int level) {
        std::printf("POPUP|%s|%s|%d\n", qPrintable(title), qPrintable(text), level);
        // An abort does not flush stdio buffers, and output to a pipe is normally buffered in
        // blocks. Without this flush the parent could find the message missing.
        std::fflush(stdout);
    };
    PopUpMessageManager::setHandler(handler);
    Data_Component_Node node;
    Data_Component *component = &node;
    // The object is a node, so this cast is expected to end the process. The line printed after it
    // appears only if the cast returns, and the parent checks that it is absent.
    component->toConduit();
    std::printf("STILL RUNNING\n");
    return 0;
}
// The name registered here has to match the value that wrongCastShowsTheMessageAndAborts() puts
// into the environment.
MORNVALE_TEST_CHILD(castNodeToConduit, castNodeToConduit);

// Bundles what the test needs to know about one component kind: how to create it, its type test
// and its checked cast. This lets one loop try each type test on each kind.
struct Kind
{
    // Returns a new object that the caller owns.
    std::function<Data_Component *()> make;
    std::function<bool(const Data_Component *)> test;
    // The checked casts return different pointer types; the lambdas convert them to the base type
    // so that they fit one signature.
    std::function<Data_Component *(Data_Component *)> cast;
};

// Indexed by type code; entry 0 is unused.
QList<Kind> kinds()
{
    // The order must follow the type codes, from catchment at 1 to conduit label at 11. The empty
    // entry 0 only shifts the rest into place, and calling one of its functions would throw
    // std::bad_function_call.
    return {
        {},
        {[] { return new Data_Component_Catchment; }, &Data_Component::isCatchment,
         [](Data_Component *c) -> Data_Component * { return c->toCatchment(); }},
        {[] { return new Data_Component_Conduit; }, &Data_Component::isConduit,
         [](Data_Component *c) -> Data_Component * { return c->toConduit(); }},
        {[] { return new Data_Component_ControlDevice; }, &Data_Component::isControlDevice,
         [](Data_Component *c) -> Data_Component * { return c->toControlDevice(); }},
        {[] { return new Data_Component_FlowGage; }, &Data_Component::isFlowGage,
         [](Data_Component *c) -> Data_Component * { return c->toFlowGage(); }},
        {[] { return new Data_Component_FlowInput; }, &Data_Component::isFlowInput,
         [](Data_Component *c) -> Data_Component * { return c->toFlowInput(); }},
        {[] { return new Data_Component_Image; }, &Data_Component::isImage,
         [](Data_Component *c) -> Data_Component * { return c->toImage(); }},
        {[] { return new Data_Component_Link; }, &Data_Component::isLink,
         [](Data_Component *c) -> Data_Component * { return c->toLink(); }},
        {[] { return new Data_Component_Node; }, &Data_Component::isNode,
         [](Data_Component *c) -> Data_Component * { return c->toNode(); }},
        {[] { return new Data_Component_StorageArea; }, &Data_Component::isStorageArea,
         [](Data_Component *c) -> Data_Component * { return c->toStorageArea(); }},
        {[] { return new Data_Component_NodeLabel; }, &Data_Component::isNodeLabel,
         [](Data_Component *c) -> Data_Component * { return c->toNodeLabel(); }},
        {[] { return new Data_Component_ConduitLabel; }, &Data_Component::isConduitLabel,
         [](Data_Component *c) -> Data_Component * { return c->toConduitLabel(); }},
    };
}

} // namespace

// Runs the same checks over the table from kinds(), one data row per type code. The wrong cast is
// tested in a second process, because it ends the process it runs in.
class tst_Data_Component : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindsCarryTheirCodeAndIdentity_data()
    {
        QTest::addColumn<int>("code");
        // Indexed by type code like kinds(). A new kind needs an entry in both lists and a higher
        // upper limit in both loops that stop at 11.
        const char *names[] = {"",           "catchment",    "conduit",    "control device",
                               "flow gauge", "flow input",   "image",      "link",
                               "node",       "storage area", "node label", "conduit label"};
        for (int code = 1; code <= 11; ++code)
            QTest::newRow(names[code]) << code;
    }

    void kindsCarryTheirCodeAndIdentity()
    {
        QFETCH(int, code);
        const QList<Kind> all = kinds();
        std::unique_ptr<Data_Component> component(all.at(code).make());

        QCOMPARE(int(component->componentType()), code);
        QCOMPARE(int(component->id().componentType()), code);
        // The ID gives the same address in two forms, as a pointer here and as a 64-bit integer in
        // the next check.
        QCOMPARE(component->id().rawPointer(), component.get());
        QCOMPARE(component->id().pointer(), quint64(reinterpret_cast<quintptr>(component.get())));
        // Equality is by address: an ID built from the address with any code matches.
        QVERIFY(component->id() == ComponentID(component.get(), 0));
        QVERIFY(component->name().isEmpty());
        QVERIFY(component->layer() == nullptr);

        // Exactly one type test may accept the object. For a node, code 8, isNode is true and the
        // other ten are false.
        for (int other = 1; other <= 11; ++other)
            QCOMPARE(all.at(other).test(component.get()), other == code);
        // Only the matching cast is tried, since a wrong one would abort the whole test run. It
        // must return the same address.
        QCOMPARE(all.at(code).cast(component.get()), component.get());
    }

    void nameAcceptsAnyText()
    {
        Data_Component_Node node;
        node.setName(QStringLiteral("MH.4"));
        QCOMPARE(node.name(), QStringLiteral("MH.4"));
        // A null string is accepted and clears the name.
        node.setName(QString());
        QVERIFY(node.name().isEmpty());
    }

    void wrongCastShowsTheMessageAndAborts()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test program starts itself again, and this variable selects the child function to
        // run. The rest of the environment is passed on unchanged.
        environment.insert("MORNVALE_TEST_CHILD", "castNodeToConduit");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        // The limit is in milliseconds. Waiting for the end also means that the output is complete
        // when it is read.
        QVERIFY(child.waitForFinished(30000));
        // Qt reports a process ended by abort() as a crash, whereas a plain return from the child
        // function would count as a normal exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QByteArray output = child.readAllStandardOutput();
        // The closing 3 is the pop-up level, which the child's handler prints as the last field.
        QVERIFY2(output.contains("POPUP|ERROR|Casting to wrong data component type. Program aborting.|3\n"),
                 output.constData());
        QVERIFY(!output.contains("STILL RUNNING"));
    }
};

MORNVALE_TEST(tst_Data_Component);
#include "tst_Data_Component.moc"
