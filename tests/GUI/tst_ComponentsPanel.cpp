// The components panel as the user sees it: Undo and Redo following the history, one button per
// custom node type with its hotkey letter, nothing of the project without one.

#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "GUI/GuiFixture.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "Support/TestRegistry.h"

#include <QImage>
#include <QPushButton>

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

} // namespace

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
        ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes[0].m_Hotkey = QStringLiteral("M");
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
        QVERIFY(!DataGetter::Component::node(node, ProgramManager::activeProject()->currentScenario()).hasValue());
        QVERIFY(!panel->undoButton()->isEnabled());
        QVERIFY(panel->redoButton()->isEnabled());
        QTest::mouseClick(panel->redoButton(), Qt::LeftButton);
        QVERIFY(DataGetter::Component::node(node, ProgramManager::activeProject()->currentScenario()).hasValue());
        QVERIFY(panel->undoButton()->isEnabled());
        QVERIFY(!panel->redoButton()->isEnabled());

        // Without a project: no buttons and no letters.
        const int firstTop = panel->customNodeTypeButtons().at(0)->geometry().top();
        ProgramManager::closeProject();
        QVERIFY(panel->customNodeTypeButtons().isEmpty());
        QCOMPARE(componentsPanelMarginInk(panel, firstTop), 0);
    }
};

MORNVALE_TEST(tst_ComponentsPanel);
#include "tst_ComponentsPanel.moc"
