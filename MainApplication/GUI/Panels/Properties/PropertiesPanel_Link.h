#pragma once

#include "PropertiesPanel_SubPanel.h"

class QLineEdit;

// Shows a flow link's name and the names of its two ends; it edits nothing. With several links
// every field reads "Varies".
class PropertiesPanel_Link : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_Link(QWidget *parent);
    void refresh() override;

private:
    QLineEdit *m_LineEdit_Name;
    QLineEdit *m_LineEdit_Source;
    QLineEdit *m_LineEdit_Target;
};
