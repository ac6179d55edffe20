#include "SaveLoad/AutosaveRecords.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "General/HistoryWayBack.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/ReadWrite_Scenario.h"
#include "SaveLoad/SaveLoadState.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

struct AutosaveRecordsEntry
{
    Data_Component *component = nullptr;
    qsizetype offset = 0;
    qsizetype length = 0;
};

// The records of one scenario section, back to back in the file from start to end, and the
// scenario's components when they were written.
struct AutosaveRecordsScenario
{
    const Data_Scenario *scenario = nullptr;
    qsizetype start = 0;
    qsizetype end = 0;
    QList<AutosaveRecordsEntry> entries;
    QList<Data_Component *> components;
};

// A span of a write that follows from lists alone, from start to end.
struct AutosaveRecordsSpan
{
    const Data_Scenario *scenario = nullptr;
    SaveLoadManager::AutosaveRecords::Span span = SaveLoadManager::AutosaveRecords::Span::Declarations;
    SaveLoadManager::AutosaveRecords::Lists lists;
    qsizetype start = 0;
    qsizetype end = 0;
};

enum class AutosaveRecordsMode
{
    Off,
    // A full write that notes where each record lies.
    Capture,
    // A write that copies the records of the last one where no report changed them.
    Reuse,
};

// A complete write, as the next reusing write reads it: what an undo or redo takes back.
struct AutosaveRecordsWrite
{
    const Data_Project *project = nullptr;
    QByteArray bytes;
    QByteArray context;
    QList<AutosaveRecordsScenario> scenarios;
    SaveLoadManager::PointerRecordList pointerRecords;
    QList<AutosaveRecordsSpan> spans;
    // Whether the write after the series or step that took it has been made, from it.
    bool followed = false;
};

struct AutosaveRecordsState
{
    // The last complete write.
    bool valid = false;
    const Data_Project *project = nullptr;
    QByteArray bytes;
    // Everything but the records and the spans that follow from lists, in file order.
    QByteArray context;
    QList<AutosaveRecordsScenario> scenarios;
    SaveLoadManager::PointerRecordList pointerRecords;
    // Its spans that follow from lists alone, in file order.
    QList<AutosaveRecordsSpan> spans;
    // The bytes of the write before the last: once the worker has let them go, the next write
    // goes into their memory, whose pages are mapped already.
    QByteArray spare;
    // Reported since the last write. Components added go at the end of their scenario's list,
    // where the next write adds their records; one taken away changes what the records name.
    QSet<const Data_Component *> changed;
    bool added = false;
    bool removed = false;
    // The write in progress; with components taken away, it declares every object afresh.
    AutosaveRecordsMode mode = AutosaveRecordsMode::Off;
    bool freshTable = false;
    qsizetype nextScenario = 0;
    bool mismatch = false;
    QList<AutosaveRecordsScenario> captured;
    QList<AutosaveRecordsSpan> capturedSpans;
    quint64 reusingWrites = 0;
    quint64 spansCopied = 0;
    // The write the last step of the history started from, and how many writes took one back.
    HistoryWayBack<AutosaveRecordsWrite> wayBack;
    quint64 writesTakenBack = 0;
};

AutosaveRecordsState &autosaveRecordsState()
{
    CALL_TRACE_GUARD();
    static AutosaveRecordsState state;
    return state;
}

bool autosaveRecordsVerifies()
{
    CALL_TRACE_GUARD();
    static const bool verifies = !qEnvironmentVariableIsEmpty("MORNVALE_VERIFY_AUTOSAVE");
    return verifies;
}

// What the context leaves out, in file order: the spans that follow from lists, which a reusing
// write copies only for the same lists and else writes afresh, and the records.
QList<std::pair<qsizetype, qsizetype>> autosaveRecordsLeftOut(const QList<AutosaveRecordsScenario> &scenarios,
                                                               const QList<AutosaveRecordsSpan> &spans)
{
    CALL_TRACE_GUARD();
    QList<std::pair<qsizetype, qsizetype>> ranges;
    ranges.reserve(scenarios.size() + spans.size());
    for (const AutosaveRecordsSpan &span : spans)
        ranges.append({span.start, span.end});
    for (const AutosaveRecordsScenario &scenario : scenarios)
        ranges.append({scenario.start, scenario.end});
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

QByteArray autosaveRecordsContext(const QByteArray &bytes,
                                  const QList<std::pair<qsizetype, qsizetype>> &leftOut)
{
    CALL_TRACE_GUARD();
    QByteArray context;
    qsizetype leftOutBytes = 0;
    for (const auto &[start, end] : leftOut)
        leftOutBytes += end - start;
    context.reserve(bytes.size() - leftOutBytes);
    qsizetype from = 0;
    for (const auto &[start, end] : leftOut) {
        context.append(bytes.constData() + from, start - from);
        from = end;
    }
    context.append(bytes.constData() + from, bytes.size() - from);
    return context;
}

bool autosaveRecordsContextMatches(const QByteArray &bytes,
                                   const QList<std::pair<qsizetype, qsizetype>> &leftOut,
                                   const QByteArray &context)
{
    CALL_TRACE_GUARD();
    qsizetype from = 0;
    qsizetype compared = 0;
    const auto matches = [&](qsizetype to) {
        const qsizetype length = to - from;
        if (length < 0 || compared + length > context.size() ||
            std::memcmp(bytes.constData() + from, context.constData() + compared, size_t(length)) != 0)
            return false;
        compared += length;
        return true;
    };
    for (const auto &[start, end] : leftOut) {
        if (!matches(start))
            return false;
        from = end;
    }
    return matches(bytes.size()) && compared == context.size();
}

// Whether a scenario's components are those its records were written for, with any added since
// at the end.
bool autosaveRecordsListHolds(const QList<Data_Component *> &now, const QList<Data_Component *> &written)
{
    CALL_TRACE_GUARD();
    // An empty list has no data to compare.
    return now.size() >= written.size() &&
           (written.isEmpty() || now.constData() == written.constData() ||
            std::memcmp(now.constData(), written.constData(), size_t(written.size()) * sizeof(void *)) == 0);
}

// The same for every scenario of a write, which must be the project's scenarios as they stand.
bool autosaveRecordsListsHold(const Data_Project *project, const QList<AutosaveRecordsScenario> &scenarios)
{
    CALL_TRACE_GUARD();
    const QList<Data_Scenario *> live = project->scenarioManager()->listScenarios();
    if (live.size() != scenarios.size())
        return false;
    for (qsizetype i = 0; i < live.size(); ++i)
        if (scenarios.at(i).scenario != live.at(i) ||
            !autosaveRecordsListHolds(live.at(i)->listComponents(), scenarios.at(i).components))
            return false;
    return true;
}

// Stops the program at the first byte where a reusing write differs from a full one.
void autosaveRecordsVerify(const QByteArray &bytes, Data_Project *project)
{
    CALL_TRACE_GUARD();
    QByteArray full;
    if (!ProjectFile::write(&full, project, bytes.size()))
        qFatal("Autosave check: the full serialisation failed where the reusing one succeeded.");
    const qsizetype common = std::min(bytes.size(), full.size());
    qsizetype at = 0;
    while (at < common && bytes.at(at) == full.at(at))
        ++at;
    if (at < common || bytes.size() != full.size())
        qFatal("Autosave check: the reusing write (%lld bytes) differs from the full one (%lld bytes) at "
               "byte %lld.",
               static_cast<long long>(bytes.size()), static_cast<long long>(full.size()),
               static_cast<long long>(at));
}

// The last write, when it stands for the project as it is: nothing reported since.
std::unique_ptr<AutosaveRecordsWrite> autosaveRecordsLastWrite()
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    if (!state.valid || !state.changed.isEmpty() || state.added || state.removed)
        return nullptr;
    return std::make_unique<AutosaveRecordsWrite>(AutosaveRecordsWrite{state.project, state.bytes, state.context,
                                                                       state.scenarios, state.pointerRecords,
                                                                       state.spans});
}

// The reusing write; false when it cannot stand for a full one.
bool autosaveRecordsWriteReusing(QByteArray *bytes, Data_Project *project)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    state.mode = AutosaveRecordsMode::Reuse;
    state.freshTable = state.removed;
    state.nextScenario = 0;
    state.mismatch = false;
    state.capturedSpans.clear();
    const bool written = ProjectFile::write(bytes, project, state.bytes.size() + state.bytes.size() / 8);
    state.mode = AutosaveRecordsMode::Off;
    state.freshTable = false;
    return written && !state.mismatch && state.nextScenario == state.scenarios.size() &&
           autosaveRecordsContextMatches(*bytes, autosaveRecordsLeftOut(state.scenarios, state.capturedSpans),
                                         state.context);
}

} // namespace

bool SaveLoadManager::AutosaveRecords::write(QByteArray *bytes, Data_Project *project)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    ComponentUpdateTracker::addListener(&componentReported);
    const bool canReuse =
        state.valid && state.project == project && !s_IsSavingTemplate && !s_BufferLogger.isEnabled();
    // An undo or redo back to the write the step started from: every record of that write holds
    // again, so the reusing write goes from it, with nothing changed, whatever components the step
    // added or took away. Not when a component came back elsewhere in its list (an undone deletion).
    if (const std::unique_ptr<AutosaveRecordsWrite> back = state.wayBack.takeReturning();
        back && canReuse && back->project == project && autosaveRecordsListsHold(project, back->scenarios)) {
        state.bytes = back->bytes;
        state.context = back->context;
        state.scenarios = back->scenarios;
        state.pointerRecords = back->pointerRecords;
        state.spans = back->spans;
        state.changed.clear();
        state.added = false;
        state.removed = false;
        ++state.writesTakenBack;
    }
    // The write the series or step took for its way back is this one's start, once.
    if (AutosaveRecordsWrite *taken = state.wayBack.taken()) {
        if (taken->followed)
            state.wayBack.dropTaken();
        else
            taken->followed = true;
    }
    if (!state.spare.isNull() && state.spare.isDetached())
        *bytes = std::move(state.spare);
    state.spare = QByteArray();
    if (canReuse && autosaveRecordsWriteReusing(bytes, project)) {
        state.changed.clear();
        state.added = false;
        state.removed = false;
        // With the components added since declared.
        state.pointerRecords = s_PointerRecordList;
        state.spans = std::move(state.capturedSpans);
        state.spare = std::move(state.bytes);
        state.bytes = *bytes;
        ++state.reusingWrites;
        if (autosaveRecordsVerifies())
            autosaveRecordsVerify(*bytes, project);
        return true;
    }
    state.valid = false;
    state.mode = AutosaveRecordsMode::Capture;
    state.captured.clear();
    state.capturedSpans.clear();
    const bool written = ProjectFile::write(bytes, project, state.bytes.size() + state.bytes.size() / 8);
    state.mode = AutosaveRecordsMode::Off;
    state.changed.clear();
    state.added = false;
    state.removed = false;
    if (!written) {
        forget();
        return false;
    }
    state.scenarios = std::move(state.captured);
    state.captured.clear();
    state.pointerRecords = s_PointerRecordList;
    state.spans = std::move(state.capturedSpans);
    state.spare = std::move(state.bytes);
    state.bytes = *bytes;
    state.context = autosaveRecordsContext(state.bytes, autosaveRecordsLeftOut(state.scenarios, state.spans));
    state.project = project;
    state.valid = true;
    return true;
}

quint64 SaveLoadManager::AutosaveRecords::reusingWrites()
{
    CALL_TRACE_GUARD();
    return autosaveRecordsState().reusingWrites;
}

quint64 SaveLoadManager::AutosaveRecords::writesTakenBack()
{
    CALL_TRACE_GUARD();
    return autosaveRecordsState().writesTakenBack;
}

void SaveLoadManager::AutosaveRecords::seriesStarting()
{
    CALL_TRACE_GUARD();
    autosaveRecordsState().wayBack.seriesStarting(autosaveRecordsLastWrite());
}

void SaveLoadManager::AutosaveRecords::historyStepStarting(const void *step, bool undo)
{
    CALL_TRACE_GUARD();
    std::unique_ptr<AutosaveRecordsWrite> now = autosaveRecordsLastWrite();
    const bool stands = now != nullptr;
    autosaveRecordsState().wayBack.stepStarting(step, undo, stands, std::move(now));
}

void SaveLoadManager::AutosaveRecords::keepWayBack(const void *step, bool undo)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    const AutosaveRecordsWrite *taken = state.wayBack.taken();
    // Only when the one write since it went from it and stands.
    state.wayBack.keep(step, undo, taken && taken->followed && state.valid);
}

void SaveLoadManager::AutosaveRecords::forgetWayBack()
{
    CALL_TRACE_GUARD();
    autosaveRecordsState().wayBack.forget();
}

void SaveLoadManager::AutosaveRecords::forget()
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    state.wayBack.forget();
    state.valid = false;
    state.project = nullptr;
    state.bytes.clear();
    state.context.clear();
    state.scenarios.clear();
    state.captured.clear();
    state.pointerRecords.clear();
    state.spans.clear();
    state.capturedSpans.clear();
    state.spare = QByteArray();
    state.changed.clear();
    state.added = false;
    state.removed = false;
}

void SaveLoadManager::AutosaveRecords::componentReported(const Data_Component *component,
                                                         ComponentUpdateTracker::Change change)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    if (!state.valid)
        return;
    switch (change) {
    case ComponentUpdateTracker::Change::Updated:
        state.changed.insert(component);
        break;
    case ComponentUpdateTracker::Change::Added:
        state.added = true;
        break;
    case ComponentUpdateTracker::Change::Removed:
        state.removed = true;
        break;
    }
}

bool SaveLoadManager::AutosaveRecords::keepsPointerRecords()
{
    CALL_TRACE_GUARD();
    const AutosaveRecordsState &state = autosaveRecordsState();
    return state.mode == AutosaveRecordsMode::Reuse && !state.freshTable;
}

const SaveLoadManager::PointerRecordList &SaveLoadManager::AutosaveRecords::pointerRecords()
{
    CALL_TRACE_GUARD();
    return autosaveRecordsState().pointerRecords;
}

bool SaveLoadManager::AutosaveRecords::Lists::operator==(const Lists &other) const
{
    CALL_TRACE_GUARD();
    return m_Data == other.m_Data;
}

bool SaveLoadManager::AutosaveRecords::Lists::extends(const Lists &other) const
{
    CALL_TRACE_GUARD();
    if (m_Data.size() != other.m_Data.size())
        return false;
    for (qsizetype i = 0; i < m_Data.size(); ++i) {
        const auto &[data, size] = m_Data.at(i);
        const auto &[otherData, otherSize] = other.m_Data.at(i);
        if (size < otherSize || (otherSize > 0 && data != otherData &&
                                 std::memcmp(data, otherData, size_t(otherSize) * sizeof(void *)) != 0))
            return false;
    }
    return true;
}

bool SaveLoadManager::AutosaveRecords::writeReusedSpan(const Data_Scenario *scenario, Span span, const Lists &lists)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    if (state.mode != AutosaveRecordsMode::Reuse)
        return false;
    const qsizetype index = state.capturedSpans.size();
    if (index >= state.spans.size())
        return false;
    const AutosaveRecordsSpan &last = state.spans.at(index);
    if (last.scenario != scenario || last.span != span)
        return false;
    if (!(last.lists == lists)) {
        // Every object the last write declared is declared again, so its records still hold; after
        // components were taken away, the records of those that name them were reported.
        if (span == Span::Declarations && !state.freshTable && !lists.extends(last.lists)) {
            state.mismatch = true;
            state.mode = AutosaveRecordsMode::Off;
        }
        return false;
    }
    const qsizetype start = Buffer::sinkSize();
    Buffer::sinkAppend(state.bytes.constData() + last.start, last.end - last.start);
    state.capturedSpans.append({scenario, span, lists, start, Buffer::sinkSize()});
    ++state.spansCopied;
    return true;
}

qsizetype SaveLoadManager::AutosaveRecords::spanStart()
{
    CALL_TRACE_GUARD();
    return autosaveRecordsState().mode == AutosaveRecordsMode::Off ? 0 : Buffer::sinkSize();
}

void SaveLoadManager::AutosaveRecords::spanWritten(const Data_Scenario *scenario, Span span, const Lists &lists,
                                                   qsizetype start)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    if (state.mode != AutosaveRecordsMode::Off)
        state.capturedSpans.append({scenario, span, lists, start, Buffer::sinkSize()});
}

quint64 SaveLoadManager::AutosaveRecords::spansCopied()
{
    CALL_TRACE_GUARD();
    return autosaveRecordsState().spansCopied;
}

bool SaveLoadManager::AutosaveRecords::reuses(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    if (state.mode != AutosaveRecordsMode::Reuse)
        return false;
    if (state.nextScenario < state.scenarios.size() && state.scenarios.at(state.nextScenario).scenario == scenario)
        return true;
    // Not the scenarios of the last write: the rest is written in full and the whole file again.
    state.mismatch = true;
    state.mode = AutosaveRecordsMode::Off;
    return false;
}

bool SaveLoadManager::AutosaveRecords::writeReused()
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    AutosaveRecordsScenario &scenario = state.scenarios[state.nextScenario++];
    const char *old = state.bytes.constData();
    // The components written keep their order, but for those taken away since (only when the
    // tracker reported one), and any added since follow at the end.
    const QList<Data_Component *> now = scenario.scenario->listComponents();
    const QList<Data_Component *> &written = scenario.components;
    qsizetype tail = written.size();
    QSet<const Data_Component *> gone;
    if (!state.removed) {
        if (!autosaveRecordsListHolds(now, written)) {
            state.mismatch = true;
            state.mode = AutosaveRecordsMode::Off;
            return true;
        }
    } else {
        tail = 0;
        for (const Data_Component *component : written) {
            if (!scenario.scenario->containsComponent(component)) {
                gone.insert(component);
                continue;
            }
            if (tail >= now.size() || now.at(tail) != component) {
                state.mismatch = true;
                state.mode = AutosaveRecordsMode::Off;
                return true;
            }
            ++tail;
        }
    }
    // Bytes of the last write from copied on are still to be copied; a record there lands shift
    // bytes further on.
    qsizetype copied = scenario.start;
    qsizetype shift = Buffer::sinkSize() - copied;
    const qsizetype start = Buffer::sinkSize();
    const bool anyChanged = !state.changed.isEmpty();
    for (AutosaveRecordsEntry &entry : scenario.entries) {
        if (gone.contains(entry.component)) {
            Buffer::sinkAppend(old + copied, entry.offset - copied);
            copied = entry.offset + entry.length;
            shift = Buffer::sinkSize() - copied;
            entry.component = nullptr;
            continue;
        }
        // The table declared afresh marks what is written, as the full write does.
        if (state.freshTable)
            s_PointerRecordList.setProcessed(quint64(reinterpret_cast<quintptr>(entry.component)));
        if (!anyChanged || !state.changed.contains(entry.component)) {
            entry.offset += shift;
            continue;
        }
        // A component that left the scenario unreported: nothing of the last write holds.
        if (!scenario.scenario->containsComponent(entry.component)) {
            state.mismatch = true;
            state.mode = AutosaveRecordsMode::Off;
            return true;
        }
        Buffer::sinkAppend(old + copied, entry.offset - copied);
        copied = entry.offset + entry.length;
        const qsizetype at = Buffer::sinkSize();
        if (!ReadWrite::Component::exec(entry.component))
            return false;
        entry.offset = at;
        entry.length = Buffer::sinkSize() - at;
        shift = Buffer::sinkSize() - copied;
    }
    Buffer::sinkAppend(old + copied, scenario.end - copied);
    if (!gone.isEmpty())
        scenario.entries.removeIf([](const AutosaveRecordsEntry &entry) { return !entry.component; });
    s_ComponentCount += int(scenario.entries.size());
    // The components added since, at the end of the list, as the full write takes them.
    for (qsizetype i = tail; i < now.size(); ++i) {
        Data_Component *component = now.at(i);
        const quint64 id = quint64(reinterpret_cast<quintptr>(component));
        if (component->isImage() || ReadWrite::Scenario::isLeftOutAsFlowGage(component) ||
            s_PointerRecordList.hasBeenProcessed_CheckOldPointer(id))
            continue;
        const qsizetype at = Buffer::sinkSize();
        if (!ReadWrite::Component::exec(component))
            return false;
        scenario.entries.append({component, at, Buffer::sinkSize() - at});
    }
    scenario.components = now;
    scenario.start = start;
    scenario.end = Buffer::sinkSize();
    return true;
}

void SaveLoadManager::AutosaveRecords::beginScenario(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    if (state.mode != AutosaveRecordsMode::Capture)
        return;
    const qsizetype at = Buffer::sinkSize();
    state.captured.append({scenario, at, at, {}, scenario->listComponents()});
    state.captured.last().entries.reserve(scenario->listComponents().size());
}

qsizetype SaveLoadManager::AutosaveRecords::recordStart()
{
    CALL_TRACE_GUARD();
    return autosaveRecordsState().mode == AutosaveRecordsMode::Capture ? Buffer::sinkSize() : 0;
}

void SaveLoadManager::AutosaveRecords::recordWritten(Data_Component *component, qsizetype start)
{
    CALL_TRACE_GUARD();
    AutosaveRecordsState &state = autosaveRecordsState();
    if (state.mode != AutosaveRecordsMode::Capture)
        return;
    AutosaveRecordsScenario &scenario = state.captured.last();
    scenario.end = Buffer::sinkSize();
    scenario.entries.append({component, start, scenario.end - start});
}
