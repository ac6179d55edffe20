#pragma once

#include "ComponentUpdateTracker.h"

#include <QList>
#include <QSet>

#include <functional>
#include <memory>

class Data_Component;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Component_Node;
class Data_LayerRules;
class Data_Scenario;
class Data_Storm_IDFRecord;

// What the results keep from one update to the next so that an update after an edit works out
// again only the parts of each scenario the edit touched (the pieces of its network that share
// nothing): per scenario, its parts, its design-sheet walk with the steps each part took in it, and
// every component's issue kinds. A part stands when it has the same components as at the last
// update and no command reported any of them since; its conduits keep their results and its
// components their issues. The walk is listed again only for the other parts, each on its own, and
// their conduits go into the slots they held when every part pushed as it did then; otherwise the
// whole scenario is walked. Anything outside the components (catalogs, rainfall, options, units)
// clears the history, and with it what is kept here. The storage results keep what the groups of
// standing parts worked out.
class ResultsManagerParts
{
public:
    // Where a scenario's walk comes from, for its conduits' results.
    struct ScenarioPlan
    {
        QList<Data_Component_Conduit *> walk;
        // Per conduit of the walk: the index of its kept result in the last update's lists, or -1
        // when the result is worked out again.
        QList<qsizetype> keptResult;
        // The control devices whose parts stand: what their storage groups read and work out is
        // as it was at the last update.
        QSet<const Data_Component_ControlDevice *> standingDevices;
        // Only values were reported since the last update: what every device's group reads
        // upstream, which follows the drawing alone, is as it was then.
        bool readsStand = false;
        // With readsStand, the components reported since the last update and those next to them:
        // a storage group with none of its components among them reads the values it read then.
        QSet<const Data_Component *> nearReported;
    };

    // Per position in a scenario's component list: whether the component's issues stand as kept,
    // and its issue kinds, read for those and written for the others. Null when nothing is kept.
    struct IssueKinds
    {
        const QList<bool> *unchanged = nullptr;
        QList<quint16> *kinds = nullptr;
    };

    // What the updates after edits did since the program started, for the benchmark and the tests.
    struct Figures
    {
        qint64 scenariosKept = 0;
        qint64 partsKept = 0;
        qint64 partsWorkedOut = 0;
        qint64 walksKept = 0;
        qint64 fullWalks = 0;
        qint64 storageGroupsKept = 0;
        qint64 storageGroupsWorkedOut = 0;
        // Undo and redo steps whose results were put back as they stood before the step.
        qint64 stepsPutBack = 0;
    };

    // Starts an update: what is kept serves only an update after an edit, with the same rules and
    // rainfall record as the last one.
    static void beginUpdate(bool afterEdit);
    // The walk of the scenario, its conduits' results starting at firstSlot of the new lists;
    // lastIndexOf gives a conduit's index in the last update's lists.
    static ScenarioPlan
    planScenario(Data_Scenario *scenario, qsizetype firstSlot,
                 const std::function<qsizetype(const Data_Component_Conduit *)> &lastIndexOf);
    static IssueKinds issueKinds(const Data_Scenario *scenario);
    // Ends an update: every scenario not planned is dropped, and the reports start again.
    static void endUpdate();

    static void forget();
    static void forgetScenario(const Data_Scenario *scenario);
    static const Figures &figures();
    // Counts, in an update after an edit, the storage groups it kept and those it worked out.
    static void countStorageGroups(qint64 kept, qint64 workedOut);

    // What is kept, set aside while the check of the results recalculates everything and put back
    // after it, so that the check sees what the updates after edits keep, not what it made.
    struct Kept;
    static std::shared_ptr<Kept> takeKept();
    static void restoreKept(const std::shared_ptr<Kept> &kept);

    // For an undo or redo that returns to the results of an earlier update: whether those results
    // stand for the network now (no command reported anything since the last update), a copy of
    // what is kept with them, whether such a copy serves the project's scenarios as they are now
    // (the same component lists, rules and rainfall record), and putting it back in place of what
    // is kept, with the step's own reports, as the results it goes with.
    static bool resultsStand();
    static std::shared_ptr<Kept> copyKept();
    static bool servesNow(const std::shared_ptr<Kept> &kept);
    static void putBack(const std::shared_ptr<Kept> &kept);

private:
    struct Record;
    static void componentReported(const Data_Component *component, ComponentUpdateTracker::Change change);
    static bool reportedIn(const Data_Scenario *scenario);
    // The scenario's components reported since the last update and those whose issues read them.
    static QSet<const Data_Component *> nearReported(const Data_Scenario *scenario);

    static std::shared_ptr<Kept> s_Kept;
    static bool s_AfterEdit;
    static bool s_Updating;
    static bool s_Counting;
    static Figures s_Figures;
};
