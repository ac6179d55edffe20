#pragma once

#include "ComponentID.h"

#include <QList>
#include <QPalette>
#include <QWidget>

class Data_Scenario;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The common part of the properties sub-panels: one per component kind, each showing and editing
// the selected components of its kind through CommandManager. The properties panel keeps them in
// one list and shows the one of the kind chosen in its selection combo; a kind joins with one entry
// there.
class PropertiesPanel_SubPanel : public QWidget
{
    Q_OBJECT

public:
    PropertiesPanel_SubPanel(quint16 componentType, QWidget *parent);
    ~PropertiesPanel_SubPanel() override;

    quint16 componentType() const;
    // Shows the selected components of the kind. Safe without an open project and without the
    // main window.
    virtual void refresh() = 0;

    // Text grey in every colour group: values that are only shown.
    static QPalette greyPalette();
    // A pink base: a value that fails its design check.
    static QPalette issuePalette();

protected:
    // Reloads m_ListComponentIDs from the selection of the kind, in pick order.
    void reloadSelection();
    // The current scenario of the open project, null without one.
    static Data_Scenario *currentScenario();
    // The first selected ID, invalid when none is selected; every edit acts on it.
    ComponentID firstID() const;

    // A row label; with fixedWidth it takes the panel's label width.
    QLabel *newLabel(const QString &text, bool fixedWidth);
    static void setFixedWidthOf(QWidget *widget, int width);
    // Read-only and grey, for values that are only shown.
    static void makeShownOnly(QLineEdit *field);
    // Editable on the default palette, or shown only.
    static void setEditable(QLineEdit *field, bool editable);
    // A checkable lock button beside a field, icon by its state.
    QPushButton *newLockButton(const QString &objectName);
    static void setLockButton(QPushButton *button, bool locked);
    // "Varies" in a read-only grey field: several components are selected.
    static void showVaries(QLineEdit *field);

    QList<ComponentID> m_ListComponentIDs;
    QFormLayout *m_FormLayout;

private:
    quint16 m_ComponentType;
};
