#pragma once

#include "PropertiesPanel_SubPanel.h"

class QComboBox;

// Places a node's plan label: automatically in one of eight directions from the node, or manually
// at a stored centre. With several labels both combos read "Varies"; an edit acts on the first.
class PropertiesPanel_NodeLabel : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_NodeLabel(QWidget *parent);
    void refresh() override;

private Q_SLOTS:
    void comboBox_PositionType_Activated(int index);
    void comboBox_AutomaticPositionAlignment_Activated(int index);

private:
    QComboBox *m_ComboBox_PositionType;
    QComboBox *m_ComboBox_AutomaticPositionAlignment;
};
