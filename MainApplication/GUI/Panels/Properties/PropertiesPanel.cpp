/*
 * Shows the current scenario, the kinds of components selected on the plan, and the sub-panel for
 * editing one kind. refresh() refills the scenario list, lets refreshSelection() work out the
 * kinds and settle m_SelectionType, and then has showForms() display the sub-panel of that kind.
 * Choosing another entry in the selection combo changes m_SelectionType and goes through
 * showForms() too. m_ListSelectionTypes runs parallel to the selection combo's entries and must be
 * changed together with them, since an entry's index is the only link to its kind.
 */
#include "PropertiesPanel.h"

#include "CallTraceGuard.h"
#include "ComponentID.h"
#include "ComponentUpdateTracker.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"
#include "PropertiesPanel_Catchment.h"
#include "PropertiesPanel_Conduit.h"
#include "PropertiesPanel_ConduitLabel.h"
#include "PropertiesPanel_ControlDevice.h"
#include "PropertiesPanel_FlowGage.h"
#include "PropertiesPanel_FlowInput.h"
#include "PropertiesPanel_Link.h"
#include "PropertiesPanel_Node.h"
#include "PropertiesPanel_NodeLabel.h"
#include "PropertiesPanel_StorageArea.h"
#include "SelectionManager.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

namespace {

// Ties a component kind to the beginning of its combo text. refreshSelection() adds the count and
// the closing bracket, so "Nodes (" with three nodes becomes "Nodes (3)".
struct PropertiesPanelSelectionEntry
{
    quint16 type;
    const char *label;
};

// The selection combo's entries, in the order they are listed.
constexpr std::array<PropertiesPanelSelectionEntry, 11> k_PropertiesPanelSelectionEntries{{
    {ComponentType::Node, "Nodes ("},
    {ComponentType::NodeLabel, "Node Labels ("},
    {ComponentType::Conduit, "Conduits ("},
    {ComponentType::ConduitLabel, "Conduit Labels ("},
    {ComponentType::Catchment, "Catchments ("},
    {ComponentType::FlowInput, "Constant Flows ("},
    {ComponentType::Link, "Links ("},
    {ComponentType::FlowGage, "FlowGages ("},
    {ComponentType::Image, "Images ("},
    {ComponentType::StorageArea, "Storage Areas ("},
    {ComponentType::ControlDevice, "Control Devices ("},
}};

// Widths in pixels that keep the rows aligned. An entry with its lock button takes 105 + 25 = 130,
// which stays within the 136 of an entry without one.
const int k_PropertiesPanelWidthLabel = 80;
const int k_PropertiesPanelWidthEntryWithoutLockButton = 136;
const int k_PropertiesPanelWidthEntryWithLockButton = 105;
const int k_PropertiesPanelWidthLockButton = 25;
const int k_PropertiesPanelWidthEntryNarrow = 65;

} // namespace

PropertiesPanel::PropertiesPanel(QWidget *parent)
    : QWidget(CALL_TRACE_INIT(parent)), m_ComboBox_Scenario(new QComboBox(this)),
      m_ComboBox_Selection(new QComboBox(this)),
      m_Label_Properties(new QLabel(QStringLiteral("Properties:"), this)),
      m_SelectionType(ComponentType::None), m_SelectionCountShown(0)
{
    setObjectName(QStringLiteral("PropertiesPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);

    auto *labelScenario = new QLabel(QStringLiteral("Scenario:"), this);
    auto *labelSelection = new QLabel(QStringLiteral("Selection:"), this);
    // Equal minimum and maximum widths fix the size, so the columns do not shift with the length
    // of a scenario name. The combos below are fixed in the same way at 136 + 1 = 137.
    for (QLabel *label : {labelScenario, labelSelection}) {
        label->setMinimumWidth(widthLabel());
        label->setMaximumWidth(widthLabel());
    }
    m_ComboBox_Scenario->setObjectName(QStringLiteral("comboBox_Scenario"));
    m_ComboBox_Selection->setObjectName(QStringLiteral("comboBox_Selection"));
    for (QComboBox *combo : {m_ComboBox_Scenario, m_ComboBox_Selection}) {
        combo->setMinimumWidth(widthEntryWithoutLockButton() + 1);
        combo->setMaximumWidth(widthEntryWithoutLockButton() + 1);
    }
    auto *form = new QFormLayout;
    form->addRow(labelScenario, m_ComboBox_Scenario);
    form->addRow(labelSelection, m_ComboBox_Selection);
    layout->addLayout(form);

    m_Label_Properties->setObjectName(QStringLiteral("label_Properties"));
    m_Label_Properties->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(m_Label_Properties);

    // One entry per kind with a sub-panel, in the order they stack.
    addSubPanel(new PropertiesPanel_Node(this));
    addSubPanel(new PropertiesPanel_NodeLabel(this));
    addSubPanel(new PropertiesPanel_Conduit(this));
    addSubPanel(new PropertiesPanel_ConduitLabel(this));
    addSubPanel(new PropertiesPanel_FlowInput(this));
    addSubPanel(new PropertiesPanel_FlowGage(this));
    addSubPanel(new PropertiesPanel_Link(this));
    addSubPanel(new PropertiesPanel_StorageArea(this));
    addSubPanel(new PropertiesPanel_ControlDevice(this));
    addSubPanel(new PropertiesPanel_Catchment(this));
    // A child that was not hidden explicitly would appear together with the panel, and all the
    // sub-panels would show at once.
    hideForms();
    // As wide as its widest sub-panel from the start: the plan beside it does not jump whenever
    // another kind is shown.
    int widest = minimumSizeHint().width();
    // The layout leaves hidden widgets out of the panel's own size hint, so each sub-panel has to
    // be asked for its width separately.
    for (const PropertiesPanel_SubPanel *subPanel : std::as_const(m_SubPanels))
        widest = qMax(widest, subPanel->minimumSizeHint().width());
    setMinimumWidth(widest);

    // activated is emitted only when the user picks an entry. Refilling the combo in refresh()
    // therefore does not switch the scenario.
    connect(m_ComboBox_Scenario, &QComboBox::activated, this, &PropertiesPanel::comboBox_Scenario_Activated);
    // currentIndexChanged also follows changes made by code, which is why refreshSelection()
    // blocks the combo's signals while it rebuilds the entries.
    connect(m_ComboBox_Selection, &QComboBox::currentIndexChanged, this,
            &PropertiesPanel::comboBox_Selection_IndexChanged);
}

PropertiesPanel::~PropertiesPanel()
{
    CALL_TRACE_GUARD();
}

// Enters the sub-panel both in the list that subPanel() searches and in the layout. The panel's
// layout must already be set; the sub-panel belongs to the panel as its parent.
void PropertiesPanel::addSubPanel(PropertiesPanel_SubPanel *subPanel)
{
    CALL_TRACE_GUARD();
    m_SubPanels.append(subPanel);
    layout()->addWidget(subPanel);
}

// Without an open project everything is left as it was. The order at the end matters:
// refreshSelection() settles m_SelectionType, which showForms() then reads.
void PropertiesPanel::refresh()
{
    CALL_TRACE_GUARD();
    const Data_Project *project = ProgramManager::activeProject();
    if (ProgramManager::programState() != ProgramState::ProjectOpen || !project)
        return;
    m_ComboBox_Scenario->clear();
    // The first scenario is preselected if the current one is not found in the list.
    int current = 0;
    const QList<Data_Scenario *> scenarios = project->scenarioManager()->listScenarios();
    for (qsizetype index = 0; index < scenarios.size(); ++index) {
        m_ComboBox_Scenario->addItem(scenarios.at(index)->name());
        if (scenarios.at(index) == project->currentScenario())
            current = int(index);
    }
    m_ComboBox_Scenario->setCurrentIndex(current);
    refreshSelection();
    showForms();
}

// Rebuilds the selection combo, but only if the tracker reports a change or the number of items
// differs from the one last shown. Leaving early keeps the kind the user picked: with "Nodes (3)"
// chosen from a mixed selection, a refresh after an edit stays on the nodes.
void PropertiesPanel::refreshSelection()
{
    CALL_TRACE_GUARD();
    const QList<ComponentID> selection = SelectionManager::currentSelection_All();
    if (!ComponentUpdateTracker::selectionHasChanged() && selection.size() == m_SelectionCountShown)
        return;
    // The refresh shows the result once; the entries passed on the way show nothing.
    const QSignalBlocker blocker(m_ComboBox_Selection);
    m_ComboBox_Selection->clear();
    m_ListSelectionTypes.clear();
    // An empty selection returns with this value and an empty combo, so no kind remains from the
    // previous selection.
    m_SelectionType = ComponentType::None;
    m_SelectionCountShown = selection.size();
    if (selection.isEmpty())
        return;
    // The first entry stands for the whole selection and is paired with None, as it names no
    // single kind.
    m_ComboBox_Selection->addItem(QStringLiteral("Items (") + QString::number(selection.size()) +
                                  QLatin1Char(')'));
    m_ListSelectionTypes.append(ComponentType::None);
    QHash<quint16, qsizetype> counts;
    for (const ComponentID &id : selection)
        ++counts[id.componentType()];
    // Going through the table instead of the hash gives the entries a fixed order. A kind missing
    // from the table is counted in "Items" only.
    for (const PropertiesPanelSelectionEntry &entry : k_PropertiesPanelSelectionEntries) {
        const qsizetype count = counts.value(entry.type);
        if (count < 1)
            continue;
        m_ComboBox_Selection->addItem(QLatin1String(entry.label) + QString::number(count) + QLatin1Char(')'));
        m_ListSelectionTypes.append(entry.type);
        // If one kind makes up the whole selection, the "Items" entry is superfluous and the kind
        // is chosen at once. Three nodes leave just "Nodes (3)". Three nodes and two conduits give
        // "Items (5)", "Nodes (3)" and "Conduits (2)", and the kind stays None. The entry is
        // removed from both lists to keep their indexes equal.
        if (count == selection.size()) {
            m_ComboBox_Selection->removeItem(0);
            m_ListSelectionTypes.removeFirst();
            m_SelectionType = entry.type;
        }
    }
    // The signals are still blocked, so this does not reach comboBox_Selection_IndexChanged(); the
    // caller has to call showForms().
    m_ComboBox_Selection->setCurrentIndex(0);
}

// Shows the sub-panel for m_SelectionType, refreshes it and hides the others. If the kind has no
// sub-panel, all of them end up hidden.
void PropertiesPanel::showForms()
{
    CALL_TRACE_GUARD();
    // The shown sub-panel is never hidden on the way: hiding it would take the keyboard focus
    // from the field the user is moving into.
    PropertiesPanel_SubPanel *shown = subPanel(m_SelectionType);
    for (PropertiesPanel_SubPanel *other : std::as_const(m_SubPanels))
        if (other != shown)
            other->hide();
    if (shown) {
        shown->show();
        shown->refresh();
        // Refreshed texts (a unit in a heading) can widen it; the panel never narrows again.
        setMinimumWidth(qMax(minimumWidth(), shown->minimumSizeHint().width()));
    }
}

void PropertiesPanel::hideForms()
{
    CALL_TRACE_GUARD();
    for (PropertiesPanel_SubPanel *subPanel : std::as_const(m_SubPanels))
        subPanel->hide();
}

quint16 PropertiesPanel::selectionType() const
{
    CALL_TRACE_GUARD();
    return m_SelectionType;
}

// Returns null for a kind without a sub-panel, so callers must check the result.
PropertiesPanel_SubPanel *PropertiesPanel::subPanel(quint16 componentType) const
{
    CALL_TRACE_GUARD();
    for (PropertiesPanel_SubPanel *subPanel : m_SubPanels)
        if (subPanel->componentType() == componentType)
            return subPanel;
    return nullptr;
}

// The index is a position in listScenarios(), the order in which refresh() filled the combo. The
// list is fetched anew, and an index beyond its end is ignored.
void PropertiesPanel::comboBox_Scenario_Activated(int index)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project || index < 0)
        return;
    Data_ScenarioManager *manager = project->scenarioManager();
    const QList<Data_Scenario *> scenarios = manager->listScenarios();
    if (index >= scenarios.size())
        return;
    manager->setCurrentScenario(scenarios.at(index));
}

// Looks up the kind at the chosen index: with "Items (5)", "Nodes (3)" and "Conduits (2)", index 2
// gives the conduits. An index of -1, meaning no current entry, is read as the first one. With an
// empty list the kind stays as it is.
void PropertiesPanel::comboBox_Selection_IndexChanged(int index)
{
    CALL_TRACE_GUARD();
    if (!m_ListSelectionTypes.isEmpty())
        m_SelectionType = m_ListSelectionTypes.value(qMax(index, 0));
    showForms();
}

// The width constants are local to this file; this and the following functions hand them to other
// code, so that rows built elsewhere can match.
int PropertiesPanel::widthLabel()
{
    CALL_TRACE_GUARD();
    return k_PropertiesPanelWidthLabel;
}

int PropertiesPanel::widthEntryWithoutLockButton()
{
    CALL_TRACE_GUARD();
    return k_PropertiesPanelWidthEntryWithoutLockButton;
}

int PropertiesPanel::widthEntryWithLockButton()
{
    CALL_TRACE_GUARD();
    return k_PropertiesPanelWidthEntryWithLockButton;
}

int PropertiesPanel::widthLockButton()
{
    CALL_TRACE_GUARD();
    return k_PropertiesPanelWidthLockButton;
}

int PropertiesPanel::widthEntryNarrow()
{
    CALL_TRACE_GUARD();
    return k_PropertiesPanelWidthEntryNarrow;
}
