/*
 * Builds the issue report from two sources: conduit flows and velocities compared with the layer
 * rules, and per-component checks that each yield a 16-bit set of issue kinds. A rebuild empties
 * the shared report, then goes through the scenarios of the active project in order. Kinds still
 * valid from the last check are taken over by list position, the others are worked out and stored
 * for the next run. Both sources end in addIssue, which writes the text line and records the
 * component. The report lives in file-level variables, so it can be read, copied out and put back
 * between rebuilds.
 */
#include "Results/IssueManager.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/ResultsManager.h"
#include "Results/ResultsManagerParts.h"

#include <QSet>

#include <iterator>

namespace {
// The list keeps the order of first issue and the set answers membership quickly. Both must hold
// the same components, so whatever changes one has to change the other.
QString s_IssueManagerText;
QList<Data_Component *> s_IssueManagerComponents;
QSet<const Data_Component *> s_IssueManagerComponentSet;
quint16 s_IssueManagerCheckForErrors = 0;

// A function-local static is constructed on first use, so the observer exists even if it is set
// during static initialisation. The reference lets the setter assign to it.
std::function<void()> &issueResetObserver()
{
    static std::function<void()> observer;
    return observer;
}

// The limits of the project's current layer; a project without a current layer checks against the
// default rules.
const Data_LayerRules *issueManagerRules(const Data_LayerRules *defaults)
{
    // With neither project nor layer, the result is the caller's own object, so it must not be
    // used after that object is gone.
    Data_Project *project = ProgramManager::activeProject();
    Data_Layer *layer = project ? project->currentLayer() : nullptr;
    return layer ? layer->rules() : defaults;
}

// Every issue a component can have, in the order its checks find them; a component's issues are
// kept as a set of these bits, its lines written from them in this order.
const char *const k_IssueManagerTexts[] = {
    // Conduits.
    "Length above max",
    "Slope below min",
    "Slope above max",
    "Target slope could not be achieved",
    "US pipe cover below min",
    "DS pipe cover below min",
    "Max deflection angle exceeded",
    // Catchments.
    "Invalid area",
    "Invalid runoff coefficient",
    "Invalid time of concentration",
    // Nodes.
    "Drop below min",
    "Drop above max",
    "Conduit invert below node invert",
    "Invert does not match lowest DS conduit invert",
    "Attached pipe diameter above max",
    "Allowable separation between attached pipes below min",
};
// A seventeenth text would need a wider type here, in every check's return value and in the kinds
// kept between runs.
static_assert(std::size(k_IssueManagerTexts) <= 16, "the kinds of a component are kept in 16 bits");

// Each bit number is the position of its text in k_IssueManagerTexts: DropBelowMin is bit 10 and
// entry 10 is "Drop below min". Moving an entry in one without the other puts wrong texts in the
// report.
enum IssueManagerKind : quint16
{
    LengthAboveMax = 1u << 0,
    SlopeBelowMin = 1u << 1,
    SlopeAboveMax = 1u << 2,
    TargetSlopeNotAchieved = 1u << 3,
    CoverUSBelowMin = 1u << 4,
    CoverDSBelowMin = 1u << 5,
    DeflectionAngleExceeded = 1u << 6,
    InvalidArea = 1u << 7,
    InvalidRunoffCoefficient = 1u << 8,
    InvalidTimeOfConcentration = 1u << 9,
    DropBelowMin = 1u << 10,
    DropAboveMax = 1u << 11,
    ConduitInvertBelowNodeInvert = 1u << 12,
    InvertMismatch = 1u << 13,
    PipeDiameterAboveMax = 1u << 14,
    SeparationBelowMin = 1u << 15,
};

quint16 issueManagerCheckConduit(const Data_Component_Conduit *conduit)
{
    quint16 kinds = 0;
    if (conduit->isLengthAboveMax())
        kinds |= LengthAboveMax;
    // One slope code comes back per conduit, so at most one of the three slope issues is set. Any
    // other code adds none.
    switch (conduit->checkSlope()) {
    case -1:
        kinds |= SlopeBelowMin;
        break;
    case 1:
        kinds |= SlopeAboveMax;
        break;
    case 2:
        kinds |= TargetSlopeNotAchieved;
        break;
    default:
        break;
    }
    if (conduit->isCoverUSBelowMin())
        kinds |= CoverUSBelowMin;
    if (conduit->isCoverDSBelowMin())
        kinds |= CoverDSBelowMin;
    if (conduit->isMaxDeflectionAngleExceeded())
        kinds |= DeflectionAngleExceeded;
    return kinds;
}

quint16 issueManagerCheckCatchment(const Data_Component_Catchment *catchment)
{
    quint16 kinds = 0;
    // The comparison includes the limit itself: an area equal to the invalid value is reported
    // too. The time of concentration below works the same way.
    if (catchment->area() <= Data_LayerRules::catchment_InvalidArea())
        kinds |= InvalidArea;
    if (!Data_LayerRules::catchment_CheckIfOk_RunoffCoef(catchment->runoffCoef_Raw()))
        kinds |= InvalidRunoffCoefficient;
    if (catchment->timeOfConcentration() <= Data_LayerRules::catchment_InvalidTimeOfConc())
        kinds |= InvalidTimeOfConcentration;
    return kinds;
}

quint16 issueManagerCheckNode(const Data_Component_Node *node)
{
    quint16 kinds = 0;
    if (node->isDropBelowMin())
        kinds |= DropBelowMin;
    // Without a value there is no drop to compare, and the upper limit is skipped.
    Maybe<double> maximumDrop = node->maximumDropAcrossAttachedConduits();
    if (maximumDrop.hasValue() && node->isDropAboveMax(maximumDrop.value()))
        kinds |= DropAboveMax;
    // The mismatch is looked at only when no conduit lies below the node invert, so a node never
    // gets both lines.
    if (node->hasConduitInvertBelowNodeInvert())
        kinds |= ConduitInvertBelowNodeInvert;
    else if (node->hasInvertMismatchWithDSConduits())
        kinds |= InvertMismatch;

    Data_Catalog *catalog = node->catalog();
    // The remaining checks need manhole dimensions, so a node with no catalog or one of another
    // type ends with the elevation issues found so far.
    if (!catalog || catalog->type() != CatalogType::Node_ManholeAndCatchbasin)
        return kinds;
    const Data_Catalog_Node_ManholeAndCatchbasin *manholes =
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog);
    const CatalogGeometry geometry = manholes->geometry();
    const qint64 index = node->catalogIndex();
    // Circular manholes get both the diameter and the separation check, custom ones only the
    // diameter, rectangular ones only the separation.
    if (geometry == CatalogGeometry::Circular || geometry == CatalogGeometry::Custom) {
        const double maxDiameter = geometry == CatalogGeometry::Circular
                                       ? manholes->ifCircular_MaxAllowablePipeOuterDiameter(index)
                                       : manholes->ifCustom_MaxAllowablePipeOuterDiameter(index);
        // The attached conduits are read in place: this runs for every node after every edit.
        for (Data_Component *attached : std::as_const(node->m_ListAttachedComponents)) {
            if (attached->isConduit() && attached->toConduit()->outerHeight() > maxDiameter) {
                kinds |= PipeDiameterAboveMax;
                // The kind is a single bit, so one oversized pipe settles it, however many are
                // attached.
                break;
            }
        }
    }
    if (geometry == CatalogGeometry::Circular || geometry == CatalogGeometry::Rectangular) {
        Maybe<double> separation = node->minManholeInnerSeparationBetweenPipes();
        if (separation.hasValue() &&
            manholes->minAllowableInnerSeparationBetweenPipes(index) > separation.value())
            kinds |= SeparationBelowMin;
    }
    return kinds;
}

// Component types other than these three have no checks here and come back as 0, which adds
// nothing to the report.
quint16 issueManagerCheckComponent(Data_Component *component)
{
    if (component->isConduit())
        return issueManagerCheckConduit(component->toConduit());
    if (component->isCatchment())
        return issueManagerCheckCatchment(component->toCatchment());
    if (component->isNode())
        return issueManagerCheckNode(component->toNode());
    return 0;
}

void issueManagerAddIssues(Data_Component *component, quint16 kinds)
{
    // Converted once, on the first call; later lines reuse the same strings.
    static const QList<QString> texts = [] {
        QList<QString> made;
        for (const char *text : k_IssueManagerTexts)
            made.append(QString::fromLatin1(text));
        return made;
    }();
    // The lowest bit is tested and the set shifted right until nothing is left. For kinds 18
    // (binary 10010), bits 1 and 4 give "Slope below min", then "US pipe cover below min". The
    // parameter is a copy, so the kept set is not altered.
    for (int bit = 0; kinds != 0; ++bit, kinds >>= 1)
        if (kinds & 1u)
            IssueManager::addIssue(component, texts.at(bit));
}
} // namespace

void IssueManager::updateAllIssues()
{
    // The sizes have to be read before the report is replaced, or there would be nothing left to
    // reserve by. Without an active project the report stays empty.
    CALL_TRACE_GUARD();
    // The report is rebuilt after every edit and mostly as long as the last one: room for that at once.
    const qsizetype textSize = s_IssueManagerText.size();
    const qsizetype components = s_IssueManagerComponents.size();
    s_IssueManagerText = QString();
    s_IssueManagerText.reserve(textSize);
    s_IssueManagerComponents = QList<Data_Component *>();
    s_IssueManagerComponents.reserve(components);
    s_IssueManagerComponentSet = QSet<const Data_Component *>();
    s_IssueManagerComponentSet.reserve(components);
    if (Data_Project *project = ProgramManager::activeProject())
        for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
            checkForIssues(scenario);
}

void IssueManager::checkForIssues(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // Lives until the function returns, because rules may point to it.
    const Data_LayerRules defaults;
    const Data_LayerRules *rules = issueManagerRules(&defaults);
    // The results are not divided by scenario, hence the membership test. These two issues have no
    // bit and are compared afresh on every call, and their lines come before the scenario's other
    // issues.
    for (const Result_Rational_Conduit *result : ResultsManager::listConduitResults()) {
        Data_Component_Conduit *conduit = result->conduit();
        if (!scenario->containsComponent(conduit))
            continue;
        if (result->flowRatio() > rules->conduit_FlowRatioMax())
            addIssue(conduit, QStringLiteral("Flow ratio above max"));
        if (result->velocityActual() > rules->conduit_VelocityMax())
            addIssue(conduit, QStringLiteral("Velocity above max"));
    }
    // The kinds kept for the components of parts no edit touched since the last check stand; the
    // others are checked, and kept for the next.
    const QList<Data_Component *> components = scenario->listComponents();
    const ResultsManagerParts::IssueKinds kept = ResultsManagerParts::issueKinds(scenario);
    // Kept kinds are matched to components by index alone, so a list of another length cannot be
    // used. Then every component is checked and nothing is stored. The unchanged flags count only
    // when the kinds themselves are usable.
    quint16 *keptKinds = kept.kinds && kept.kinds->size() == components.size() ? kept.kinds->data() : nullptr;
    const bool *unchanged = keptKinds && kept.unchanged && kept.unchanged->size() == components.size()
                                ? kept.unchanged->constData()
                                : nullptr;
    for (qsizetype i = 0; i < components.size(); ++i) {
        Data_Component *component = components.at(i);
        quint16 kinds;
        if (unchanged && unchanged[i]) {
            kinds = keptKinds[i];
        } else {
            kinds = issueManagerCheckComponent(component);
            // Stored even when 0, so that a component whose issues are gone does not show its old
            // ones next time.
            if (keptKinds)
                keptKinds[i] = kinds;
        }
        if (kinds != 0)
            issueManagerAddIssues(component, kinds);
    }
}

void IssueManager::addIssue(Data_Component *component, const QString &issue)
{
    CALL_TRACE_GUARD();
    // A component with three issues gets three text lines but is listed once.
    if (!s_IssueManagerComponentSet.contains(component)) {
        s_IssueManagerComponentSet.insert(component);
        s_IssueManagerComponents.append(component);
    }
    // Appended piece by piece: no line is built on its own first.
    s_IssueManagerText.append(component->name());
    s_IssueManagerText.append(QLatin1String(": "));
    s_IssueManagerText.append(issue);
    s_IssueManagerText.append(QLatin1Char('\n'));
}

QString IssueManager::issuesText()
{
    CALL_TRACE_GUARD();
    return s_IssueManagerText;
}

QList<Data_Component *> IssueManager::listComponentsWithIssues()
{
    CALL_TRACE_GUARD();
    return s_IssueManagerComponents;
}

IssueManager::Report IssueManager::report()
{
    // Qt's containers share their data until one side changes, so this copy is cheap and later
    // rebuilds leave it as it was.
    CALL_TRACE_GUARD();
    return {s_IssueManagerText, s_IssueManagerComponents, s_IssueManagerComponentSet};
}

void IssueManager::restoreReport(const Report &report)
{
    // All three parts must come from one report to stay in step, and the components it points to
    // must still exist. The error-check flag is not part of it.
    CALL_TRACE_GUARD();
    s_IssueManagerText = report.text;
    s_IssueManagerComponents = report.components;
    s_IssueManagerComponentSet = report.componentSet;
}

quint16 IssueManager::checkForErrors()
{
    CALL_TRACE_GUARD();
    return s_IssueManagerCheckForErrors;
}

void IssueManager::resetCheckForErrors()
{
    CALL_TRACE_GUARD();
    // Cleared before the observer runs, so an observer that reads the flag sees 0.
    s_IssueManagerCheckForErrors = 0;
    // An empty std::function tests false; calling it would throw.
    if (issueResetObserver())
        issueResetObserver()();
}

void IssueManager::reset()
{
    // Unlike resetCheckForErrors, this does not call the observer, and the observer stays set.
    CALL_TRACE_GUARD();
    s_IssueManagerText.clear();
    s_IssueManagerComponents.clear();
    s_IssueManagerComponentSet.clear();
    s_IssueManagerCheckForErrors = 0;
}

void IssueManager::setResetObserver(const std::function<void()> &observer)
{
    // There is one observer at a time: a new one replaces the last.
    CALL_TRACE_GUARD();
    issueResetObserver() = observer;
}
