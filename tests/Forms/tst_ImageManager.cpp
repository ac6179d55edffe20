// The image manager lists the drawings plotted from AutoCAD and the images added from files, shows
// per scenario whether the selected one is included, and includes, excludes and removes images
// directly (no undo step), autosaving and refreshing after each change. Which list a button acts
// on follows the list the user clicked last, with different defaults before any click. "Read
// Instructions" copies the program's guide into the guides folder once and opens the copy.
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "FileLocationManager.h"
#include "Forms/FormConventions.h"
#include "Forms/FormsFixture.h"
#include "Forms/ImageEditorFixture.h"
#include "GUI/Forms/Form_ImageManager.h"
#include "Plan/PlanManager.h"
#include "Support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QStandardPaths>
#include <QStyle>

namespace {

Data_ImageManager *projectImages()
{
    return ProgramManager::activeProject()->imageManager();
}

Data_ScenarioManager *projectScenarios()
{
    return ProgramManager::activeProject()->scenarioManager();
}

QListWidget *autoCadList(QDialog *form)
{
    return formWidget<QListWidget>(form, "listWidget_ImageNames_LoadedFromAutoCAD");
}

QListWidget *manualList(QDialog *form)
{
    return formWidget<QListWidget>(form, "listWidget_ImageNames_LoadedManually");
}

QListWidget *scenarioList(QDialog *form)
{
    return formWidget<QListWidget>(form, "listWidget_ScenarioList");
}

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// The scenario boxes as "name:1" (checked) or "name:0", in list order; an entry the user cannot
// check shows as "name:fixed".
QStringList boxes(QDialog *form)
{
    QStringList states;
    const QListWidget *list = scenarioList(form);
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        const QString state = !(item->flags() & Qt::ItemIsUserCheckable) ? QStringLiteral(":fixed")
                              : item->checkState() == Qt::Checked        ? QStringLiteral(":1")
                                                                         : QStringLiteral(":0");
        states.append(item->text() + state);
    }
    return states;
}

void clickEntry(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// A click on the entry's check box, at the left end of its row.
void clickBox(QDialog *form, int row)
{
    QListWidget *list = scenarioList(form);
    const QRect rect = list->visualItemRect(list->item(row));
    const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 3 + indicator / 2, rect.center().y()));
}

Data_Component_Image *addManualImage(const QString &path)
{
    return projectImages()->addImageToProject(path, ImageAddedMethodCodes::AddedManually);
}

// A plotted drawing with its tile images, shown in the current scenario as a plot leaves them.
Data_AutoCadImageExportObject *addDrawing(const QString &drawingPath, int tiles)
{
    auto *drawing = new Data_AutoCadImageExportObject;
    drawing->m_AutoCadDrawingFilepath = drawingPath;
    drawing->m_ImageID = QStringLiteral("202601020304");
    for (int tile = 0; tile < tiles; ++tile) {
        const QString path = QStringLiteral("/plans/Mornvale Images/MornvaleImage_%1_Tile%2.png")
                                 .arg(drawing->m_ImageID)
                                 .arg(projectImages()->m_ListAutoCadImageExportObjects.size() * 10 + tile);
        drawing->m_ListImageFilepaths.append(path);
        projectImages()->addImageToProject(path, ImageAddedMethodCodes::PlottedFromAutoCad);
    }
    projectImages()->m_ListAutoCadImageExportObjects.append(drawing);
    return drawing;
}

// Scenarios "Existing" (current) and "Proposed".
Data_Scenario *addProposedScenario()
{
    Data_Scenario *existing = projectScenarios()->currentScenario();
    existing->m_Name = QStringLiteral("Existing");
    auto *proposed = new Data_Scenario;
    proposed->m_Name = QStringLiteral("Proposed");
    projectScenarios()->addScenario(proposed);
    projectScenarios()->setCurrentScenario(existing);
    return proposed;
}

// Project > Images, with the manager's own script in front of those of the dialogs it runs.
void openManager(GuiFixture &fixture, const DialogScript::FormScript &manager,
                 const QList<DialogScript::FormScript> &editors = {})
{
    fixture.dialogs.forms = QList<DialogScript::FormScript>({manager}) + editors;
    QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Images")));
    QVERIFY(fixture.dialogs.forms.isEmpty());
}

QString lineText(QDialog *form, const char *name)
{
    return formWidget<QLineEdit>(form, name)->text();
}

// The guide as the program carries it.
QByteArray guideResource()
{
    QFile resource(QStringLiteral(":/Mornvale Image Import Guide.pdf"));
    if (!resource.open(QIODevice::ReadOnly))
        return QByteArray();
    return resource.readAll();
}

// The guides folder inside the test's own folder while it lives.
class GuidesFolderSandbox
{
public:
    explicit GuidesFolderSandbox(const QString &folder)
    {
        FileLocationManager::setUserGuidesDirectory(folder);
    }
    ~GuidesFolderSandbox()
    {
        FileLocationManager::setUserGuidesDirectory(QString());
    }
    GuidesFolderSandbox(const GuidesFolderSandbox &) = delete;
    GuidesFolderSandbox &operator=(const GuidesFolderSandbox &) = delete;
};

} // namespace

class tst_ImageManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The manual list holds only images added from files (a drawing's tiles are images too), by
    // file name; the AutoCAD list one entry per drawing, by the drawing's file name. The dialog
    // opens with nothing selected and no scenario boxes.
    void lists()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        addProposedScenario();
        addManualImage(QStringLiteral("/scans/North lot.png"));
        addDrawing(QStringLiteral("/plans/Site plan.dwg"), 2);
        addManualImage(QStringLiteral("aerial.jpg"));
        addDrawing(QStringLiteral("C:/Projects/Phase 2/Grading.dwg"), 1);
        openManager(fixture, [](QDialog *form) {
            QCOMPARE(entries(manualList(form)), QStringList({"North lot.png", "aerial.jpg"}));
            QCOMPARE(entries(autoCadList(form)), QStringList({"Site plan.dwg", "Grading.dwg"}));
            QVERIFY(manualList(form)->selectedItems().isEmpty());
            QVERIFY(autoCadList(form)->selectedItems().isEmpty());
            QCOMPARE(scenarioList(form)->count(), 0);
            clickButton(form, "pushButton_Close");
            QVERIFY(!form->isVisible());
        });
    }

    // Without images there is nothing to act on: Edit and Remove say so and change nothing.
    void emptyProject()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        fixture.popUps.messages.clear();
        CommitRecorder recorder;
        openManager(fixture, [](QDialog *form) {
            QCOMPARE(manualList(form)->count(), 0);
            QCOMPARE(autoCadList(form)->count(), 0);
            QCOMPARE(scenarioList(form)->count(), 0);
            clickButton(form, "pushButton_Edit");
            clickButton(form, "pushButton_Remove");
        });
        QCOMPARE(fixture.popUps.messages.size(), 2);
        for (const PopUpRecorder::Message &message : std::as_const(fixture.popUps.messages)) {
            QCOMPARE(message.title, QStringLiteral("Mornvale"));
            QCOMPARE(message.text, QStringLiteral("No image selected."));
            QCOMPARE(message.level, 3);
        }
        QCOMPARE(fixture.dialogs.formsRun, QStringList({"Form_ImageManager"}));
        QVERIFY(fixture.popUps.questions.isEmpty());
        QVERIFY(recorder.steps.isEmpty());
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
    }

    // A click on one list clears the other's selection and shows the clicked image's scenarios; a
    // drawing shows the inclusion of its first tile image.
    void clickedListDecides()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_Scenario *proposed = addProposedScenario();
        Data_Component_Image *scan = addManualImage(QStringLiteral("/scans/scan.png"));
        Data_ImageManager::removeImageFromScenario(projectScenarios()->currentScenario(), scan);
        Data_ImageManager::addImageToScenario(proposed, scan);
        Data_AutoCadImageExportObject *drawing = addDrawing(QStringLiteral("/plans/Site.dwg"), 2);
        // The second tile's inclusion in "Proposed" is not the drawing's.
        Data_ImageManager::addImageToScenario(
            proposed, projectImages()->listImagesOfAutoCadImageExportObject(drawing).last());
        openManager(fixture, [](QDialog *form) {
            clickEntry(autoCadList(form), 0);
            QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:0"}));
            QVERIFY(manualList(form)->selectedItems().isEmpty());
            clickEntry(manualList(form), 0);
            QCOMPARE(boxes(form), QStringList({"Existing:0", "Proposed:1"}));
            QVERIFY(autoCadList(form)->selectedItems().isEmpty());
            QCOMPARE(manualList(form)->selectedItems().size(), 1);
            clickEntry(autoCadList(form), 0);
            QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:0"}));
            QVERIFY(manualList(form)->selectedItems().isEmpty());
        });
    }

    // Before any click the check boxes follow the manual list's current row (moved with the
    // keyboard), while Edit and Remove act on the AutoCAD list's current row.
    void beforeAnyClick()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_Scenario *proposed = addProposedScenario();
        addManualImage(QStringLiteral("first.png"));
        Data_ImageManager::addImageToScenario(proposed, addManualImage(QStringLiteral("second.png")));
        addDrawing(QStringLiteral("/plans/Site.dwg"), 1);
        fixture.popUps.answers = {1};
        openManager(fixture,
                    [](QDialog *form) {
                        autoCadList(form)->setFocus(Qt::TabFocusReason);
                        QCOMPARE(autoCadList(form)->currentRow(), 0);
                        // Still the manual list's image: no list has been clicked.
                        QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:0"}));
                        manualList(form)->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(manualList(form), Qt::Key_Down);
                        QCOMPARE(manualList(form)->currentRow(), 1);
                        QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:1"}));
                        clickButton(form, "pushButton_Edit");
                        clickButton(form, "pushButton_Remove");
                    },
                    {[](QDialog *editor) {
                        QCOMPARE(editor->objectName(), QStringLiteral("Form_ImageEditor_AddedFromAutoCAD"));
                        QCOMPARE(lineText(editor, "lineEdit_Filepath"), QStringLiteral("/plans/Site.dwg"));
                        clickButton(editor, "pushButton_Cancel");
                    }});
        QCOMPARE(
            fixture.popUps.questions,
            QStringList(
                {"Are you sure you want to remove the image from the following AutoCAD file?\n\nSite.dwg"}));
        QCOMPARE(projectImages()->listAutoCadImageExportObjects().size(), 1);
    }

    // Ticking a scenario for a drawing adds every tile image to it, clearing removes them all; a
    // manual image moves alone. Each click autosaves and refreshes, and the plan shows or hides
    // what changed in the current scenario.
    void inclusionToggle()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_Scenario *proposed = addProposedScenario();
        Data_Scenario *existing = projectScenarios()->currentScenario();
        Data_AutoCadImageExportObject *drawing = addDrawing(QStringLiteral("/plans/Site.dwg"), 3);
        Data_Component_Image *scan = addManualImage(QStringLiteral("scan.png"));
        const QList<Data_Component_Image *> tiles =
            projectImages()->listImagesOfAutoCadImageExportObject(drawing);
        QCOMPARE(tiles.size(), 3);
        GuiManager::refresh();
        for (const Data_Component_Image *tile : tiles)
            QVERIFY(PlanManager::getPlanComponent(tile->id()));
        CommitRecorder recorder;
        openManager(fixture, [&](QDialog *form) {
            clickEntry(autoCadList(form), 0);
            clickBox(form, 1);
            QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:1"}));
            for (const Data_Component_Image *tile : tiles)
                QVERIFY(proposed->containsComponent(tile));
            QVERIFY(!proposed->containsComponent(scan));
            QCOMPARE(recorder.steps, QStringList({"refresh undo:1 autosaved:1"}));

            clickBox(form, 0);
            QCOMPARE(boxes(form), QStringList({"Existing:0", "Proposed:1"}));
            for (const Data_Component_Image *tile : tiles) {
                QVERIFY(!existing->containsComponent(tile));
                QVERIFY(!PlanManager::getPlanComponent(tile->id()));
            }
            QVERIFY(existing->containsComponent(scan));
            QCOMPARE(recorder.steps.size(), 2);

            clickEntry(manualList(form), 0);
            QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:0"}));
            clickBox(form, 1);
            QVERIFY(proposed->containsComponent(scan));
            clickBox(form, 0);
            QVERIFY(!existing->containsComponent(scan));
            QVERIFY(!PlanManager::getPlanComponent(scan->id()));
            QCOMPARE(recorder.steps.size(), 4);
        });
        // Shared, not copied: every tile is still the project's one image object.
        QCOMPARE(projectImages()->listImages().size(), 4);
        QCOMPARE(proposed->listComponents().size(), 4);
        QVERIFY(CommandManager::canUndo());
    }

    // The space bar ticks a box as a click does, and the data follows it.
    void inclusionByKeyboard()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_Scenario *proposed = addProposedScenario();
        Data_Component_Image *scan = addManualImage(QStringLiteral("scan.png"));
        GuiManager::refresh();
        CommitRecorder recorder;
        openManager(fixture, [&](QDialog *form) {
            clickEntry(manualList(form), 0);
            QListWidget *list = scenarioList(form);
            list->setFocus();
            list->setCurrentRow(1);
            QTest::keyClick(list, Qt::Key_Space);
            QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:1"}));
            QVERIFY(proposed->containsComponent(scan));
            QCOMPARE(recorder.steps.size(), 1);
            QTest::keyClick(list, Qt::Key_Space);
            QVERIFY(!proposed->containsComponent(scan));
            QCOMPARE(recorder.steps.size(), 2);
        });
    }

    // A drawing none of whose tiles is an image of the project (its plot failed) lists every
    // scenario unchecked, and ticking one changes nothing and saves nothing.
    void drawingWithoutImages()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        addProposedScenario();
        addDrawing(QStringLiteral("/plans/Failed.dwg"), 0);
        const QList<Data_Component *> shown = projectScenarios()->currentScenario()->listComponents();
        CommitRecorder recorder;
        openManager(fixture, [](QDialog *form) {
            clickEntry(autoCadList(form), 0);
            QCOMPARE(boxes(form), QStringList({"Existing:0", "Proposed:0"}));
            clickBox(form, 0);
            QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:0"}));
        });
        QVERIFY(recorder.steps.isEmpty());
        QCOMPARE(projectScenarios()->currentScenario()->listComponents(), shown);
    }

    // Remove asks first, names the image or the drawing, and takes it out of the project and every
    // scenario on "Remove". Whatever the answer, the row above becomes current (row 0 stays), and
    // the project is autosaved and the lists and the windows refreshed.
    void remove_data()
    {
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rowAfter");
        QTest::newRow("manual row 3, Remove") << false << 3 << 0 << 2;
        QTest::newRow("manual row 0, Remove") << false << 0 << 0 << 0;
        QTest::newRow("manual row 3, Cancel") << false << 3 << 1 << 2;
        QTest::newRow("drawing row 1, Remove") << true << 1 << 0 << 0;
        QTest::newRow("drawing row 2, Cancel") << true << 2 << 1 << 1;
    }

    void remove()
    {
        QFETCH(bool, drawing);
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(int, rowAfter);
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_Scenario *proposed = addProposedScenario();
        QList<Data_Component_Image *> scans;
        QList<Data_AutoCadImageExportObject *> drawings;
        for (int i = 0; i < 5; ++i)
            scans.append(addManualImage(QStringLiteral("/scans/scan%1.png").arg(i)));
        for (int i = 0; i < 3; ++i)
            drawings.append(addDrawing(QStringLiteral("/plans/Sheet %1.dwg").arg(i), 2));
        for (Data_Component_Image *image : projectImages()->listImages())
            Data_ImageManager::addImageToScenario(proposed, image);
        const QList<Data_Component_Image *> doomedImages =
            drawing ? projectImages()->listImagesOfAutoCadImageExportObject(drawings.at(row))
                    : QList<Data_Component_Image *>({scans.at(row)});
        const ComponentID doomedID = doomedImages.first()->id();
        GuiManager::refresh();
        QVERIFY(PlanManager::getPlanComponent(doomedID));
        fixture.popUps.answers = {answer};
        CommitRecorder recorder;
        openManager(fixture, [&](QDialog *form) {
            QListWidget *list = drawing ? autoCadList(form) : manualList(form);
            clickEntry(list, row);
            clickButton(form, "pushButton_Remove");
            QCOMPARE(list->count(), answer == 0 ? (drawing ? 2 : 4) : (drawing ? 3 : 5));
            QCOMPARE(list->currentRow(), rowAfter);
            QCOMPARE(list->selectedItems().size(), 1);
            // The boxes follow the row that became current.
            QCOMPARE(boxes(form), QStringList({"Existing:1", "Proposed:1"}));
        });
        QCOMPARE(fixture.popUps.questions,
                 QStringList(
                     {drawing ? QStringLiteral("Are you sure you want to remove the image from the following "
                                               "AutoCAD file?\n\nSheet %1.dwg")
                                    .arg(row)
                              : QStringLiteral("Are you sure you want to remove the following image?\n\n"
                                               "scan%1.png")
                                    .arg(row)}));
        QCOMPARE(recorder.steps, QStringList({"refresh undo:1 autosaved:1"}));
        const bool removed = answer == 0;
        QCOMPARE(PlanManager::getPlanComponent(doomedID) == nullptr, removed);
        QCOMPARE(projectImages()->listImages().size(), 11 - (removed ? doomedImages.size() : 0));
        QCOMPARE(proposed->listComponents().size(), 11 - (removed ? doomedImages.size() : 0));
        if (drawing) {
            QCOMPARE(projectImages()->listAutoCadImageExportObjects().contains(drawings.at(row)), !removed);
            // Its tile files go at the next save.
            QCOMPARE(projectImages()->m_ListAutoCadImageExportObjectsToDelete.size(), removed ? 1 : 0);
        }
    }

    // In a project never saved, adding from AutoCAD is refused before any file dialog (the tiles
    // go beside the project file); adding manually works: the chosen picture opens in the editor,
    // and Ok adds it, current in the list. A cancelled file dialog or editor adds nothing.
    void addInUnsavedProject()
    {
        GuiFixture fixture;
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        const QString picture = fixture.folder.filePath(QStringLiteral("scan.png"));
        ImageEditorFixture::writePicture(picture, 40, 20);
        addManualImage(QStringLiteral("/scans/older.png"));
        fixture.dialogs.fileAnswers = {QString(), picture, picture};
        openManager(fixture,
                    [&](QDialog *form) {
                        clickButton(form, "pushButton_AddImageFromAutoCAD");
                        QCOMPARE(fixture.popUps.messages.size(), 1);
                        QVERIFY(fixture.dialogs.fileDialogs.isEmpty());
                        clickButton(form, "pushButton_AddImageManually");
                        clickButton(form, "pushButton_AddImageManually");
                        QCOMPARE(entries(manualList(form)), QStringList({"older.png"}));
                        clickButton(form, "pushButton_AddImageManually");
                        QCOMPARE(entries(manualList(form)), QStringList({"older.png", "scan.png"}));
                        QCOMPARE(manualList(form)->currentRow(), 1);
                        QCOMPARE(
                            boxes(form),
                            QStringList({ProgramManager::activeProject()->currentScenario()->name() + ":1"}));
                    },
                    {[&](QDialog *editor) {
                         QCOMPARE(lineText(editor, "lineEdit_Filepath"), picture);
                         clickButton(editor, "pushButton_Cancel");
                     },
                     [&](QDialog *editor) {
                         QCOMPARE(editor->objectName(), QStringLiteral("Form_ImageEditor_AddedManually"));
                         clickButton(editor, "pushButton_Ok");
                     }});
        QCOMPARE(fixture.popUps.messages.first().title, QStringLiteral("Mornvale"));
        QCOMPARE(fixture.popUps.messages.first().text,
                 QStringLiteral("You must save the current project before adding an image from AutoCAD."));
        QCOMPARE(fixture.popUps.messages.first().level, 2);
        QCOMPARE(fixture.dialogs.fileDialogs.size(), 3);
        for (const DialogScript::FileDialogCall &call : std::as_const(fixture.dialogs.fileDialogs)) {
            QVERIFY(!call.save);
            QCOMPARE(call.caption, QStringLiteral("Open Image"));
            QCOMPARE(call.startPath, QString());
            QCOMPARE(call.filter, QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
        }
        QCOMPARE(projectImages()->listImages().size(), 2);
        QCOMPARE(projectImages()->listImages().last()->filepath(), picture);
        QCOMPARE(projectImages()->listImages().last()->imageAddedMethod(),
                 ImageAddedMethodCodes::AddedManually);
    }

    // From a saved project the drawing is chosen from the project's place; the editor plots it
    // through the console and the drawing joins the list. A double click on it opens the editor
    // on the stored drawing.
    void addAndEditFromAutoCad()
    {
        ImageEditorFixture fixture;
        QVERIFY(fixture.installConsole());
        fixture.dialogs.fileAnswers = {QString(), fixture.drawing};
        Data_AutoCadImageExportObject *plot = nullptr;
        openManager(fixture,
                    [&](QDialog *form) {
                        clickButton(form, "pushButton_AddImageFromAutoCAD");
                        QVERIFY(fixture.dialogs.formsRun == QStringList({"Form_ImageManager"}));
                        clickButton(form, "pushButton_AddImageFromAutoCAD");
                        QCOMPARE(entries(autoCadList(form)), QStringList({"Site plan.dwg"}));
                        plot = projectImages()->listAutoCadImageExportObjects().value(0);
                        QVERIFY(plot);
                        QListWidget *list = autoCadList(form);
                        clickEntry(list, 0);
                        QCOMPARE(
                            boxes(form),
                            QStringList({ProgramManager::activeProject()->currentScenario()->name() + ":1"}));
                        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                                           list->visualItemRect(list->item(0)).center());
                    },
                    {[&](QDialog *editor) {
                         QCOMPARE(editor->objectName(), QStringLiteral("Form_ImageEditor_AddedFromAutoCAD"));
                         QCOMPARE(lineText(editor, "lineEdit_Filepath"), fixture.drawing);
                         typeInto(editor, "lineEdit_MinWidth", QStringLiteral("60"));
                         typeInto(editor, "lineEdit_MinHeight", QStringLiteral("50"));
                         clickButton(editor, "pushButton_Ok");
                     },
                     [](QDialog *viewer) { QTRY_VERIFY_WITH_TIMEOUT(!viewer->isVisible(), 20000); },
                     [&](QDialog *editor) {
                         QCOMPARE(lineText(editor, "lineEdit_ImageID"), plot->m_ImageID);
                         clickButton(editor, "pushButton_Cancel");
                     }});
        QCOMPARE(fixture.dialogs.formsRun,
                 QStringList({"Form_ImageManager", "Form_ImageEditor_AddedFromAutoCAD",
                              "Form_AutoCadImageExportViewer", "Form_ImageEditor_AddedFromAutoCAD"}));
        QCOMPARE(fixture.dialogs.fileDialogs.size(), 2);
        QCOMPARE(fixture.dialogs.fileDialogs.first().caption, QStringLiteral("Select AutoCAD Drawing"));
        QCOMPARE(fixture.dialogs.fileDialogs.first().startPath, ProgramManager::activeProjectFilePath());
        QCOMPARE(fixture.dialogs.fileDialogs.first().filter, QStringLiteral("AutoCAD File (*.dwg)"));
        // 60 m by 50 m at 20 pixels per metre: 1200 by 1000 pixels, within one 1600 by 1200 tile.
        QCOMPARE(projectImages()->listImagesOfAutoCadImageExportObject(plot).size(), 1);
    }

    // Edit, or a double click, opens the manual editor on the image of the clicked row; what it
    // applies reaches that image.
    void editManualImage()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_Component_Image *first = addManualImage(QStringLiteral("/scans/first.png"));
        Data_Component_Image *second = addManualImage(QStringLiteral("/scans/second.png"));
        second->setScale(1.0);
        openManager(fixture,
                    [](QDialog *form) {
                        clickEntry(manualList(form), 1);
                        clickButton(form, "pushButton_Edit");
                        QListWidget *list = manualList(form);
                        clickEntry(list, 0);
                        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                                           list->visualItemRect(list->item(0)).center());
                    },
                    {[](QDialog *editor) {
                         QCOMPARE(lineText(editor, "lineEdit_Filepath"), QStringLiteral("/scans/second.png"));
                         typeInto(editor, "lineEdit_Scale", QStringLiteral("0.25"));
                         clickButton(editor, "pushButton_Ok");
                     },
                     [](QDialog *editor) {
                         QCOMPARE(lineText(editor, "lineEdit_Filepath"), QStringLiteral("/scans/first.png"));
                         clickButton(editor, "pushButton_Cancel");
                     }});
        QCOMPARE(second->scale(), 0.25);
        QCOMPARE(projectImages()->listImages(), QList<Data_Component_Image *>({first, second}));
    }

    // "Read Instructions" creates the guides folder, copies the guide into it and opens the copy;
    // a copy already there is opened as it is, not replaced.
    void readInstructions()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        const QByteArray guide = guideResource();
        QVERIFY(guide.startsWith("%PDF-"));
        const QString folder = fixture.folder.filePath(QStringLiteral("Program/User Guides"));
        const QString copy = folder + QStringLiteral("/Mornvale Image Import Guide.pdf");
        GuidesFolderSandbox guides(folder);
        fixture.popUps.messages.clear();
        openManager(fixture, [](QDialog *form) { clickButton(form, "pushButton_ReadInstructions"); });
        QFile copied(copy);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), guide);
        copied.close();
        QCOMPARE(fixture.dialogs.openedUrls, QList<QUrl>({QUrl::fromLocalFile(copy)}));
        QVERIFY(fixture.dialogs.openedUrls.first().isLocalFile());
        QCOMPARE(fixture.dialogs.openedUrls.first().toLocalFile(), copy);

        QVERIFY(copied.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copied.write("annotated by the user");
        copied.close();
        openManager(fixture, [](QDialog *form) { clickButton(form, "pushButton_ReadInstructions"); });
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("annotated by the user"));
        QCOMPARE(fixture.dialogs.openedUrls.size(), 2);
        QCOMPARE(fixture.dialogs.openedUrls.last(), QUrl::fromLocalFile(copy));
        QVERIFY(fixture.popUps.messages.isEmpty());
    }

    // Left to itself the click writes the guide into the user's data folder (the fixture's sandboxed
    // home), never beside the program.
    void readInstructionsIntoTheUsersDataFolder()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        const QString copy = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Mornvale/User Guides/Mornvale Image Import Guide.pdf");
        QVERIFY(copy.startsWith(QDir::homePath() + QLatin1Char('/')));
        const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/User Guides");
        const bool besideProgramBefore = QFileInfo::exists(besideProgram);
        openManager(fixture, [](QDialog *form) { clickButton(form, "pushButton_ReadInstructions"); });
        QVERIFY(QFileInfo(copy).isFile());
        QCOMPARE(fixture.dialogs.openedUrls, QList<QUrl>({QUrl::fromLocalFile(copy)}));
        QCOMPARE(QFileInfo::exists(besideProgram), besideProgramBefore);
    }

    // A guides folder that cannot be made (a plain file stands in its place) ends the click
    // silently: no message, nothing opened, the file left as it was.
    void readInstructionsWithoutFolder()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        const QString blocker = fixture.folder.filePath(QStringLiteral("User Guides"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
        file.close();
        GuidesFolderSandbox guides(blocker);
        fixture.popUps.messages.clear();
        openManager(fixture, [](QDialog *form) {
            clickButton(form, "pushButton_ReadInstructions");
            QVERIFY(form->isVisible());
        });
        QVERIFY(fixture.popUps.messages.isEmpty());
        QVERIFY(fixture.dialogs.openedUrls.isEmpty());
        QVERIFY(QFileInfo(blocker).isFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a folder"));
    }

    // The generated form: fixed size, the nesting of its layouts and frames, its texts (translated
    // under the form's name) and a bound object for every slot.
    void formDescription()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
        FormTranslationRecorder translations;
        openManager(fixture, [&](QDialog *form) {
            QCOMPARE(form->objectName(), QStringLiteral("Form_ImageManager"));
            QCOMPARE(form->windowTitle(), QStringLiteral("Image Manager"));
            QVERIFY(form->isModal());
            QVERIFY(!form->windowIcon().isNull());
            QCOMPARE(form->size(), QSize(749, 406));
            QCOMPARE(form->minimumSize(), QSize(749, 406));
            QCOMPARE(form->maximumSize(), QSize(749, 406));
            QCOMPARE(form->focusWidget(), formWidget<QPushButton>(form, "pushButton_Close"));
            QCOMPARE(formLayoutTree(form->layout()),
                     QStringLiteral(
                         "verticalLayout_6[horizontalLayout_2[frame, frame_2, verticalLayout["
                         "pushButton_AddImageFromAutoCAD, pushButton_AddImageManually, pushButton_Edit, "
                         "pushButton_Remove, line_2(line), pushButton_ReadInstructions, |20x40|]], "
                         "horizontalLayout[<->40x20, pushButton_Close]]"));
            QCOMPARE(formLayoutTree(formWidget<QFrame>(form, "frame")->layout()),
                     QStringLiteral(
                         "verticalLayout_3[verticalLayout_4[label, listWidget_ImageNames_LoadedFromAutoCAD, "
                         "label_2, listWidget_ImageNames_LoadedManually]]"));
            QCOMPARE(formLayoutTree(formWidget<QFrame>(form, "frame_2")->layout()),
                     QStringLiteral("verticalLayout_5[verticalLayout_2[label_3, listWidget_ScenarioList]]"));
            for (const char *name : {"frame", "frame_2"}) {
                QCOMPARE(formWidget<QFrame>(form, name)->frameShape(), QFrame::StyledPanel);
                QCOMPARE(formWidget<QFrame>(form, name)->frameShadow(), QFrame::Raised);
            }
            for (QListWidget *list : {autoCadList(form), manualList(form)}) {
                QCOMPARE(list->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
                QCOMPARE(list->minimumSize(), QSize(300, 50));
                QCOMPARE(list->maximumSize(), QSize(300, 155));
            }
            QCOMPARE(scenarioList(form)->size(), QSize(200, 300));
            QStringList texts = translations.texts(QStringLiteral("Form_ImageManager"));
            texts.sort();
            QCOMPARE(texts, QStringList({"Add Image From AutoCAD", "Add Image Manually", "Close", "Dialog",
                                         "Edit", "Images added from AutoCAD:", "Images added manually:",
                                         "Include in Scenario:", "Read Instructions", "Remove"}));
            QCOMPARE(formSlotsWithoutObject(form), QStringList());
        });
        QCOMPARE(fixture.dialogs.formsRun, QStringList({"Form_ImageManager"}));
    }
};

MORNVALE_TEST(tst_ImageManager);
#include "tst_ImageManager.moc"
