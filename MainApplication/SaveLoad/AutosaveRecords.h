#pragma once

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "SaveLoad/PointerRecordList.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <memory>
#include <utility>

class Data_Component;
class Data_Project;
class Data_Scenario;

namespace SaveLoadManager {

// The autosave after an edit serialises only what the edit changed. Each write keeps its bytes and
// where every component's record lies in them; the next write copies the records of the components
// no command reported since (ComponentUpdateTracker's listener) and serialises the others afresh. A
// record holds its component's own fields and the IDs of the objects it names; whether those are
// declared, and everything else the file holds, lies outside the records. So the file around the
// records (its context) is compared with the last one: when it differs, or the scenarios are not
// the ones of the last write, the whole project is serialised again. The spans that follow from
// lists alone (a scenario's declarations, links and lateral connections) lie outside the context:
// each is copied while its lists stand, and else written afresh. Components added go at the end of
// their scenario's list, where their records follow the others'; the records of components taken
// away are left out, and the objects declared afresh (the records that named them were reported).
// Any other change of a scenario's list serialises the whole project again. The bytes are those of
// a full serialisation; with the environment variable MORNVALE_VERIFY_AUTOSAVE set, every reusing
// write is compared with one and the program stops at the first difference.
class AutosaveRecords
{
public:
    // The project serialised into bytes as ProjectFile::write gives it, reusing the records of the
    // last call where they still hold.
    static bool write(QByteArray *bytes, Data_Project *project);
    // How many writes reused records since the program started.
    static quint64 reusingWrites();
    // Forgets the records (a new project may reuse the addresses of the old one's objects).
    static void forget();

    // The way back through the last step of the history: the write an undo or redo of that step
    // returns to is kept, and the write after it goes from that one instead of serialising what
    // the step reported. CommandManager tells when its outermost series starts, when an undo or
    // redo of a step starts, and after the write that follows either which step takes the project
    // back (null when none was pushed) and whether by undo or by redo. How many writes went from a
    // write taken back since the program started.
    static void seriesStarting();
    static void historyStepStarting(const void *step, bool undo);
    static void keepWayBack(const void *step, bool undo);
    static void forgetWayBack();
    static quint64 writesTakenBack();
    // The tracker's listener, set by the first write.
    static void componentReported(const Data_Component *component, ComponentUpdateTracker::Change change);

    // While a write reuses records, the declarations are written as before but the table of
    // declared objects is the last write's: the context check proves the declarations unchanged.
    static bool keepsPointerRecords();
    static const PointerRecordList &pointerRecords();

    // The lists of pointers a span of the file follows from, with its elements' kinds (fixed with
    // each object). A list is held here as it was: while the owner keeps it, any change gives the
    // owner's list new data, so a list with the same data is the same list.
    class Lists
    {
    public:
        template <typename T> Lists &with(const QList<T *> &list)
        {
            CALL_TRACE_GUARD();
            m_Data.append({list.constData(), list.size()});
            m_Held.append(std::make_shared<const QList<T *>>(list));
            return *this;
        }
        bool operator==(const Lists &other) const;
        // Each list starts with the other's list, element for element.
        bool extends(const Lists &other) const;

    private:
        QList<std::pair<const void *, qsizetype>> m_Data;
        QList<std::shared_ptr<const void>> m_Held;
    };
    // The spans of a scenario that follow from lists alone: its component declarations (from its
    // components and the project's images), its links and its lateral connections (from its
    // components and the map's two lists); what they leave out, flow gauges and their links, follows
    // from kinds and a link's source, fixed with each object. While a write reuses records, a span
    // whose lists are those of the last write's span at its place is copied from that write by
    // writeReusedSpan; false: write it, from spanStart on, then call spanWritten. Declarations whose
    // lists only add to the last write's are written again, and so are any after components were
    // taken away (every object is then declared afresh); any other change of their lists
    // serialises the whole project again.
    enum class Span
    {
        Declarations,
        Links,
        LateralConnections,
    };
    static bool writeReusedSpan(const Data_Scenario *scenario, Span span, const Lists &lists);
    static qsizetype spanStart();
    static void spanWritten(const Data_Scenario *scenario, Span span, const Lists &lists, qsizetype start);
    // How many spans were copied since the program started.
    static quint64 spansCopied();

    // For the scenario section while a write of this class runs. reuses: the scenario's records
    // come from the last write; writeReused then puts them on the stream (false: a record failed).
    static bool reuses(const Data_Scenario *scenario);
    static bool writeReused();
    // When not reusing, the section reports the records it writes, so that the next write can
    // reuse them; both do nothing outside a write of this class.
    static void beginScenario(const Data_Scenario *scenario);
    static qsizetype recordStart();
    static void recordWritten(Data_Component *component, qsizetype start);
};

} // namespace SaveLoadManager
