#pragma once

#include <QWidget>

// The panel whose sub-panels edit the selected components.
class PropertiesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PropertiesPanel(QWidget *parent = nullptr);
};
