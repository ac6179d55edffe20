/*
 * Displays one selected link: its name and the names of the components at its two ends. The
 * constructor builds three fields, makes them display-only and connects no signals, so data flows
 * one way. refresh() reloads the selection, looks the link up in the current scenario and fills
 * the fields from it.
 */
#include "PropertiesPanel_Link.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Link.h"
#include "DataGetter.h"
#include "PropertiesPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

PropertiesPanel_Link::PropertiesPanel_Link(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::Link), parent),
      m_LineEdit_Name(new QLineEdit(this)), m_LineEdit_Source(new QLineEdit(this)),
      m_LineEdit_Target(new QLineEdit(this))
{
    setObjectName(QStringLiteral("PropertiesPanel_Link"));
    m_LineEdit_Name->setObjectName(QStringLiteral("lineEdit_Name"));
    m_LineEdit_Source->setObjectName(QStringLiteral("lineEdit_Source"));
    m_LineEdit_Target->setObjectName(QStringLiteral("lineEdit_Target"));
    for (QLineEdit *field : {m_LineEdit_Name, m_LineEdit_Source, m_LineEdit_Target}) {
        setFixedWidthOf(field, PropertiesPanel::widthEntryWithoutLockButton());
        makeShownOnly(field);
    }
    m_FormLayout->addRow(newLabel(QStringLiteral("Name:"), true), m_LineEdit_Name);
    m_FormLayout->addRow(newLabel(QStringLiteral("Source:"), false), m_LineEdit_Source);
    m_FormLayout->addRow(newLabel(QStringLiteral("Target:"), false), m_LineEdit_Target);
}

void PropertiesPanel_Link::refresh()
{
    CALL_TRACE_GUARD();
    // Has to come first: the tests below read m_ListComponentIDs, and firstID() is used only once
    // the list is known to hold an ID.
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    // Never the ends of one link of several.
    if (m_ListComponentIDs.size() > 1) {
        for (QLineEdit *field : {m_LineEdit_Name, m_LineEdit_Source, m_LineEdit_Target})
            showVaries(field);
        return;
    }
    Maybe<Data_Component_Link *> link = DataGetter::Component::link(firstID(), currentScenario());
    // An ID with no link in the current scenario hides the panel, so texts left from an earlier
    // link do not stay on view.
    if (!link.hasValue()) {
        hide();
        return;
    }
    // Either end may be null; its field is then blanked instead of keeping an earlier name.
    const Data_Component *source = link.value()->source();
    const Data_Component *target = link.value()->target();
    m_LineEdit_Name->setText(link.value()->name());
    m_LineEdit_Source->setText(source ? source->name() : QString());
    m_LineEdit_Target->setText(target ? target->name() : QString());
}
