// The real main window (offscreen, 1600 x 1000) on a generated, designed network with its labels,
// as an engineer meets it: opening the saved project, the first paint of the plan at its extents,
// the first edit after opening, later edits (a catchment's area, each split into the operation
// and the queued events that follow it until the queue is empty), undo (Ctrl+Z on the plan) and
// redo (Ctrl+Y), each with its queued events, the work an open or an edit leaves out of sight for
// the plan to do while idle (timed apart: the window shows the plan first), a pan step of a
// tenth of the view at a working zoom (200 m wide), a repaint at the extents, selecting every
// component at the extents (as a box drawn around the plan does) and clearing that selection,
// drawing and deleting in a working view and at the extents (a manhole placed, a pipe drawn from
// it, that pipe undone and redone, a few components deleted and that undone: edits, with the
// goal of an edit), and closing the project (none of the selection and the close with a goal of
// its own: closing comes before opening another). Every log line is formed and flushed as the
// program writes it to standard output, but to /dev/null. Goals at 10,000 conduits on one core:
// open 1 s, first paint 100 ms, first edit 150 ms, later edits, undo, redo, pan and repaint
// 100 ms each. Each figure is given as the fastest and the median of its rounds (the machine is
// shared).
//
// The kinds of network (--kind, all by default):
//   today                 an outlet per 2,000 conduits, no control device, the default catalog;
//                         every later edit on the same catchment, then by turns in two parts of the
//                         network (each edit's design also designs again the part the edit before
//                         changed); undo and redo at the extents
//   storage-five-outlets  five outlets, an orifice every ~100 conduits (storage groups feeding each
//                         other), twelve pipe sizes
//   storage-one-outlet    one outlet (one tree), an orifice every ~100 conduits, one pipe size: the
//                         catalog is too small for the flows, so most pipes carry an issue
//   one-outlet            one outlet, no control device, twelve pipe sizes
// These three are laid out as a town's network spreads: every node at least 30 m from every other
// and no conduit crossing another. (Nodes placed anywhere fold a tree over itself: a view 200 m
// wide then shows conduits crossing by the hundred and catchments stacked on one another, which
// no user's plan does.)
// today's network keeps its layout, so that its figures stay comparable with earlier rounds.
// On all but today's, the first edit and every later edit, undo and redo are made in a view 200 m
// wide around the edited catchment, where the labels can be read, each later edit at another of six
// catchments spread over the network; every edit is undone before the next, so the network ends as
// it was saved. Zooming to each of those views is timed too, with its repaint (no goal of its own).
//
// The network is saved as a user leaves a project that was designed at every edit since it was
// drawn: designed until a design changes nothing more. Designed once from nothing, a network with
// control devices still moves at the next design (each run starts from the levels the run before
// set), so the first edit after opening it designs every part again, and so does every edit made
// after undoing back to it; --designed-once saves it so, to time that case.
//
// The digests sum up what the plan shows (every item's kind, place, box and, for labels, text,
// alignment and leader), after opening and after the edits, and every designed value and result
// (as bench_designedit prints them), so that speed work can show it changed nothing. With
// MORNVALE_VERIFY_DESIGN=1 and MORNVALE_VERIFY_AUTOSAVE=1 in the environment, every design, results
// update and autosave of the run is checked against one from nothing; a failed check stops the
// bench with its message on standard error.
//
//     bench_window [conduits ...] [--kind NAME ...] [--rounds N] [--grab DIR] [--designed-once]
//                  (default 1,000 and 10,000 conduits; every kind; 5 rounds)
//
// --grab writes the plan as drawn after the open (at the extents, 200 m and 60 m wide around the
// densest part) to DIR as PPM images, to compare pictures before and after a change. Instruction
// counts (give one --kind to count one kind): valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect= with '*benchWindowSettleOpen*' (the open's queued events, the first paint among
// them), '*benchWindowFirstPaint*', '*benchWindowLaterEdit*' (the later edits),
// '*benchWindowUndo*', '*benchWindowRedo*', '*benchWindowRepaintAtExtents*', '*benchWindowZoomTo*'
// (every zoom to a working view), '*benchWindowSelectAll*', '*benchWindowDrawingEdits*' or, for
// their operations alone, '*benchWindowPlaceManhole*', '*benchWindowDrawPipe*' and
// '*benchWindowDeleteKey*'.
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
#include "MessageHandler.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SelectionManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/IssueManager.h"
#include "Results/ResultsManagerParts.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/SaveLoadManager.h"
#include "Support/BenchProject.h"
#include "Support/NetworkGenerator.h"
#include "Support/ResultsDigest.h"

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
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <utility>

namespace {

// The program writes every log line to standard output and flushes it (a design pass writes one
// per storage group and storm): the bench writes them as it does, to nowhere. A fatal one (a
// failed check of the design or the autosave) goes to standard error too, before the program stops.
void benchWindowMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    static FILE *const nowhere = std::fopen("/dev/null", "w");
    const QByteArray line = messageLine(context.file, context.line, text);
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", line.constData());
    if (!nowhere)
        return;
    std::fwrite(line.constData(), 1, size_t(line.size()), nowhere);
    std::fflush(nowhere);
}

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

// The first paint after an open, under a name of its own for callgrind.
Q_NEVER_INLINE void benchWindowFirstPaint(QObject *viewport, QEvent *event)
{
    QCoreApplication::sendEvent(viewport, event);
}

// Undo and redo as the user gives them, keys on the plan, with the queued events after them.
Q_NEVER_INLINE void benchWindowUndo(Plan_View *view)
{
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    benchWindowDrain();
}

Q_NEVER_INLINE void benchWindowRedo(Plan_View *view)
{
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    benchWindowDrain();
}

// Times every paint of the plan's viewport, wherever the event loop delivers it; count is set to 0
// before an open.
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
        if (count == 0)
            benchWindowFirstPaint(watched, event);
        else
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

// An edit timed whole and split into the operation and the queued events that follow it. The
// slices the plan works in while idle, bringing in line what the edit left out of sight, are
// timed apart: the window shows the edit and takes the user's input before them and between them.
// What a slow drain did not reach of that work is done and timed at once after it, as the user's
// pause would bring it. Slices that ran within a slow drain leave what follows them there.
struct BenchWindowEditFigure
{
    BenchWindowFigure total, operation, queued, outOfSight;
    qint64 leftOutOfSight = 0;

    template <typename Operation, typename Queued>
    void time(Operation &&runOperation, Queued &&runQueued)
    {
        const qint64 idleBefore = PlanManager::outOfSightFigures().nsecs;
        QElapsedTimer timer;
        timer.start();
        runOperation();
        const double operationMs = timer.nsecsElapsed() / 1e6;
        leftOutOfSight += PlanManager::outOfSightCount();
        runQueued();
        const double idleMs = (PlanManager::outOfSightFigures().nsecs - idleBefore) / 1e6;
        const double totalMs = timer.nsecsElapsed() / 1e6 - idleMs;
        operation.add(operationMs);
        queued.add(totalMs - operationMs);
        total.add(totalMs);
        // With the queued events that follow it (the scene files the items' new boxes).
        timer.start();
        PlanManager::refreshOutOfSight();
        benchWindowDrain();
        outOfSight.add(idleMs + timer.nsecsElapsed() / 1e6);
    }

    void print(const char *name) const
    {
        benchWindowPrint(name, total);
        benchWindowPrint("  the operation", operation);
        benchWindowPrint("  the queued events", queued);
        benchWindowPrint("  then out of sight, while idle", outOfSight);
        std::printf("    items left out of sight by an edit: %lld on average\n",
                    static_cast<long long>(leftOutOfSight / std::max<qsizetype>(1, total.ms.size())));
    }
};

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
    // What a refresh left out of sight shows as it will once the program has been idle.
    PlanManager::refreshOutOfSight();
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

// Every component selected at once, as a box drawn around the plan selects them, and then that
// selection cleared, as a click on nothing does; each with its queued events.
Q_NEVER_INLINE void benchWindowSelectAll(BenchWindowFigure &select, BenchWindowFigure &clear)
{
    QList<ComponentID> ids;
    for (Data_Component *component : ProgramManager::activeProject()->currentScenario()->listComponents())
        ids.append(component->id());
    QElapsedTimer timer;
    timer.start();
    SelectionManager::selectComponents_Group_Reset(ids);
    benchWindowDrain();
    select.add(timer.nsecsElapsed() / 1e6);
    timer.start();
    SelectionManager::clearSelection();
    benchWindowDrain();
    clear.add(timer.nsecsElapsed() / 1e6);
}

// Drawing and deleting as an engineer extends and mends the network, where the view is: the
// node tool's click beside the node nearest the centre places a manhole, and its next click on
// that node draws a pipe from it into the network; that pipe undone and redone (Ctrl+Z, Ctrl+Y),
// then both undone. Then the components wholly inside a box 40 m by 25 m around the centre,
// selected as a box drawn to the right selects them, deleted with the Delete key, and that undone.
struct BenchWindowDrawingFigures
{
    BenchWindowEditFigure manhole, pipe, pipeUndo, pipeRedo, deletion, deletionUndo;
    qsizetype deleted = 0;

    void print(const char *where) const
    {
        const QByteArray prefix = QByteArray(where) + ": ";
        benchWindowPrint(prefix + "a manhole placed", manhole.total);
        benchWindowPrint(prefix + "a pipe drawn from it", pipe.total);
        benchWindowPrint(prefix + "that pipe undone", pipeUndo.total);
        benchWindowPrint(prefix + "and redone", pipeRedo.total);
        const qsizetype rounds = std::max<qsizetype>(1, deletion.total.ms.size());
        benchWindowPrint(prefix + "Delete on " + QByteArray::number(deleted / rounds) + " components",
                         deletion.total);
        benchWindowPrint(prefix + "that deletion undone", deletionUndo.total);
    }
};

// The drawing edits' operations under names of their own, for callgrind.
Q_NEVER_INLINE ComponentID benchWindowPlaceManhole(const QPointF &at)
{
    return CommandManager::Data::Node::createCustom(at, 0, 0.0);
}

Q_NEVER_INLINE void benchWindowDrawPipe(ComponentID from, ComponentID into)
{
    CommandManager::Data::Conduit::create(from, into);
}

Q_NEVER_INLINE void benchWindowDeleteKey(Plan_View *view)
{
    QTest::keyClick(view, Qt::Key_Delete);
}

Q_NEVER_INLINE void benchWindowDrawingEdits(Plan_View *view, const QPointF &centre,
                                            BenchWindowDrawingFigures &figures)
{
    Data_Component_Node *nearest = nullptr;
    const auto distance = [&centre](const Data_Component_Node *node) {
        return QLineF(node->position(), centre).length();
    };
    for (Data_Component_Node *node : ProgramManager::activeProject()->currentScenario()->listNodes())
        if (!nearest || distance(node) < distance(nearest))
            nearest = node;
    const ComponentID into = nearest->id();
    const QPointF at = nearest->position() + QPointF(7.0, 9.0);
    const auto drain = [] { benchWindowDrain(); };
    ComponentID made;
    figures.manhole.time([&] { made = benchWindowPlaceManhole(at); }, drain);
    figures.pipe.time([&] { benchWindowDrawPipe(made, into); }, drain);
    figures.pipeUndo.time([&] { QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); }, drain);
    figures.pipeRedo.time([&] { QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier); }, drain);
    benchWindowUndo(view);
    benchWindowUndo(view);

    QList<ComponentID> ids;
    const QRectF box(centre.x() - 20.0, centre.y() - 12.5, 40.0, 25.0);
    for (Plan_Component *component : Plan_Scene::getPlanComponentsContainedWithinBox(box))
        if (!component->isNodeLabel() && !component->isConduitLabel())
            ids.append(component->componentID());
    SelectionManager::selectComponents_Group_Reset(ids);
    benchWindowDrain();
    figures.deleted += ids.size();
    figures.deletion.time([&] { benchWindowDeleteKey(view); }, drain);
    figures.deletionUndo.time([&] { QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); },
                              drain);
    SelectionManager::clearSelection();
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
void benchWindowGrab(Plan_View *view, const QString &folder, const QString &prefix, qint64 conduits,
                     const char *name)
{
    benchWindowDrain();
    const QString file =
        QStringLiteral("%1/%2%3_%4.ppm").arg(folder, prefix).arg(conduits).arg(QLatin1String(name));
    if (!view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888).save(file, "PPM"))
        std::printf("could not write %s\n", qPrintable(file));
}

// The densest 200 m square of nodes' centre.
QPointF benchWindowDensest()
{
    QHash<QPoint, int> density;
    for (Data_Component_Node *node : ProgramManager::activeProject()->currentScenario()->listNodes())
        ++density[QPoint(int(std::floor(node->position().x() / 200.0)), int(std::floor(node->position().y() / 200.0)))];
    // Ties go to the lowest, then leftmost square: the hash's order changes from run to run, and
    // the pictures of --grab must not.
    QPoint densest;
    int most = 0;
    for (auto it = density.cbegin(); it != density.cend(); ++it) {
        const bool before = std::pair(it.key().y(), it.key().x()) < std::pair(densest.y(), densest.x());
        if (it.value() > most || (it.value() == most && before)) {
            densest = it.key();
            most = it.value();
        }
    }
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

// A kind of network users have; see the head of this file.
struct BenchWindowKind
{
    const char *name;
    // 0: an outlet per 2,000 conduits.
    int outlets;
    qint64 conduitsPerStorageGroup;
    // The first sizes of the default catalog; 0 keeps them all.
    qsizetype pipeSizes;
    // Each later edit at another catchment, in a working view around it.
    bool spreadEdits;
    // The least distance between nodes, with no conduit crossing another; 0 lets the trees fold
    // over themselves.
    double nodeSpacing;
};

const BenchWindowKind BenchWindowKinds[] = {
    {"today", 0, 0, 0, false, 0.0},
    {"storage-five-outlets", 5, 100, 12, true, 30.0},
    {"storage-one-outlet", 1, 100, 1, true, 30.0},
    {"one-outlet", 1, 0, 12, true, 30.0},
};

// A catchment edited on the spread kinds, as it was when the project opened.
struct BenchWindowEdited
{
    ComponentID id;
    double area;
    QPointF position;
};

// Six catchments evenly apart in the list, which the generator fills from the outlets up.
QList<BenchWindowEdited> benchWindowSpreadCatchments()
{
    const QList<Data_Component_Catchment *> catchments =
        ProgramManager::activeProject()->currentScenario()->listCatchments();
    QList<BenchWindowEdited> spread;
    constexpr int count = 6;
    for (int i = 0; i < count && catchments.size() >= count; ++i) {
        const Data_Component_Catchment *catchment = catchments.at((2 * i + 1) * catchments.size() / (2 * count));
        spread.append({catchment->id(), catchment->area(), catchment->position()});
    }
    return spread;
}

// A working view, 200 m wide, around the point.
Q_NEVER_INLINE void benchWindowZoomTo(Plan_View *view, const QPointF &centre)
{
    view->zoomToRect(centre.x() - 100.0, centre.x() + 100.0, centre.y() - 62.5, centre.y() + 62.5);
    benchWindowDrain();
}

// The design checksum and results digest as bench_designedit prints them, and how many components
// carry an issue.
QByteArray benchWindowDigests(const char *when)
{
    const Data_Scenario *scenario = ProgramManager::activeProject()->currentScenario();
    ResultsDigest results;
    results.addResults(scenario);
    return QByteArray("  design checksum, results digest ") + when + ": " +
           QByteArray::number(ResultsDigest::ofDesign(scenario), 16).rightJustified(16, '0') + ", " +
           QByteArray::number(results.value(), 16).rightJustified(16, '0') + ", " +
           QByteArray::number(IssueManager::listComponentsWithIssues().size()) + " components with issues\n";
}

int benchWindowRun(const BenchWindowKind &kind, qint64 conduits, int rounds, const QString &grab,
                   bool designedOnce)
{
    const bool today = !kind.spreadEdits;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("network.mv"));
    // The network, designed and saved as a user would have left it.
    {
        // As the design benchmarks draw their dendritic networks, with the node type a saved network
        // needs to read back (naming the catalogs a manhole placed and a pipe drawn take).
        Data_Catalog_Conduit_Pipe *pipes = nullptr;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = nullptr;
        Data_Scenario *scenario = BenchProject::createMetricDesign(&pipes, &manholes);
        if (kind.pipeSizes > 0)
            pipes->m_Records.resize(std::min(kind.pipeSizes, pipes->m_Records.size()));
        NetworkGenerator::Options options;
        options.conduits = conduits;
        options.outlets = kind.outlets > 0 ? kind.outlets : int(std::max<qint64>(1, conduits / 2000));
        options.extendNewest = 0.6;
        options.lateralShare = 0.15;
        options.nodeSpacing = kind.nodeSpacing;
        NetworkGenerator::generate(scenario, options);
        NetworkGenerator::DesignOptions designData;
        designData.pipes = pipes;
        designData.conduitsPerStorageGroup = kind.conduitsPerStorageGroup;
        NetworkGenerator::addDesignData(scenario, designData);
        for (Data_Component_Node *node : scenario->listNodes())
            node->setCatalog(manholes);
        NetworkGenerator::addLabels(scenario);
        AutomatedDesignCalculations::updateDesign();
        for (quint64 last = ResultsDigest::ofDesign(scenario), run = 1; run < 8 && !designedOnce; ++run) {
            AutomatedDesignCalculations::updateDesign();
            const quint64 now = ResultsDigest::ofDesign(scenario);
            if (now == last)
                break;
            last = now;
        }
        if (!SaveLoadManager::saveFile_mv(path)) {
            std::printf("the network could not be saved\n");
            return 1;
        }
        ProgramManager::closeProject();
    }

    Plan_View *view = PlanManager::currentView();
    BenchWindowPaintTimer paints;
    view->viewport()->installEventFilter(&paints);
    BenchWindowFigure close, open, openCall, firstPaint, firstOpen, openOutOfSight;
    BenchWindowEditFigure firstEdit;
    QElapsedTimer timer;
    QByteArray openDigest;
    QByteArray openDigests;
    qsizetype openItems = 0;
    qsizetype components = 0;
    double area = 0.0;
    QList<BenchWindowEdited> spread;
    for (int round = 0; round < rounds; ++round) {
        const bool wasOpen = ProgramManager::programState() == ProgramState::ProjectOpen;
        timer.start();
        ProgramManager::closeProject();
        benchWindowDrain();
        if (wasOpen)
            close.add(timer.nsecsElapsed() / 1e6);
        paints.count = 0;
        // As after an edit, the slices the plan works in while idle are timed apart.
        const qint64 idleBefore = PlanManager::outOfSightFigures().nsecs;
        timer.start();
        ProgramManager::openProject(path, false);
        openCall.add(timer.nsecsElapsed() / 1e6);
        benchWindowSettleOpen();
        const double idleMs = (PlanManager::outOfSightFigures().nsecs - idleBefore) / 1e6;
        const double openMs = timer.nsecsElapsed() / 1e6 - idleMs;
        open.add(openMs);
        if (round == 0)
            firstOpen.add(openMs);
        timer.start();
        PlanManager::refreshOutOfSight();
        benchWindowDrain();
        openOutOfSight.add(idleMs + timer.nsecsElapsed() / 1e6);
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
            openDigests = benchWindowDigests("after opening");
            if (!grab.isEmpty()) {
                // Today's pictures keep their names.
                const QString prefix = today ? QString() : QLatin1String(kind.name) + QLatin1Char('_');
                benchWindowGrab(view, grab, prefix, conduits, "extents");
                const QPointF centre = benchWindowDensest();
                view->zoomToRect(centre.x() - 100.0, centre.x() + 100.0, centre.y() - 62.5, centre.y() + 62.5);
                benchWindowGrab(view, grab, prefix, conduits, "200m");
                view->zoomToRect(centre.x() - 30.0, centre.x() + 30.0, centre.y() - 18.75, centre.y() + 18.75);
                benchWindowGrab(view, grab, prefix, conduits, "60m");
                view->zoomToPlanExtents();
                benchWindowDrain();
            }
        }
        ComponentID edited;
        if (today) {
            Data_Component_Catchment *catchment = benchWindowEditedCatchment();
            if (!catchment) {
                std::printf("the network has no catchment\n");
                return 1;
            }
            edited = catchment->id();
            area = catchment->area();
        } else {
            spread = benchWindowSpreadCatchments();
            if (spread.isEmpty()) {
                std::printf("the network has too few catchments\n");
                return 1;
            }
            benchWindowZoomTo(view, spread.first().position);
            edited = spread.first().id;
            area = spread.first().area;
        }
        firstEdit.time([&] { CommandManager::Data::Catchment::area(edited, area * 1.5); }, benchWindowDrain);
        if (!today) {
            CommandManager::undoCommand();
            benchWindowDrain();
        }
    }

    BenchWindowEditFigure edit;
    BenchWindowFigure undo, redo, elsewhere, zoom;
    QByteArray editDigest;
    qsizetype editItems = 0;
    if (today) {
        // Later edits, back and forth, so the network returns to where it started.
        for (int i = 0; i < std::max(rounds, 5) + 1; ++i) {
            Data_Component_Catchment *catchment = benchWindowEditedCatchment();
            edit.time([&] { benchWindowLaterEditOperation(catchment->id(), i % 2 == 0 ? area : area * 1.5); },
                      benchWindowLaterEditQueued);
        }
        editDigest = benchWindowDigest(&editItems);

        // Later edits in two parts by turns: an edit's design also designs again the part that the
        // edit before it changed. Each catchment goes back to its area every other turn.
        if (Data_Component_Catchment *other = benchWindowCatchmentElsewhere(benchWindowEditedCatchment())) {
            const ComponentID ids[2] = {benchWindowEditedCatchment()->id(), other->id()};
            const double areas[2] = {benchWindowEditedCatchment()->area(), other->area()};
            for (int i = 0; i < 4 * ((std::max(rounds, 5) + 4) / 4); ++i) {
                timer.start();
                CommandManager::Data::Catchment::area(ids[i % 2],
                                                      (i / 2) % 2 == 0 ? areas[i % 2] * 1.5 : areas[i % 2]);
                benchWindowDrain();
                elsewhere.add(timer.nsecsElapsed() / 1e6);
            }
        }

        // Undo and redo the last of them by turns, at the extents: the network ends as it was.
        for (int i = 0; i < std::max(rounds, 5); ++i) {
            timer.start();
            benchWindowUndo(view);
            undo.add(timer.nsecsElapsed() / 1e6);
            timer.start();
            benchWindowRedo(view);
            redo.add(timer.nsecsElapsed() / 1e6);
        }
    } else {
        // Each later edit at the next catchment, after zooming to it; each undone, redone and undone
        // again, so that the network ends as it was saved.
        for (int pass = 0; pass < std::max(1, (rounds + 1) / 2); ++pass) {
            for (qsizetype i = 1; i <= spread.size(); ++i) {
                const BenchWindowEdited &catchment = spread.at(i % spread.size());
                timer.start();
                benchWindowZoomTo(view, catchment.position);
                zoom.add(timer.nsecsElapsed() / 1e6);
                edit.time([&] { benchWindowLaterEditOperation(catchment.id, catchment.area * 1.5); },
                          benchWindowLaterEditQueued);
                for (BenchWindowFigure *figure : {&undo, &redo, &undo}) {
                    timer.start();
                    if (figure == &undo)
                        benchWindowUndo(view);
                    else
                        benchWindowRedo(view);
                    figure->add(timer.nsecsElapsed() / 1e6);
                }
            }
        }
        view->zoomToPlanExtents();
        benchWindowDrain();
        editDigest = benchWindowDigest(&editItems);
    }

    // Panning at a working zoom over the densest part of the network.
    QRectF extent;
    for (Data_Component_Node *node : ProgramManager::activeProject()->currentScenario()->listNodes())
        extent |= QRectF(node->position(), QSizeF(0.001, 0.001));
    benchWindowZoomTo(view, benchWindowDensest());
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
    BenchWindowFigure selectAll, clearSelection;
    benchWindowSelectAll(selectAll, clearSelection);

    std::printf("kind %s%s: ", kind.name, designedOnce ? " (designed once)" : "");
    std::printf("%lld conduits, %lld components, plan %.0f m x %.0f m, view %d x %d px\n",
                static_cast<long long>(conduits), static_cast<long long>(components), extent.width(),
                extent.height(), view->viewport()->width(), view->viewport()->height());
    std::printf("  %-46s %9s %9s\n", "ms", "fastest", "median");
    benchWindowPrint("open (until the queue is empty)", open);
    benchWindowPrint("  of which openProject", openCall);
    // The later opens find what the program keeps between projects (the widths of label texts).
    benchWindowPrint("  the first open of the run", firstOpen);
    benchWindowPrint("  then out of sight, while idle", openOutOfSight);
    benchWindowPrint("first paint of the plan at its extents", firstPaint);
    firstEdit.print("first edit after opening");
    edit.print(today ? "later edit" : "later edit, each at another catchment");
    // A network of one part has no other.
    if (!elsewhere.ms.isEmpty())
        benchWindowPrint("later edit in another part than the last", elsewhere);
    benchWindowPrint("undo (Ctrl+Z, until the queue is empty)", undo);
    benchWindowPrint("redo (Ctrl+Y, until the queue is empty)", redo);
    if (!zoom.ms.isEmpty())
        benchWindowPrint("zoom to a working view 200 m wide", zoom);
    benchWindowPrint("pan step at 200 m wide", pan);
    benchWindowPrint("repaint at the extents", repaint);
    benchWindowPrint("select every component at the extents", selectAll);
    benchWindowPrint("clear that selection", clearSelection);
    const QByteArray editDigests = benchWindowDigests("after the edits");
    // Undoing a deletion puts the components back at the end of the scenario's lists, which the
    // design and results digests follow, and a node's pipes in another order, which the lines of
    // its label follow: the digests after it are printed apart.
    BenchWindowDrawingFigures drawingWorking, drawingExtents;
    {
        const QPointF centre = benchWindowDensest();
        for (int round = 0; round < rounds; ++round) {
            view->zoomToRect(centre.x() - 100.0, centre.x() + 100.0, centre.y() - 62.5,
                             centre.y() + 62.5);
            benchWindowDrain();
            benchWindowDrawingEdits(view, centre, drawingWorking);
            view->zoomToPlanExtents();
            benchWindowDrain();
            benchWindowDrawingEdits(view, centre, drawingExtents);
        }
    }
    drawingWorking.print("200 m wide");
    drawingExtents.print("at the extents");
    const QByteArray drawingDigests = benchWindowDigests("after drawing and deleting, undone");
    qsizetype drawingItems = 0;
    const QByteArray drawingDigest = benchWindowDigest(&drawingItems);
    timer.start();
    ProgramManager::closeProject();
    benchWindowDrain();
    close.add(timer.nsecsElapsed() / 1e6);
    benchWindowPrint("close (until the queue is empty)", close);
    const AutomatedDesignCalculations::PartsFigures &parts = AutomatedDesignCalculations::partsFigures();
    std::printf("  designs since start: %lld by parts (%lld parts designed, %lld kept, %lld taken from their "
                "design while idle), %lld full runs, %lld parts settled while idle, %lld undo and redo steps "
                "that put back what the design knew\n",
                static_cast<long long>(parts.designsByParts), static_cast<long long>(parts.partsDesigned),
                static_cast<long long>(parts.partsKept), static_cast<long long>(parts.partsFromIdleDesign),
                static_cast<long long>(parts.fullRuns), static_cast<long long>(parts.partsSettled),
                static_cast<long long>(parts.stepsWithPartsPutBack));
    std::printf("  design runs that took the paths the run before found: %lld\n",
                static_cast<long long>(parts.runsOnKeptPaths));
    std::printf("  designs that took the parts found before: %lld\n",
                static_cast<long long>(parts.designsOnKeptParts));
    std::printf("  conduit results taken from the design's last pass: %lld\n",
                static_cast<long long>(parts.resultsHandedOver));
    std::printf("  sizing passes that took the elevations of the run before's: %lld\n",
                static_cast<long long>(parts.passesTakenOver));
    std::printf("  conduit flows a sizing pass took from the run before's: %lld\n",
                static_cast<long long>(parts.conduitFlowsTakenOver));
    std::printf("  undo and redo steps whose results were put back as they stood: %lld\n",
                static_cast<long long>(ResultsManagerParts::figures().stepsPutBack));
    std::printf("  autosaves that reused the records of the last one: %llu (%llu from the write a step took "
                "back)\n",
                static_cast<unsigned long long>(SaveLoadManager::AutosaveRecords::reusingWrites()),
                static_cast<unsigned long long>(SaveLoadManager::AutosaveRecords::writesTakenBack()));
    std::printf("  plan digest after opening: %lld items, %s\n", static_cast<long long>(openItems),
                openDigest.constData());
    std::printf("  plan digest after the edits: %lld items, %s\n", static_cast<long long>(editItems),
                editDigest.constData());
    std::printf("  plan digest after drawing and deleting, undone: %lld items, %s\n",
                static_cast<long long>(drawingItems), drawingDigest.constData());
    std::printf("%s%s%s", openDigests.constData(), editDigests.constData(),
                drawingDigests.constData());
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
    qInstallMessageHandler(benchWindowMessages);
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
    QList<const BenchWindowKind *> kinds;
    int rounds = 5;
    QString grab;
    bool designedOnce = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
        } else if (argument == "--designed-once") {
            designedOnce = true;
        } else if (argument == "--grab" && i + 1 < argc) {
            grab = QFile::decodeName(argv[++i]);
        } else if (argument == "--kind" && i + 1 < argc) {
            const QByteArray name(argv[++i]);
            const auto found = std::find_if(std::cbegin(BenchWindowKinds), std::cend(BenchWindowKinds),
                                            [&name](const BenchWindowKind &kind) { return name == kind.name; });
            if (found == std::cend(BenchWindowKinds)) {
                std::printf("unknown kind %s; the kinds:", name.constData());
                for (const BenchWindowKind &kind : BenchWindowKinds)
                    std::printf(" %s", kind.name);
                std::printf("\n");
                return 2;
            }
            kinds.append(found);
        } else if (argument.toLongLong() > 0) {
            sizes.append(argument.toLongLong());
        }
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    if (kinds.isEmpty())
        for (const BenchWindowKind &kind : BenchWindowKinds)
            kinds.append(&kind);

    QApplication::setStyle(QStringLiteral("Fusion"));
    GuiManager::applyLightColourScheme();
    FontManager::init();
    GuiManager::init();
    Rational::init();
    GuiManager::mainWindow()->resize(1600, 1000);
    benchWindowDrain();
    int result = 0;
    for (const BenchWindowKind *kind : kinds)
        for (const qint64 size : sizes)
            result |= benchWindowRun(*kind, size, rounds, grab, designedOnce);
    std::printf("pop-up messages: %d\n", popUps);
    GuiManager::reset();
    ProgramManager::reset();
    return result;
}
