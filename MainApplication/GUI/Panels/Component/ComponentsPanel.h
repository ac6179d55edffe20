#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The panel of undo, redo and the buttons for new components.
class ComponentsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ComponentsPanel(QWidget *parent = nullptr);

    // One button per custom node type of the open project; none without an open project.
    void refreshCustomNodeTypeButtons();
    QList<QPushButton *> customNodeTypeButtons() const;

private:
    QVBoxLayout *m_Layout;
    QList<QPushButton *> m_CustomNodeTypeButtons;
};
