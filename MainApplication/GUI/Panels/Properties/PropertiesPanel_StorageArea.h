#pragma once

#include "PropertiesPanel_SubPanel.h"
#include "UnitsManager.h"

class Data_Component_StorageArea;
class QComboBox;
class QLineEdit;
class QLineEditWithUnits;
class QPushButton;

// Shows and edits one selected storage area: name, what its bottom is measured from, the fixed
// bottom or the adjustment of a relative one, and the bottom, top, depth and volume of its
// stage-storage table, which "Edit Storage Table" opens. Hidden unless exactly one is selected.
class PropertiesPanel_StorageArea : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_StorageArea(QWidget *parent);
    void refresh() override;

public Q_SLOTS:
    void lineEdit_Name_EditingFinished();
    void lineEdit_RelativeBottomElevationAdjustment_EditingFinished();
    void lineEdit_Bottom_EditingFinished();
    void pushButton_Curve_Clicked();
    void comboBox_BottomRelativeTo_Activated(int index);

private:
    // The storage area of the first selected ID in the current scenario, null when it is not there.
    Data_Component_StorageArea *storageArea() const;
    QLineEditWithUnits *newField(const QString &objectName, UnitRole role);

    QLineEdit *m_LineEdit_Name;
    QComboBox *m_ComboBox_BottomRelativeTo;
    QLineEditWithUnits *m_LineEdit_Bottom;
    QLineEditWithUnits *m_LineEdit_RelativeBottomElevationAdjustment;
    QLineEditWithUnits *m_LineEdit_Top;
    QLineEditWithUnits *m_LineEdit_TotalDepth;
    QLineEditWithUnits *m_LineEdit_TotalVolume;
    QPushButton *m_PushButton_Curve;
};
