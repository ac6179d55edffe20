// The components panel as the user sees it: Undo and Redo following the history, one button per
// custom node type with its hotkey letter, nothing of the project without one; the tool buttons
// and the plan's hotkeys starting the drawing tools, the highlight of the tool in use, and the
// keyboard going to the plan once a tool starts from the panel.

#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "GUI/GuiFixture.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_View.h"
#include "Support/TestRegistry.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QImage>
#include <QPushButton>
#include <QScreen>

namespace {

// Pixels darker than the panel's background in the margin left of the buttons, at the height of
// the button's hotkey letter.
int componentsPanelMarginInk(ComponentsPanel *panel, int buttonTop)
{
    const QImage image = panel->grab().toImage();
    int ink = 0;
    for (int y = std::max(0, buttonTop + 4); y < std::min(image.height(), buttonTop + 18); ++y)
        for (int x = 0; x < 7; ++x)
            if (qGray(image.pixel(x, y)) < 170)
                ++ink;
    return ink;
}

// The panel's left margin, where the hotkey letters stand, as the screen shows it (the window's
// backing store) and as a fresh paint draws it: the same when the letters stand beside the buttons.
bool componentsPanelMarginMatches(QWidget *window, ComponentsPanel *panel, bool warn)
{
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    const QImage painted = panel->grab().toImage();
    const QPoint origin = panel->mapTo(window, QPoint(0, 0));
    for (int y = 0; y < panel->height(); ++y)
        for (int x = 0; x < 7; ++x)
            if (shown.pixel(origin.x() + x, origin.y() + y) != painted.pixel(x, y)) {
                if (warn)
                    qWarning("margin pixel (%d, %d) differs on the screen", x, y);
                return false;
            }
    return true;
}

// The screen catches up with the queued paint; on a loaded machine that may take more than one
// pass of the event loop, so wait for it rather than for a fixed time.
bool componentsPanelMarginShownAsPainted(QWidget *window, ComponentsPanel *panel)
{
    if (QTest::qWaitFor([&] { return componentsPanelMarginMatches(window, panel, false); }, 2000))
        return true;
    return componentsPanelMarginMatches(window, panel, true);
}

const QColor k_ComponentsPanelHighlight(102, 178, 255);

bool componentsPanelHighlighted(QPushButton *button)
{
    return button->palette().color(QPalette::Active, QPalette::Button) == k_ComponentsPanelHighlight &&
           button->palette().color(QPalette::Inactive, QPalette::Button) == k_ComponentsPanelHighlight;
}

// The highlighted buttons among the panel's push buttons, by text.
QStringList componentsPanelHighlightedButtons(ComponentsPanel *panel)
{
    QStringList texts;
    for (QPushButton *button : panel->findChildren<QPushButton *>())
        if (componentsPanelHighlighted(button))
            texts.append(button->text());
    return texts;
}

QPushButton *componentsPanelButton(ComponentsPanel *panel, const QString &text)
{
    for (QPushButton *button : panel->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The keys go where the user's keyboard goes: to the widget with the focus.
void componentsPanelKey(Qt::Key key)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, key);
}

// The main window shown and active with a new project.
void componentsPanelNewProject(GuiFixture &f)
{
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QVERIFY(f.clickMenuEntry("File", "New"));
    // The closed menu leaves the main window active again.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    CommandManager::disableAutomaticDesignUpdating();
}

} // namespace

using PanelTool = Plan_ComponentPreviewManager::WaitingFor;
Q_DECLARE_METATYPE(PanelTool)

class tst_ComponentsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoRedoAndCustomNodeTypes()
    {
        GuiFixture f;
        ComponentsPanel *panel = GuiManager::componentsPanel();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QVERIFY(!panel->isEnabled());
        QVERIFY(panel->customNodeTypeButtons().isEmpty());
        QCOMPARE(panel->undoButton()->toolTip(), QStringLiteral("Hotkey: Ctrl+Z"));
        QCOMPARE(panel->redoButton()->toolTip(), QStringLiteral("Hotkey: Ctrl+Y"));

        QVERIFY(f.clickMenuEntry("File", "New"));
        QVERIFY(panel->isEnabled());
        const QList<Data_CustomNodeType> &types =
            ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes;
        QVERIFY(!types.isEmpty());
        QCOMPARE(panel->customNodeTypeButtons().size(), types.size());
        for (qsizetype i = 0; i < types.size(); ++i)
            QCOMPARE(panel->customNodeTypeButtons().at(i)->text(), types.at(i).shortName());
        QVERIFY(!panel->undoButton()->isEnabled());
        QVERIFY(!panel->redoButton()->isEnabled());

        // A hotkey letter beside the first type's button, none beside a type without a hotkey.
        ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes[0].m_Hotkey =
            QStringLiteral("M");
        ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes[1].m_Hotkey.clear();
        panel->refreshCustomNodeTypeButtons();
        QTest::qWait(0);
        QVERIFY(componentsPanelMarginInk(panel, panel->customNodeTypeButtons().at(0)->geometry().top()) > 0);
        QCOMPARE(componentsPanelMarginInk(panel, panel->customNodeTypeButtons().at(1)->geometry().top()), 0);

        CommandManager::disableAutomaticDesignUpdating();
        const ComponentID node = CommandManager::Data::Node::createCustom(QPointF(5, 5), 0, 0.0);
        QVERIFY(panel->undoButton()->isEnabled());
        QVERIFY(!panel->redoButton()->isEnabled());
        QTest::mouseClick(panel->undoButton(), Qt::LeftButton);
        QVERIFY(!DataGetter::Component::node(node, ProgramManager::activeProject()->currentScenario())
                     .hasValue());
        QVERIFY(!panel->undoButton()->isEnabled());
        QVERIFY(panel->redoButton()->isEnabled());
        QTest::mouseClick(panel->redoButton(), Qt::LeftButton);
        QVERIFY(
            DataGetter::Component::node(node, ProgramManager::activeProject()->currentScenario()).hasValue());
        QVERIFY(panel->undoButton()->isEnabled());
        QVERIFY(!panel->redoButton()->isEnabled());

        // Without a project: no buttons and no letters.
        const int firstTop = panel->customNodeTypeButtons().at(0)->geometry().top();
        ProgramManager::closeProject();
        QVERIFY(panel->customNodeTypeButtons().isEmpty());
        QCOMPARE(componentsPanelMarginInk(panel, firstTop), 0);
    }

    // The letters move with their buttons at once: after File > New, File > Open and a change of
    // the custom node types, the screen shows them where a fresh paint puts them.
    void hotkeyLettersFollowTheButtonsOnScreen()
    {
        GuiFixture f;
        ComponentsPanel *panel = GuiManager::componentsPanel();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QVERIFY(componentsPanelMarginShownAsPainted(f.window, panel));
        f.newSavedProject(QStringLiteral("letters.mv"));
        QVERIFY(!panel->customNodeTypeButtons().isEmpty());
        QVERIFY(componentsPanelMarginShownAsPainted(f.window, panel));

        ProgramManager::closeProject();
        QVERIFY(componentsPanelMarginShownAsPainted(f.window, panel));
        f.dialogs.fileAnswers = {f.folder.filePath(QStringLiteral("letters.mv"))};
        QVERIFY(f.clickMenuEntry(QStringLiteral("File"), QStringLiteral("Open")));
        QVERIFY(!panel->customNodeTypeButtons().isEmpty());
        QVERIFY(componentsPanelMarginShownAsPainted(f.window, panel));

        QList<Data_CustomNodeType> &types =
            ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes;
        types.append(types.first());
        panel->refreshCustomNodeTypeButtons();
        QVERIFY(componentsPanelMarginShownAsPainted(f.window, panel));
    }

    void toolButtonStartsItsToolWithThePlanFocused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<PanelTool>("tool");
        QTest::newRow("pipe") << "Pipe"
                              << "P" << PanelTool::ConduitStart;
        QTest::newRow("link") << "Link"
                              << "L" << PanelTool::FlowLinkComponent1;
        QTest::newRow("catchment") << "Storm Catchment"
                                   << "R" << PanelTool::CatchmentPosition;
        QTest::newRow("constant flow") << "Constant Flow"
                                       << "F" << PanelTool::FlowInputPosition;
        QTest::newRow("control device") << "Control Device"
                                        << "O" << PanelTool::ControlDevicePosition;
        QTest::newRow("storage") << "Storage"
                                 << "S" << PanelTool::StorageAreaPosition;
    }

    void toolButtonStartsItsToolWithThePlanFocused()
    {
        QFETCH(QString, text);
        QFETCH(QString, letter);
        QFETCH(PanelTool, tool);
        GuiFixture f;
        componentsPanelNewProject(f);
        ComponentsPanel *panel = GuiManager::componentsPanel();
        QPushButton *button = componentsPanelButton(panel, text);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Add %1\nHotkey: %2").arg(text, letter));
        QVERIFY(componentsPanelMarginInk(panel, button->geometry().top()) > 0);
        // The text has the room the style asks for around it.
        QVERIFY2(button->width() >= button->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(button->width()).arg(button->sizeHint().width())));

        // A selection is dropped as the tool starts.
        const ComponentID node = CommandManager::Data::Node::createCustom(QPointF(5, 5), 0, 0.0);
        SelectionManager::selectComponent_Single_Reset(node);
        // A clicked button takes the keyboard focus.
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), tool);
        QVERIFY(SelectionManager::currentSelection_All().isEmpty());
        QCOMPARE(componentsPanelHighlightedButtons(panel), QStringList{text});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(PlanManager::currentView()));

        // Escape reaches the plan without a click into it and ends the tool and the highlight.
        componentsPanelKey(Qt::Key_Escape);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::None);
        QVERIFY(componentsPanelHighlightedButtons(panel).isEmpty());

        // The same letter on the plan starts the same tool.
        componentsPanelKey(Qt::Key(Qt::Key_A + (letter.at(0).unicode() - 'A')));
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), tool);
        QCOMPARE(componentsPanelHighlightedButtons(panel), QStringList{text});
        componentsPanelKey(Qt::Key_Escape);
    }

    void customNodeTypeHotkeysAndHighlight()
    {
        GuiFixture f;
        componentsPanelNewProject(f);
        ComponentsPanel *panel = GuiManager::componentsPanel();
        QList<Data_CustomNodeType> &types =
            ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes;
        QVERIFY(types.size() >= 2);
        // The second type takes F, the letter of the constant flows; the first has no hotkey.
        for (Data_CustomNodeType &type : types)
            type.m_Hotkey.clear();
        types[1].m_Hotkey = QStringLiteral("f");
        panel->refreshCustomNodeTypeButtons();

        // Ctrl or Shift alone starts nothing, also with a type that has no hotkey.
        PlanManager::currentView()->setFocus();
        componentsPanelKey(Qt::Key_Control);
        componentsPanelKey(Qt::Key_Shift);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::None);

        componentsPanelKey(Qt::Key_F);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::NodePosition);
        QCOMPARE(Plan_ComponentPreviewManager::previewCustomNodeTypeIndex(), 1);
        QCOMPARE(componentsPanelHighlightedButtons(panel), QStringList{types.at(1).shortName()});
        componentsPanelKey(Qt::Key_Escape);
        QVERIFY(componentsPanelHighlightedButtons(panel).isEmpty());

        // The first type's button starts its node tool; the plan takes the keyboard, and the
        // first click places a node and draws a pipe on from it, the next node of the same type.
        panel->customNodeTypeButtons().at(0)->setFocus();
        QTest::mouseClick(panel->customNodeTypeButtons().at(0), Qt::LeftButton);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::NodePosition);
        QCOMPARE(Plan_ComponentPreviewManager::previewCustomNodeTypeIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(PlanManager::currentView()));
        QCOMPARE(componentsPanelHighlightedButtons(panel), QStringList{types.at(0).shortName()});
        QWidget *viewport = PlanManager::currentView()->viewport();
        const QPoint centre = viewport->rect().center();
        QTest::mouseMove(viewport, centre);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
        QCOMPARE(ProgramManager::activeProject()->currentScenario()->listNodes().size(), 1);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::ConduitEnd);
        QCOMPARE(componentsPanelHighlightedButtons(panel), QStringList{types.at(0).shortName()});
        // The hotkey switches the next node's type, and the highlight follows.
        QTest::mouseMove(viewport, centre + QPoint(60, 0));
        componentsPanelKey(Qt::Key_F);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::ConduitEnd);
        QCOMPARE(Plan_ComponentPreviewManager::previewCustomNodeTypeIndex(), 1);
        QCOMPARE(componentsPanelHighlightedButtons(panel), QStringList{types.at(1).shortName()});
        componentsPanelKey(Qt::Key_Escape);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::None);
        QVERIFY(componentsPanelHighlightedButtons(panel).isEmpty());
    }

    void pipeClickedWhileALinkIsDrawnEndsTheLinkTool()
    {
        GuiFixture f;
        componentsPanelNewProject(f);
        ComponentsPanel *panel = GuiManager::componentsPanel();
        QTest::mouseClick(componentsPanelButton(panel, QStringLiteral("Link")), Qt::LeftButton);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::FlowLinkComponent1);
        QCOMPARE(componentsPanelHighlightedButtons(panel), QStringList{QStringLiteral("Link")});
        QTest::mouseClick(componentsPanelButton(panel, QStringLiteral("Pipe")), Qt::LeftButton);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::ConduitStart);
        QVERIFY(!Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::FlowLinkPreview)
                     ->isVisible());
        QCOMPARE(componentsPanelHighlightedButtons(panel), QStringList{QStringLiteral("Pipe")});
        componentsPanelKey(Qt::Key_Escape);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), PanelTool::None);
    }
};

MORNVALE_TEST(tst_ComponentsPanel);
#include "tst_ComponentsPanel.moc"
