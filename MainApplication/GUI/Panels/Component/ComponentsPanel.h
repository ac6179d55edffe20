#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The tool panel at the left of the main window: undo and redo, one button per custom node type
// of the open project, and the fixed buttons of the other drawing tools, each with its hotkey
// letter painted in the left margin. The button of the tool in use is highlighted.
class ComponentsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ComponentsPanel(QWidget *parent = nullptr);

    // Undo and Redo enabled as the current scenario's history allows, and the highlight.
    void refresh();
    // One button per custom node type of the open project; none without an open project.
    void refreshCustomNodeTypeButtons();
    // Marks the button of the drawing tool in use (the drawing tools call it as they change).
    void highlightActivePreviewButton();
    QList<QPushButton *> customNodeTypeButtons() const;
    QPushButton *undoButton() const;
    QPushButton *redoButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void pushButton_Undo_Clicked();
    void pushButton_Redo_Clicked();
    void pushButton_Conduit_Pipe_Clicked();
    void pushButton_Conduit_Link_Clicked();
    void pushButton_FlowInput_StormCatchment_Clicked();
    void pushButton_FlowInput_FlowInput_Clicked();
    void pushButton_ControlDevice_Clicked();
    void pushButton_StorageArea_Clicked();
    void pushButton_CustomNodeType_Clicked();

private:
    QLabel *addGroupLabel(const QString &text);
    QPushButton *addToolButton(const QString &objectName, const QString &text, const QString &hotkey);
    // The keys of the tool just started (Escape, R, the node type hotkeys) go to the plan.
    static void focusPlan();
    QPushButton *activePreviewButton() const;

    QVBoxLayout *m_Layout;
    QHBoxLayout *m_UndoRedoLayout;
    QVBoxLayout *m_CustomNodeTypeLayout;
    QPushButton *m_UndoButton;
    QPushButton *m_RedoButton;
    QLabel *m_NodesLabel;
    QLabel *m_FlowLinksLabel;
    QPushButton *m_PipeButton;
    QPushButton *m_LinkButton;
    QLabel *m_FlowInputsLabel;
    QPushButton *m_StormCatchmentButton;
    QPushButton *m_ConstantFlowButton;
    QLabel *m_QuantityControlLabel;
    QPushButton *m_ControlDeviceButton;
    QPushButton *m_StorageButton;
    QList<QPushButton *> m_CustomNodeTypeButtons;
    // The fixed tool buttons with their hotkey letters, in panel order.
    QList<QPair<QPushButton *, QString>> m_ToolButtons;
    QPushButton *m_HighlightedButton = nullptr;
};
