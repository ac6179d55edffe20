// The sections of the component kinds: every field of every kind through a save and a reopen,
// files of every older minor version read with the values that version meant, and the refusal of
// references that a file may not make.
#include "Application/AppDataSandbox.h"
#include "Data/Data_ProjectOptions.h"
#include "SaveLoad/EveryKindProject.h"
#include "SaveLoad/OlderProjectWriter.h"
#include "SaveLoad/ProjectDump.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include "SaveLoad/FileBytes.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

using namespace SaveLoadManager;

namespace {

bool writeKindsProject(Data_Project *project, QByteArray *bytes)
{
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    return ProjectFile::write(&buffer, project);
}

std::unique_ptr<Data_Project> readKindsProject(const QByteArray &bytes)
{
    auto project = std::make_unique<Data_Project>();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!ProjectFile::read(&buffer, project.get()))
        return nullptr;
    return project;
}

// The value of one field in a dump ("s0c2.catalog" -> "pipeCatalog0").
QString field(const QStringList &dump, const QString &name)
{
    const QString prefix = name + QStringLiteral(" = ");
    for (const QString &line : dump)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QStringLiteral("<missing>");
}

Data_Component *newComponentOfType(quint16 type)
{
    switch (type) {
    case ComponentType::Catchment:
        return new Data_Component_Catchment();
    case ComponentType::Conduit:
        return new Data_Component_Conduit();
    case ComponentType::ControlDevice:
        return new Data_Component_ControlDevice();
    case ComponentType::FlowInput:
        return new Data_Component_FlowInput();
    case ComponentType::Image:
        return new Data_Component_Image();
    case ComponentType::Link:
        return new Data_Component_Link();
    case ComponentType::Node:
        return new Data_Component_Node();
    case ComponentType::StorageArea:
        return new Data_Component_StorageArea();
    case ComponentType::NodeLabel:
        return new Data_Component_NodeLabel();
    default:
        return new Data_Component_ConduitLabel();
    }
}

// The field lines of a new component of the kind ("s0c0.area = 0" ...).
QStringList newComponentDump(quint16 type)
{
    Data_Scenario scratch;
    Data_Component *component = newComponentOfType(type);
    scratch.addComponent(component);
    Data_Project project;
    project.scenarioManager()->m_ListScenarios = {&scratch};
    QStringList lines;
    for (const QString &line : ProjectDump(&project).lines())
        if (line.startsWith(QStringLiteral("s0c0.")))
            lines << line;
    project.scenarioManager()->m_ListScenarios.clear();
    scratch.removeComponent(component);
    delete component;
    return lines;
}

} // namespace

class tst_ComponentKinds : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        SaveLoadManager::reset();
        Data_ProjectOptions::setDefaultOptions();
    }

    void cleanup()
    {
        SaveLoadManager::reset();
        m_Sandbox.reset();
    }

    // The fixture is only a test of every field when each field of each kind differs from what a
    // new component holds in at least one component of the kind.
    void theFixtureMovesEveryFieldFromItsDefault()
    {
        Data_Project project;
        EveryKindProject built(&project);
        const ProjectDump names(&project);
        const QStringList dump = names.lines();
        // Fields with one possible value, or that the program never saves.
        const QStringList fixed = {"type", "weirGeometry", "temporary"};
        QHash<quint16, QStringList> fresh;
        QSet<QString> moved; // "type code.field"
        for (Data_Scenario *scenario : project.scenarioManager()->listScenarios())
            for (Data_Component *component : scenario->listComponents()) {
                const quint16 type = component->componentType();
                if (!fresh.contains(type))
                    fresh.insert(type, newComponentDump(type));
                const QString id = names.name(component);
                for (const QString &line : fresh.value(type)) {
                    const QString name = line.section(QLatin1Char(' '), 0, 0).mid(5);
                    if (field(dump, id + QLatin1Char('.') + name) != line.section(QStringLiteral(" = "), 1))
                        moved.insert(QString::number(type) + QLatin1Char('.') + name);
                }
            }
        QCOMPARE(fresh.size(), 10); // every kind but the flow gauge
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
            for (const QString &line : it.value()) {
                const QString name = line.section(QLatin1Char(' '), 0, 0).mid(5);
                const QString key = QString::number(it.key()) + QLatin1Char('.') + name;
                QVERIFY2(fixed.contains(name) || moved.contains(key), qPrintable(key));
            }
    }

    // Saved, reopened, saved and reopened again: every field of every kind comes back each time.
    void everyKindRoundTrip()
    {
        PopUpRecorder recorder;
        Data_Project project;
        EveryKindProject built(&project);
        const QStringList before = ProjectDump(&project).lines();

        QByteArray first;
        QVERIFY(writeKindsProject(&project, &first));
        std::unique_ptr<Data_Project> reopened = readKindsProject(first);
        QVERIFY(reopened);
        const QStringList after = ProjectDump(reopened.get()).lines();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(after.at(i), before.at(i));

        QByteArray second;
        QVERIFY(writeKindsProject(reopened.get(), &second));
        QCOMPARE(second.size(), first.size());
        std::unique_ptr<Data_Project> again = readKindsProject(second);
        QVERIFY(again);
        QCOMPARE(ProjectDump(again.get()).lines(), before);
        QVERIFY(recorder.messages.isEmpty());
    }

    void olderMinorVersions_data()
    {
        QTest::addColumn<int>("minor");
        for (int minor : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13})
            QTest::newRow(qPrintable(QStringLiteral("minor %1").arg(minor))) << minor;
    }

    // Each kind read from a file of a minor version: the fields that version carried, and for the
    // others exactly the values the upgrades give (or the constructor's, for kinds that version did
    // not have).
    void olderMinorVersions()
    {
        QFETCH(int, minor);
        const OlderProjectWriter::EveryKind file;
        PopUpRecorder recorder;
        std::unique_ptr<Data_Project> project = readKindsProject(file.layout(minor).bytes());
        QVERIFY(project);
        const QStringList d = ProjectDump(project.get()).lines();
        auto is = [&d](const char *name, const QString &expected) {
            const QString actual = field(d, QLatin1String(name));
            if (actual != expected)
                qWarning().noquote() << name << "is" << actual << "expected" << expected;
            return actual == expected;
        };
        // Positions in the scenario: the three labels of newer files come right after the conduit.
        const int shift = minor >= 12 ? 3 : 0;
        const QString ca = QStringLiteral("s0c%1").arg(3 + shift);
        const QString fi = QStringLiteral("s0c%1").arg(4 + shift);
        const QString sa = QStringLiteral("s0c%1").arg(5 + shift);
        const QString cd = QStringLiteral("s0c%1").arg(6 + shift);
        const QString saLink = QStringLiteral("s0c%1").arg(9 + shift);
        const QString cdLink = QStringLiteral("s0c%1").arg(10 + shift);
        auto of = [](const QString &id, const char *name) {
            return (id + QLatin1Char('.') + name).toLatin1();
        };

        // Conduit.
        QVERIFY(is("s0c2.unlockedInvertUS", "99.125"));
        QVERIFY(is("s0c2.nodeUS", "s0c0"));
        QVERIFY(is("s0c2.catalog", "pipeCatalog0"));
        QVERIFY(is("s0c2.catalogIndex", "3"));
        QVERIFY(is("s0c2.slopeLocked", "1"));
        QVERIFY(is("s0c2.catalogIndexLocked", "1"));
        QVERIFY(is("s0c2.targetSlope", minor < 5 ? "0" : "0.0125"));
        QVERIFY(is("s0c2.lockedElevationTypeUS", minor < 8 ? "1" : "2"));
        QVERIFY(is("s0c2.lockedElevationUS", minor < 8 ? "99.125" : "99.25"));
        QVERIFY(is("s0c2.lockedElevationTypeDS", minor < 8 ? "0" : "4"));
        QVERIFY(is("s0c2.lockedElevationDS", minor < 8 ? "0" : "98.75"));
        QVERIFY(is("s0c2.minCoverUSLocked", minor < 9 ? "0" : "1"));
        QVERIFY(is("s0c2.lockedMinCoverUS", minor < 9 ? "0" : "1.75"));
        QVERIFY(is("s0c2.lockedMinCoverDS", minor < 9 ? "0" : "2.5"));

        // Nodes: the former node type 4 is custom type 4, type 6 a lateral connection point.
        QVERIFY(is("s0c0.position", "(10.25, -4.5)"));
        QVERIFY(is("s0c0.top", "101.75"));
        QVERIFY(is("s0c0.catalog", "nodeCatalog0"));
        QVERIFY(is("s0c0.attached", "s0c2"));
        QVERIFY(is("s0c0.invertLocked", "1"));
        QVERIFY(is("s0c0.rotationLocked", "1"));
        QVERIFY(is("s0c0.nodeCategory", "0"));
        QVERIFY(is("s0c0.customNodeTypeIndex", minor < 13 ? "4" : "5"));
        QVERIFY(is("s0c1.catalog", "null"));
        QVERIFY(is("s0c1.nodeCategory", "1"));
        QVERIFY(is("s0c1.customNodeTypeIndex", "0"));

        // Labels: files older than 12 get automatic ones at the end of the scenario, in the order
        // their nodes and conduit were read.
        const qsizetype count = project->currentScenario()->listComponents().size();
        QCOMPARE(count, qsizetype(14));
        const QString l1 = minor < 12 ? QStringLiteral("s0c11") : QStringLiteral("s0c3");
        const QString l2 = minor < 12 ? QStringLiteral("s0c12") : QStringLiteral("s0c4");
        const QString lc = minor < 12 ? QStringLiteral("s0c13") : QStringLiteral("s0c5");
        QVERIFY(is("s0c0.nodeLabel", l1));
        QVERIFY(is("s0c1.nodeLabel", l2));
        QVERIFY(is("s0c2.conduitLabel", lc));
        QVERIFY(is(of(l1, "node"), "s0c0"));
        QVERIFY(is(of(l1, "layer"), "layer0"));
        QVERIFY(is(of(l1, "positionType"), minor < 12 ? "0" : "1"));
        QVERIFY(is(of(l1, "centroid"), minor < 12 ? "(0, 0)" : "(12.75, -5.75)"));
        QVERIFY(is(of(l1, "alignment"), minor < 12 ? "2" : "6"));
        QVERIFY(is(of(l2, "node"), "s0c1"));
        QVERIFY(is(of(lc, "conduit"), "s0c2"));
        QVERIFY(is(of(lc, "layer"), "layer0"));
        QVERIFY(is(of(lc, "positionType"), minor < 12 ? "0" : "1"));
        QVERIFY(is(of(lc, "centroid"), minor < 12 ? "(0, 0)" : "(33.5, 7.25)"));

        // Catchment: the same in every version.
        QVERIFY(is(of(ca, "area"), "1.375"));
        QVERIFY(is(of(ca, "landUseAreas"), "0.5 0.875"));
        QVERIFY(is(of(ca, "link"), QStringLiteral("s0c%1").arg(7 + shift)));
        QVERIFY(is(of(ca, "areaAndRunoffCoefSetManually"), "1"));

        // Flow input: files older than 3 carry its header alone.
        QVERIFY(is(of(fi, "name"), "Constant Flow #1"));
        QVERIFY(is(of(fi, "position"), minor < 3 ? "(0, 0)" : "(5, 30)"));
        QVERIFY(is(of(fi, "flow"), minor < 3 ? "0" : "0.0425"));
        QVERIFY(
            is(of(fi, "link"), minor < 3 ? QStringLiteral("null") : QStringLiteral("s0c%1").arg(8 + shift)));

        // Storage area: the one outlet link of files older than 3 is kept.
        QVERIFY(is(of(sa, "table"), "0:10 0.5:250.5 1.25:900"));
        QVERIFY(is(of(sa, "linksDS"), saLink));
        QVERIFY(is(of(sa, "bottomRelativeTo"), minor < 1 ? "3" : "2"));
        QVERIFY(is(of(sa, "fixedBottomElevation"), minor < 1 ? "0" : "97.5"));
        QVERIFY(is(of(sa, "relativeBottomElevationAdjustment"), minor < 3 ? "0" : "-0.25"));

        // Control device.
        QVERIFY(is(of(cd, "diameter"), "0.225"));
        QVERIFY(is(of(cd, "controlType"), "2"));
        QVERIFY(is(of(cd, "link"), cdLink));
        QVERIFY(is(of(cd, "attachedToConduit"), "s0c2"));
        QVERIFY(is(of(cd, "invertRelativeTo"), minor < 1 ? "1" : "2"));
        QVERIFY(is(of(cd, "overflowRelativeTo"), minor < 1 ? "0" : "2"));
        QVERIFY(is(of(cd, "relativeOverflowElevationAdjustment"), minor < 1 ? "0" : "0.15"));
        QVERIFY(is(of(cd, "overflowElevation"), minor < 1 ? "0" : "101.25"));
        QVERIFY(is(of(cd, "relativeInvertElevationAdjustment"), minor < 3 ? "0" : "-0.05"));
        QVERIFY(is(of(cd, "constantDischarge"), minor < 4 ? "0" : "0.0035"));
        QVERIFY(is(of(cd, "ratingCurve"), minor < 4 ? "null" : "curve0"));

        // Links and the image.
        QVERIFY(is(of(saLink, "source"), sa));
        QVERIFY(is(of(saLink, "target"), cd));
        QVERIFY(is("image0.filepath", "/plans/site.png"));
        QVERIFY(is("image0.scale", "0.35"));
        QVERIFY(is("image0.imageAddedMethod", minor < 11 ? "0" : "1"));
        QVERIFY(recorder.messages.isEmpty());
    }

    // The program writes each kind's section as the format's tables lay it down: a file laid down
    // field by field, read and written again, gives the same bytes but for the old IDs, which are
    // the new objects' addresses.
    void theProgramWritesWhatTheTablesLayDown()
    {
        const OlderProjectWriter::EveryKind file;
        const ProjectFileLayout layout = file.layout(Version::Minor);
        std::unique_ptr<Data_Project> project = readKindsProject(layout.bytes());
        QVERIFY(project);
        QByteArray written;
        QVERIFY(writeKindsProject(project.get(), &written));

        // Each old ID of the laid-down file and the object that was made for it.
        QList<QPair<quint64, const void *>> ids;
        Data_Scenario *scenario = project->scenarioManager()->m_ListScenarios.first();
        ids.append({layout.scenarios.first().id, scenario});
        const QList<Data_Component *> components = scenario->listComponents();
        QCOMPARE(components.size(), layout.scenarios.first().declared.size());
        for (qsizetype i = 0; i < components.size(); ++i)
            ids.append({layout.scenarios.first().declared.at(i).first, components.at(i)});
        ids.append({layout.layers.first(), project->layerManager()->m_ListLayers.first()});
        ids.append({layout.manholeCatalogs.first(),
                    static_cast<Data_Catalog *>(
                        project->catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin.first())});
        ids.append(
            {layout.pipeCatalogs.first(),
             static_cast<Data_Catalog *>(project->catalogManager()->m_ListCatalogs_Conduit_Pipe.first())});
        ids.append({layout.ratingCurves.first(), project->ratingCurveManager()->m_ListRatingCurves.first()});
        ids.append({layout.images.first(),
                    static_cast<Data_Component *>(project->imageManager()->m_ListImages.first())});
        QByteArray expected = layout.bytes();
        for (const auto &id : std::as_const(ids))
            expected.replace(FileBytes().u64(id.first).bytes(), FileBytes().id(id.second).bytes());
        QCOMPARE(written.toHex(' '), expected.toHex(' '));
    }

    void formerNodeTypes_data()
    {
        QTest::addColumn<quint16>("formerType");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("customNodeType");
        for (quint16 type = 0; type <= 5; ++type)
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type)))
                << type << "0" << QString::number(type);
        QTest::newRow("type 6, a lateral connection point") << quint16(6) << "1"
                                                            << "0";
        QTest::newRow("type 7, a stub") << quint16(7) << "0"
                                        << "6";
        // Unknown types leave what the constructor gives.
        QTest::newRow("type 9") << quint16(9) << "0"
                                << "0";
        QTest::newRow("type 65535") << quint16(65535) << "0"
                                    << "0";
    }

    // The node type of files older than 13 sets the category and the custom node type together.
    void formerNodeTypes()
    {
        QFETCH(quint16, formerType);
        QFETCH(QString, category);
        QFETCH(QString, customNodeType);
        OlderProjectWriter::EveryKind file;
        file.node1.formerNodeType = formerType;
        std::unique_ptr<Data_Project> project = readKindsProject(file.layout(12).bytes());
        QVERIFY(project);
        const QStringList d = ProjectDump(project.get()).lines();
        QCOMPARE(field(d, "s0c0.nodeCategory"), category);
        QCOMPARE(field(d, "s0c0.customNodeTypeIndex"), customNodeType);
    }

    // A project read from an older file saves and reopens as it was read.
    void olderFilesSaveInTheCurrentForm()
    {
        const OlderProjectWriter::EveryKind file;
        std::unique_ptr<Data_Project> project = readKindsProject(file.layout(0).bytes());
        QVERIFY(project);
        const QStringList read = ProjectDump(project.get()).lines();
        QByteArray bytes;
        QVERIFY(writeKindsProject(project.get(), &bytes));
        std::unique_ptr<Data_Project> reopened = readKindsProject(bytes);
        QVERIFY(reopened);
        QCOMPARE(ProjectDump(reopened.get()).lines(), read);
    }

    void refusedReferences_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        const quint64 huge = 0x7FFFFFFFFFFFFFFFull;
        auto row = [](const char *name, const OlderProjectWriter::EveryKind &file) {
            QTest::newRow(name) << file.layout(13).bytes() << false;
        };
        OlderProjectWriter::EveryKind file;
        file.conduit.nodeUS = 0x999;
        row("a conduit from an undeclared node", file);
        file = {};
        file.conduit.nodeDS = 0xB8;
        row("a conduit to a catchment", file);
        file = {};
        file.conduit.catalog = 0xD1;
        row("a conduit sized from a manhole catalog", file);
        file = {};
        file.conduit.catalog = 0x999;
        row("a conduit sized from an undeclared catalog", file);
        file = {};
        file.conduit.catalog = 0;
        QTest::newRow("a conduit without a catalog") << file.layout(13).bytes() << true;
        // A node's custom node type must be one of the file's seven; a type without catalogs is one.
        file = {};
        file.node1.customNodeTypeIndex = 7;
        row("a node past the custom node types", file);
        file = {};
        file.node1.customNodeTypeIndex = -1;
        row("a node of a negative custom node type", file);
        file = {};
        file.node1.customNodeTypeIndex = 6;
        file.node1.catalogIndex = 99;
        QTest::newRow("a node of the last custom node type, past its catalog's records")
            << file.layout(13).bytes() << true;
        file = {};
        file.customNodeTypes.clear();
        row("nodes without any custom node type", file);
        file = {};
        file.conduit.label = 0xB5;
        row("a conduit labelled by a node label", file);
        file = {};
        file.node1.label = 0;
        row("a node without its label", file);
        file = {};
        file.node1.attached = {0xB3, 0xB8};
        row("a catchment attached to a node", file);
        file = {};
        file.catchmentLink.source = 0xA1;
        row("a link from a scenario", file);
        file = {};
        file.deviceLink.target = 0x777;
        row("a link to nothing", file);
        file = {};
        file.storage.linksDS = {0xB3};
        row("a conduit as a storage outlet", file);
        file = {};
        file.label1.node = 0xB3;
        row("a node label on a conduit", file);
        file = {};
        file.conduitLabel.conduit = 0;
        row("a conduit label on nothing", file);
        file = {};
        file.label1.node = 0xB2;
        row("a node label of the other node", file);
        file = {};
        file.node1.label = 0xB6;
        row("two nodes with one label", file);

        // References into another scenario, which would dangle once that scenario is deleted.
        file = {};
        ProjectFileLayout layout = file.layout(13);
        layout.scenarios.append({0xA2, "Future", {{0xC8, 8}, {0xC9, 10}}, {}, {}, {}});
        OlderProjectWriter::Node future;
        future.label = 0xC9;
        OlderProjectWriter::NodeLabel futureLabel;
        futureLabel.node = 0xC8;
        layout.scenarios[1].records = {{0xC8, "MH.9", 0xC1, future.bytes(13)},
                                       {0xC9, "MH.9 label", 0xC1, futureLabel.bytes(13)}};
        QTest::newRow("two scenarios of their own") << layout.bytes() << true;
        ProjectFileLayout crossing = layout;
        OlderProjectWriter::Conduit conduit = file.conduit;
        conduit.nodeDS = 0xC8;
        crossing.scenarios[0].records[2].kind = conduit.bytes(13);
        QTest::newRow("a conduit to another scenario's node") << crossing.bytes() << false;
        crossing = layout;
        OlderProjectWriter::Link link = file.deviceLink;
        link.target = 0xC8;
        crossing.scenarios[0].records[13].kind = link.bytes(13);
        QTest::newRow("a link to another scenario's node") << crossing.bytes() << false;

        // Hostile counts.
        file = {};
        layout = file.layout(13);
        QByteArray kind = layout.scenarios[0].records[0].kind;
        // The attached count follows position, invert, top, rotation, catalog and catalog index.
        kind.replace(6 * 8 + 8, 8, FileBytes().u64(huge).bytes());
        layout.scenarios[0].records[0].kind = kind;
        QTest::newRow("2^63 attached components") << layout.bytes() << false;
        layout = file.layout(13);
        kind = layout.scenarios[0].records[6].kind;
        kind.replace(2 * 8 + 3 * 8, 8, FileBytes().u64(huge).bytes());
        layout.scenarios[0].records[6].kind = kind;
        QTest::newRow("2^63 land-use areas") << layout.bytes() << false;
        layout = file.layout(13);
        kind = layout.scenarios[0].records[8].kind;
        kind.replace(2 * 8, 8, FileBytes().u64(huge).bytes());
        layout.scenarios[0].records[8].kind = kind;
        QTest::newRow("2^63 table rows") << layout.bytes() << false;
    }

    void refusedReferences()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        PopUpRecorder recorder;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        std::unique_ptr<Data_Project> project = readKindsProject(bytes);
        qInstallMessageHandler(previous);
        QCOMPARE(bool(project), valid);
        QVERIFY(recorder.messages.isEmpty());
    }

    // A project without custom node types is not written when it has nodes (the reader would
    // refuse the file; tst_DamagedProjects has it refuse such an index) and is read when it has none.
    void noCustomNodeTypesWithoutNodes()
    {
        Data_Project project;
        EveryKindProject built(&project);
        project.catalogManager()->m_ListCustomNodeTypes.clear();
        QByteArray bytes;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        const bool written = writeKindsProject(&project, &bytes);
        qInstallMessageHandler(previous);
        QVERIFY(!written);
        bytes.clear();

        Data_Project bare;
        auto *scenario = new Data_Scenario();
        bare.scenarioManager()->m_ListScenarios.append(scenario);
        bare.scenarioManager()->m_CurrentScenario = scenario;
        auto *layer = new Data_Layer();
        bare.layerManager()->addLayer(layer);
        auto *catchment = new Data_Component_Catchment();
        catchment->setLayer(layer);
        scenario->addComponent(catchment);
        QVERIFY(writeKindsProject(&bare, &bytes));
        std::unique_ptr<Data_Project> read = readKindsProject(bytes);
        QVERIFY(read);
        QVERIFY(read->catalogManager()->m_ListCustomNodeTypes.isEmpty());
        QCOMPARE(read->currentScenario()->listComponents().size(), 1);
    }

    // Optional references that name nothing of the file, or something of another kind or another
    // scenario, read as none.
    void lenientReferencesReadAsNone()
    {
        OlderProjectWriter::EveryKind file;
        file.catchment.link = 0x999;
        file.flowInput.link = 0xB1;
        file.device.attachedToConduit = 0xBC;
        file.device.ratingCurve = 0xD1;
        file.node1.catalog = 0xD2;
        std::unique_ptr<Data_Project> project = readKindsProject(file.layout(13).bytes());
        QVERIFY(project);
        const QStringList d = ProjectDump(project.get()).lines();
        QCOMPARE(field(d, "s0c6.link"), QStringLiteral("null"));
        QCOMPARE(field(d, "s0c7.link"), QStringLiteral("null"));
        QCOMPARE(field(d, "s0c9.attachedToConduit"), QStringLiteral("null"));
        QCOMPARE(field(d, "s0c9.ratingCurve"), QStringLiteral("null"));
        QCOMPARE(field(d, "s0c0.catalog"), QStringLiteral("null"));
    }

    // The stage-area table's area column has no count of its own: an empty table is a count of 0
    // alone, and a table whose columns differ in length is not written rather than misread.
    void stageAreaTables()
    {
        Data_Project project;
        EveryKindProject built(&project);
        built.storage->m_ListRelativeElevations.clear();
        built.storage->m_ListAreas.clear();
        QByteArray bytes;
        QVERIFY(writeKindsProject(&project, &bytes));
        std::unique_ptr<Data_Project> reopened = readKindsProject(bytes);
        QVERIFY(reopened);
        Data_Component_StorageArea *storage =
            reopened->scenarioManager()->m_ListScenarios.first()->listStorageAreas().first();
        QVERIFY(storage->m_ListRelativeElevations.isEmpty() && storage->m_ListAreas.isEmpty());
        QCOMPARE(storage->relativeBottomElevationAdjustment(), -0.25);

        built.storage->m_ListRelativeElevations = {0.0, 1.0};
        built.storage->m_ListAreas = {5.0};
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        const bool written = writeKindsProject(&project, &bytes);
        qInstallMessageHandler(previous);
        QVERIFY(!written);
    }

    void writingKeepsReferencesInsideTheScenario_data()
    {
        QTest::addColumn<bool>("oneScenario");
        QTest::newRow("two scenarios") << false;
        // The other scenario is left out of the project while it is written: its components are
        // then named by no declaration.
        QTest::newRow("one scenario") << true;
    }

    // The writer names only what a reader accepts: a required reference outside the scenario fails
    // the save, an optional one is written as none.
    void writingKeepsReferencesInsideTheScenario()
    {
        QFETCH(bool, oneScenario);
        Data_Project project;
        EveryKindProject built(&project);
        QList<Data_Scenario *> &scenarios = project.scenarioManager()->m_ListScenarios;
        if (oneScenario) {
            scenarios.removeAll(built.other);
            project.scenarioManager()->m_CurrentScenario = built.base;
        }
        // Deleted with the project.
        const auto restore = qScopeGuard([&] {
            if (!scenarios.contains(built.other))
                scenarios.append(built.other);
        });
        Data_Component_Node *future = built.other->listNodes().first();
        auto *stray = new Data_Component_Link();
        stray->setLayer(built.layer);
        stray->m_Source = future;
        stray->m_Target = future;
        built.other->addComponent(stray);
        built.catchment->m_Link = stray;
        QByteArray bytes;
        QVERIFY(writeKindsProject(&project, &bytes));
        std::unique_ptr<Data_Project> reopened = readKindsProject(bytes);
        QVERIFY(reopened);
        QCOMPARE(reopened->scenarioManager()->m_ListScenarios.at(0)->listCatchments().first()->m_Link,
                 nullptr);

        built.flowInput->m_Link->m_Target = future;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        const bool written = writeKindsProject(&project, &bytes);
        qInstallMessageHandler(previous);
        QVERIFY(!written);
    }
};

MORNVALE_TEST(tst_ComponentKinds);
#include "tst_ComponentKinds.moc"
