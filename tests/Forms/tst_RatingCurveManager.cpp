// The rating-curve manager commits each operation as it makes it: editing (even cancelled) clears
// every undo history, runs the design, autosaves and refreshes; adding and importing only
// autosave; deleting is refused while a control device of any scenario uses the curve, and
// otherwise clears every undo history (no step may bring the curve back) and autosaves. Side files
// are proposed beside the project, under the curve's name.
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Forms/FormConventions.h"
#include "Forms/FormsFixture.h"
#include "Forms/RatingCurveFixture.h"
#include "Forms/TableEditing.h"
#include "GUI/Forms/Form_RatingCurveManager.h"
#include "Support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPixmap>
#include <QRegularExpression>
#include <QTableWidget>
#include <QUndoStack>

namespace {

QListWidget *curveList(QDialog *form)
{
    return formWidget<QListWidget>(form, "listWidget_RatingCurveNames");
}

QStringList listedNames(QDialog *form)
{
    QStringList names;
    for (int row = 0; row < curveList(form)->count(); ++row)
        names.append(curveList(form)->item(row)->text());
    return names;
}

void clickCurve(QDialog *form, int row)
{
    QListWidget *list = curveList(form);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Project > Rating Curves, with the manager's own script in front of the editor's scripts.
void openManager(GuiFixture &fixture, const DialogScript::FormScript &manager,
                 const QList<DialogScript::FormScript> &editors = {})
{
    fixture.dialogs.forms = QList<DialogScript::FormScript>({manager}) + editors;
    QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Rating Curves")));
    QVERIFY(fixture.dialogs.forms.isEmpty());
}

// A control device of the current scenario that uses the curve.
Data_Component_ControlDevice *addCurveDevice(const QPointF &position, Data_RatingCurve *curve)
{
    using namespace CommandManager::Data;
    const ComponentID id = ControlDevice::create(position);
    ControlDevice::controlType(id, ControlTypeCodes::RatingCurve);
    ControlDevice::ratingCurve(id, curve);
    Data_Component_ControlDevice *device = ProgramManager::activeProject()->currentScenario()->listControlDevices().last();
    return device->ratingCurve() == curve ? device : nullptr;
}

void typeTwoPoints(QDialog *editor)
{
    auto *table = editor->findChild<QTableWidget *>(QStringLiteral("tableWidget_RatingCurve"));
    typeRows(table, {{"0", "0"}, {"0.5", "0.2"}}, 0);
}

} // namespace

class tst_RatingCurveManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Edit (button or double click) runs the editor on the selected curve and then, whether it was
    // accepted or not, clears the histories before the design, autosaves and refreshes.
    void editCommitsEvenWhenCancelled_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("accept");
        QTest::newRow("Edit, Ok") << false << true;
        QTest::newRow("double click, Cancel") << true << false;
    }

    void editCommitsEvenWhenCancelled()
    {
        QFETCH(bool, doubleClick);
        QFETCH(bool, accept);
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        addProjectCurve(QStringLiteral("First"), RatingCurveRelativeToCodes::HeadAboveInvert, {{0, 0}, {1, 1}});
        Data_RatingCurve *second = addProjectCurve(QStringLiteral("Second"), RatingCurveRelativeToCodes::HeadAboveInvert,
                                                   {{0, 0}, {1, 2}});
        CommitRecorder recorder;
        openManager(
            fixture,
            [&](QDialog *form) {
                QCOMPARE(listedNames(form), QStringList({"First", "Second"}));
                if (doubleClick) {
                    QListWidget *list = curveList(form);
                    clickCurve(form, 1);
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                                       list->visualItemRect(list->item(1)).center());
                } else {
                    clickCurve(form, 1);
                    clickButton(form, "pushButton_Edit");
                }
                QCOMPARE(listedNames(form), QStringList({"First", accept ? "Renamed" : "Second"}));
                clickButton(form, "pushButton_Close");
                QVERIFY(!form->isVisible());
            },
            {[&](QDialog *editor) {
                QCOMPARE(formWidget<QLineEdit>(editor, "lineEdit_Name")->text(), QStringLiteral("Second"));
                typeInto(editor, "lineEdit_Name", QStringLiteral("Renamed"));
                clickButton(editor, accept ? "pushButton_Ok" : "pushButton_Cancel");
            }});
        QCOMPARE(second->name(), accept ? QStringLiteral("Renamed") : QStringLiteral("Second"));
        // The design ran before the histories were cleared; the autosave and the refresh came after.
        const QRegularExpression design(QStringLiteral("^design undo:\\d autosaved:0$"));
        QCOMPARE(recorder.steps.filter(design).size(), 1);
        QVERIFY(!CommandManager::canUndo());
        QCOMPARE(recorder.steps.filter(QStringLiteral("design")).size(), 1);
        QVERIFY(recorder.steps.last().startsWith(QStringLiteral("refresh")));
        QVERIFY(recorder.steps.last().endsWith(QStringLiteral("autosaved:1")));
    }

    // Add appends the curve made in the editor and autosaves, keeping the undo history; a cancelled
    // editor adds nothing.
    void addAutosavesOnly()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        addProjectCurve(QStringLiteral("First"), RatingCurveRelativeToCodes::HeadAboveInvert, {{0, 0}, {1, 1}});
        CommitRecorder recorder;
        openManager(
            fixture,
            [](QDialog *form) {
                clickButton(form, "pushButton_Add");
                QCOMPARE(listedNames(form), QStringList({"First"}));
                clickButton(form, "pushButton_Add");
                QCOMPARE(listedNames(form), QStringList({"First", "New Rating Curve"}));
                clickButton(form, "pushButton_Close");
            },
            {[](QDialog *editor) { clickButton(editor, "pushButton_Cancel"); },
             [](QDialog *editor) {
                 typeTwoPoints(editor);
                 clickButton(editor, "pushButton_Ok");
             }});
        QCOMPARE(projectCurves().size(), 2);
        QCOMPARE(curvePoints(projectCurves().last()), CurvePoints({{0.0, 0.0}, {0.5, 0.2}}));
        QVERIFY(recorder.steps.isEmpty());
        QVERIFY(CommandManager::canUndo());
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        checkSavedAndReopened(fixture);
    }

    // A curve that a device of another scenario uses cannot be deleted: the message names that
    // scenario and the device, and nothing changes.
    void deleteRefusedWhileUsed()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_RatingCurve *curve =
            addProjectCurve(QStringLiteral("Weir"), RatingCurveRelativeToCodes::HeadAboveInvert, {{0, 0}, {1, 1}});
        Data_ScenarioManager *scenarios = ProgramManager::activeProject()->scenarioManager();
        Data_Scenario *first = scenarios->currentScenario();
        auto *second = new Data_Scenario;
        second->m_Name = QStringLiteral("Post-development");
        scenarios->addScenario(second);
        scenarios->setCurrentScenario(second);
        addCurveDevice(QPointF(10, 10), nullptr);
        const Data_Component_ControlDevice *user = addCurveDevice(QPointF(20, 10), curve);
        QVERIFY(user);
        scenarios->setCurrentScenario(first);
        fixture.popUps.messages.clear();

        openManager(fixture, [](QDialog *form) {
            clickCurve(form, 0);
            clickButton(form, "pushButton_Delete");
            QCOMPARE(listedNames(form), QStringList({"Weir"}));
        });
        QCOMPARE(fixture.popUps.messages.size(), 1);
        QCOMPARE(fixture.popUps.messages.first().title, QStringLiteral("Error"));
        QCOMPARE(fixture.popUps.messages.first().level, 2);
        QCOMPARE(fixture.popUps.messages.first().text,
                 QStringLiteral("Unable to delete this Rating Curve because it is being used by the following "
                                "Control Devices:\n\nPost-development: ") +
                     user->name());
        QCOMPARE(projectCurves(), QList<Data_RatingCurve *>({curve}));
        QCOMPARE(user->ratingCurve(), curve);
        QVERIFY(CommandManager::canUndo());
    }

    // Once no device uses the curve it goes, with every scenario's undo history: neither undoing
    // the step that took it off a device nor the deletion of a device that used it can bring it
    // back. The other devices keep their curves.
    void deleteClearsEveryHistory()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_RatingCurve *doomed =
            addProjectCurve(QStringLiteral("Old"), RatingCurveRelativeToCodes::HeadAboveInvert, {{0, 0}, {1, 1}});
        Data_RatingCurve *kept =
            addProjectCurve(QStringLiteral("New"), RatingCurveRelativeToCodes::HeadAboveInvert, {{0, 0}, {1, 3}});
        Data_ScenarioManager *scenarios = ProgramManager::activeProject()->scenarioManager();
        Data_Scenario *first = scenarios->currentScenario();
        auto *second = new Data_Scenario;
        second->m_Name = QStringLiteral("Other");
        scenarios->addScenario(second);
        scenarios->setCurrentScenario(second);
        const Data_Component_ControlDevice *otherDevice = addCurveDevice(QPointF(5, 5), kept);
        scenarios->setCurrentScenario(first);
        Data_Component_ControlDevice *switched = addCurveDevice(QPointF(10, 10), doomed);
        CommandManager::Data::ControlDevice::ratingCurve(switched->id(), kept);
        const Data_Component_ControlDevice *removed = addCurveDevice(QPointF(20, 10), doomed);
        CommandManager::Data::ControlDevice::destroy(removed->id());
        QVERIFY(second->m_UndoStack->count() > 0);
        CommitRecorder recorder;

        openManager(fixture, [](QDialog *form) {
            clickCurve(form, 0);
            clickButton(form, "pushButton_Delete");
            QCOMPARE(listedNames(form), QStringList({"New"}));
            clickButton(form, "pushButton_Close");
        });
        QCOMPARE(projectCurves(), QList<Data_RatingCurve *>({kept}));
        QVERIFY(!CommandManager::canUndo());
        QVERIFY(!CommandManager::canRedo());
        QCOMPARE(second->m_UndoStack->count(), 0);
        QCOMPARE(switched->ratingCurve(), kept);
        QCOMPARE(otherDevice->ratingCurve(), kept);
        QVERIFY(recorder.steps.filter(QStringLiteral("design")).isEmpty());
        QCOMPARE(recorder.steps.last(), QStringLiteral("refresh undo:0 autosaved:1"));
        checkSavedAndReopened(fixture);
    }

    // Export writes the selected curve to the file proposed beside the project under the curve's
    // name (never the project file, even for a curve named like the project); Import appends the
    // curve read back, under its stored name.
    void exportAndImport()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        addProjectCurve(QStringLiteral("project"), RatingCurveRelativeToCodes::AbsoluteElevation,
                        {{100.0, 0.0}, {100.25, 0.05}, {101.0, 0.4}});
        QFile projectFile(ProgramManager::activeProjectFilePath());
        QVERIFY(projectFile.open(QIODevice::ReadOnly));
        const QByteArray projectBytes = projectFile.readAll();
        projectFile.close();
        const QString sideFile = fixture.folder.filePath(QStringLiteral("project.mv_ratingcurve"));
        fixture.dialogs.fileDialogs.clear();
        fixture.dialogs.fileAnswers = {DialogScript::proposal(), sideFile};
        fixture.popUps.messages.clear();

        openManager(fixture, [](QDialog *form) {
            clickCurve(form, 0);
            clickButton(form, "pushButton_Export");
            clickButton(form, "pushButton_Import");
            QCOMPARE(listedNames(form), QStringList({"project", "project"}));
        });
        QCOMPARE(fixture.dialogs.fileDialogs.size(), 2);
        QVERIFY(fixture.dialogs.fileDialogs.at(0).save);
        QCOMPARE(fixture.dialogs.fileDialogs.at(0).caption, QStringLiteral("Save Rating Curve"));
        QCOMPARE(fixture.dialogs.fileDialogs.at(0).filter, QStringLiteral("Rating Curve (*.mv_ratingcurve)"));
        QCOMPARE(fixture.dialogs.fileDialogs.at(0).startPath, sideFile);
        QVERIFY(!fixture.dialogs.fileDialogs.at(1).save);
        QCOMPARE(fixture.dialogs.fileDialogs.at(1).caption, QStringLiteral("Load Rating Curve"));
        QCOMPARE(QDir::cleanPath(fixture.dialogs.fileDialogs.at(1).startPath), QDir::cleanPath(fixture.folder.path()));
        QCOMPARE(fixture.popUps.messages.size(), 1);
        QCOMPARE(fixture.popUps.messages.first().title, QStringLiteral("Save File"));
        QCOMPARE(fixture.popUps.messages.first().text, QStringLiteral("Rating Curve saved successfully."));
        QCOMPARE(fixture.popUps.messages.first().level, 1);
        QVERIFY(projectFile.open(QIODevice::ReadOnly));
        QCOMPARE(projectFile.readAll(), projectBytes);

        QCOMPARE(projectCurves().size(), 2);
        const Data_RatingCurve *imported = projectCurves().last();
        QCOMPARE(imported->name(), QStringLiteral("project"));
        QCOMPARE(imported->relativeTo(), RatingCurveRelativeToCodes::AbsoluteElevation);
        QCOMPARE(curvePoints(imported), CurvePoints({{100.0, 0.0}, {100.25, 0.05}, {101.0, 0.4}}));
        QVERIFY(CommandManager::canUndo());
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
    }

    // A project never saved proposes the home folder; a write that fails says so; a damaged file
    // (a sound one cut short) adds nothing; cancelled file dialogs do nothing.
    void sideFileFailures()
    {
        GuiFixture fixture;
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        addProjectCurve(QStringLiteral("Pond outlet"), RatingCurveRelativeToCodes::HeadAboveInvert,
                        {{0, 0}, {0.5, 0.1}, {1, 1}});
        const QString sideFile = fixture.folder.filePath(QStringLiteral("outlet.mv_ratingcurve"));
        const QString unwritable = fixture.folder.filePath(QStringLiteral("missing/x.mv_ratingcurve"));
        fixture.dialogs.fileAnswers = {QString(), unwritable, sideFile, QString(), sideFile};
        fixture.popUps.messages.clear();

        openManager(fixture, [&](QDialog *form) {
            clickCurve(form, 0);
            clickButton(form, "pushButton_Export");
            QVERIFY(fixture.popUps.messages.isEmpty());
            clickButton(form, "pushButton_Export");
            QCOMPARE(fixture.popUps.messages.last().title, QStringLiteral("Save File"));
            QCOMPARE(fixture.popUps.messages.last().text, QStringLiteral("ERROR: The Rating Curve could not be saved."));
            QCOMPARE(fixture.popUps.messages.last().level, 3);
            clickButton(form, "pushButton_Export");
            QCOMPARE(fixture.popUps.messages.last().text, QStringLiteral("Rating Curve saved successfully."));
            QFile file(sideFile);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() - 12));
            file.close();
            const qsizetype shown = fixture.popUps.messages.size();
            clickButton(form, "pushButton_Import");
            QCOMPARE(fixture.popUps.messages.size(), shown);
            clickButton(form, "pushButton_Import");
            QCOMPARE(fixture.popUps.messages.size(), shown + 1);
            QCOMPARE(fixture.popUps.messages.last().level, 3);
            QCOMPARE(listedNames(form), QStringList({"Pond outlet"}));
        });
        QCOMPARE(fixture.dialogs.fileDialogs.size(), 5);
        QCOMPARE(fixture.dialogs.fileDialogs.at(0).startPath,
                 QDir::homePath() + QStringLiteral("/Pond outlet.mv_ratingcurve"));
        QCOMPARE(QDir::cleanPath(fixture.dialogs.fileDialogs.at(3).startPath), QDir::cleanPath(QDir::homePath()));
        QCOMPARE(projectCurves().size(), 1);
        QVERIFY(!QFile::exists(unwritable));
    }

    // With no curve selected, Edit, Delete and Export do nothing, though the list has a current
    // row once it has the focus.
    void nothingSelected()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        addProjectCurve(QStringLiteral("C"), RatingCurveRelativeToCodes::HeadAboveInvert, {{0, 0}, {1, 1}});
        fixture.popUps.messages.clear();
        fixture.dialogs.fileDialogs.clear();
        CommitRecorder recorder;
        openManager(fixture, [](QDialog *form) {
            QVERIFY(curveList(form)->selectedItems().isEmpty());
            clickButton(form, "pushButton_Edit");
            clickButton(form, "pushButton_Delete");
            clickButton(form, "pushButton_Export");
            QCOMPARE(listedNames(form), QStringList({"C"}));
        });
        QCOMPARE(fixture.dialogs.formsRun, QStringList({"Form_RatingCurveManager"}));
        QVERIFY(fixture.dialogs.fileDialogs.isEmpty());
        QVERIFY(fixture.popUps.messages.isEmpty());
        QVERIFY(recorder.steps.isEmpty());
        QCOMPARE(projectCurves().size(), 1);
        QVERIFY(CommandManager::canUndo());
    }

    // The generated form: its fixed size, its nesting with the Close button below the stretch, its
    // lines, spacers and texts (translated under the form's own name), and a bound object for
    // every slot.
    void formDescription()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
        FormTranslationRecorder translations;
        openManager(fixture, [&](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Rating Curve Manager"));
            QVERIFY(form->isModal());
            QVERIFY(!form->windowIcon().isNull());
            QCOMPARE(form->size(), QSize(368, 414));
            QCOMPARE(form->minimumSize(), QSize(368, 414));
            QCOMPARE(form->maximumSize(), QSize(368, 414));
            QCOMPARE(formLayoutTree(form->layout()),
                     QStringLiteral("horizontalLayout[listWidget_RatingCurveNames, verticalLayout[pushButton_Edit, "
                                    "line(line), pushButton_Add, pushButton_Delete, line_2(line), pushButton_Import, "
                                    "pushButton_Export, |20x40|, pushButton_Close]]"));
            QStringList texts = translations.texts(QStringLiteral("Form_RatingCurveManager"));
            texts.sort();
            QCOMPARE(texts, QStringList({"Add", "Close", "Delete", "Dialog", "Edit", "Export", "Import"}));
            QCOMPARE(formSlotsWithoutObject(form), QStringList());
        });
        // The control device panel's button shows one of these beside its curve choice.
        QVERIFY(!QPixmap(QStringLiteral(":/GUI/Resources/Images/AddButton.png")).isNull());
        QVERIFY(!QPixmap(QStringLiteral(":/GUI/Resources/Images/EditButton.png")).isNull());
    }
};

MORNVALE_TEST(tst_RatingCurveManager);
#include "tst_RatingCurveManager.moc"
