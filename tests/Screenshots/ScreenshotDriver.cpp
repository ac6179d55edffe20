// Takes the documentation's screenshots: the program's windows on a small fixture project, each
// written as a PNG file into the folder given as the only argument. scripts/screenshots.sh runs it
// under a virtual X server. A window joins with one line in main: shoot() for a window or panel
// that is shown, shootModal() for a dialog, opened the way the program opens it.
#include "CallTraceBlock.h"
#include "CallTraceStack.h"
#include "Commands/CommandManager.h"
#include "ConfigManager.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "FontManager.h"
#include "Form_CrashReport.h"
#include "Formulas/Rational.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Catalogs/Form_AddCatalog.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Conduit_Pipe.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Node_ManholeAndCatchbasin.h"
#include "GUI/Forms/Form_AutoCadImageExportViewer.h"
#include "GUI/Forms/Form_ImageEditor_AddedFromAutoCAD.h"
#include "GUI/Forms/Form_ImageEditor_AddedManually.h"
#include "GUI/Forms/Form_RatingCurveEditor.h"
#include "GUI/GuiManager.h"
#include "GUI/MainWindow.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "GUI/ResultsTable_StorageGroupSummary.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_View.h"
#include "PopUpMessageManager.h"
#include "Profile/ProfileManager.h"
#include "ProgramManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/WalkThrough.h"
#include "UnitsManager.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardPaths>

#include <cmath>
#include <functional>
#include <tuple>

namespace {

QString s_Folder;
int s_Failures = 0;

void save(const QString &name, QWidget *widget)
{
    QCoreApplication::processEvents();
    const QString path = s_Folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (widget->grab().save(path)) {
        qInfo().noquote() << "wrote" << path;
        return;
    }
    qCritical().noquote() << "could not write" << path;
    ++s_Failures;
}

// A window or panel, shown and raised.
void shoot(const QString &name, QWidget *widget)
{
    widget->show();
    widget->raise();
    save(name, widget);
}

// A modal dialog, opened by open() as the program opens it: taken once it is shown, then cancelled.
void shootModal(const QString &name, const std::function<void()> &open)
{
    bool shown = false;
    DialogSeam::setModalRunner([&](QDialog *dialog) {
        dialog->show();
        save(name, dialog);
        shown = true;
        return int(QDialog::Rejected);
    });
    open();
    DialogSeam::setModalRunner({});
    if (!shown) {
        qCritical().noquote() << "no dialog opened for" << name;
        ++s_Failures;
    }
}

// A new project with a short run of manholes and pipes, saved as "Riverside" in the folder.
void openFixtureProject(const QString &folder)
{
    ProgramManager::createNewProject();
    const QList<QPointF> positions = {{0, 0}, {40, 5}, {80, 0}, {120, 10}, {80, 45}};
    QList<ComponentID> nodes;
    for (const QPointF &position : positions)
        nodes.append(CommandManager::Data::Node::createCustom(position, 0, 0.0));
    CommandManager::Data::Conduit::create(nodes.at(1), nodes.at(0));
    CommandManager::Data::Conduit::create(nodes.at(2), nodes.at(1));
    CommandManager::Data::Conduit::create(nodes.at(3), nodes.at(2));
    CommandManager::Data::Conduit::create(nodes.at(4), nodes.at(2));
    DialogSeam::setSaveFileDialog([&folder](const QString &, const QString &, const QString &) {
        return folder + QStringLiteral("/Riverside");
    });
    SaveLoadManager::saveAs();
    DialogSeam::setSaveFileDialog({});
    // The file dialogs show its date.
    QFile file(ProgramManager::activeProjectFilePath());
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime(QDate(2025, 6, 2), QTime(9, 30)), QFileDevice::FileModificationTime);
}

// A weir's heads and discharges (Q = 1.84 L H^1.5 for a 0.3 m crest), kept by the project.
Data_RatingCurve *addRatingCurve()
{
    auto *curve = new Data_RatingCurve;
    curve->m_Name = QStringLiteral("Pond P1 weir");
    for (const double head : {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6})
        curve->m_ListRatingCurveRecords.append({head, 1.84 * 0.3 * std::pow(head, 1.5)});
    ProgramManager::activeProject()->ratingCurveManager()->m_ListRatingCurves.append(curve);
    return curve;
}

// The properties panel with the fixture's first pipe selected.
QWidget *propertiesPanelWithFirstConduit()
{
    for (Data_Component *candidate : ProgramManager::activeProject()->currentScenario()->listComponents())
        if (candidate->isConduit()) {
            SelectionManager::selectComponent_Single_Reset(candidate->id());
            break;
        }
    return GuiManager::propertiesPanel();
}

// Two ponds drained by constant-discharge devices into the run's lowest manhole, each with its
// catchment, for the quantity-control tables: pond P1 holds its storm, pond P2 is too small.
void addStorageGroups()
{
    Data_Scenario *scenario = ProgramManager::activeProject()->currentScenario();
    ComponentID outlet;
    for (Data_Component *candidate : scenario->listComponents())
        if (candidate->isNode() && candidate->toNode()->position() == QPointF(0, 0))
            outlet = candidate->id();
    const auto component = [scenario](ComponentID id) {
        Maybe<Data_Component *> found = DataGetter::Component::any(id, scenario);
        if (!found.hasValue())
            qFatal("a component of the storage groups was not created");
        return found.value();
    };
    const QList<std::tuple<QString, double, double>> ponds = {{QStringLiteral("1"), 400.0, 0.05},
                                                              {QStringLiteral("2"), 60.0, 0.01}};
    double x = -40.0;
    for (const auto &[suffix, area, discharge] : ponds) {
        const ComponentID pondId = CommandManager::Data::StorageArea::create(QPointF(x, -40));
        const ComponentID deviceId = CommandManager::Data::ControlDevice::create(QPointF(x + 15, -30));
        const ComponentID catchmentId = CommandManager::Data::Catchment::create(QPointF(x, -70));
        CommandManager::Data::StorageArea::assignLink(pondId, deviceId);
        CommandManager::Data::ControlDevice::assignLink(deviceId, outlet);
        CommandManager::Data::Catchment::assignLink(catchmentId, pondId);
        Data_Component_StorageArea *pond = component(pondId)->toStorageArea();
        pond->setName(QStringLiteral("Pond P") + suffix);
        pond->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        pond->setFixedBottomElevation(100.0);
        pond->m_ListRelativeElevations = {0.0, 2.0};
        pond->m_ListAreas = {area, area * 1.5};
        Data_Component_ControlDevice *device = component(deviceId)->toControlDevice();
        device->setName(QStringLiteral("ORF-") + suffix);
        device->setControlType(ControlTypeCodes::ConstantDischarge);
        device->setConstantDischarge(discharge);
        device->setInvert(100.0);
        device->setOverflowElevation(101.5);
        Data_Component_Catchment *catchment = component(catchmentId)->toCatchment();
        catchment->setName(QStringLiteral("C") + suffix);
        catchment->setArea(1.5);
        catchment->setRunoffCoef(0.7);
        catchment->setTimeOfConcentration(10.0);
        x += 60.0;
    }
    // Two catchments drawn but not yet given their data, as the issue list reports them.
    for (const QString &name : {QStringLiteral("C3"), QStringLiteral("C4")}) {
        const ComponentID catchmentId = CommandManager::Data::Catchment::create(QPointF(x, -70));
        CommandManager::Data::Catchment::assignLink(catchmentId, outlet);
        component(catchmentId)->setName(name);
        x += 30.0;
    }
    ResultsManager::updateResults();
    GuiManager::refresh();
}

// The run on the plan with the manhole at (40, 5) selected and its position grip dragged north:
// the node, its pipes and the far manholes follow the cursor; the ghost stays where it was.
void dragNodeGrip(MainWindow *window)
{
    Data_Scenario *scenario = ProgramManager::activeProject()->currentScenario();
    ComponentID dragged;
    for (Data_Component *candidate : scenario->listComponents())
        if (candidate->isNode() && candidate->toNode()->position() == QPointF(40, 5))
            dragged = candidate->id();
    SelectionManager::selectComponent_Single_Reset(dragged);
    GuiManager::refresh();
    Plan_View *view = PlanManager::currentView();
    view->zoomToRect(-10.0, 130.0, -20.0, 60.0);
    Plan_Component *item = PlanManager::getPlanComponent(dragged);
    Maybe<Plan_Grip *> grip = item ? Plan_GripManager::getGrip(item, 0) : Maybe<Plan_Grip *>();
    if (!grip.hasValue()) {
        qCritical("the node's position grip is missing");
        ++s_Failures;
        return;
    }
    Plan_GripManager::grabNewGrip(grip.value());
    const QPoint to = view->mapFromScene(QPointF(45.0, 25.0));
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    shoot(QStringLiteral("plan-node-drag"), window);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    SelectionManager::clearSelection();
    GuiManager::refresh();
}

// The profile of the run from the manhole at (120, 10) down to the run's outlet.
QWidget *openRunProfile()
{
    Data_Scenario *scenario = ProgramManager::activeProject()->currentScenario();
    for (Data_Component *candidate : scenario->listComponents())
        if (candidate->isNode() && candidate->toNode()->position() == QPointF(120, 10))
            SelectionManager::selectComponent_Single_Reset(candidate->id());
    GuiManager::refresh();
    ProfileManager::setPath();
    GuiManager::openProfileView();
    return GuiManager::projectWindow(GuiManager::ProjectWindow::ProfileView);
}

// Every kind on the plan: the run and the ponds with a constant flow, a flow gauge watching the
// outlet manhole, a background picture under them, the first pond selected (its grips) and the
// link tool drawing from the gauge.
void showEveryKind(MainWindow *window, const QString &folder)
{
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project->currentScenario();
    ComponentID outlet;
    ComponentID pond;
    for (Data_Component *candidate : scenario->listComponents()) {
        if (candidate->isNode() && candidate->toNode()->position() == QPointF(0, 0))
            outlet = candidate->id();
        if (candidate->isStorageArea() && !pond.isValid())
            pond = candidate->id();
    }
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor(236, 242, 230));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(200, 214, 190), 3));
    for (int x = 0; x < 600; x += 50)
        painter.drawLine(x, 0, x, 400);
    for (int y = 0; y < 400; y += 50)
        painter.drawLine(0, y, 600, y);
    painter.end();
    const QString picturePath = folder + QStringLiteral("/site.png");
    picture.save(picturePath);
    Data_Component_Image *image =
        project->imageManager()->addImageToProject(picturePath, ImageAddedMethodCodes::AddedManually);
    image->setPosition(QPointF(-60, -90));
    image->setScale(0.3);
    image->setOpacity(0.6);
    const ComponentID flowInput = CommandManager::Data::FlowInput::create(QPointF(125, 35));
    CommandManager::Data::FlowInput::assignLink(flowInput, scenario->listNodes().at(3)->id());
    const ComponentID gage = CommandManager::Data::FlowGage::create(QPointF(-25, 15));
    CommandManager::Data::FlowGage::assignLink(gage, outlet);
    SelectionManager::selectComponent_Single_Reset(pond);
    GuiManager::refresh();
    PlanManager::currentView()->zoomToRect(-80.0, 140.0, -95.0, 55.0);
    Plan_ComponentPreviewManager::previewNew_FlowLinkFromSource(PlanManager::getPlanComponent(gage));
    Plan_View *view = PlanManager::currentView();
    const QPoint to = view->mapFromScene(QPointF(20.0, 30.0));
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    shoot(QStringLiteral("plan-every-kind"), window);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    SelectionManager::clearSelection();
    GuiManager::refresh();
}

// A new user's first network in a new project, drawn click by click as the walk-through test draws
// it, with its labels and a catchment.
void drawWalkThrough(MainWindow *window)
{
    ProgramManager::closeProject();
    ProgramManager::createNewProject();
    // The network fills a larger window, so that its labels can be read.
    window->resize(1400, 1000);
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    WalkThrough::zoomIn(WalkThrough::k_ZoomNotches);
    WalkThrough::drawTrunk();
    WalkThrough::drawNorthBranch();
    WalkThrough::drawSouthBranch();
    WalkThrough::drawCatchment();
    WalkThrough::enterCatchmentData();
    SelectionManager::clearSelection();
    GuiManager::refresh();
    if (ProgramManager::activeProject()->currentScenario()->listNodes().size() != 20) {
        qCritical("the walk-through drew %lld manholes, not 20",
                  static_cast<long long>(ProgramManager::activeProject()->currentScenario()->listNodes().size()));
        ++s_Failures;
    }
}

// A block as the main program leaves it in a crash inside these calls, outermost first.
CallTraceBlock crashTrace(const QStringList &functions)
{
    CallTraceBlock block{};
    const QList<QString> texts = CallTraceStack::traceTexts();
    for (const QString &function : functions)
        for (qint32 id = 0; id < texts.size(); ++id)
            if (texts.at(id).endsWith(QStringLiteral(": ") + function) &&
                block.depth < CallTraceBlock::Capacity)
                block.traceIds[block.depth++] = id;
    return block;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        qCritical("usage: mornvale_screenshots <output folder>");
        return 2;
    }
    // A home of its own, at the same path in every run so that the pictures stay the same: the
    // driver neither reads nor writes the user's settings and autosave.
    QDir home(QDir::tempPath() + QStringLiteral("/Mornvale Screenshots"));
    home.removeRecursively();
    home.mkpath(QStringLiteral("Projects"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");

    QApplication application(argc, argv);
    s_Folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(s_Folder);
    PopUpMessageManager::Handler messages;
    messages.popup = [](const QString &title, const QString &text, int) {
        qInfo().noquote() << title << ":" << text;
    };
    PopUpMessageManager::setHandler(messages);

    // Default units chosen, so that a new project starts without asking for them.
    ConfigManager::setParam_DefaultUnitSystem(UnitSystems::Metric);
    ConfigManager::setParam_DefaultFlowUnits(FlowUnitCodes::LitresPerSecond);
    ConfigManager::setParam_DefaultLandSurfaceAreaUnits(LandSurfaceAreaUnitCodes::Hectares);

    QApplication::setStyle(QStringLiteral("Fusion"));
    GuiManager::applyLightColourScheme();
    FontManager::init();
    GuiManager::init();
    Rational::init();
    MainWindow *window = GuiManager::mainWindow();
    window->resize(1100, 700);

    shoot(QStringLiteral("main-window-no-project"), window);

    openFixtureProject(home.filePath(QStringLiteral("Projects")));
    shoot(QStringLiteral("main-window-project"), window);
    shoot(QStringLiteral("properties-panel-conduit"), propertiesPanelWithFirstConduit());
    shoot(QStringLiteral("properties-panel-node"), [] { for (Data_Component *c : ProgramManager::activeProject()->currentScenario()->listComponents()) if (c->isNode() && static_cast<Data_Component_Node *>(c)->position() == QPointF(40, 5)) SelectionManager::selectComponent_Single_Reset(c->id()); return GuiManager::propertiesPanel(); }());
    dragNodeGrip(window);
    PlanManager::currentView()->zoomToRect(-10.0, 130.0, -20.0, 60.0);
    shoot(QStringLiteral("plan-labels"), window);
    shoot(QStringLiteral("profile-view"), openRunProfile());
    // Closing the window takes its highlight off the plan for the pictures after it.
    GuiManager::projectWindow(GuiManager::ProjectWindow::ProfileView)->close();
    shootModal(QStringLiteral("node-catalog-editor"), [] {
        DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(
            ProgramManager::activeProject()
                ->catalogManager()
                ->m_ListCatalogs_Node_ManholeAndCatchbasin.first()));
    });
    shootModal(QStringLiteral("pipe-catalog-editor"), [] {
        DialogSeam::runModal(new Form_Catalog_Conduit_Pipe(
            ProgramManager::activeProject()->catalogManager()->m_ListCatalogs_Conduit_Pipe.first()));
    });
    shootModal(QStringLiteral("catalogs-manager"), [] { GuiManager::openForm_CatalogsManager(); });
    shootModal(QStringLiteral("add-catalog"), [] { DialogSeam::runModal(new Form_AddCatalog(nullptr)); });
    shootModal(QStringLiteral("open-project-dialog"), [] { ProgramManager::openProject(QString(), false); });
    shootModal(QStringLiteral("rainfall-data-editor"), [] { GuiManager::openForm_IdfData(); });
    shootModal(QStringLiteral("land-use-manager"), [] { GuiManager::openForm_LandUseManager(); });
    shootModal(QStringLiteral("autocad-plot-log"), [] {
        DialogSeam::runModal(new Form_AutoCadImageExportViewer(
            QStringLiteral("/nonexistent/accoreconsole.exe"), QByteArray(), QString(), 4,
            QStringLiteral("C:\\Plans\\Site plan.dwg"), nullptr));
    });
    shootModal(QStringLiteral("autocad-image-editor"), [] { DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(QStringLiteral("C:/Plans/Site plan.dwg"))); });
    shootModal(QStringLiteral("manual-image-editor"), [] { DialogSeam::runModal(new Form_ImageEditor_AddedManually(QStringLiteral("C:/Plans/Scanned plan.png"))); });
    shootModal(QStringLiteral("crash-report"),
               [trace = crashTrace({"MainWindow::on_actionAutomatedDesignOptions_triggered",
                                    "AutomatedDesignCalculations::updateDesign",
                                    "AutomatedDesignCalculations::conduitSizingLoop"})] {
                   DialogSeam::runModal(new Form_CrashReport(&trace));
               });

    addStorageGroups();
    showEveryKind(window, home.path());
    GuiManager::openResultsTable_RationalStorage();
    shoot(QStringLiteral("results-peak-flow-summary"),
          GuiManager::projectWindow(GuiManager::ProjectWindow::ResultsTable_PeakFlowSummary));
    GuiManager::openResultsTable_ScenarioSummary();
    shoot(QStringLiteral("results-scenario-summary"),
          GuiManager::projectWindow(GuiManager::ProjectWindow::ResultsTable_ScenarioSummary));
    GuiManager::openResultsTable_StorageGroups();
    QWidget *groups = GuiManager::projectWindow(GuiManager::ProjectWindow::ResultsTable_StorageGroupSummary);
    shoot(QStringLiteral("results-storage-group-summary"), groups);
    static_cast<ResultsTable_StorageGroupSummary *>(groups)->comboBox_Activated(1);
    shoot(QStringLiteral("results-storage-group-summary-overflowing"), groups);
    shootModal(QStringLiteral("image-manager"), [] {
        // Beside the site picture of the plan: a drawing plotted from AutoCAD.
        auto *drawing = new Data_AutoCadImageExportObject;
        drawing->m_AutoCadDrawingFilepath = QStringLiteral("C:/Plans/Site grading.dwg");
        ProgramManager::activeProject()->imageManager()->m_ListAutoCadImageExportObjects.append(drawing);
        GuiManager::openForm_Images();
    });
    GuiManager::openForm_IssueList();
    shoot(QStringLiteral("issue-list"), GuiManager::projectWindow(GuiManager::ProjectWindow::IssueList));
    Data_RatingCurve *curve = addRatingCurve();
    shootModal(QStringLiteral("rating-curve-manager"), [] { GuiManager::openForm_RatingCurveManager(); });
    shootModal(QStringLiteral("rating-curve-editor"),
               [curve] { DialogSeam::runModal(new Form_RatingCurveEditor(curve)); });
    shootModal(QStringLiteral("stage-storage-table"), [] {
        GuiManager::openForm_StageStorageTable(
            ProgramManager::activeProject()->currentScenario()->listStorageAreas().first()->id());
    });
    shoot(QStringLiteral("properties-panel-catchment"), [] {
        SelectionManager::selectComponent_Single_Reset(
            ProgramManager::activeProject()->currentScenario()->listCatchments().first()->id());
        return GuiManager::propertiesPanel();
    }());

    drawWalkThrough(window);
    shoot(QStringLiteral("walk-through-plan"), window);

    home.removeRecursively();
    return s_Failures;
}
