// The real main window (offscreen, 1600 x 1000) on a generated, designed network with its labels,
// as an engineer meets it: opening the saved project, the first paint of the plan at its extents,
// the first edit after opening, later edits (a catchment's area, each split into the operation
// and the queued events that follow it until the queue is empty; then by turns in two parts of the
// network, where each edit's design also designs again the part the edit before changed), a pan
// step of a tenth of the view at a working zoom (200 m wide), a repaint at the extents and closing
// the project (no goal of its own: it comes before opening another). Goals at 10,000 conduits on
// one core: open 1 s, first paint 100 ms, first edit 150 ms, later edits, pan and repaint 100 ms
// each. Each figure is given as the fastest and the median of its rounds (the machine is shared).
// The digests sum up what the plan shows (every item's kind, place, box and, for labels, text,
// alignment and leader), after opening and after the edits, so that speed work can show it
// changed nothing.
//
//     bench_window [conduits ...] [--rounds N] [--grab DIR]      (default 1,000 and 10,000; 5 rounds)
//
// --grab writes the plan as drawn after the open (at the extents, 200 m and 60 m wide around the
// densest part) to DIR as PPM images, to compare pictures before and after a change. Instruction
// counts: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*benchWindowSettleOpen*'
// (the open's queued events, the first paint among them), '*benchWindowLaterEdit*' (the later
// edits in one part) or '*benchWindowRepaintAtExtents*'.
#include "Commands/CommandManager.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "FontManager.h"
#include "Formulas/Rational.h"
#include "GUI/GuiManager.h"
#include "GUI/MainWindow.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/BenchProject.h"
#include "Support/NetworkGenerator.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

namespace {

void benchWindowQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Every event the program queued, until the queue stays empty (the idle steps and paints among
// them).
void benchWindowDrain()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int quiet = 0, rounds = 0; quiet < 2 && rounds < 10000; ++rounds) {
        QCoreApplication::sendPostedEvents();
        quiet = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    }
}

// A later edit's two halves under names of their own, for callgrind.
Q_NEVER_INLINE void benchWindowLaterEditOperation(ComponentID catchment, double area)
{
    CommandManager::Data::Catchment::area(catchment, area);
}

Q_NEVER_INLINE void benchWindowLaterEditQueued()
{
    benchWindowDrain();
}

// Times every paint of the plan's viewport, wherever the event loop delivers it.
class BenchWindowPaintTimer : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_Inside)
            return false;
        m_Inside = true;
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(watched, event);
        const double ms = timer.nsecsElapsed() / 1e6;
        m_Inside = false;
        ++count;
        last = ms;
        return true;
    }

    int count = 0;
    double last = 0.0;

private:
    bool m_Inside = false;
};

struct BenchWindowFigure
{
    QList<double> ms;

    void add(double value)
    {
        ms.append(value);
    }
    double fastest() const
    {
        return ms.isEmpty() ? 0.0 : *std::min_element(ms.cbegin(), ms.cend());
    }
    double median() const
    {
        if (ms.isEmpty())
            return 0.0;
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }
};

void benchWindowPrint(const char *name, const BenchWindowFigure &figure)
{
    std::printf("  %-46s %9.1f %9.1f   (%lld)\n", name, figure.fastest(), figure.median(),
                static_cast<long long>(figure.ms.size()));
}

// What the plan shows: every item's kind, layer, place, turn and box; a label's text, alignment
// and leader too. Sorted, so that the order of the scene's lists does not count.
QByteArray benchWindowDigest(qsizetype *itemCount)
{
    QStringList records;
    const auto number = [](double value) { return QString::number(value, 'f', 6); };
    const auto rect = [&number](const QRectF &r) {
        return number(r.x()) + QLatin1Char(',') + number(r.y()) + QLatin1Char(',') + number(r.width()) +
               QLatin1Char(',') + number(r.height());
    };
    for (QGraphicsItem *item : PlanManager::scene()->items()) {
        QString record = QString::fromLatin1(typeid(*item).name()) + QLatin1Char(' ') + number(item->zValue()) +
                         QLatin1Char(' ') + number(item->pos().x()) + QLatin1Char(',') + number(item->pos().y()) +
                         QLatin1Char(' ') + number(item->rotation()) + QLatin1Char(' ') +
                         rect(item->boundingRect()) + QLatin1Char(' ') + QString::number(item->isVisible());
        if (auto *node = dynamic_cast<Plan_Component_NodeLabel *>(item))
            record += QLatin1Char(' ') + node->text() + QString::number(node->textAlignment_ManualPosition()) +
                      rect(node->leaderPath().boundingRect()) +
                      QString::number(node->leaderPath().elementCount());
        else if (auto *conduit = dynamic_cast<Plan_Component_ConduitLabel *>(item))
            record += QLatin1Char(' ') + conduit->textTopLine() + QLatin1Char('|') + conduit->textBottomLine() +
                      QString::number(conduit->textAlignment()) + rect(conduit->leaderPath().boundingRect()) +
                      QString::number(conduit->leaderPath().elementCount());
        records.append(record);
    }
    records.sort();
    *itemCount = records.size();
    return QCryptographicHash::hash(records.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1)
        .toHex()
        .left(16);
}

// The open's queued events until the queue is empty, the first paint among them.
Q_NEVER_INLINE void benchWindowSettleOpen()
{
    benchWindowDrain();
}

Q_NEVER_INLINE void benchWindowRepaintAtExtents(Plan_View *view, int rounds, BenchWindowFigure &repaint)
{
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        view->viewport()->update();
        benchWindowDrain();
        repaint.add(timer.nsecsElapsed() / 1e6);
    }
}

// The plan's view drawn into an image file named after the size and the view.
void benchWindowGrab(Plan_View *view, const QString &folder, qint64 conduits, const char *name)
{
    benchWindowDrain();
    const QString file = QStringLiteral("%1/%2_%3.ppm").arg(folder).arg(conduits).arg(QLatin1String(name));
    if (!view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888).save(file, "PPM"))
        std::printf("could not write %s\n", qPrintable(file));
}

// The densest 200 m square of nodes' centre.
QPointF benchWindowDensest()
{
    QHash<QPoint, int> density;
    for (Data_Component_Node *node : ProgramManager::activeProject()->currentScenario()->listNodes())
        ++density[QPoint(int(std::floor(node->position().x() / 200.0)), int(std::floor(node->position().y() / 200.0)))];
    QPoint densest;
    for (auto it = density.cbegin(); it != density.cend(); ++it)
        if (it.value() > density.value(densest))
            densest = it.key();
    return QPointF((densest.x() + 0.5) * 200.0, (densest.y() + 0.5) * 200.0);
}

// The catchment edited: the one nearest the middle of the list, far enough up most networks.
Data_Component_Catchment *benchWindowEditedCatchment()
{
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    if (!scenario || scenario->listCatchments().isEmpty())
        return nullptr;
    const QList<Data_Component_Catchment *> catchments = scenario->listCatchments();
    return catchments.at(catchments.size() / 2);
}

// A catchment whose edit the design takes to another part of the network than the given one's.
Data_Component_Catchment *benchWindowCatchmentElsewhere(const Data_Component_Catchment *edited)
{
    const QList<Data_Component_Catchment *> catchments =
        ProgramManager::activeProject()->currentScenario()->listCatchments();
    for (qsizetype i = catchments.size() - 1; i >= 0; --i)
        if (catchments.at(i)->designPart() >= 0 && catchments.at(i)->designPart() != edited->designPart())
            return catchments.at(i);
    return nullptr;
}

int benchWindowRun(qint64 conduits, int rounds, const QString &grab)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("network.mv"));
    // The network, designed and saved as a user would have left it.
    {
        // As the design benchmarks draw their dendritic networks, with the custom node type a saved
        // network needs to read back.
        Data_Catalog_Conduit_Pipe *pipes = nullptr;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = nullptr;
        Data_Scenario *scenario = BenchProject::createMetricDesign(&pipes, &manholes);
        NetworkGenerator::Options options;
        options.conduits = conduits;
        options.outlets = int(std::max<qint64>(1, conduits / 2000));
        options.extendNewest = 0.6;
        options.lateralShare = 0.15;
        options.catalogs = ProgramManager::activeProject()->catalogManager();
        NetworkGenerator::generate(scenario, options);
        NetworkGenerator::DesignOptions designData;
        designData.pipes = pipes;
        designData.conduitsPerStorageGroup = 0;
        NetworkGenerator::addDesignData(scenario, designData);
        for (Data_Component_Node *node : scenario->listNodes())
            node->setCatalog(manholes);
        NetworkGenerator::addLabels(scenario);
        AutomatedDesignCalculations::updateDesign();
        if (!SaveLoadManager::saveFile_mv(path)) {
            std::printf("the network could not be saved\n");
            return 1;
        }
        ProgramManager::closeProject();
    }

    Plan_View *view = PlanManager::currentView();
    BenchWindowPaintTimer paints;
    view->viewport()->installEventFilter(&paints);
    BenchWindowFigure close, open, openCall, firstPaint, firstEdit, firstEditOperation, firstEditQueued;
    QElapsedTimer timer;
    QByteArray openDigest;
    qsizetype openItems = 0;
    qsizetype components = 0;
    double area = 0.0;
    for (int round = 0; round < rounds; ++round) {
        const bool wasOpen = ProgramManager::programState() == ProgramState::ProjectOpen;
        timer.start();
        ProgramManager::closeProject();
        benchWindowDrain();
        if (wasOpen)
            close.add(timer.nsecsElapsed() / 1e6);
        paints.count = 0;
        timer.start();
        ProgramManager::openProject(path, false);
        openCall.add(timer.nsecsElapsed() / 1e6);
        benchWindowSettleOpen();
        open.add(timer.nsecsElapsed() / 1e6);
        if (ProgramManager::programState() != ProgramState::ProjectOpen) {
            std::printf("the saved network did not open\n");
            return 1;
        }
        if (paints.count == 0) {
            view->viewport()->repaint();
        }
        firstPaint.add(paints.last);
        if (round == 0) {
            openDigest = benchWindowDigest(&openItems);
            components = ProgramManager::activeProject()->currentScenario()->listComponents().size();
            if (!grab.isEmpty()) {
                benchWindowGrab(view, grab, conduits, "extents");
                const QPointF centre = benchWindowDensest();
                view->zoomToRect(centre.x() - 100.0, centre.x() + 100.0, centre.y() - 62.5, centre.y() + 62.5);
                benchWindowGrab(view, grab, conduits, "200m");
                view->zoomToRect(centre.x() - 30.0, centre.x() + 30.0, centre.y() - 18.75, centre.y() + 18.75);
                benchWindowGrab(view, grab, conduits, "60m");
                view->zoomToPlanExtents();
                benchWindowDrain();
            }
        }
        Data_Component_Catchment *catchment = benchWindowEditedCatchment();
        if (!catchment) {
            std::printf("the network has no catchment\n");
            return 1;
        }
        area = catchment->area();
        timer.start();
        CommandManager::Data::Catchment::area(catchment->id(), area * 1.5);
        const double operation = timer.nsecsElapsed() / 1e6;
        benchWindowDrain();
        const double total = timer.nsecsElapsed() / 1e6;
        firstEditOperation.add(operation);
        firstEditQueued.add(total - operation);
        firstEdit.add(total);
    }

    // Later edits, back and forth, so the network returns to where it started.
    BenchWindowFigure edit, editOperation, editQueued;
    for (int i = 0; i < std::max(rounds, 5) + 1; ++i) {
        Data_Component_Catchment *catchment = benchWindowEditedCatchment();
        timer.start();
        benchWindowLaterEditOperation(catchment->id(), i % 2 == 0 ? area : area * 1.5);
        const double operation = timer.nsecsElapsed() / 1e6;
        benchWindowLaterEditQueued();
        const double total = timer.nsecsElapsed() / 1e6;
        editOperation.add(operation);
        editQueued.add(total - operation);
        edit.add(total);
    }
    qsizetype editItems = 0;
    const QByteArray editDigest = benchWindowDigest(&editItems);

    // Later edits in two parts by turns: an edit's design also designs again the part that the edit
    // before it changed. Each catchment goes back to its area every other turn.
    BenchWindowFigure elsewhere;
    if (Data_Component_Catchment *other = benchWindowCatchmentElsewhere(benchWindowEditedCatchment())) {
        const ComponentID ids[2] = {benchWindowEditedCatchment()->id(), other->id()};
        const double areas[2] = {benchWindowEditedCatchment()->area(), other->area()};
        for (int i = 0; i < 4 * ((std::max(rounds, 5) + 4) / 4); ++i) {
            timer.start();
            CommandManager::Data::Catchment::area(ids[i % 2], (i / 2) % 2 == 0 ? areas[i % 2] * 1.5 : areas[i % 2]);
            benchWindowDrain();
            elsewhere.add(timer.nsecsElapsed() / 1e6);
        }
    }

    // Panning at a working zoom over the densest part of the network.
    QRectF extent;
    QHash<QPoint, int> density;
    for (Data_Component_Node *node : ProgramManager::activeProject()->currentScenario()->listNodes()) {
        extent |= QRectF(node->position(), QSizeF(0.001, 0.001));
        ++density[QPoint(int(std::floor(node->position().x() / 200.0)), int(std::floor(node->position().y() / 200.0)))];
    }
    QPoint densest;
    for (auto it = density.cbegin(); it != density.cend(); ++it)
        if (it.value() > density.value(densest))
            densest = it.key();
    const QPointF centre((densest.x() + 0.5) * 200.0, (densest.y() + 0.5) * 200.0);
    view->zoomToRect(centre.x() - 100.0, centre.x() + 100.0, centre.y() - 62.5, centre.y() + 62.5);
    benchWindowDrain();
    BenchWindowFigure pan;
    QScrollBar *bar = view->horizontalScrollBar();
    const int step = view->viewport()->width() / 10;
    for (int i = 0; i < 4 * std::max(rounds, 5); ++i) {
        timer.start();
        bar->setValue(bar->value() + ((i / 10) % 2 == 0 ? step : -step));
        benchWindowDrain();
        pan.add(timer.nsecsElapsed() / 1e6);
    }

    view->zoomToPlanExtents();
    benchWindowDrain();
    BenchWindowFigure repaint;
    benchWindowRepaintAtExtents(view, std::max(rounds, 5), repaint);

    std::printf("%lld conduits, %lld components, plan %.0f m x %.0f m, view %d x %d px\n",
                static_cast<long long>(conduits), static_cast<long long>(components), extent.width(),
                extent.height(), view->viewport()->width(), view->viewport()->height());
    std::printf("  %-46s %9s %9s\n", "ms", "fastest", "median");
    benchWindowPrint("open (until the queue is empty)", open);
    benchWindowPrint("  of which openProject", openCall);
    benchWindowPrint("first paint of the plan at its extents", firstPaint);
    benchWindowPrint("first edit after opening", firstEdit);
    benchWindowPrint("  the operation", firstEditOperation);
    benchWindowPrint("  the queued events", firstEditQueued);
    benchWindowPrint("later edit", edit);
    benchWindowPrint("  the operation", editOperation);
    benchWindowPrint("  the queued events", editQueued);
    // A network of one part has no other.
    if (!elsewhere.ms.isEmpty())
        benchWindowPrint("later edit in another part than the last", elsewhere);
    benchWindowPrint("pan step at 200 m wide", pan);
    benchWindowPrint("repaint at the extents", repaint);
    timer.start();
    ProgramManager::closeProject();
    benchWindowDrain();
    close.add(timer.nsecsElapsed() / 1e6);
    benchWindowPrint("close (until the queue is empty)", close);
    const AutomatedDesignCalculations::PartsFigures &parts = AutomatedDesignCalculations::partsFigures();
    std::printf("  designs since start: %lld by parts (%lld parts designed, %lld kept), %lld full runs, %lld parts "
                "settled while idle\n",
                static_cast<long long>(parts.designsByParts), static_cast<long long>(parts.partsDesigned),
                static_cast<long long>(parts.partsKept), static_cast<long long>(parts.fullRuns),
                static_cast<long long>(parts.partsSettled));
    std::printf("  plan digest after opening: %lld items, %s\n", static_cast<long long>(openItems),
                openDigest.constData());
    std::printf("  plan digest after the edits: %lld items, %s\n", static_cast<long long>(editItems),
                editDigest.constData());
    ProgramManager::closeProject();
    benchWindowDrain();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own: no user configuration is read, no autosave lands among the user's files.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    qInstallMessageHandler(benchWindowQuiet);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(config);
        QFile file(config + QStringLiteral("/config"));
        if (file.open(QIODevice::WriteOnly))
            file.write("DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n");
    }
    // No modal box may stop the run: messages are counted, questions answered "No".
    int popUps = 0;
    PopUpMessageManager::setHandler(
        {[&popUps](const QString &title, const QString &text, int) {
             ++popUps;
             std::fprintf(stderr, "pop-up: %s: %s\n", qPrintable(title), qPrintable(text));
         },
         [](const QString &, const QString &, const QList<QString> &, int, int) { return 1; }});

    QList<qint64> sizes;
    int rounds = 5;
    QString grab;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--rounds" && i + 1 < argc)
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
        else if (argument == "--grab" && i + 1 < argc)
            grab = QFile::decodeName(argv[++i]);
        else if (argument.toLongLong() > 0)
            sizes.append(argument.toLongLong());
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};

    QApplication::setStyle(QStringLiteral("Fusion"));
    GuiManager::applyLightColourScheme();
    FontManager::init();
    GuiManager::init();
    Rational::init();
    GuiManager::mainWindow()->resize(1600, 1000);
    benchWindowDrain();
    int result = 0;
    for (const qint64 size : sizes)
        result |= benchWindowRun(size, rounds, grab);
    std::printf("pop-up messages: %d\n", popUps);
    GuiManager::reset();
    ProgramManager::reset();
    return result;
}
