#pragma once

#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/NetworkFixture.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel_SubPanel.h"
#include "GUI/Panels/Properties/QLineEditWithUnits.h"
#include "GuiFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QUndoStack>

#include <memory>

// A new project in the real main window, active so that fields take the keyboard focus, with the
// automated design off (the values typed stay as typed) and one conduit C1 from A (top 102.00) to
// B (top 101.50), 50 m apart, of the catalog "Test Pipes": 300 mm inside, 50 mm walls, cover at
// least 1.20 m; a second size of 450 mm. Inverts 100.00 and 99.50, so:
//   obvert 100.30 / 99.80, bottom 99.95 / 99.45, top 100.35 / 99.85, slope 0.5 / 50 = 1.00 %.
class PropertiesPanelFixture : public GuiFixture
{
public:
    PropertiesPanelFixture()
    {
        QVERIFY(clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        CommandManager::disableAutomaticDesignUpdating();
        project = ProgramManager::activeProject();
        scenario = project->currentScenario();
        pipes = new Data_Catalog_Conduit_Pipe;
        pipes->m_Name = QStringLiteral("Test Pipes");
        pipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        pipes->addRecord(0, QStringLiteral("300mm"), QStringLiteral("300"), 0.3, 0.0, 0.05, false, 120.0,
                         0.005, 0.1, 1.2);
        pipes->addRecord(0, QStringLiteral("450mm"), QStringLiteral("450"), 0.45, 0.0, 0.06, false, 120.0,
                         0.004, 0.1, 1.2);
        project->catalogManager()->m_ListCatalogs_Conduit_Pipe.append(pipes);
        net = std::make_unique<NetworkFixture>(scenario);
        nodeA = net->node(QStringLiteral("A"), QPointF(0, 0));
        nodeA->setTop(102.0);
        nodeB = net->node(QStringLiteral("B"), QPointF(50, 0));
        nodeB->setTop(101.5);
        conduit = net->conduit(nodeA, nodeB, pipes, 0);
        conduit->setName(QStringLiteral("C1"));
        conduit->setInvertUS(100.0);
        conduit->setInvertDS(99.5);
    }

    ~PropertiesPanelFixture()
    {
        Data_ProjectOptions::setDefaultOptions();
    }

    static PropertiesPanel *panel()
    {
        return GuiManager::propertiesPanel();
    }

    static PropertiesPanel_SubPanel *subPanel(quint16 type)
    {
        return panel()->subPanel(type);
    }

    template <typename Widget = QLineEditWithUnits> static Widget *child(quint16 type, const char *name)
    {
        Widget *found = subPanel(type)->findChild<Widget *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    static QComboBox *combo(const char *name)
    {
        return panel()->findChild<QComboBox *>(QString::fromLatin1(name));
    }

    static QStringList texts(const QComboBox *box)
    {
        QStringList list;
        for (int index = 0; index < box->count(); ++index)
            list.append(box->itemText(index));
        return list;
    }

    // The sub-panels that show, by kind.
    static QList<quint16> shownKinds()
    {
        QList<quint16> kinds;
        for (PropertiesPanel_SubPanel *sub : panel()->findChildren<PropertiesPanel_SubPanel *>())
            if (sub->isVisible())
                kinds.append(sub->componentType());
        return kinds;
    }

    int undoSteps() const
    {
        return int(scenario->m_UndoStack->count());
    }

    // A click into the field (its selection is made once the click is over).
    static void enter(QLineEdit *field)
    {
        QTest::mouseMove(field, QPoint(5, field->height() / 2));
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
        QCoreApplication::processEvents();
    }

    // Enters the field, types over what it shows (selecting it all first, as a field that is
    // entered already keeps its cursor), and presses Return, as a user does.
    static void type(QLineEdit *field, const QString &text)
    {
        enter(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Moves onto the field's lock button, as the mouse does, and clicks it.
    static void clickLock(QLineEditWithUnits *field)
    {
        QTest::mouseMove(field->lockButton());
        QTest::mouseClick(field->lockButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    static bool marked(const QWidget *field)
    {
        return field->palette().brush(QPalette::Active, QPalette::Base).color() == QColor(255, 150, 150);
    }

    Data_Project *project = nullptr;
    Data_Scenario *scenario = nullptr;
    Data_Catalog_Conduit_Pipe *pipes = nullptr;
    std::unique_ptr<NetworkFixture> net;
    Data_Component_Node *nodeA = nullptr;
    Data_Component_Node *nodeB = nullptr;
    Data_Component_Conduit *conduit = nullptr;
};
