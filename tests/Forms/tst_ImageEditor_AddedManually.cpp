// The manually added image editor: a new image joins the project at its first application (Refresh
// or Ok) and in the current scenario only; each application writes the fields that are numbers
// (the position only as a pair), as typed, and autosaves; Sync places the image from two corner
// points and closes the editor; Change takes another file, applied only with the next application.
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Forms/FormConventions.h"
#include "Forms/ImageEditorFixture.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_ImageEditor_AddedManually.h"
#include "Support/TestRegistry.h"

#include <QRegularExpression>

namespace {

// The order here is the contract between the helpers and the tests: shownFields reads in it,
// typeFields writes in it and placement returns the stored values in it. A field moved here must
// move in placement and in the expected lists too.
const char *const k_ManualImageFields[] = {"lineEdit_PositionX", "lineEdit_PositionY", "lineEdit_Rotation",
                                           "lineEdit_Scale", "lineEdit_Opacity"};

// Returns the texts as displayed, so the expected strings show the formatting of the form and not
// the stored doubles.
QStringList shownFields(QDialog *form)
{
    QStringList texts;
    for (const char *name : k_ManualImageFields)
        texts.append(formWidget<QLineEdit>(form, name)->text());
    return texts;
}

// Texts go to the fields by index. A shorter list leaves the remaining fields as they are: {"11"}
// changes X alone. More than five texts would read past the end of k_ManualImageFields.
void typeFields(QDialog *form, const QStringList &texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i)
        typeInto(form, k_ManualImageFields[i], texts.at(i));
}

// x, y, rotation, scale, opacity.
QList<double> placement(const Data_Component_Image *image)
{
    // QCOMPARE compares such lists element by element with plain equality of doubles, so a value
    // rounded on its way through a field shows up as a failure.
    return {image->position().x(), image->position().y(), image->rotation(), image->scale(),
            image->opacity()};
}

// The first script drives the editor and later ones the dialogs it opens, in order of opening.
// Checks on the form belong inside its script; after the call the tests look at the project, the
// plan and the fixture's records instead.
void runEditor(ImageEditorFixture &fixture, Form_ImageEditor_AddedManually *editor,
               const QList<DialogScript::FormScript> &scripts)
{
    // The scripts must be in place before runModal, which returns only when the editor is done.
    fixture.dialogs.forms = scripts;
    DialogSeam::runModal(editor);
}

// A manually added image already placed.
Data_Component_Image *placedImage(ImageEditorFixture &fixture)
{
    Data_Component_Image *image =
        fixture.images()->addImageToProject(fixture.picture, ImageAddedMethodCodes::AddedManually);
    image->setPosition(QPointF(12.5, -3.0));
    image->setRotation(45.0);
    // More digits than the field shows (0.123457), so a test can tell a scale left alone from one
    // written back out of the displayed text.
    image->setScale(0.123456789);
    image->setOpacity(0.35);
    return image;
}

} // namespace

// Qt Test runs the private slots one by one, and each test builds its own fixture, so no test
// relies on images or scenarios left by another.
class tst_ImageEditor_AddedManually : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The form for a new file; Cancel adds nothing and saves nothing.
    void newImageCancelledAddsNothing()
    {
        ImageEditorFixture fixture;
        // Set before the form is constructed: Qt prints this warning while connecting slots by
        // name, when a slot named after a widget finds no such widget. From here on the warning
        // fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
        runEditor(
            fixture, new Form_ImageEditor_AddedManually(fixture.picture), {[&](QDialog *form) {
                QCOMPARE(form->windowTitle(), QStringLiteral("Edit image"));
                QCOMPARE(form->size(), QSize(372, 292));
                // Equal minimum and maximum sizes mean the user cannot resize the form.
                QCOMPARE(form->minimumSize(), form->maximumSize());
                QVERIFY(form->isModal());
                QCOMPARE(formLayoutTree(form->layout()),
                         QStringLiteral("verticalLayout_2[horizontalLayout[formLayout[label, lineEdit_Name, "
                                        "label_2, lineEdit_Filepath, label_4, lineEdit_PositionX, label_3, "
                                        "lineEdit_PositionY, label_5, lineEdit_Rotation, label_7, "
                                        "lineEdit_Scale, label_6, lineEdit_Opacity], verticalLayout["
                                        "pushButton_SyncImage, pushButton_ChangeImage, "
                                        "pushButton_RefreshImage, |20x40|]], horizontalLayout_2[<->40x20, "
                                        "pushButton_Ok, pushButton_Cancel]]"));
                QCOMPARE(formSlotsWithoutObject(form), QStringList());
                QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_Name")->text(), QStringLiteral("scan.png"));
                QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_Filepath")->text(), fixture.picture);
                QVERIFY(formWidget<QLineEdit>(form, "lineEdit_Name")->isReadOnly());
                QVERIFY(formWidget<QLineEdit>(form, "lineEdit_Filepath")->isReadOnly());
                // The starting values of a new image: at the origin, unturned, scale 1, opacity
                // 0.2.
                QCOMPARE(shownFields(form), QStringList({"0", "0", "0", "1", "0.2"}));
                // Gives Cancel something to discard; without typed values the test could not tell
                // ignoring them from having none.
                typeFields(form, {"10", "20"});
                clickButton(form, "pushButton_Cancel");
            }});
        QVERIFY(fixture.images()->listImages().isEmpty());
        // An application would have autosaved and set this flag, as the Refresh test checks.
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
    }

    // Refresh creates the image once, in the current scenario only; a second Refresh updates the
    // same image; Cancel afterwards keeps what was applied.
    void refreshCreatesOnceAndCancelKeeps()
    {
        ImageEditorFixture fixture;
        Data_ScenarioManager *scenarios = ProgramManager::activeProject()->scenarioManager();
        // Taken before the second scenario is added, since adding changes which one is current.
        Data_Scenario *first = scenarios->currentScenario();
        auto *other = new Data_Scenario;
        scenarios->addScenario(other);
        // Adding made the new scenario current; the first one is again.
        scenarios->setCurrentScenario(first);
        runEditor(fixture, new Form_ImageEditor_AddedManually(fixture.picture), {[&](QDialog *form) {
                      typeFields(form, {"10", "20", "30", "0.5", "0.4"});
                      clickButton(form, "pushButton_RefreshImage");
                      // Refresh applies and leaves the editor open, where Ok applies and closes.
                      QVERIFY(form->isVisible());
                      QCOMPARE(fixture.images()->listImages().size(), 1);
                      QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
                      Data_Component_Image *image = fixture.images()->listImages().first();
                      QCOMPARE(placement(image), QList<double>({10.0, 20.0, 30.0, 0.5, 0.4}));
                      // The plan item already stands at the new place while the editor is open, so
                      // Refresh redraws at once and does not wait for the form to close.
                      QCOMPARE(PlanManager::getPlanComponent(image->id())->graphicsItem()->pos(),
                               QPointF(10.0, 20.0));
                      // Only X is retyped. Y still holds "20" from the first round, so the pair is
                      // complete and the position becomes (11, 20).
                      typeFields(form, {"11"});
                      clickButton(form, "pushButton_RefreshImage");
                      // Compares pointers: one entry, and the same object as after the first
                      // Refresh. A form that forgot the image it had made would add a second one
                      // here.
                      QCOMPARE(fixture.images()->listImages(), QList<Data_Component_Image *>({image}));
                      QCOMPARE(image->position(), QPointF(11.0, 20.0));
                      // Typed but never applied, so X must still be 11 after Cancel.
                      typeFields(form, {"99"});
                      clickButton(form, "pushButton_Cancel");
                  }});
        QCOMPARE(fixture.images()->listImages().size(), 1);
        Data_Component_Image *image = fixture.images()->listImages().first();
        QCOMPARE(placement(image), QList<double>({11.0, 20.0, 30.0, 0.5, 0.4}));
        QCOMPARE(image->imageAddedMethod(), ImageAddedMethod(ImageAddedMethodCodes::AddedManually));
        QCOMPARE(image->filepath(), fixture.picture);
        QCOMPARE(image->name(), QStringLiteral("scan.png"));
        QVERIFY(first->listImages().contains(image));
        QVERIFY(!other->listImages().contains(image));
    }

    // An existing image shows its values (6 significant digits, the opacity with 2 decimals); Ok
    // writes each field that is a number as typed, the position only when both are numbers, and
    // closes.
    void fieldsApplyAsTyped_data()
    {
        // Both columns follow the field order. The stored values are those expected after Ok on
        // the image from placedImage, so a field that is refused shows that image's starting
        // value.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<double>>("stored");
        // "1e3" is read as 1000, so exponent notation counts as a number.
        QTest::newRow("all numbers") << QStringList({"-7", "1e3", "-90.5", "2", "1"})
                                     << QList<double>({-7.0, 1000.0, -90.5, 2.0, 1.0});
        // Y is a valid 8 and is still dropped, because X fails and the position is written as a
        // pair: (12.5, -3) stays. Rotation, scale and opacity are judged one by one and are
        // written.
        QTest::newRow("X not a number") << QStringList({"east", "8", "10", "0.25", "0.6"})
                                        << QList<double>({12.5, -3.0, 10.0, 0.25, 0.6});
        QTest::newRow("Y empty") << QStringList({"8", "", "10", "0.25", "0.6"})
                                 << QList<double>({12.5, -3.0, 10.0, 0.25, 0.6});
        // Numbers outside the usual range are stored without clamping: opacity stays 1.5 and scale
        // stays -0.5.
        QTest::newRow("opacity above 1, negative scale")
            << QStringList({"1", "2", "3", "-0.5", "1.5"}) << QList<double>({1.0, 2.0, 3.0, -0.5, 1.5});
        // A comma is not taken as the decimal point, so "1,5" leaves the scale at its full
        // 0.123456789. The valid position is written although the three other fields fail.
        QTest::newRow("rotation, scale and opacity not numbers")
            << QStringList({"1", "2", "ninety", "1,5", ""})
            << QList<double>({1.0, 2.0, 45.0, 0.123456789, 0.35});
    }

    void fieldsApplyAsTyped()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<double>, stored);
        ImageEditorFixture fixture;
        Data_Component_Image *image = placedImage(fixture);
        // Draws the image at its starting placement first, so the checks on the plan item after Ok
        // depend on the redraw made by the editor.
        GuiManager::refresh();
        runEditor(fixture, new Form_ImageEditor_AddedManually(image), {[&](QDialog *form) {
                      QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_Name")->text(),
                               QStringLiteral("scan.png"));
                      QCOMPARE(shownFields(form), QStringList({"12.5", "-3", "45", "0.123457", "0.35"}));
                      typeFields(form, typed);
                      clickButton(form, "pushButton_Ok");
                      QVERIFY(!form->isVisible());
                  }});
        QCOMPARE(fixture.images()->listImages(), QList<Data_Component_Image *>({image}));
        QCOMPARE(placement(image), stored);
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        // The plan redrew the image.
        const QGraphicsItem *item = PlanManager::getPlanComponent(image->id())->graphicsItem();
        QCOMPARE(item->pos(), image->position());
        QCOMPARE(item->rotation(), image->rotation());
        // QGraphicsItem keeps opacity within 0 to 1, so the stored 1.5 is drawn as 1.0 and the two
        // values cannot be compared directly.
        QCOMPARE(item->opacity(), qBound(0.0, image->opacity(), 1.0));
    }

    // A new image whose fields do not parse at its first application starts unturned, at scale 1,
    // opacity 0.2 and at the origin.
    void newImageWithoutNumbers()
    {
        ImageEditorFixture fixture;
        runEditor(fixture, new Form_ImageEditor_AddedManually(fixture.picture), {[](QDialog *form) {
                      // With an existing image refused fields keep the old values; here there are
                      // none, so the result must equal the defaults the form opened with.
                      typeFields(form, {"a", "b", "c", "d", "e"});
                      clickButton(form, "pushButton_Ok");
                  }});
        QCOMPARE(fixture.images()->listImages().size(), 1);
        QCOMPARE(placement(fixture.images()->listImages().first()), QList<double>({0.0, 0.0, 0.0, 1.0, 0.2}));
    }

    // A sync that succeeds applies its placement and closes the editor (the quarter turn: a tenth
    // of a metre per pixel, turned 90 degrees); one cancelled changes nothing and the editor stays.
    void syncPlacesTheImage()
    {
        ImageEditorFixture fixture;
        Data_Component_Image *image = placedImage(fixture);
        runEditor(fixture, new Form_ImageEditor_AddedManually(image),
                  {[&](QDialog *form) {
                       // The click returns only after the sync dialog has closed, so the lines
                       // below see its outcome. This first one is answered by the second script,
                       // which cancels.
                       clickButton(form, "pushButton_SyncImage");
                       QVERIFY(form->isVisible());
                       QCOMPARE(shownFields(form), QStringList({"12.5", "-3", "45", "0.123457", "0.35"}));
                       QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
                       clickButton(form, "pushButton_SyncImage");
                       QVERIFY(!form->isVisible());
                       // The editor closes as if by Ok, though that button was never clicked.
                       QCOMPARE(form->result(), int(QDialog::Accepted));
                       // The fields take over the synced position, rotation and scale; the opacity
                       // is not part of a sync and stays 0.35.
                       QCOMPARE(shownFields(form), QStringList({"3", "4", "90", "0.1", "0.35"}));
                   },
                   [](QDialog *sync) { clickButton(sync, "pushButton_Cancel"); },
                   [](QDialog *sync) {
                       // The corners run from (3, 4) to (-47, 104), a step of (-50, 100). That is
                       // (100, 50) turned by 90 degrees, so the image is 100 m wide and 50 m high.
                       // At the expected 0.1 m per pixel this means a picture of 1000 by 500
                       // pixels, and its bottom left corner becomes the position.
                       typeInto(sync, "lineEdit_BotLeftX", QStringLiteral("3"));
                       typeInto(sync, "lineEdit_BotLeftY", QStringLiteral("4"));
                       typeInto(sync, "lineEdit_TopRightX", QStringLiteral("-47"));
                       typeInto(sync, "lineEdit_TopRightY", QStringLiteral("104"));
                       clickButton(sync, "pushButton_Ok");
                   }});
        QCOMPARE(fixture.dialogs.formsRun,
                 QStringList({"Form_ImageEditor_AddedManually", "Form_ImageSync", "Form_ImageSync"}));
        QCOMPARE(placement(image), QList<double>({3.0, 4.0, 90.0, 0.1, 0.35}));
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
    }

    // A new image placed by a sync joins the project at once.
    void syncCreatesANewImage()
    {
        ImageEditorFixture fixture;
        runEditor(fixture, new Form_ImageEditor_AddedManually(fixture.picture),
                  {[](QDialog *form) { clickButton(form, "pushButton_SyncImage"); },
                   [](QDialog *sync) {
                       typeInto(sync, "lineEdit_BotLeftX", QStringLiteral("0"));
                       typeInto(sync, "lineEdit_BotLeftY", QStringLiteral("0"));
                       typeInto(sync, "lineEdit_TopRightX", QStringLiteral("100"));
                       typeInto(sync, "lineEdit_TopRightY", QStringLiteral("50"));
                       // The same picture is 100 units wide over 1000 pixels, or 0.1 unit per
                       // pixel. The expected scale of 0.03048 makes this entry 0.3048 m per unit,
                       // the international foot. The entry is chosen by index, so reordering the
                       // box breaks the test.
                       chooseItem(formWidget<QComboBox>(sync, "comboBox_SourceUnits"), 3);
                       clickButton(sync, "pushButton_Ok");
                   }});
        QCOMPARE(fixture.images()->listImages().size(), 1);
        const QList<double> stored = placement(fixture.images()->listImages().first());
        QCOMPARE(stored.mid(0, 3), QList<double>({0.0, 0.0, 0.0}));
        // The scale comes from a unit conversion in floating point, so it is compared with a
        // tolerance. The zeros above are compared exactly, as qFuzzyCompare does not work against
        // zero.
        QVERIFY(qFuzzyCompare(stored[3], 0.03048));
        QCOMPARE(stored[4], 0.2);
    }

    // Change shows the chosen file (its name too) and applies it only with Refresh; the image keeps
    // the name it was made with. A cancelled file dialog changes nothing.
    void changeTheFile()
    {
        ImageEditorFixture fixture;
        Data_Component_Image *image = placedImage(fixture);
        const QString other = fixture.folder.filePath(QStringLiteral("other scan.jpg"));
        // Answers are used in order, one per file dialog; the empty string stands for a cancelled
        // dialog.
        fixture.dialogs.fileAnswers = {QString(), other};
        runEditor(fixture, new Form_ImageEditor_AddedManually(image), {[&](QDialog *form) {
                      clickButton(form, "pushButton_ChangeImage");
                      QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_Filepath")->text(), fixture.picture);
                      clickButton(form, "pushButton_ChangeImage");
                      QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_Filepath")->text(), other);
                      QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_Name")->text(),
                               QStringLiteral("other scan.jpg"));
                      // The form already shows the new file while the image still has the old one;
                      // the two agree only after Refresh.
                      QCOMPARE(image->filepath(), fixture.picture);
                      clickButton(form, "pushButton_RefreshImage");
                      QCOMPARE(image->filepath(), other);
                      clickButton(form, "pushButton_Cancel");
                  }});
        QCOMPARE(fixture.dialogs.fileDialogs.size(), 2);
        QCOMPARE(fixture.dialogs.fileDialogs.first().caption, QStringLiteral("Open Image"));
        // The dialog starts at the file the editor currently shows.
        QCOMPARE(fixture.dialogs.fileDialogs.first().startPath, fixture.picture);
        QCOMPARE(fixture.dialogs.fileDialogs.first().filter,
                 QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
        QCOMPARE(image->filepath(), other);
        QCOMPARE(image->name(), QStringLiteral("scan.png"));
    }
};

// Registers the class with the test program. The moc include below is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
MORNVALE_TEST(tst_ImageEditor_AddedManually);
#include "tst_ImageEditor_AddedManually.moc"
