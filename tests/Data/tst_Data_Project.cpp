// The project's managers: what a new project holds, and that deleting it deletes every component
// and every image once, images last.
#include "Application/AppDataSandbox.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "ProgramManager.h"
#include "Support/TestRegistry.h"

#include <QtTest>

namespace {

// Names land here in the order their destructors run, so one list shows both what was deleted and
// when. It outlives a single test function, so a test must clear it before relying on it.
QStringList s_Deleted;

// Deriving from the real component type lets the project hold these through ordinary pointers. The
// override on the destructor compiles only if Kind's destructor is virtual, which is what makes a
// delete through a base pointer reach the logging.
template <typename Kind> struct Logged : Kind
{
    explicit Logged(const QString &name)
    {
        Kind::setName(name);
    }
    ~Logged() override
    {
        // A derived destructor body runs before the base destructor, so the name is still readable
        // here.
        s_Deleted.append(Kind::name());
    }
};

} // namespace

class tst_Data_Project : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newProjectIsEmpty()
    {
        AppDataSandbox sandbox;
        Data_Project project;
        QVERIFY(project.currentScenario() == nullptr);
        QVERIFY(project.currentLayer() == nullptr);
        QVERIFY(project.layerManager()->listLayers().isEmpty());
        QVERIFY(project.landUseManager()->m_Records.isEmpty());
        QVERIFY(project.ratingCurveManager()->m_ListRatingCurves.isEmpty());
        QVERIFY(project.scenarioManager()->listScenarios().isEmpty());
        QVERIFY(project.catalogManager()->m_ListCatalogs_Conduit_Pipe.isEmpty());
        QVERIFY(project.catalogManager()->m_ListCustomNodeTypes.isEmpty());
        QVERIFY(project.imageManager()->m_ListImages.isEmpty());
        QVERIFY(project.stormManager()->m_ListRecords_IDF.isEmpty());
    }

    // One image sits in both scenarios and in the image manager, the other only in the manager.
    // Both must appear exactly once.
    void deletingTheProjectDeletesEachComponentOnce()
    {
        AppDataSandbox sandbox;
        s_Deleted.clear();
        ProgramManager::setProgramState(ProgramState::ClosingProject);
        auto *project = new Data_Project;
        auto *image = new Logged<Data_Component_Image>("image");
        auto *hidden = new Logged<Data_Component_Image>("hidden image");
        project->imageManager()->m_ListImages = {image, hidden};
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
            auto *scenario = new Data_Scenario;
            scenario->addComponent(new Logged<Data_Component_Node>(name + " node"));
            // The same pointer goes into A and B, so a scenario that deleted its images would log
            // "image" too early.
            scenario->addComponent(image);
            scenario->addComponent(new Logged<Data_Component_Conduit>(name + " conduit"));
            project->scenarioManager()->m_ListScenarios.append(scenario);
        }
        delete project;
        // Set before the comparison, because a failing QCOMPARE returns from the function at once.
        ProgramManager::setProgramState(ProgramState::NoProject);
        // List equality checks order and length together: two scenarios with two components each,
        // then two images, six names in all.
        QCOMPARE(s_Deleted,
                 QStringList({"A node", "A conduit", "B node", "B conduit", "image", "hidden image"}));
    }
};

MORNVALE_TEST(tst_Data_Project);
#include "tst_Data_Project.moc"
