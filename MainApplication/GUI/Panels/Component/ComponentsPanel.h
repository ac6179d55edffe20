#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The tool panel at the left of the main window: undo and redo, then one button per custom node
// type of the open project with its hotkey letter painted in the left margin.
class ComponentsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ComponentsPanel(QWidget *parent = nullptr);

    // Undo and Redo enabled as the current scenario's history allows.
    void refresh();
    // One button per custom node type of the open project; none without an open project.
    void refreshCustomNodeTypeButtons();
    QList<QPushButton *> customNodeTypeButtons() const;
    QPushButton *undoButton() const;
    QPushButton *redoButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void pushButton_Undo_Clicked();
    void pushButton_Redo_Clicked();

private:
    QVBoxLayout *m_Layout;
    QHBoxLayout *m_UndoRedoLayout;
    QVBoxLayout *m_CustomNodeTypeLayout;
    QPushButton *m_UndoButton;
    QPushButton *m_RedoButton;
    QLabel *m_NodesLabel;
    QList<QPushButton *> m_CustomNodeTypeButtons;
};
