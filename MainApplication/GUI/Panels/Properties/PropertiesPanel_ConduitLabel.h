#pragma once

#include "PropertiesPanel_SubPanel.h"

class QComboBox;

// Places a conduit's plan label: automatically along the conduit, or manually at a stored centre.
// With several labels the combo reads "Varies"; an edit acts on the first.
class PropertiesPanel_ConduitLabel : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_ConduitLabel(QWidget *parent);
    void refresh() override;

private Q_SLOTS:
    void comboBox_PositionType_Activated(int index);

private:
    QComboBox *m_ComboBox_PositionType;
};
