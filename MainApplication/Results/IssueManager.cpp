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

#include <QSet>

namespace {
QString s_IssueManagerText;
QList<Data_Component *> s_IssueManagerComponents;
QSet<const Data_Component *> s_IssueManagerComponentSet;
quint16 s_IssueManagerCheckForErrors = 0;

std::function<void()> &issueResetObserver()
{
    static std::function<void()> observer;
    return observer;
}

// The limits of the project's current layer; a project without a current layer checks against the
// default rules.
const Data_LayerRules *issueManagerRules(const Data_LayerRules *defaults)
{
    Data_Project *project = ProgramManager::activeProject();
    Data_Layer *layer = project ? project->currentLayer() : nullptr;
    return layer ? layer->rules() : defaults;
}

void issueManagerCheckConduit(Data_Component_Conduit *conduit)
{
    if (conduit->isLengthAboveMax())
        IssueManager::addIssue(conduit, QStringLiteral("Length above max"));
    switch (conduit->checkSlope()) {
    case -1:
        IssueManager::addIssue(conduit, QStringLiteral("Slope below min"));
        break;
    case 1:
        IssueManager::addIssue(conduit, QStringLiteral("Slope above max"));
        break;
    case 2:
        IssueManager::addIssue(conduit, QStringLiteral("Target slope could not be achieved"));
        break;
    default:
        break;
    }
    if (conduit->isCoverUSBelowMin())
        IssueManager::addIssue(conduit, QStringLiteral("US pipe cover below min"));
    if (conduit->isCoverDSBelowMin())
        IssueManager::addIssue(conduit, QStringLiteral("DS pipe cover below min"));
    if (conduit->isMaxDeflectionAngleExceeded())
        IssueManager::addIssue(conduit, QStringLiteral("Max deflection angle exceeded"));
}

void issueManagerCheckCatchment(Data_Component_Catchment *catchment)
{
    if (catchment->area() <= Data_LayerRules::catchment_InvalidArea())
        IssueManager::addIssue(catchment, QStringLiteral("Invalid area"));
    if (!Data_LayerRules::catchment_CheckIfOk_RunoffCoef(catchment->runoffCoef_Raw()))
        IssueManager::addIssue(catchment, QStringLiteral("Invalid runoff coefficient"));
    if (catchment->timeOfConcentration() <= Data_LayerRules::catchment_InvalidTimeOfConc())
        IssueManager::addIssue(catchment, QStringLiteral("Invalid time of concentration"));
}

void issueManagerCheckNode(Data_Component_Node *node)
{
    if (node->isDropBelowMin())
        IssueManager::addIssue(node, QStringLiteral("Drop below min"));
    Maybe<double> maximumDrop = node->maximumDropAcrossAttachedConduits();
    if (maximumDrop.hasValue() && node->isDropAboveMax(maximumDrop.value()))
        IssueManager::addIssue(node, QStringLiteral("Drop above max"));
    if (node->hasConduitInvertBelowNodeInvert())
        IssueManager::addIssue(node, QStringLiteral("Conduit invert below node invert"));
    else if (node->hasInvertMismatchWithDSConduits())
        IssueManager::addIssue(node, QStringLiteral("Invert does not match lowest DS conduit invert"));

    Data_Catalog *catalog = node->catalog();
    if (!catalog || catalog->type() != CatalogType::Node_ManholeAndCatchbasin)
        return;
    const Data_Catalog_Node_ManholeAndCatchbasin *manholes =
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog);
    const CatalogGeometry geometry = manholes->geometry();
    const qint64 index = node->catalogIndex();
    if (geometry == CatalogGeometry::Circular || geometry == CatalogGeometry::Custom) {
        const double maxDiameter = geometry == CatalogGeometry::Circular
                                       ? manholes->ifCircular_MaxAllowablePipeOuterDiameter(index)
                                       : manholes->ifCustom_MaxAllowablePipeOuterDiameter(index);
        // The attached conduits are read in place: this runs for every node after every edit.
        for (Data_Component *attached : std::as_const(node->m_ListAttachedComponents)) {
            if (attached->isConduit() && attached->toConduit()->outerHeight() > maxDiameter) {
                IssueManager::addIssue(node, QStringLiteral("Attached pipe diameter above max"));
                break;
            }
        }
    }
    if (geometry == CatalogGeometry::Circular || geometry == CatalogGeometry::Rectangular) {
        Maybe<double> separation = node->minManholeInnerSeparationBetweenPipes();
        if (separation.hasValue() &&
            manholes->minAllowableInnerSeparationBetweenPipes(index) > separation.value())
            IssueManager::addIssue(node,
                                   QStringLiteral("Allowable separation between attached pipes below min"));
    }
}
} // namespace

void IssueManager::updateAllIssues()
{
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
    const Data_LayerRules defaults;
    const Data_LayerRules *rules = issueManagerRules(&defaults);
    for (const Result_Rational_Conduit *result : ResultsManager::listConduitResults()) {
        Data_Component_Conduit *conduit = result->conduit();
        if (!scenario->containsComponent(conduit))
            continue;
        if (result->flowRatio() > rules->conduit_FlowRatioMax())
            addIssue(conduit, QStringLiteral("Flow ratio above max"));
        if (result->velocityActual() > rules->conduit_VelocityMax())
            addIssue(conduit, QStringLiteral("Velocity above max"));
    }
    for (Data_Component *component : scenario->listComponents()) {
        if (component->isConduit())
            issueManagerCheckConduit(component->toConduit());
        else if (component->isCatchment())
            issueManagerCheckCatchment(component->toCatchment());
        else if (component->isNode())
            issueManagerCheckNode(component->toNode());
    }
}

void IssueManager::addIssue(Data_Component *component, const QString &issue)
{
    CALL_TRACE_GUARD();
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

quint16 IssueManager::checkForErrors()
{
    CALL_TRACE_GUARD();
    return s_IssueManagerCheckForErrors;
}

void IssueManager::resetCheckForErrors()
{
    CALL_TRACE_GUARD();
    s_IssueManagerCheckForErrors = 0;
    if (issueResetObserver())
        issueResetObserver()();
}

void IssueManager::reset()
{
    CALL_TRACE_GUARD();
    s_IssueManagerText.clear();
    s_IssueManagerComponents.clear();
    s_IssueManagerComponentSet.clear();
    s_IssueManagerCheckForErrors = 0;
}

void IssueManager::setResetObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    issueResetObserver() = observer;
}
