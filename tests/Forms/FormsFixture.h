#pragma once

#include "Commands/CommandManager.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/GuiFixture.h"
#include "Results/AutomatedDesignCalculations.h"
#include "SaveLoad/ProjectLevelDump.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A form's widget by its object name; the test fails when the form has none.
template <typename Widget> Widget *formWidget(QDialog *form, const char *name)
{
    Widget *widget = form->findChild<Widget *>(QLatin1String(name));
    if (!widget)
        qWarning("The form has no %s.", name);
    return widget;
}

inline void clickButton(QDialog *form, const char *name)
{
    QTest::mouseClick(formWidget<QPushButton>(form, name), Qt::LeftButton);
}

// Replaces the field's text as a user does: select all, type.
inline void typeInto(QDialog *form, const char *name, const QString &text)
{
    QLineEdit *edit = formWidget<QLineEdit>(form, name);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Walks the combo box to the item with the keyboard, as a user does; each step is an activation.
inline void chooseItem(QComboBox *combo, int index)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Clicks a check box or radio button on its indicator, at its left end: a click in the middle of
// a wide button may land beyond its text, where it does nothing.
inline void clickToggle(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

inline bool isMarkedInvalid(QLineEdit *edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Base) == QColor(255, 150, 150);
}

// Records what a dialog's commit ran, in order, with the state each step found: whether the undo
// history still held a step, and whether an autosave had been written since the project was saved.
class CommitRecorder
{
public:
    CommitRecorder()
    {
        AutomatedDesignCalculations::setDesignObserver([this] { record(QStringLiteral("design")); });
        GuiManager::setRefreshObserver([this] { record(QStringLiteral("refresh")); });
    }
    ~CommitRecorder()
    {
        AutomatedDesignCalculations::setDesignObserver({});
        GuiManager::setRefreshObserver({});
    }
    CommitRecorder(const CommitRecorder &) = delete;
    CommitRecorder &operator=(const CommitRecorder &) = delete;

    QStringList steps;

private:
    void record(const QString &step)
    {
        // Only what runs while a dialog is open: the menus' own refreshes are not the commit's.
        if (!QApplication::activeModalWidget())
            return;
        steps.append(QStringLiteral("%1 undo:%2 autosaved:%3")
                         .arg(step)
                         .arg(CommandManager::canUndo() ? 1 : 0)
                         .arg(SaveLoadManager::wasLastSaveAnAutosave() ? 1 : 0));
    }
};

// An open project with one undoable step, saved, so that the undo history and the autosave mark
// show what a commit does to them.
inline void openProjectWithUndoStep(GuiFixture &fixture)
{
    QVERIFY(fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
    QVERIFY(CommandManager::Data::Node::createCustom(QPointF(5, 5), 0, 0.0).isValid());
    fixture.dialogs.fileAnswers = {fixture.folder.filePath(QStringLiteral("project.mv"))};
    QVERIFY(fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("Save As")));
    QVERIFY(CommandManager::canUndo());
    QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
}

// Saves the open project, opens the file again and compares everything project-wide that the file
// holds: what a dialog accepted must come back from the file.
inline void checkSavedAndReopened(GuiFixture &fixture)
{
    const QStringList before = projectLevelDump(ProgramManager::activeProject());
    QVERIFY(fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("Save")));
    const QString path = ProgramManager::activeProjectFilePath();
    QVERIFY(!path.isEmpty());
    ProgramManager::closeProject();
    ProgramManager::openProject(path, false);
    QVERIFY(ProgramManager::activeProject());
    QCOMPARE(projectLevelDump(ProgramManager::activeProject()), before);
}
