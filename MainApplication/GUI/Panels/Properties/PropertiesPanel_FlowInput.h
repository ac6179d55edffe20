#pragma once

#include "PropertiesPanel_SubPanel.h"

class QLineEdit;
class QLineEditWithUnits;

// Names a constant flow input, edits its flow (never negative) and shows its outlet. Hidden unless
// exactly one flow input is selected.
class PropertiesPanel_FlowInput : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_FlowInput(QWidget *parent);
    void refresh() override;

public Q_SLOTS:
    void lineEdit_Name_EditingFinished();
    void lineEdit_Flow_EditingFinished();

private:
    QLineEdit *m_LineEdit_Name;
    QLineEditWithUnits *m_LineEdit_Flow;
    QLineEdit *m_LineEdit_Outlet;
};
