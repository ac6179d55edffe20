#pragma once

#include "PropertiesPanel_SubPanel.h"
#include "UnitsManager.h"

class Data_Component_Catchment;
class QCheckBox;
class QLineEdit;
class QLineEditWithUnits;

// Names one catchment and edits its area, runoff coefficient and time of concentration; switches
// it between values typed in by hand and values derived from its land-use table, which it opens;
// shows its outlet and its rational peak flow. Stored values that the layer rules reject show on a
// light-red base. Hidden unless exactly one catchment is selected.
class PropertiesPanel_Catchment : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_Catchment(QWidget *parent);
    void refresh() override;

public Q_SLOTS:
    void lineEdit_Name_EditingFinished();
    void lineEdit_Area_EditingFinished();
    void lineEdit_RunoffCoef_EditingFinished();
    void lineEdit_TimeOfConc_EditingFinished();
    void checkBox_LandUseToggle_Toggled(bool checked);
    void pushButton_Table_Clicked();

private:
    // The catchment of the first selected ID in the current scenario, null when it is not there.
    Data_Component_Catchment *catchment() const;
    QLineEditWithUnits *newField(const QString &objectName, UnitRole role);

    QLineEdit *m_LineEdit_Name;
    QLineEditWithUnits *m_LineEdit_Area;
    QLineEditWithUnits *m_LineEdit_RunoffCoef;
    QLineEditWithUnits *m_LineEdit_TimeOfConc;
    QLineEdit *m_LineEdit_Outlet;
    QLineEditWithUnits *m_LineEdit_PeakFlow;
    QCheckBox *m_CheckBox_LandUseToggle;
    QPushButton *m_PushButton_Table;
};
