#pragma once

#include "Application/AppDataSandbox.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "GUI/GuiManager.h"
#include "GUI/MainWindow.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/DialogScript.h"
#include "Support/PopUpRecorder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The real main window on a sandboxed home and application-data folder, with every dialog and
// pop-up scripted: the user's side of the program as the tests drive it.
class GuiFixture
{
public:
    GuiFixture()
    {
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        // Valid default units: a new project starts without asking for them.
        sandbox.writeConfig(
            "DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n");
        GuiManager::init();
        window = GuiManager::mainWindow();
    }

    ~GuiFixture()
    {
        MainWindow::setExporter_StormSewerDesignSheet({});
        MainWindow::setExporter_RationalStorageDesignSheets({});
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        GuiManager::reset();
    }

    GuiFixture(const GuiFixture &) = delete;
    GuiFixture &operator=(const GuiFixture &) = delete;

    QMenu *menu(const QString &title) const
    {
        for (QAction *action : window->menuBar()->actions())
            if (action->text() == title)
                return action->menu();
        return nullptr;
    }

    // Opens the menu with a click on the menu bar and clicks the entry, as a user would. False when
    // the menu does not open (it is disabled) or has no such entry, or the entry is disabled.
    bool clickMenuEntry(const QString &menuTitle, const QString &entryText) const
    {
        QMenu *opened = menu(menuTitle);
        if (!opened)
            return false;
        QMenuBar *bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(opened->menuAction()).center());
        if (!opened->isVisible())
            return false;
        QAction *entry = nullptr;
        for (QAction *action : opened->actions())
            if (action->text() == entryText)
                entry = action;
        if (!entry || !entry->isEnabled()) {
            opened->hide();
            return false;
        }
        QTest::mouseClick(opened, Qt::LeftButton, {}, opened->actionGeometry(entry).center());
        return true;
    }

    // File > New, then File > Save As into the folder under the name.
    void newSavedProject(const QString &name)
    {
        QVERIFY(clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        dialogs.fileAnswers = {folder.filePath(name)};
        QVERIFY(clickMenuEntry(QStringLiteral("File"), QStringLiteral("Save As")));
        QCOMPARE(popUps.messages.last().text, QStringLiteral("Project file saved successfully."));
    }

    AppDataSandbox sandbox;
    QTemporaryDir folder;
    DialogScript dialogs;
    PopUpRecorder popUps;
    MainWindow *window = nullptr;
};
