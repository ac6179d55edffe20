// The AutoCAD image editor: the settings of a new or stored plot, their checks and the whole
// numbers they are cut to, the plot through the stand-in console, and an Ok that changes only the
// opacity rewriting the tiles' opacity without plotting again.
#include "Forms/FormConventions.h"
#include "Forms/ImageEditorFixture.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_ImageEditor_AddedFromAutoCAD.h"
#include "Support/TestRegistry.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

// With no console installed, this pop-up is how the tests recognise that a plot was attempted; its
// absence shows that none was.
const QString k_NoConsole = QStringLiteral("Could not launch accoreconsole.exe to export AutoCAD image");

QString fieldText(QDialog *form, const char *name)
{
    return formWidget<QLineEdit>(form, name)->text();
}

QComboBox *unitsBox(QDialog *form)
{
    return formWidget<QComboBox>(form, "comboBox_DrawingUnits");
}

// The five entries a test types, in the order of the form: resolution, X, Y, width, height, opacity.
struct AutoCadEntries
{
    // The entries are text rather than numbers so that a test can type "six", "1,5" or nothing.
    // Tests fill the struct by position, so the order of the members matters.
    QString resolution;
    QString x;
    QString y;
    QString width;
    QString height;
    QString opacity;
};

// The unit is not among the entries. Choosing a unit overwrites the resolution, so a test that
// changes the unit has to do it before calling this.
void typeEntries(QDialog *form, const AutoCadEntries &entries)
{
    typeInto(form, "lineEdit_Resolution", entries.resolution);
    typeInto(form, "lineEdit_TopLeftCoordinateX", entries.x);
    typeInto(form, "lineEdit_TopLeftCoordinateY", entries.y);
    typeInto(form, "lineEdit_MinWidth", entries.width);
    typeInto(form, "lineEdit_MinHeight", entries.height);
    typeInto(form, "lineEdit_Opacity", entries.opacity);
}

// A stored plot in feet at 6 pixels per foot, 500 by 150 ft from (100, 400), with two tile images.
Data_AutoCadImageExportObject *storedPlot(ImageEditorFixture &fixture)
{
    auto *plot = new Data_AutoCadImageExportObject;
    plot->m_ImageID = QStringLiteral("202612150001");
    plot->m_AutoCadDrawingFilepath = fixture.drawing;
    // Code 3 appears as ft in the form's unit box.
    plot->m_DrawingUnits = 3;
    plot->m_Resolution = 6.0;
    plot->m_TopLeftCoordinateX = 100.0;
    plot->m_TopLeftCoordinateY = 400.0;
    plot->m_MinWidth = 500.0;
    plot->m_MinHeight = 150.0;
    plot->m_Opacity = 0.7;
    fixture.images()->m_ListAutoCadImageExportObjects.append(plot);
    // At 6 pixels per foot the area is 500 * 6 = 3000 by 150 * 6 = 900 pixels, which the import
    // test also gets as two tiles. This helper registers the paths but writes no image files, so a
    // file found there later came from a plot.
    for (int tile = 1; tile <= 2; ++tile) {
        const QString path = fixture.folder.filePath(
            QStringLiteral("Mornvale Images/MornvaleImage_202612150001_Tile%1.png").arg(tile));
        plot->m_ListImageFilepaths.append(path);
        Data_Component_Image *image =
            fixture.images()->addImageToProject(path, ImageAddedMethodCodes::PlottedFromAutoCad);
        // Each tile holds its own opacity beside the record's. Both start at 0.7, so a test can
        // tell whether every tile followed a change.
        image->setOpacity(0.7);
    }
    return plot;
}

// The tiles are found through the project's own lookup for the plot, so comparing with a list of
// two values also fails when a tile is no longer tied to its record.
QList<double> tileOpacities(ImageEditorFixture &fixture, Data_AutoCadImageExportObject *plot)
{
    QList<double> opacities;
    for (Data_Component_Image *image : fixture.images()->listImagesOfAutoCadImageExportObject(plot))
        opacities.append(image->opacity());
    return opacities;
}

// The view shows the area, centred and fitted to one of its sides, within a pixel or so of the
// view's own fitting.
bool showsFitted(const QRectF &area)
{
    const QRectF shown = ImageEditorFixture::visiblePlan();
    // The tolerance is 1 % of the longer side. For the 152.4 by 45.72 m area used in these tests
    // it is 1.524 m.
    const double slack = 0.01 * qMax(area.width(), area.height());
    const bool centred = qAbs(shown.center().x() - area.center().x()) < slack &&
                         qAbs(shown.center().y() - area.center().y()) < slack;
    const bool covers = shown.adjusted(-slack, -slack, slack, slack).contains(area);
    // A view zoomed far out would still be centred and cover the area, so one side must also match
    // within twice the tolerance. One is enough, because the view and the area seldom have the
    // same proportions.
    const bool fitted = qAbs(shown.width() - area.width()) < 2.0 * slack ||
                        qAbs(shown.height() - area.height()) < 2.0 * slack;
    // The caller's QVERIFY reports just a false result, so the visible range is printed to show
    // how far off the view was.
    if (!(centred && covers && fitted))
        qWarning("The view shows x %g to %g, y %g to %g.", shown.left(), shown.right(), shown.top(),
                 shown.bottom());
    return centred && covers && fitted;
}

// Adds the handler for the second dialog, the export viewer, which has to close by itself within
// 20 seconds. Call it after assigning fixture.dialogs.forms, since an assignment replaces the
// whole list and would drop this handler.
void expectPlotToFinish(ImageEditorFixture &fixture)
{
    fixture.dialogs.forms.append(
        [](QDialog *viewer) { QTRY_VERIFY_WITH_TIMEOUT(!viewer->isVisible(), 20000); });
}

} // namespace

// Each test builds its own fixture and queues one handler per dialog it expects, in opening order.
// DialogSeam::runModal then runs the form, and the handler types, clicks and checks while the form
// exists. What the project holds is checked after runModal returns. The handlers capture locals by
// reference, so these have to live until then.
class tst_ImageEditor_AddedFromAutoCAD : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new import on a metric project: the form as it opens, feet chosen, the entries typed; Ok
    // makes the record, plots it through the console into two tiles placed at 0.3048 / 6 = 0.0508 m
    // per pixel, and zooms the plan to the plotted area: x 100 to 600 ft, y 250 to 400 ft.
    void newImportPlotsTheDrawing()
    {
        ImageEditorFixture fixture;
        // The console has to be in place before Ok is clicked; otherwise the plot ends in the
        // k_NoConsole pop-up and no viewer finishes.
        QVERIFY(fixture.installConsole());
        // Qt prints this warning while a form is being set up, when a slot named for automatic
        // connection finds no matching object. The rule therefore has to be set before the form is
        // constructed.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
        FormTranslationRecorder translations;
        fixture.dialogs.forms = {[&](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit AutoCAD Image Import"));
            QCOMPARE(form->size(), QSize(378, 531));
            // Equal minimum and maximum sizes mean the user cannot resize the dialog.
            QCOMPARE(form->minimumSize(), form->maximumSize());
            QVERIFY(form->isModal());
            QCOMPARE(
                formLayoutTree(form->layout()),
                QStringLiteral("verticalLayout[formLayout[label, horizontalLayout_2[lineEdit_AutoCadFile, "
                               "pushButton_ChangeAutoCadFile], label_8, lineEdit_Filepath, label_9, "
                               "lineEdit_ImageID, label_7, comboBox_DrawingUnits, label_Resolution, "
                               "lineEdit_Resolution, label_6, lineEdit_Opacity, label_4, label_2, "
                               "lineEdit_TopLeftCoordinateX, label_3, lineEdit_TopLeftCoordinateY, "
                               "label_MinWidth, lineEdit_MinWidth, label_MinHeight, lineEdit_MinHeight], "
                               "label_NoteTitle, textEdit_Note, horizontalLayout[<->40x20, pushButton_Ok, "
                               "pushButton_Replot, pushButton_Cancel]]"));
            QVERIFY(
                translations.texts(QStringLiteral("Form_ImageEditor_AddedFromAutoCAD")).contains("Replot"));
            QCOMPARE(formSlotsWithoutObject(form), QStringList());
            QVERIFY(
                formWidget<QTextEdit>(form, "textEdit_Note")
                    ->toPlainText()
                    .startsWith(QStringLiteral(
                        "The AutoCAD drawing coordinates and dimensions must be measured in model space")));
            QVERIFY(formWidget<QLineEdit>(form, "lineEdit_Filepath")->isReadOnly());
            QCOMPARE(fieldText(form, "lineEdit_AutoCadFile"), QStringLiteral("Site plan.dwg"));
            QCOMPARE(fieldText(form, "lineEdit_Filepath"), fixture.drawing);
            // A new import has no record yet, so there is no ID to show and nothing to plot again.
            // Ok creates the record, and the field then shows its twelve digits.
            QCOMPARE(fieldText(form, "lineEdit_ImageID"), QStringLiteral("N/A"));
            QVERIFY(!formWidget<QPushButton>(form, "pushButton_Replot")->isEnabled());
            QCOMPARE(unitsBox(form)->currentText(), QStringLiteral("m"));
            QCOMPARE(fieldText(form, "lineEdit_Resolution"), QStringLiteral("20"));
            QCOMPARE(formWidget<QLabel>(form, "label_Resolution")->text(),
                     QStringLiteral("Resolution (pixels/m):"));
            QCOMPARE(QStringList({fieldText(form, "lineEdit_TopLeftCoordinateX"),
                                  fieldText(form, "lineEdit_TopLeftCoordinateY"),
                                  fieldText(form, "lineEdit_MinWidth"), fieldText(form, "lineEdit_MinHeight"),
                                  fieldText(form, "lineEdit_Opacity")}),
                     QStringList({"0", "0", "0", "0", "0.35"}));

            // Row 3 is feet. The choice changes the resolution from 20 to 6 and puts the new unit
            // in the labels, so it comes before the entries are typed.
            chooseItem(unitsBox(form), 3);
            QCOMPARE(unitsBox(form)->currentText(), QStringLiteral("ft"));
            QCOMPARE(fieldText(form, "lineEdit_Resolution"), QStringLiteral("6"));
            QCOMPARE(formWidget<QLabel>(form, "label_MinWidth")->text(), QStringLiteral("Min. Width (ft):"));
            QCOMPARE(formWidget<QLabel>(form, "label_MinHeight")->text(),
                     QStringLiteral("Min. Height (ft):"));
            typeEntries(form, {"6", "100", "400", "500", "150", "0.7"});
            clickButton(form, "pushButton_Ok");
            QVERIFY(!form->isVisible());
            QCOMPARE(form->result(), int(QDialog::Accepted));
            // Ok has closed the form by now, but its fields can still be read inside the handler.
            // The anchored pattern accepts exactly twelve digits, so a remaining "N/A" fails.
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{12}$"))
                        .match(fieldText(form, "lineEdit_ImageID"))
                        .hasMatch());
        }};
        expectPlotToFinish(fixture);
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(fixture.drawing));
        QCOMPARE(fixture.dialogs.formsRun,
                 QStringList({"Form_ImageEditor_AddedFromAutoCAD", "Form_AutoCadImageExportViewer"}));
        // An empty list shows that no check refused the entries and that the console was found.
        QVERIFY(fixture.popUps.messages.isEmpty());

        QCOMPARE(fixture.images()->listAutoCadImageExportObjects().size(), 1);
        Data_AutoCadImageExportObject *plot = fixture.images()->listAutoCadImageExportObjects().first();
        QVERIFY(Data_AutoCadImageExportObject::isValidImageID(plot->m_ImageID));
        QCOMPARE(plot->m_AutoCadDrawingFilepath, fixture.drawing);
        // QCOMPARE needs both sides to have the same type, hence the cast to the type of the
        // field.
        QCOMPARE(plot->m_DrawingUnits, quint16(3));
        QCOMPARE(plot->m_Resolution, 6.0);
        // The record keeps the numbers in the drawing's unit, here feet; the conversion to metres
        // shows in the tiles' scale and in the plan view.
        QCOMPARE(QList<double>({plot->m_TopLeftCoordinateX, plot->m_TopLeftCoordinateY, plot->m_MinWidth,
                                plot->m_MinHeight, plot->m_Opacity}),
                 QList<double>({100.0, 400.0, 500.0, 150.0, 0.7}));
        const QList<Data_Component_Image *> tiles =
            fixture.images()->listImagesOfAutoCadImageExportObject(plot);
        QCOMPARE(tiles.size(), 2); // 3000 by 900 pixels
        for (Data_Component_Image *tile : tiles) {
            QVERIFY(qFuzzyCompare(tile->scale(), 0.0508));
            QCOMPARE(tile->opacity(), 0.7);
        }
        // Ok on an import ends in an autosave. The tests that refuse or cancel expect the
        // opposite, which shows that they left the project unsaved.
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());

        // In metres, x runs from 100 * 0.3048 = 30.48 to 600 * 0.3048 = 182.88. Y is given at the
        // top and the height goes down from it: 400 - 150 = 250 ft, so 76.2 to 121.92 m.
        QVERIFY(showsFitted(QRectF(QPointF(30.48, 76.2), QPointF(182.88, 121.92))));
    }

    // Each check, in order, with its message; the dialog stays open with the entries and the
    // project gets no record.
    void checks_data()
    {
        QTest::addColumn<bool>("missingDrawing");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message");
        // Entries that pass every check. The other rows spoil one or two of them, and a row with
        // two bad values shows which check comes first.
        const QStringList sound = {"6", "100", "400", "500", "150", "0.7"};
        QTest::newRow("no drawing file") << true << sound << "AutoCAD file cannot be found.";
        // Both the file and the resolution are bad, and the message is about the file, so the file
        // is checked first.
        QTest::newRow("no drawing file before a bad resolution")
            << true << QStringList({"0", "100", "400", "500", "150", "0.7"})
            << "AutoCAD file cannot be found.";
        const QString resolution = QStringLiteral("Resolution is not valid.");
        QTest::newRow("resolution 0")
            << false << QStringList({"0", "100", "400", "500", "150", "0.7"}) << resolution;
        QTest::newRow("negative resolution")
            << false << QStringList({"-6", "100", "400", "500", "150", "0.7"}) << resolution;
        // X is bad here as well, yet the resolution is reported, so it is checked before the
        // corner.
        QTest::newRow("resolution not a number")
            << false << QStringList({"six", "x", "400", "500", "150", "0.7"}) << resolution;
        QTest::newRow("infinite resolution")
            << false << QStringList({"inf", "100", "400", "500", "150", "0.7"}) << resolution;
        const QString corner = QStringLiteral("Top-left coordinate is not valid.");
        // A comma is not taken as a decimal point, and the entry is refused rather than read as 1.
        QTest::newRow("X not a number")
            << false << QStringList({"6", "1,5", "400", "500", "150", "0.7"}) << corner;
        // The width of 0 would also be refused; the message about the corner shows that the corner
        // is checked earlier.
        QTest::newRow("Y empty") << false << QStringList({"6", "100", "", "0", "150", "0.7"}) << corner;
        const QString width = QStringLiteral("Min width must be greater than 0.");
        // So small a width is refused, although 0.5 in wholeUnitsAndOpacity is accepted and
        // becomes 1. Rounding up therefore does not rescue every positive entry.
        QTest::newRow("width rounds up to 0")
            << false << QStringList({"6", "100", "400", "0.00001", "150", "0.7"}) << width;
        // Width and height are both 0, and the width is the one reported.
        QTest::newRow("width 0") << false << QStringList({"6", "100", "400", "0", "0", "0.7"}) << width;
        QTest::newRow("negative width")
            << false << QStringList({"6", "100", "400", "-5", "150", "0.7"}) << width;
        // The height comes last in the order. Opacity has no row here because a bad one is limited
        // or replaced, not refused.
        QTest::newRow("height not a number")
            << false << QStringList({"6", "100", "400", "500", "tall", "0.7"})
            << QStringLiteral("Min height must be greater than 0.");
    }

    void checks()
    {
        QFETCH(bool, missingDrawing);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        ImageEditorFixture fixture;
        // This path lies in the fixture's folder, but the test creates no file there.
        const QString drawing =
            missingDrawing ? fixture.folder.filePath(QStringLiteral("gone.dwg")) : fixture.drawing;
        fixture.dialogs.forms = {[&](QDialog *form) {
            typeEntries(form, {entries[0], entries[1], entries[2], entries[3], entries[4], entries[5]});
            clickButton(form, "pushButton_Ok");
            QVERIFY(form->isVisible());
            // Exactly one message means the checks stop at the first failure; a row with two bad
            // values would otherwise show two.
            QCOMPARE(fixture.popUps.messages.size(), 1);
            QCOMPARE(fixture.popUps.messages.first().title, QStringLiteral("Invalid entry"));
            QCOMPARE(fixture.popUps.messages.first().text, message);
            QCOMPARE(fixture.popUps.messages.first().level, 2);
            // The text is still as typed, even "x" or "1,5", so a refused Ok does not write
            // rounded numbers back into the fields.
            QCOMPARE(fieldText(form, "lineEdit_TopLeftCoordinateX"), entries[1]);
            QCOMPARE(fieldText(form, "lineEdit_ImageID"), QStringLiteral("N/A"));
            // The refused form is still open and has to be closed for runModal to return.
            clickButton(form, "pushButton_Cancel");
        }};
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(drawing));
        QVERIFY(fixture.images()->listAutoCadImageExportObjects().isEmpty());
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
    }

    // The corner is cut toward zero and the sizes rounded up to whole units, the fields show them,
    // and the opacity is limited to 0..1 (1 when it is not a number). With no console installed
    // the plot reports it and the record keeps the settings.
    void wholeUnitsAndOpacity_data()
    {
        // Typed holds X, Y, width, height and opacity; the resolution is fixed in the test. Shown
        // leaves out the opacity, and stored has all five values.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<double>>("stored");
        // The corner drops its fraction, so 12.7 gives 12 and -3.5 gives -3, where rounding down
        // would give -4. The sizes go up: 0.5 to 1 and 149.2 to 150, so the plotted area is not
        // smaller than asked for.
        QTest::newRow("fractions") << QStringList({"12.7", "-3.5", "0.5", "149.2", "0.5"})
                                   << QStringList({"12", "-3", "1", "150"})
                                   << QList<double>({12.0, -3.0, 1.0, 150.0, 0.5});
        // Cutting -0.5 toward zero can leave a negative zero, which would print as "-0"; the field
        // has to show "0".
        QTest::newRow("a cut -0.5 shows as 0, opacity not a number")
            << QStringList({"-0.5", "7", "3", "4", "dim"}) << QStringList({"0", "7", "3", "4"})
            << QList<double>({0.0, 7.0, 3.0, 4.0, 1.0});
        QTest::newRow("opacity above 1")
            << QStringList({"1", "2", "3", "4", "1.7"}) << QStringList({"1", "2", "3", "4"})
            << QList<double>({1.0, 2.0, 3.0, 4.0, 1.0});
        // A 32-bit integer ends near 2.1 billion, so passing through one would spoil these
        // numbers. They also have to appear in plain digits, not with an exponent. The opacity of
        // -2 is raised to 0.
        QTest::newRow("negative opacity, whole numbers beyond 32 bits")
            << QStringList({"-5000000000.9", "1e12", "3000000000.5", "4", "-2"})
            << QStringList({"-5000000000", "1000000000000", "3000000001", "4"})
            << QList<double>({-5e9, 1e12, 3000000001.0, 4.0, 0.0});
    }

    void wholeUnitsAndOpacity()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(QList<double>, stored);
        ImageEditorFixture fixture;
        fixture.dialogs.forms = {[&](QDialog *form) {
            typeEntries(form, {"20", typed[0], typed[1], typed[2], typed[3], typed[4]});
            clickButton(form, "pushButton_Ok");
            QVERIFY(!form->isVisible());
            // The fields are read after Ok has closed the form, so this shows that the whole
            // numbers were written back into them.
            QCOMPARE(
                QStringList({fieldText(form, "lineEdit_TopLeftCoordinateX"),
                             fieldText(form, "lineEdit_TopLeftCoordinateY"),
                             fieldText(form, "lineEdit_MinWidth"), fieldText(form, "lineEdit_MinHeight")}),
                shown);
        }};
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(fixture.drawing));
        // The single message is about the console, so the entries passed the checks and the plot
        // was attempted.
        QCOMPARE(fixture.popUps.messages.size(), 1);
        QCOMPARE(fixture.popUps.messages.first().text, k_NoConsole);
        QCOMPARE(fixture.images()->listAutoCadImageExportObjects().size(), 1);
        const Data_AutoCadImageExportObject *plot = fixture.images()->listAutoCadImageExportObjects().first();
        QCOMPARE(QList<double>({plot->m_TopLeftCoordinateX, plot->m_TopLeftCoordinateY, plot->m_MinWidth,
                                plot->m_MinHeight, plot->m_Opacity}),
                 stored);
        // The failed plot leaves no tile paths behind, yet the record with its settings stays and
        // is saved.
        QVERIFY(plot->m_ListImageFilepaths.isEmpty());
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
    }

    // A stored plot opens with its settings; Ok with only the opacity changed rewrites every tile's
    // opacity without starting the console (none is installed: a plot would report it).
    void opacityAloneDoesNotPlot()
    {
        ImageEditorFixture fixture;
        Data_AutoCadImageExportObject *plot = storedPlot(fixture);
        // The tiles were added directly to the project. The plan is refreshed before the form
        // opens because the check further down needs a plan component for each tile.
        GuiManager::refresh();
        fixture.dialogs.forms = {[&](QDialog *form) {
            QCOMPARE(fieldText(form, "lineEdit_AutoCadFile"), QStringLiteral("Site plan.dwg"));
            QCOMPARE(fieldText(form, "lineEdit_ImageID"), QStringLiteral("202612150001"));
            QVERIFY(formWidget<QPushButton>(form, "pushButton_Replot")->isEnabled());
            QCOMPARE(unitsBox(form)->currentText(), QStringLiteral("ft"));
            // A stored resolution is shown with two decimals, "6.00", while a proposed one is
            // shown as "6". The text differs but the number does not, so it must not count as a
            // change.
            QCOMPARE(QStringList({fieldText(form, "lineEdit_Resolution"),
                                  fieldText(form, "lineEdit_TopLeftCoordinateX"),
                                  fieldText(form, "lineEdit_TopLeftCoordinateY"),
                                  fieldText(form, "lineEdit_MinWidth"), fieldText(form, "lineEdit_MinHeight"),
                                  fieldText(form, "lineEdit_Opacity")}),
                     QStringList({"6.00", "100", "400", "500", "150", "0.7"}));
            typeInto(form, "lineEdit_Opacity", QStringLiteral("0.25"));
            // The same numbers written otherwise are no change.
            typeInto(form, "lineEdit_TopLeftCoordinateX", QStringLiteral("100.9"));
            // The width is rounded up to 500 and the X above is cut to 100, both the stored
            // values. The comparison with the record therefore has to use the whole numbers, not
            // the typed ones; otherwise this Ok would plot.
            typeInto(form, "lineEdit_MinWidth", QStringLiteral("499.5"));
            clickButton(form, "pushButton_Ok");
            QVERIFY(!form->isVisible());
        }};
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(plot));
        // A plot would have left the k_NoConsole message here.
        QVERIFY(fixture.popUps.messages.isEmpty());
        QCOMPARE(plot->m_Opacity, 0.25);
        QCOMPARE(tileOpacities(fixture, plot), QList<double>({0.25, 0.25}));
        // The plan redrew the tiles.
        for (Data_Component_Image *image : fixture.images()->listImagesOfAutoCadImageExportObject(plot))
            QCOMPARE(PlanManager::getPlanComponent(image->id())->graphicsItem()->opacity(), 0.25);
        // The list of tile paths is untouched, since the tiles were changed in place.
        QCOMPARE(plot->m_ListImageFilepaths.size(), 2);
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        // The view shows the stored area: x 30.48 to 182.88 m, y 76.2 to 121.92 m.
        QVERIFY(showsFitted(QRectF(QPointF(30.48, 76.2), QPointF(182.88, 121.92))));
    }

    // Any other setting that differs, Replot on an unchanged record, and a stored resolution that
    // the field shows rounded to 2 decimals, each plot again.
    void changesPlotAgain_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        // The record starts with storedResolution and has to end with resolution, even though the
        // plot itself fails for want of a console.
        QTest::addColumn<double>("storedResolution");
        QTest::addColumn<double>("resolution");
        QTest::newRow("Replot unchanged") << ""
                                          << ""
                                          << "pushButton_Replot" << 6.0 << 6.0;
        // The field shows 6.126 as 6.13, and Ok reads 6.13 back. That differs from the record, so
        // the drawing is plotted and the record takes 6.13.
        QTest::newRow("resolution shown rounded") << ""
                                                  << ""
                                                  << "pushButton_Ok" << 6.126 << 6.13;
        QTest::newRow("height") << "lineEdit_MinHeight"
                                << "151"
                                << "pushButton_Ok" << 6.0 << 6.0;
        QTest::newRow("Y") << "lineEdit_TopLeftCoordinateY"
                           << "-400"
                           << "pushButton_Ok" << 6.0 << 6.0;
        QTest::newRow("resolution") << "lineEdit_Resolution"
                                    << "12"
                                    << "pushButton_Ok" << 6.0 << 12.0;
    }

    void changesPlotAgain()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(double, storedResolution);
        QFETCH(double, resolution);
        ImageEditorFixture fixture;
        Data_AutoCadImageExportObject *plot = storedPlot(fixture);
        plot->m_Resolution = storedResolution;
        fixture.dialogs.forms = {[&](QDialog *form) {
            // An empty field name means the row changes nothing but the opacity, typed below.
            if (!field.isEmpty())
                typeInto(form, qPrintable(field), text);
            // The opacity changes in every row, so these cases also show that a new opacity does
            // not steer Ok away from plotting when another setting differs, and that it is stored
            // as well.
            typeInto(form, "lineEdit_Opacity", QStringLiteral("0.25"));
            clickButton(form, qPrintable(button));
            QVERIFY(!form->isVisible());
        }};
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(plot));
        // The console message proves that a plot was attempted, the opposite of what
        // opacityAloneDoesNotPlot expects.
        QCOMPARE(fixture.popUps.messages.size(), 1);
        QCOMPARE(fixture.popUps.messages.first().text, k_NoConsole);
        QCOMPARE(plot->m_Resolution, resolution);
        QCOMPARE(plot->m_Opacity, 0.25);
    }

    // Replot through the console makes the tiles again under their names: the same two paths.
    void replotThroughTheConsole()
    {
        ImageEditorFixture fixture;
        QVERIFY(fixture.installConsole());
        Data_AutoCadImageExportObject *plot = storedPlot(fixture);
        // The list is copied before the run because the plot may rewrite the one in the record.
        const QList<QString> paths = plot->m_ListImageFilepaths;
        // Assigned first, then extended: the viewer's handler has to follow this one in the list.
        fixture.dialogs.forms = {[](QDialog *form) { clickButton(form, "pushButton_Replot"); }};
        expectPlotToFinish(fixture);
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(plot));
        QVERIFY(fixture.popUps.messages.isEmpty());
        QCOMPARE(fixture.dialogs.formsRun,
                 QStringList({"Form_ImageEditor_AddedFromAutoCAD", "Form_AutoCadImageExportViewer"}));
        QCOMPARE(plot->m_ListImageFilepaths, paths);
        // storedPlot wrote no files, so this file comes from the console.
        QVERIFY(QFile::exists(paths.last()));
        QCOMPARE(tileOpacities(fixture, plot), QList<double>({0.7, 0.7}));
        // Two images, not four: the new tiles take the place of the old ones.
        QCOMPARE(fixture.images()->listImages().size(), 2);
    }

    // Choosing a unit puts its default resolution in, over what was typed; Cancel keeps the record.
    void unitsResetTheResolution()
    {
        ImageEditorFixture fixture;
        Data_AutoCadImageExportObject *plot = storedPlot(fixture);
        // The unit code is not the row in the box: code 4 shows as yd, which is row 2, while feet
        // happen to be 3 in both.
        plot->m_DrawingUnits = 4;
        plot->m_Resolution = 7.5;
        fixture.dialogs.forms = {[&](QDialog *form) {
            QCOMPARE(unitsBox(form)->currentText(), QStringLiteral("yd"));
            QCOMPARE(fieldText(form, "lineEdit_Resolution"), QStringLiteral("7.50"));
            QCOMPARE(formWidget<QLabel>(form, "label_Resolution")->text(),
                     QStringLiteral("Resolution (pixels/yd):"));
            const QStringList texts = {"m", "mm", "yd", "ft", "in"};
            // These are pixels per unit, so the defaults belong together: 20 per metre is 0.02 per
            // millimetre, and 6 per foot is 18 per yard and 0.5 per inch.
            const QStringList resolutions = {"20", "0.02", "18", "6", "0.5"};
            // The box starts at row 2 and goes to 4, 3, 2, 1 and 0, so each choice differs from
            // the current row and really changes the selection.
            for (int row = 4; row >= 0; --row) {
                // 3.3 is none of the defaults, so finding the default afterwards shows that the
                // typed value was replaced.
                typeInto(form, "lineEdit_Resolution", QStringLiteral("3.3"));
                chooseItem(unitsBox(form), row);
                QCOMPARE(unitsBox(form)->currentText(), texts[row]);
                QCOMPARE(fieldText(form, "lineEdit_Resolution"), resolutions[row]);
                QCOMPARE(formWidget<QLabel>(form, "label_MinHeight")->text(),
                         QStringLiteral("Min. Height (%1):").arg(texts[row]));
            }
            clickButton(form, "pushButton_Cancel");
        }};
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(plot));
        QCOMPARE(plot->m_DrawingUnits, quint16(4));
        QCOMPARE(plot->m_Resolution, 7.5);
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
    }

    // "..." takes another drawing from the file dialog; a cancelled dialog keeps the one shown.
    void changeTheDrawing()
    {
        ImageEditorFixture fixture;
        const QString other = fixture.folder.filePath(QStringLiteral("Other.dwg"));
        // The answers are used in order: the first click gets a path, the second a null string,
        // which is what QFileDialog returns when cancelled. The test creates no Other.dwg, so
        // choosing a drawing does not require that the file exists.
        fixture.dialogs.fileAnswers = {other, QString()};
        fixture.dialogs.forms = {[&](QDialog *form) {
            clickButton(form, "pushButton_ChangeAutoCadFile");
            QCOMPARE(fieldText(form, "lineEdit_AutoCadFile"), QStringLiteral("Other.dwg"));
            QCOMPARE(fieldText(form, "lineEdit_Filepath"), other);
            clickButton(form, "pushButton_ChangeAutoCadFile");
            QCOMPARE(fieldText(form, "lineEdit_Filepath"), other);
            clickButton(form, "pushButton_Cancel");
        }};
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(fixture.drawing));
        // Two entries show that the second click opened the dialog as well; the unchanged path
        // alone would not prove it.
        QCOMPARE(fixture.dialogs.fileDialogs.size(), 2);
        QCOMPARE(fixture.dialogs.fileDialogs.first().caption, QStringLiteral("Select AutoCAD Drawing"));
        QCOMPARE(fixture.dialogs.fileDialogs.first().startPath, QString());
        QCOMPARE(fixture.dialogs.fileDialogs.first().filter, QStringLiteral("AutoCAD File (*.dwg)"));
        QVERIFY(fixture.images()->listAutoCadImageExportObjects().isEmpty());
    }

    // An imperial project proposes feet at 6 pixels per foot.
    void imperialProjectProposesFeet()
    {
        // The other tests build the fixture without an argument and get a metric project, where
        // the form proposes metres at 20 pixels.
        ImageEditorFixture fixture("US");
        fixture.dialogs.forms = {[](QDialog *form) {
            QCOMPARE(unitsBox(form)->currentText(), QStringLiteral("ft"));
            QCOMPARE(fieldText(form, "lineEdit_Resolution"), QStringLiteral("6"));
            clickButton(form, "pushButton_Cancel");
        }};
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(fixture.drawing));
    }
};

MORNVALE_TEST(tst_ImageEditor_AddedFromAutoCAD);
#include "tst_ImageEditor_AddedFromAutoCAD.moc"
