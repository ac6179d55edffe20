#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class Data_Component;
class Data_Scenario;

// A check of the design and the results that follow each edit, for development: with the
// environment variable MORNVALE_VERIFY_DESIGN=1 (off by default) every design is repeated from
// nothing on the side and every results update recomputed from nothing, and the program aborts at
// the first value that differs, naming the component, the field and both values. Whatever either
// keeps from one run to the next is thus shown to leave every designed value, lock, pass count,
// result and issue line exactly as a run from nothing gives it.
class DesignVerification
{
public:
    DesignVerification() = delete;

    // What a state entry holds: designed values and locks are put back from it.
    enum class Field : quint8 {
        ConduitCatalogIndex,
        ConduitUnlockedInvertUS,
        ConduitUnlockedInvertDS,
        ConduitLockedElevationUS,
        ConduitLockedElevationDS,
        ConduitLockTypeUS,
        ConduitLockTypeDS,
        ConduitCatalogIndexLocked,
        ConduitNodeUS,
        ConduitNodeDS,
        NodeInvert,
        NodeTop,
        NodeCatalogIndex,
        NodeInvertLocked,
        NodeTopLocked,
        NodeCatalogIndexLocked,
        NodeAttachedConduit,
        StorageAreaBottom,
        ControlDeviceInvert,
        ControlDeviceOverflow,
        ComponentCount,
        DesignPasses,
        // Results, compared only.
        Result,
        IssueText,
    };

    struct Entry
    {
        // The component the value belongs to, or null (the scenario, the design, the report).
        Data_Component *component = nullptr;
        Field field = Field::Result;
        // The result's name for Field::Result.
        const char *name = nullptr;
        // Place in a list: the attached conduit's, the event's, the storage group's.
        qint64 index = -1;
        // Doubles by their bits; integers, flags and components as they are.
        quint64 bits = 0;
        bool isDouble = false;
        QString text;
    };
    using State = QList<Entry>;

    // Reads MORNVALE_VERIFY_DESIGN once; tests switch it themselves.
    static bool isEnabled();
    static void setEnabled(bool enabled);
    // True while the side run or the recomputation of a check is going.
    static bool isVerifying();
    // Checks passed since start-up, for the figures of a long check.
    static qint64 designChecks();
    static qint64 resultsChecks();

    // Every value the design writes and every lock it reads, of every node, conduit, storage area
    // and control device in the scenario's order, with each node's attached conduits, the
    // scenario's component count and the pass counts of the last design.
    static State designState(const Data_Scenario *scenario);
    // Puts back the designed values and locks of a state taken of the same components.
    static void restoreDesignState(const State &state);
    // Puts back one value of such an entry; the drawing, counts and results are only compared.
    static void restoreValue(Data_Component *component, Field field, quint64 bits);
    // Every conduit result, every scenario's storage and peak flows and the issue report as the
    // managers hold them now.
    static State resultsState();
    // Empty when both are the same bit for bit; else the first difference in words.
    static QString firstDifference(const State &kept, const State &full);

    // After a design that started from before: designs again from before, from nothing and on
    // the side, and aborts when the two differ. The scenario is left as the first design left it.
    static void verifyDesign(Data_Scenario *scenario, const State &before);
    // After a results update: recomputes every result from nothing and aborts when any differs.
    static void verifyResults();

private:
    static QString describe(const Entry &entry);
    static QString valueText(const Entry &entry);
    static void abortOnDifference(const char *what, const State &kept, const State &full);
};
