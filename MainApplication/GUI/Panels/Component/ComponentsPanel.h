#pragma once

#include <QWidget>

// The panel of undo, redo and the buttons for new components.
class ComponentsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ComponentsPanel(QWidget *parent = nullptr);
};
