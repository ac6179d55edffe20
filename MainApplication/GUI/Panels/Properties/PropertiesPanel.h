#pragma once

#include <QList>
#include <QWidget>

class PropertiesPanel_SubPanel;
class QComboBox;
class QLabel;

// The right-hand pane of the main window: the current scenario (the user may switch it), the
// selection counted per component kind, and below "Properties:" the sub-panel of the chosen kind.
// It also gives the widths that keep every row of every sub-panel aligned.
class PropertiesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PropertiesPanel(QWidget *parent = nullptr);
    ~PropertiesPanel() override;

    // Refills the scenario combo, rebuilds the selection combo when the selection changed and
    // shows the chosen kind's sub-panel. Only while a project is open.
    void refresh();
    // Shows and refreshes the sub-panel of the chosen kind, if it has one, and hides the others.
    void showForms();
    void hideForms();

    // The component type whose sub-panel is shown; 0 shows none.
    quint16 selectionType() const;
    // The sub-panel of the component type, null for a kind without one.
    PropertiesPanel_SubPanel *subPanel(quint16 componentType) const;

    static int widthLabel();
    static int widthEntryWithoutLockButton();
    static int widthEntryWithLockButton();
    static int widthLockButton();
    static int widthEntryNarrow();

public Q_SLOTS:
    void comboBox_Scenario_Activated(int index);
    void comboBox_Selection_IndexChanged(int index);

private:
    void refreshSelection();
    void addSubPanel(PropertiesPanel_SubPanel *subPanel);

    QComboBox *m_ComboBox_Scenario;
    QComboBox *m_ComboBox_Selection;
    QLabel *m_Label_Properties;
    // In the order they stack in the panel.
    QList<PropertiesPanel_SubPanel *> m_SubPanels;
    // The component type of each entry of the selection combo, 0 for the Items entry.
    QList<quint16> m_ListSelectionTypes;
    quint16 m_SelectionType;
    // How many components the selection combo counts: a selection changed while no project was
    // open (its changes were not refreshed) still rebuilds it.
    qsizetype m_SelectionCountShown;
};
