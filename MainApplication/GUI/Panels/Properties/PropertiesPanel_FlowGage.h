#pragma once

#include "PropertiesPanel_SubPanel.h"

class QLineEdit;

// Names a flow gauge and shows the peak flows measured at it, in m3/s whatever the project's
// units. With several gauges every field reads "Varies".
class PropertiesPanel_FlowGage : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_FlowGage(QWidget *parent);
    void refresh() override;

public Q_SLOTS:
    void lineEdit_Name_EditingFinished();

private:
    QLineEdit *m_LineEdit_Name;
    QLineEdit *m_LineEdit_DesignSheet;
    QLineEdit *m_LineEdit_Unmitigated;
    QLineEdit *m_LineEdit_Mitigated;
};
