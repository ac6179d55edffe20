// The project file on a device: its bytes when written, the network read back, the template form,
// the sharing of objects the declarations allow, and the refusal of damaged and hostile files.
#include "Application/AppDataSandbox.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "SaveLoad/FileBytes.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/ProjectFileLayout.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/ReadWrite_PointerDeclarations.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

using namespace SaveLoadManager;

namespace {

int s_KindSectionCalls = 0;

// Moves no bytes and reports success, so a component's record ends after its ID, name and layer.
// The expected bytes and the sizes worked out below depend on that.
bool projectFileTestHeaderOnly(Data_Component *)
{
    ++s_KindSectionCalls;
    return true;
}

// Stands in for the kinds' own sections: every kind with a section carries the header alone.
void registerHeaderOnlyKindSections()
{
    // The flow gauge is left out of the registration; the refusal rows below include a component
    // declared with that kind.
    for (quint16 type = ComponentType::Catchment; type <= ComponentType::ConduitLabel; ++type)
        if (type != ComponentType::FlowGage)
            ReadWrite::Component::setKindSection(type, &projectFileTestHeaderOnly, 0);
    // The last argument is the first minor version whose files hold the section: with 3, a file of
    // minor 2 has only the header for a flow input, while a section registered with 0 is read
    // there too.
    ReadWrite::Component::setKindSection(ComponentType::FlowInput, &projectFileTestHeaderOnly, 3);
}

// The objects of the built project, kept so that tests can change them and name them in the
// expected bytes. The project holds them, so these pointers must not be used once it is gone.
struct Network
{
    Data_Layer *layer;
    Data_Catalog_Node_ManholeAndCatchbasin *manholes;
    Data_Catalog_Conduit_Pipe *pipes;
    Data_RatingCurve *curve;
    Data_Scenario *scenario;
    Data_Component_Node *node1;
    Data_Component_Node *node2;
    Data_Component_Conduit *conduit;
    Data_Component_Link *link;
};

// Fills an empty project with one object of each sort that the file refers to by ID, then joins
// them: MH.1 to MH.2 by LINK.1, and CON.1 as the main conduit of the lateral node MH.2. Tests that
// compare bytes rely on this exact content and order.
Network buildNetwork(Data_Project *project)
{
    Network n;
    n.layer = new Data_Layer();
    // Going through addLayer also makes this the current layer, which stands in for the missing
    // layer of the conduit. The other objects are appended straight to their lists.
    project->layerManager()->addLayer(n.layer);
    n.manholes = new Data_Catalog_Node_ManholeAndCatchbasin();
    project->catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin.append(n.manholes);
    n.pipes = new Data_Catalog_Conduit_Pipe();
    project->catalogManager()->m_ListCatalogs_Conduit_Pipe.append(n.pipes);
    Data_CustomNodeType manhole;
    manhole.m_ShortName = QStringLiteral("MH");
    manhole.m_Hotkey = QStringLiteral("M");
    manhole.m_DefaultNodeCatalog = n.manholes;
    manhole.m_DefaultDownstreamPipeCatalog = n.pipes;
    project->catalogManager()->m_ListCustomNodeTypes.append(manhole);
    n.curve = new Data_RatingCurve();
    project->ratingCurveManager()->m_ListRatingCurves.append(n.curve);
    n.scenario = new Data_Scenario();
    n.scenario->m_Name = QStringLiteral("Base");
    project->scenarioManager()->m_ListScenarios.append(n.scenario);
    // Appending to the list does not select a scenario, so the current one is set by hand.
    project->scenarioManager()->m_CurrentScenario = n.scenario;
    n.node1 = new Data_Component_Node();
    n.node2 = new Data_Component_Node();
    n.conduit = new Data_Component_Conduit();
    n.link = new Data_Component_Link();
    // Runs parallel to the component list below, name i going to component i. The same order
    // returns in the file, both in the declarations and in the records.
    const QStringList names = {"MH.1", "MH.2", "CON.1", "LINK.1"};
    const QList<Data_Component *> components = {n.node1, n.node2, n.conduit, n.link};
    for (qsizetype i = 0; i < components.size(); ++i) {
        components.at(i)->setName(names.at(i));
        // The conduit has no layer: it is written on the current one.
        if (components.at(i) != n.conduit)
            components.at(i)->setLayer(n.layer);
        n.scenario->addComponent(components.at(i));
    }
    // The ends held by the link itself do not reach the file here, since the link's own section is
    // stubbed. The scenario's link map does.
    n.link->m_Source = n.node1;
    n.link->m_Target = n.node2;
    // The map is keyed by the node the link delivers to, so the file holds the pair MH.2, LINK.1.
    n.scenario->addLink(n.link, n.node2);
    n.scenario->addLateralNodeConnection(n.node2, n.conduit);
    return n;
}

// Returns what ProjectFile::write reports, so a test can also expect a refusal. Callers pass an
// empty array.
bool writeProject(Data_Project *project, QByteArray *bytes)
{
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    return ProjectFile::write(&buffer, project);
}

// Returns false for a refused file. The project may then be partly filled, and it still owns what
// was made, so callers use a fresh one for each read.
bool readProject(const QByteArray &bytes, Data_Project *project)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ProjectFile::read(&buffer, project);
}

QString namesOf(const QList<Data_Component *> &components)
{
    QStringList names;
    for (const Data_Component *component : components)
        names << QString::number(component->componentType()) + QLatin1Char(':') + component->name();
    return names.join(QLatin1Char(' '));
}

} // namespace

// Checks the format from both sides. Write tests compare the output with bytes put together by
// hand; read tests feed in bytes from ProjectFileLayout, whose fields can be damaged one at a
// time. The layout's network uses fixed IDs: scenario A1, nodes B1 and B2, conduit B3, link B4,
// layer C1, catalogs D1 and D2, rating curve E1. Save/load state and project options are static,
// so each test has to start from a reset.
class tst_SaveLoadProjectFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row. The stubs are registered
    // after the reset, so each test finds them in place.
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        SaveLoadManager::reset();
        registerHeaderOnlyKindSections();
        s_KindSectionCalls = 0;
        // A metric project's options: the file carries them.
        Data_ProjectOptions::setDefaultOptions();
    }

    // Qt Test runs this after a failed test too, so state left by one test does not reach the
    // next. The state is reset while the sandbox still exists.
    void cleanup()
    {
        SaveLoadManager::reset();
        m_Sandbox.reset();
    }

    // Compares a whole file with bytes assembled by hand in file order: header, declarations of
    // every object by ID, options, scenarios, catalogs, images, storms, layers, land uses and
    // rating curves. A change in order or width of any field shows here, and would also make
    // existing files unreadable.
    void writtenProjectHasItsBytes()
    {
        Data_Project project;
        const Network n = buildNetwork(&project);
        n.layer->m_NameFull = QStringLiteral("Storm");
        n.layer->m_NameShort = QStringLiteral("STM");
        n.layer->m_Rules.m_Conduit_VelocityMax = 3.0;
        n.curve->m_Name = QStringLiteral("W");
        n.curve->setRatingCurve({{100.5, 0.25}});
        // An image of the project shown in the scenario: declared by both lists, its record comes
        // from the image manager.
        auto *image = new Data_Component_Image();
        image->setName(QStringLiteral("IMG"));
        project.imageManager()->m_ListImages.append(image);
        n.scenario->addComponent(image);
        auto *exportObject = new Data_AutoCadImageExportObject();
        exportObject->m_ImageID = QStringLiteral("X");
        exportObject->m_ListImageFilepaths = {QStringLiteral("t")};
        exportObject->m_DrawingUnits = 2;
        exportObject->m_Resolution = 0.5;
        project.imageManager()->m_ListAutoCadImageExportObjects.append(exportObject);
        auto *record = new Data_Storm_IDFRecord();
        record->m_Name = QStringLiteral("5y");
        record->m_A = 1000.0;
        record->m_B = 6.0;
        record->m_C = 0.75;
        project.stormManager()->addRecord_IDF(record);
        // Both indexes point at the only record. They differ from the 1 that the template test
        // expects of an untouched storm manager, so the bytes show that the set values were
        // written.
        project.stormManager()->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 0;
        project.stormManager()->m_MinorSystemIDFRecordIndex_ControlledFlows = 0;
        project.landUseManager()->m_Records.append({QStringLiteral("Roof"), 0.9});

        QByteArray bytes;
        QVERIFY(writeProject(&project, &bytes));
        FileBytes expected;
        // The header is the version triple and the file type, 0 for a project. It takes 14 bytes,
        // the offset from which another test starts reading.
        expected.version(1, 13, 7).u16(0);
        // One scenario with five components, the four of the network and the image, each declared
        // as an ID and a 16-bit kind: 8 node, 2 conduit, 7 link, 6 image. The kind has to come
        // with the ID because the object is created before its record is read.
        expected.u64(1).id(n.scenario).u64(5);
        expected.id(n.node1).u16(8).id(n.node2).u16(8).id(n.conduit).u16(2).id(n.link).u16(7).id(image).u16(
            6);
        // Four counted ID lists follow: manhole catalogs, pipe catalogs, layers and images. The
        // image's ID appears a second time here, as the scenario has declared it already.
        expected.u64(1).id(n.manholes).u64(1).id(n.pipes).u64(1).id(n.layer).u64(1).id(image);
        expected.u64(1).id(n.curve);
        expected.u64(1).id(exportObject);
        // The options of a new metric project.
        expected.u16(0).u16(1).u16(2).i32(2).i32(2).i32(2).i32(3).i32(1).i32(4);
        expected.u16(0).u16(1).u16(1).byte(1).f64(1.0).f64(5.0);
        expected.u16(0).i32(10).i32(1).byte(0);
        expected.text("N/A").text("N/A").text("N/A").text("A");
        expected.f64(0.0005).f64(0.0004).u16(0).u16(1);
        // The first ID is the current scenario; the second opens the record of the only scenario.
        // Four component records follow although five components were declared, because the image
        // has its record in the image section.
        expected.id(n.scenario).id(n.scenario).text("Base");
        expected.id(n.node1).text("MH.1").id(n.layer);
        expected.id(n.node2).text("MH.2").id(n.layer);
        // The conduit has no layer of its own, so the current layer's ID is written for it.
        expected.id(n.conduit).text("CON.1").id(n.layer);
        expected.id(n.link).text("LINK.1").id(n.layer);
        // Each pair names the receiving node first, then the link. The lateral pairs below
        // likewise put the node before its main conduit.
        expected.u64(1).id(n.node2).id(n.link);
        expected.u64(1).id(n.node2).id(n.conduit);
        // The two empty catalogs and the project's one custom node type.
        expected.nullText().u16(0).u64(0).u64(0).u64(0).f64(2.4).byte(1).byte(1).byte(1).i32(0).u16(0);
        expected.nullText().u16(0).u64(0).u64(0);
        expected.u64(1).text("MH").text("M").id(n.manholes).id(n.pipes).i32(0);
        // Images, on the current layer as the image has none; the export object.
        expected.u64(1).id(image).id(image).text("IMG").id(n.layer);
        expected.u64(1).id(exportObject).text("X").nullText().u64(1).text("t").u16(2);
        expected.f64(0.5).f64(0.0).f64(0.0).f64(0.0).f64(0.0).f64(1.0);
        // Storms: the two indexes, match, Chicago 3 h by 5 min at 0.333, one record.
        expected.u64(0).u64(0).byte(1).i32(3).i32(5).f64(0.333).u64(1);
        expected.text("5y").f64(1000.0).f64(6.0).f64(0.75).nullText().u16(1).u16(1);
        // Layers: the current one, then each with its rules.
        expected.id(n.layer).text("Storm").text("STM").byte(1).byte(1).f64(0.9).f64(3.0).byte(0).byte(0);
        expected.u64(1).text("Roof").f64(0.9);
        // The curve's ID is followed by its name and a counted list of points, here the single
        // pair 100.5 and 0.25.
        expected.u64(1).id(n.curve).text("W").u64(1).f64(100.5).f64(0.25).u16(0);
        // Compared as spaced hex, so that a failure prints readable bytes.
        QCOMPARE(bytes.toHex(' '), expected.bytes().toHex(' '));
    }

    // A template is written from a project that has more than a template may hold: components, a
    // second scenario, an image, an export object and a project identity. The expected bytes show
    // which of these stay out.
    void templateKeepsTheDesignDataAndOneEmptyScenario()
    {
        Data_Project project;
        const Network n = buildNetwork(&project);
        auto *second = new Data_Scenario();
        project.scenarioManager()->m_ListScenarios.append(second);
        // Making the second scenario current shows that the template does not follow the
        // selection: it keeps the first scenario's ID and names that one as current.
        project.scenarioManager()->m_CurrentScenario = second;
        auto *image = new Data_Component_Image();
        project.imageManager()->m_ListImages.append(image);
        project.imageManager()->m_ListAutoCadImageExportObjects.append(new Data_AutoCadImageExportObject());
        Data_ProjectOptions::s_ProjectName = QStringLiteral("Plant");
        Data_ProjectOptions::s_ProjectFileID = QStringLiteral("P-1");
        Data_ProjectOptions::s_CompanyName = QStringLiteral("Co");
        n.layer->m_Rules.m_Conduit_VelocityMax = 3.0;

        QByteArray bytes;
        // This global flag switches the same write call to the template form, so it is set for
        // this one call only.
        s_IsSavingTemplate = true;
        QVERIFY(writeProject(&project, &bytes));
        s_IsSavingTemplate = false;
        FileBytes expected;
        expected.version(1, 13, 7).u16(0);
        // One scenario instead of two, with no components declared.
        expected.u64(1).id(n.scenario).u64(0);
        expected.u64(1).id(n.manholes).u64(1).id(n.pipes).u64(1).id(n.layer).u64(0);
        expected.u64(1).id(n.curve).u64(0);
        expected.u16(0).u16(1).u16(2).i32(2).i32(2).i32(2).i32(3).i32(1).i32(4);
        expected.u16(0).u16(1).u16(1).byte(1).f64(1.0).f64(5.0);
        expected.u16(0).i32(10).i32(1).byte(0);
        // The company stays; the project's identity does not.
        expected.text("Co").text("N/A").text("N/A").text("A");
        expected.f64(0.0005).f64(0.0004).u16(0).u16(1);
        // The scenario "Base" comes out under a fresh name. No component records follow, and the
        // two zeros are the counts of link pairs and lateral pairs.
        expected.id(n.scenario).id(n.scenario).text("Scenario #1").u64(0).u64(0);
        // Every catalog and custom node type.
        expected.nullText().u16(0).u64(0).u64(0).u64(0).f64(2.4).byte(1).byte(1).byte(1).i32(0).u16(0);
        expected.nullText().u16(0).u64(0).u64(0);
        expected.u64(1).text("MH").text("M").id(n.manholes).id(n.pipes).i32(0);
        // No images and no export objects, whatever the project holds.
        expected.u64(0).u64(0);
        expected.u64(1).u64(1).byte(1).i32(3).i32(5).f64(0.333).u64(0);
        expected.id(n.layer).nullText().nullText().byte(1).byte(1).f64(0.9).f64(3.0).byte(0).byte(0);
        expected.u64(0);
        expected.u64(1).id(n.curve).nullText().u64(0).u16(0);
        QCOMPARE(bytes.toHex(' '), expected.bytes().toHex(' '));
    }

    // Writes two scenarios and reads them into a second project, then checks that order, kinds,
    // layers, links and laterals survive and that every reference leads to an object of the new
    // project.
    void networkReadsBack()
    {
        Data_Project original;
        buildNetwork(&original);
        auto *other = new Data_Scenario();
        other->m_Name = QStringLiteral("Other");
        auto *inOther = new Data_Component_Node();
        inOther->setName(QStringLiteral("MH.9"));
        // Shares the layer with the first scenario, so after the read components of both scenarios
        // must lead to one layer object.
        inOther->setLayer(original.layerManager()->m_ListLayers.first());
        other->addComponent(inOther);
        original.scenarioManager()->m_ListScenarios.append(other);
        // The current scenario need not be the first.
        original.scenarioManager()->m_CurrentScenario = other;
        QByteArray bytes;
        QVERIFY(writeProject(&original, &bytes));

        // Starts the count again after the write, leaving only the calls made by the read.
        s_KindSectionCalls = 0;
        Data_Project read;
        QVERIFY(readProject(bytes, &read));
        const QList<Data_Scenario *> scenarios = read.scenarioManager()->listScenarios();
        QCOMPARE(scenarios.size(), 2);
        QCOMPARE(read.currentScenario(), scenarios.at(1));
        QCOMPARE(scenarios.at(0)->m_Name, QStringLiteral("Base"));
        QCOMPARE(scenarios.at(1)->m_Name, QStringLiteral("Other"));
        QCOMPARE(namesOf(scenarios.at(0)->listComponents()),
                 QStringLiteral("8:MH.1 8:MH.2 2:CON.1 7:LINK.1"));
        QCOMPARE(namesOf(scenarios.at(1)->listComponents()), QStringLiteral("8:MH.9"));
        // Four components in the first scenario and one in the second.
        QCOMPARE(s_KindSectionCalls, 5);
        // value() gives null for an empty list where at() would assert, so a missing layer ends in
        // the check below and not in a crash.
        Data_Layer *layer = read.layerManager()->m_ListLayers.value(0);
        QVERIFY(layer);
        for (Data_Scenario *scenario : scenarios)
            for (Data_Component *component : scenario->listComponents())
                QCOMPARE(component->layer(), layer);
        // Positions follow the order checked above: 0 is MH.1, 1 is MH.2, 2 is CON.1 and 3 is
        // LINK.1.
        const QList<Data_Component *> base = scenarios.at(0)->listComponents();
        QCOMPARE(scenarios.at(0)->linkMapTargets(), QList<Data_Component *>({base.at(1)}));
        QCOMPARE(scenarios.at(0)->getUpstreamLinks(base.at(1)),
                 QList<Data_Component_Link *>({base.at(3)->toLink()}));
        QCOMPARE(scenarios.at(0)->getMainConduitFromLateralNode(base.at(1)->toNode()),
                 base.at(2)->toConduit());
        QCOMPARE(read.catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin.size(), 1);
        QCOMPARE(read.catalogManager()->m_ListCatalogs_Conduit_Pipe.size(), 1);
        QCOMPARE(read.ratingCurveManager()->m_ListRatingCurves.size(), 1);
    }

    void aStrictReferenceIsNeverWrittenUnreadable()
    {
        // Without a current layer the conduit's missing layer has no stand-in: the write fails
        // rather than leave a file that no read accepts.
        Data_Project project;
        buildNetwork(&project);
        // Cleared only after the network is built, since adding the layer had made it current.
        project.layerManager()->m_CurrentLayer = nullptr;
        QByteArray bytes;
        QVERIFY(!writeProject(&project, &bytes));
    }

    void aComponentListedByTwoScenariosIsOneObject()
    {
        ProjectFileLayout layout = ProjectFileLayout::network();
        // The copy declares B5 and then B1, but has a record for B5 alone. B1 was declared by the
        // first scenario and has its record there, so a second record here would be out of place.
        layout.scenarios.append(
            {0xA2, QStringLiteral("Copy"), {{0xB5, 8}, {0xB1, 8}}, {{0xB5, "MH.5", 0xC1}}, {}, {}});
        Data_Project project;
        QVERIFY(readProject(layout.bytes(), &project));
        Data_Scenario *base = project.scenarioManager()->m_ListScenarios.at(0);
        Data_Scenario *copy = project.scenarioManager()->m_ListScenarios.at(1);
        // The indexes differ because the copy lists its own node first. Equal pointers show that
        // the ID led to the existing object and not to a new one.
        QCOMPARE(copy->listComponents().at(1), base->listComponents().at(0));
        QCOMPARE(copy->listComponents().at(1)->name(), QStringLiteral("MH.1"));
        // Read once, in the first scenario that lists it.
        QCOMPARE(s_KindSectionCalls, 5);
        // Removing one scenario leaves the shared node to the other; deleting the project frees
        // it once.
        project.scenarioManager()->removeScenario(base);
        QCOMPARE(copy->listComponents().at(1)->name(), QStringLiteral("MH.1"));
    }

    // Runs the declarations section alone, to see the objects while the pointer table is the only
    // place that knows both images.
    void anImageListedByAScenarioAndTheImageListIsOneObject()
    {
        ProjectFileLayout layout = ProjectFileLayout::network();
        // F1 is declared by the scenario and again by the image list, F2 by the image list alone.
        // Scenarios are declared first, so F1 already exists when the image list names it.
        layout.scenarios[0].declared.append({0xF1, 6});
        layout.images = {0xF1, 0xF2};
        Data_Project project;
        QBuffer buffer;
        buffer.setData(layout.bytes());
        buffer.open(QIODevice::ReadOnly);
        // The table is global and ProjectFile::read is bypassed here, so old entries are dropped
        // by hand.
        s_PointerRecordList.clear();
        // The read takes the device's bytes from where it stands: past the header.
        buffer.seek(14);
        const FileOperation operation(&buffer, Mode::Read, &project);
        // The header was skipped, so the version that it would have supplied is set by hand.
        s_FileVersion_Minor = 13;
        QVERIFY(ReadWrite::PointerDeclarations::exec(&project));
        // F1 was appended to the scenario's declarations, so it is the last component.
        Data_Component *shown = project.scenarioManager()->m_ListScenarios.at(0)->listComponents().last();
        QVERIFY(shown->isImage());
        QCOMPARE(s_PointerRecordList.getNewPointer(0xF1), static_cast<void *>(shown));
        void *other = s_PointerRecordList.getNewPointer(0xF2);
        QVERIFY(other && other != shown);
        // Until the image manager section files them, the images belong to the table alone.
        QVERIFY(project.imageManager()->m_ListImages.isEmpty());
        // Does by hand what the image manager section would do next, so that the project takes
        // over both images. The table returns untyped pointers that were stored as Data_Component,
        // so the cast has to go back to that type before toImage().
        project.imageManager()->m_ListImages = {shown->toImage(),
                                                static_cast<Data_Component *>(other)->toImage()};
    }

    void olderFilesCarryTheHeaderAloneForNewerKinds()
    {
        ProjectFileLayout layout = ProjectFileLayout::network();
        // One below the minor version 3 registered for the flow input's section. The four network
        // components have sections that count from 0, so they are still called.
        layout.minor = 2;
        layout.scenarios[0].declared.append({0xB6, 5});
        layout.scenarios[0].records.append({0xB6, "Constant Flow #1", 0xC1});
        Data_Project project;
        QVERIFY(readProject(layout.bytes(), &project));
        const QList<Data_Component *> components = project.currentScenario()->listComponents();
        QCOMPARE(components.last()->name(), QStringLiteral("Constant Flow #1"));
        // With no section read, the flow keeps the value of a new object.
        QCOMPARE(components.last()->toFlowInput()->flow(), 0.0);
        QCOMPARE(s_KindSectionCalls, 4); // the flow input's section is not read
    }

    void aRepeatedLinkPairIsKeptOnce()
    {
        ProjectFileLayout layout = ProjectFileLayout::network();
        // The same link is delivered twice to the same node. The read accepts the file and drops
        // the repeat, so the link is not counted twice upstream.
        layout.scenarios[0].links = {{0xB2, 0xB4}, {0xB2, 0xB4}};
        Data_Project project;
        QVERIFY(readProject(layout.bytes(), &project));
        QCOMPARE(project.currentScenario()->linkMapLinks().size(), 1);
    }

    void aFileWithoutTypeIsAProjectFile()
    {
        ProjectFileLayout layout = ProjectFileLayout::network();
        layout.minor = 6;
        // The type is a global that outlives a read. For a file that has none, the reader must
        // settle on the project type itself and not keep this leftover.
        s_FileType = FileTypes::Catalog; // whatever was read before
        Data_Project project;
        QVERIFY(readProject(layout.bytes(), &project));
    }

    // Each row starts from a layout that reads correctly and changes one thing, so the refusal can
    // be put down to that change. The second column is the message expected in a pop-up; an empty
    // one means refusal without a pop-up.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("popup");
        const ProjectFileLayout valid = ProjectFileLayout::network();
        auto row = [](const char *name, const ProjectFileLayout &layout) {
            QTest::newRow(name) << layout.bytes() << QString();
        };
        ProjectFileLayout layout;

        layout = valid;
        layout.fileType = 3;
        QTest::newRow("a catalog file")
            << layout.bytes()
            << QStringLiteral("ERROR: Project file could not be loaded. Incorrect file type.");
        layout = valid;
        // B1 was declared as a node, kind 8, and comes back as kind 2. Sharing an object between
        // scenarios is allowed only when both name the same kind.
        layout.scenarios.append({0xA2, "B", {{0xB1, 2}}, {}, {}, {}});
        row("a component declared again as another kind", layout);
        layout = valid;
        layout.scenarios.append({0xA1, "B", {}, {}, {}, {}});
        row("a scenario declared twice", layout);
        layout = valid;
        // Sharing works across scenarios, but within one scenario an ID may be declared once.
        layout.scenarios[0].declared.insert(1, {0xB1, 8});
        row("a component declared twice in one scenario", layout);
        layout = valid;
        layout.layers = {0xC1, 0xC1};
        row("a layer declared twice", layout);
        layout = valid;
        // The valid layout already has D2 in the pipe list, so here one ID would stand for
        // catalogs of two kinds.
        layout.manholeCatalogs = {0xD1, 0xD2};
        row("a catalog declared in both lists", layout);
        layout = valid;
        layout.ratingCurves = {0xE1, 0xE1};
        row("a rating curve declared twice", layout);
        layout = valid;
        layout.exportObjects = {0xE5, 0xE5};
        row("an export object declared twice", layout);
        layout = valid;
        layout.layers = {0xA1};
        row("a layer with a scenario's ID", layout);
        layout = valid;
        // The declaration and the record both get ID 0. Were only one changed, the mismatch
        // between them would be enough for a refusal and 0 itself would go untested.
        layout.scenarios[0].declared[0].first = 0;
        layout.scenarios[0].records[0].id = 0;
        row("a component with ID 0", layout);
        layout = valid;
        layout.scenarios[0].declared[0].second = 12;
        row("an unknown component type", layout);
        layout = valid;
        layout.scenarios[0].declared[0].second = 4;
        row("a flow gauge", layout);
        layout = valid;
        // B2 is declared, but it is not the component whose record is due: records must come in
        // the order of the declarations.
        layout.scenarios[0].records[0].id = 0xB2;
        row("a record for another component", layout);
        layout = valid;
        layout.scenarios[0].records[0].id = 0xB9;
        row("a record of an undeclared component", layout);
        layout = valid;
        // A component's layer is a strict reference, so 0 is refused here, while a lenient
        // reference would turn it into null.
        layout.scenarios[0].records[0].layer = 0;
        row("a component without layer", layout);
        layout = valid;
        layout.scenarios[0].records[0].layer = 0xD1;
        row("a component whose layer is a catalog", layout);
        layout = valid;
        layout.currentScenario = 0xC1;
        row("a current scenario that is a layer", layout);
        layout = valid;
        layout.scenarios.clear();
        row("no scenario", layout);
        layout = valid;
        // In a pair the receiver comes first, so this one puts node B1 where the link belongs.
        layout.scenarios[0].links = {{0xB2, 0xB1}};
        row("a link that is a node", layout);
        layout = valid;
        layout.scenarios[0].links = {{0xB2, 0xB7}};
        row("a link that does not exist", layout);
        layout = valid;
        layout.scenarios[0].links = {{0xB4, 0xB4}};
        row("a link delivering to a link", layout);
        layout = valid;
        // B8 is a real node and is declared before any record is read, so its ID resolves with the
        // right kind. Only the check that it belongs to the link's own scenario can refuse the
        // pair.
        layout.scenarios.append({0xA2, "B", {{0xB8, 8}}, {{0xB8, "MH.8", 0xC1}}, {}, {}});
        layout.scenarios[0].links = {{0xB8, 0xB4}};
        row("a link delivering into another scenario", layout);
        layout = valid;
        layout.scenarios[0].laterals = {{0xB3, 0xB3}};
        row("a lateral node that is a conduit", layout);
        layout = valid;
        layout.scenarios[0].laterals = {{0xB2, 0xB1}};
        row("a main conduit that is a node", layout);
        layout = valid;
        // The image is declared but no image section record takes it up. It would be left without
        // an owner, so the file is refused.
        layout.images = {0xF1};
        row("an image the image manager never files", layout);
        layout = valid;
        layout.exportObjects = {0xE5};
        row("an export object never filed", layout);

        // Hostile counts, each right after a valid prefix.
        const quint64 huge = 0x7FFFFFFFFFFFFFFFull;
        // The count under test is the last thing in the file. In the rows below, each u64(0) is an
        // empty list that moves the read on to the next one, so the rating curve count comes after
        // five zeros.
        QTest::newRow("2^63 scenarios") << FileBytes().version().u16(0).u64(huge).bytes() << QString();
        QTest::newRow("2^64-1 components")
            << FileBytes().version().u16(0).u64(1).u64(0xA1).u64(~quint64(0)).bytes() << QString();
        QTest::newRow("2^63 catalogs") << FileBytes().version().u16(0).u64(0).u64(huge).bytes() << QString();
        QTest::newRow("2^63 layers") << FileBytes().version().u16(0).u64(0).u64(0).u64(0).u64(huge).bytes()
                                     << QString();
        QTest::newRow("2^63 images")
            << FileBytes().version().u16(0).u64(0).u64(0).u64(0).u64(0).u64(huge).bytes() << QString();
        QTest::newRow("2^63 rating curves")
            << FileBytes().version().u16(0).u64(0).u64(0).u64(0).u64(0).u64(0).u64(huge).bytes() << QString();
        QTest::newRow("2^63 export objects")
            << FileBytes().version().u16(0).u64(0).u64(0).u64(0).u64(0).u64(0).u64(0).u64(huge).bytes()
            << QString();
        layout = valid;
        QByteArray bytes = layout.bytes();
        // The lateral connection count is the second u64 from the end of the last scenario: 8 + 16
        // bytes before the sections that follow the scenarios.
        const qsizetype scenariosEnd = bytes.size() - layout.afterScenarios().size();
        bytes.replace(scenariosEnd - 24, 8, FileBytes().u64(huge).bytes());
        QTest::newRow("2^63 lateral connections") << bytes << QString();
        // Without laterals the scenario ends with the link count (8 bytes), one pair (16) and the
        // lateral count (8), so the link count starts 32 bytes before the end.
        layout.scenarios[0].laterals.clear();
        bytes = layout.bytes();
        bytes.replace(bytes.size() - layout.afterScenarios().size() - 16 - 8 - 8, 8,
                      FileBytes().u64(huge).bytes());
        QTest::newRow("2^63 link pairs") << bytes << QString();
        layout = valid;
        layout.scenarios[0].records[0].name = QStringLiteral("MH.1");
        bytes = layout.bytes();
        // A name is stored as its length in bytes and then as UTF-16, so the four characters of
        // "MH.1" give a length of 8 followed by 'M'. Only the length is replaced below; the name
        // then claims nearly 4 GiB with a few bytes behind it.
        const qsizetype nameLength = bytes.indexOf(FileBytes().u32(8).u16('M').bytes());
        bytes.replace(nameLength, 4, FileBytes().u32(0xFFFFFFFEu).bytes());
        QTest::newRow("a name of 4 GiB") << bytes << QString();
    }

    // Runs once for each row. The recorder is made before the read so that it catches a pop-up
    // shown during it.
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, popup);
        PopUpRecorder recorder;
        auto project = std::make_unique<Data_Project>();
        QVERIFY(!readProject(bytes, project.get()));
        // A refusal shows at most one pop-up, and none at all where the row expects none.
        QCOMPARE(recorder.messages.size(), popup.isEmpty() ? 0 : 1);
        if (!popup.isEmpty())
            QCOMPARE(recorder.messages.at(0).text, popup);
        // Whatever the read made belongs to the project and goes with it.
        project.reset();
    }

    // Cuts a readable file after each byte in turn, so every field is once the place where the
    // data ends. The second scenario brings a shared node into the range of cuts.
    void aFileCutAtEveryLengthIsRefused()
    {
        ProjectFileLayout layout = ProjectFileLayout::network();
        layout.scenarios.append({0xA2, "Copy", {{0xB5, 8}, {0xB1, 8}}, {{0xB5, "MH.5", 0xC1}}, {}, {}});
        layout.exportObjects.clear();
        const QByteArray bytes = layout.bytes();
        {
            // The whole file must be readable, or the refusals below would prove nothing about the
            // cuts. The scope frees this project before they begin.
            Data_Project whole;
            QVERIFY(readProject(bytes, &whole));
        }
        PopUpRecorder recorder;
        // Every length logs why it was refused; hundreds of such lines say nothing here.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        // QFAIL returns from the function, so the guard is what puts the message handler back on
        // that path.
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        // Stops one byte short of the whole file, which is valid. A fresh project for each length
        // keeps the remains of one refused read out of the next.
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            Data_Project project;
            if (readProject(bytes.left(length), &project))
                QFAIL(qPrintable(QStringLiteral("a file cut at %1 bytes was read").arg(length)));
        }
        // Only the files cut inside the version triple read a version, of major 0 or 1; none is
        // refused with a message of its own beyond those.
        for (const PopUpRecorder::Message &message : recorder.messages)
            QVERIFY(message.text.startsWith("The file was saved with a different version"));
    }

    void lenientReferences()
    {
        // Writing names only objects of the file; reading resolves only declared objects of the
        // field's kind, anything else to null.
        Data_Project project;
        const Network n = buildNetwork(&project);
        QByteArray bytes;
        QVERIFY(writeProject(&project, &bytes)); // leaves the table of the file written
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The scope ends the write operation before the buffer is closed and refilled for
            // reading.
            const FileOperation operation(&buffer, Mode::Write, &project);
            Data_Layer *layer = n.layer;
            Data_Layer *none = nullptr;
            // This layer exists but was never part of the written file, so the table does not know
            // it and its reference is written as 0, like a null one.
            Data_Layer stray;
            Data_Layer *strayLayer = &stray;
            Reference::lenient<Data_Layer>(1, "layer", &layer);
            Reference::lenient<Data_Layer>(2, "none", &none);
            Reference::lenient<Data_Layer>(3, "stray", &strayLayer);
        }
        QCOMPARE(buffer.data().toHex(' '), FileBytes().id(n.layer).u64(0).u64(0).bytes().toHex(' '));

        // QBuffer ignores setData() while it is open, so it has to be closed first.
        buffer.close();
        // Four references in turn: a declared layer, null, a declared object of another kind, and
        // an ID that was never declared.
        buffer.setData(FileBytes().id(n.layer).u64(0).id(n.scenario).u64(0x123).bytes());
        buffer.open(QIODevice::ReadOnly);
        const FileOperation operation(&buffer, Mode::Read, &project);
        // Each variable starts with the opposite of its expected result, so a reference that
        // leaves its target untouched fails: the first must change from null to the layer, the
        // others from the layer to null.
        Data_Layer *read[4] = {nullptr, n.layer, n.layer, n.layer};
        for (Data_Layer *&layer : read)
            Reference::lenient<Data_Layer>(1, "layer", &layer);
        // The ID leads back to the very same layer because the table left by the write still lists
        // it.
        QCOMPARE(read[0], n.layer);
        QVERIFY(!read[1] && !read[2] && !read[3]);
    }
};

// Q_OBJECT is used inside a source file here, so the moc output has to be included after the
// class.
MORNVALE_TEST(tst_SaveLoadProjectFile);
#include "tst_SaveLoadProjectFile.moc"
