/*
 * Holds the helpers that the properties sub-panels share: the filtered selection, access to the
 * current scenario, and the look of labels, fields and lock buttons. A sub-panel's refresh is
 * expected to call reloadSelection first, because firstID answers from the list filled there and
 * not from the live selection. The field helpers set the read-only state and the palette together,
 * so that a greyed field is also one that cannot be typed in.
 */
#include "PropertiesPanel_SubPanel.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "ProgramManager.h"
#include "PropertiesPanel.h"
#include "QLineEditWithUnits.h"
#include "SelectionManager.h"

#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PropertiesPanel_SubPanel::PropertiesPanel_SubPanel(quint16 componentType, QWidget *parent)
    : QWidget(CALL_TRACE_INIT(parent)), m_FormLayout(new QFormLayout(this)), m_ComponentType(componentType)
{
    m_FormLayout->setContentsMargins(0, 0, 0, 0);
}

PropertiesPanel_SubPanel::~PropertiesPanel_SubPanel()
{
    CALL_TRACE_GUARD();
}

quint16 PropertiesPanel_SubPanel::componentType() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType;
}

QPalette PropertiesPanel_SubPanel::greyPalette()
{
    CALL_TRACE_GUARD();
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::darkGray, Qt::SolidPattern));
    return palette;
}

// Sets just the base brush. setPalette replaces and does not merge, so a field given this palette
// after greyPalette loses its grey text.
QPalette PropertiesPanel_SubPanel::issuePalette()
{
    CALL_TRACE_GUARD();
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(255, 150, 150), Qt::SolidPattern));
    return palette;
}

// The list is emptied first, so a selection without this kind leaves it empty and firstID then
// returns the invalid ID.
void PropertiesPanel_SubPanel::reloadSelection()
{
    CALL_TRACE_GUARD();
    m_ListComponentIDs.clear();
    for (const ComponentID &id : SelectionManager::currentSelection_All())
        if (id.componentType() == m_ComponentType)
            m_ListComponentIDs.append(id);
}

// Callers have to handle null, which also comes back while a project exists but the program state
// is not ProjectOpen.
Data_Scenario *PropertiesPanel_SubPanel::currentScenario()
{
    CALL_TRACE_GUARD();
    if (ProgramManager::programState() != ProgramState::ProjectOpen || !ProgramManager::activeProject())
        return nullptr;
    return ProgramManager::activeProject()->currentScenario();
}

// The empty check is needed because first() must not be called on an empty list.
ComponentID PropertiesPanel_SubPanel::firstID() const
{
    CALL_TRACE_GUARD();
    return m_ListComponentIDs.isEmpty() ? ComponentID::INVALID_ID : m_ListComponentIDs.first();
}

QLabel *PropertiesPanel_SubPanel::newLabel(const QString &text, bool fixedWidth)
{
    CALL_TRACE_GUARD();
    auto *label = new QLabel(text, this);
    if (fixedWidth)
        setFixedWidthOf(label, PropertiesPanel::widthLabel());
    return label;
}

void PropertiesPanel_SubPanel::setFixedWidthOf(QWidget *widget, int width)
{
    CALL_TRACE_GUARD();
    widget->setMinimumWidth(width);
    widget->setMaximumWidth(width);
}

// QLineEditWithUnits also looks at the read-only state: such a field keeps its unit text on focus
// and reports no refusal.
void PropertiesPanel_SubPanel::makeShownOnly(QLineEdit *field)
{
    CALL_TRACE_GUARD();
    field->setReadOnly(true);
    field->setPalette(greyPalette());
}

void PropertiesPanel_SubPanel::setEditable(QLineEdit *field, bool editable)
{
    CALL_TRACE_GUARD();
    if (editable) {
        field->setReadOnly(false);
        // A default palette carries no colours of its own, so it clears an earlier grey or pink.
        field->setPalette(QPalette());
    } else {
        makeShownOnly(field);
    }
}

QPushButton *PropertiesPanel_SubPanel::newLockButton(const QString &objectName)
{
    CALL_TRACE_GUARD();
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setMaximumWidth(PropertiesPanel::widthLockButton());
    setLockButton(button, false);
    return button;
}

// setChecked does not emit clicked, so a refresh can call this without looking like a user's
// click.
void PropertiesPanel_SubPanel::setLockButton(QPushButton *button, bool locked)
{
    CALL_TRACE_GUARD();
    button->setChecked(locked);
    button->setIcon(QLineEditWithUnits::lockIcon(locked));
}

void PropertiesPanel_SubPanel::showVaries(QLineEdit *field)
{
    CALL_TRACE_GUARD();
    makeShownOnly(field);
    field->setText(QStringLiteral("Varies"));
}
