// The rating-curve editor edits a curve's name, reference and table in its widgets and writes
// them into the curve only when Ok finds every row sound: points from the first row on, each with
// both values, discharges not below zero and elevations rising, as the table shows them (rounded
// to the display decimals). Metric projects here: elevations in m with 2 decimals, discharges in
// cms with 3, both equal to the internal units.
#include "Forms/FormConventions.h"
#include "Forms/FormsFixture.h"
#include "Forms/RatingCurveFixture.h"
#include "Forms/TableEditing.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_RatingCurveEditor.h"
#include "GUI/Forms/Form_RatingCurveManager.h"
#include "Support/TestRegistry.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// The table is found by its object name, which formDescription also spells out in its layout tree,
// so a renamed widget has to be changed in both places.
QTableWidget *curveTable(QDialog *form)
{
    return formWidget<QTableWidget>(form, "tableWidget_RatingCurve");
}

// Column 0 is the elevation or head and column 1 the discharge. Both header items must exist, as
// QTableWidget returns null for a header that was never set.
QStringList headers(QTableWidget *table)
{
    return {table->horizontalHeaderItem(0)->text(), table->horizontalHeaderItem(1)->text()};
}

QList<QStringList> shownRows(QTableWidget *table, int count)
{
    QList<QStringList> rows;
    for (int row = 0; row < count; ++row)
        rows.append({cellText(table, row, 0), cellText(table, row, 1)});
    return rows;
}

// Runs the editor on the curve through the dialog seam, as the manager does.
void runEditor(GuiFixture &fixture, Data_RatingCurve *curve, const DialogScript::FormScript &script)
{
    // Emptied first because insertAndDeleteRows runs the editor twice on one fixture, and the
    // comparison below expects this run's form alone.
    fixture.dialogs.formsRun.clear();
    fixture.dialogs.forms = {script};
    DialogSeam::runModal(new Form_RatingCurveEditor(curve));
    // The checks inside a script count only if the form really ran, so a dialog that never opened
    // must fail here. A failed QCOMPARE leaves just the function or lambda it stands in; the
    // calling test carries on.
    QCOMPARE(fixture.dialogs.formsRun, QStringList({"Form_RatingCurveEditor"}));
}

} // namespace

// Each test function builds its own GuiFixture and opens its own project, so the tests share no
// state and can run in any order.
class tst_RatingCurveEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Typed into a new curve (the manager's Add): each failing table gives the first failure's
    // message and keeps the dialog open; a sound one becomes the curve's records.
    void okChecks_data()
    {
        // Names and types must match the QFETCH lines in okChecks. An empty message marks a row
        // that Ok should accept; for the others okChecks returns before it looks at stored, so
        // their empty CurvePoints is only a filler.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<CurvePoints>("stored");
        const QString twoPoints = QStringLiteral("There must be at least two points on the table");
        QTest::newRow("empty table") << "Weir" << QList<QStringList>() << twoPoints << CurvePoints();
        QTest::newRow("one point") << "Weir" << QList<QStringList>({{"100", "0"}}) << twoPoints << CurvePoints();
        // Row numbers in messages count from 1 and name the point found after the gap, not the gap
        // itself: the empty row is index 0, the point after it index 1, hence Row 2.
        QTest::newRow("empty row before the points")
            << "Weir" << QList<QStringList>({{"", ""}, {"100", "0"}, {"101", "1"}})
            << "Input separated by empty rows (Row 2)" << CurvePoints();
        // Here the gap is index 1 and the next point index 2, hence Row 3.
        QTest::newRow("empty row between the points")
            << "Weir" << QList<QStringList>({{"100", "0"}, {"", ""}, {"101", "1"}})
            << "Input separated by empty rows (Row 3)" << CurvePoints();
        QTest::newRow("discharge missing")
            << "Weir" << QList<QStringList>({{"100", "0"}, {"101", ""}}) << "Value missing (Row 2)" << CurvePoints();
        QTest::newRow("elevation missing")
            << "Weir" << QList<QStringList>({{"", "0"}, {"101", "1"}}) << "Value missing (Row 1)" << CurvePoints();
        // Elevations must rise strictly, and the later row of an offending pair is the one named:
        // 101 stands in rows 2 and 3, so Row 3 is reported.
        QTest::newRow("equal elevations") << "Weir" << QList<QStringList>({{"100", "0"}, {"101", "1"}, {"101", "2"}})
                                          << "Elevation must increase (Row 3)" << CurvePoints();
        QTest::newRow("falling elevations") << "Weir" << QList<QStringList>({{"100", "0"}, {"99.5", "1"}})
                                            << "Elevation must increase (Row 2)" << CurvePoints();
        // 100.001 and 100.004 both show as 100.00.
        QTest::newRow("equal once rounded") << "Weir" << QList<QStringList>({{"100.001", "0"}, {"100.004", "1"}})
                                            << "Elevation must increase (Row 2)" << CurvePoints();
        // The elevations rise, so the discharge is the one thing wrong. The zero in the first row
        // is allowed; the limit excludes only values below it.
        QTest::newRow("negative discharge") << "Weir" << QList<QStringList>({{"100", "0"}, {"101", "-0.5"}})
                                            << "Discharge cannot be less than zero (Row 2)" << CurvePoints();
        // The last cell typed is still current, so it is read as typed.
        QTest::newRow("letters") << "Weir" << QList<QStringList>({{"100", "0"}, {"101", "abc"}})
                                 << "Incorrect value (Row 2)" << CurvePoints();
        QTest::newRow("infinity") << "Weir" << QList<QStringList>({{"100", "0"}, {"101", "inf"}})
                                  << "Incorrect value (Row 2)" << CurvePoints();
        // Two faults at once fix the order of the reports: the table's message comes out, and the
        // name's only when the rows are sound, as in the next case.
        QTest::newRow("no name and a row error") << "" << QList<QStringList>({{"100", "0"}, {"100", "1"}})
                                                 << "Elevation must increase (Row 2)" << CurvePoints();
        QTest::newRow("no name") << "" << QList<QStringList>({{"100", "0"}, {"101", "1"}}) << "Invalid name"
                                 << CurvePoints();
        // The curve receives the rounded values, not the typed ones: 0.1234 becomes 0.123 and
        // 101.257 becomes 101.26.
        QTest::newRow("sound, rounded as shown")
            << "Outlet weir" << QList<QStringList>({{"100", "0"}, {"100.5", "0.1234"}, {"101.257", "0.5"}}) << ""
            << CurvePoints({{100.0, 0.0}, {100.5, 0.123}, {101.26, 0.5}});
    }

    // Goes through the manager's Add rather than runEditor, so it also covers what becomes of the
    // new curve: a sound table leaves it in the project, a cancelled dialog leaves the project
    // without curves.
    void okChecks()
    {
        QFETCH(QString, name);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        QFETCH(CurvePoints, stored);
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // Drops whatever opening the project may have reported, so that the count of one below is
        // the editor's message alone.
        fixture.popUps.messages.clear();
        // The script is stored before the dialog exists and captures locals by reference, so it
        // has to run inside the addRatingCurve call below, while they are still alive.
        fixture.dialogs.forms = {[&](QDialog *form) {
            QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_Name")->text(), QStringLiteral("New Rating Curve"));
            typeInto(form, "lineEdit_Name", name);
            typeRows(curveTable(form), rows, 0);
            clickButton(form, "pushButton_Ok");
            // An accepted table needs no further clicks; the results are checked on the curve
            // after addRatingCurve returns.
            if (message.isEmpty())
                return;
            QVERIFY(form->isVisible());
            QCOMPARE(fixture.popUps.messages.size(), 1);
            QCOMPARE(fixture.popUps.messages.last().title, QStringLiteral("Input error"));
            QCOMPARE(fixture.popUps.messages.last().text, message);
            QCOMPARE(fixture.popUps.messages.last().level, 2);
            // The refused dialog is still open, so it has to be cancelled for the add to end, this
            // time without a curve.
            clickButton(form, "pushButton_Cancel");
        }};
        Maybe<Data_RatingCurve *> added = Form_RatingCurveManager::addRatingCurve();
        QCOMPARE(added.hasValue(), message.isEmpty());
        if (!added.hasValue()) {
            QVERIFY(projectCurves().isEmpty());
            return;
        }
        // Compares pointers: the curve handed back must be the very object the project holds, and
        // the only one.
        QCOMPARE(projectCurves(), QList<Data_RatingCurve *>({added.value()}));
        QCOMPARE(added.value()->name(), name);
        // The script never touches the reference box, so this is the reference a new curve starts
        // with.
        QCOMPARE(added.value()->relativeTo(), RatingCurveRelativeToCodes::HeadAboveInvert);
        QCOMPARE(curvePoints(added.value()), stored);
    }

    // Filling, the headers of each reference, the cells tidied when the current cell moves, and
    // Cancel after edits of every kind leaving the curve as it was.
    void fillTidyAndCancel()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // The second point has more decimals than the table shows, so a Cancel that wrote the
        // displayed values back would be noticed at the end as 100.46 and 0.013.
        Data_RatingCurve *curve = addProjectCurve(QStringLiteral("Orifice"), RatingCurveRelativeToCodes::AbsoluteElevation,
                                                  {{100.0, 0.0}, {100.456, 0.0126}});
        fixture.popUps.messages.clear();
        runEditor(fixture, curve, [](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit Rating Curve"));
            QTableWidget *table = curveTable(form);
            // Two points still give a hundred rows; the unused ones stay empty for typing.
            QCOMPARE(table->rowCount(), 100);
            QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_Name")->text(), QStringLiteral("Orifice"));
            auto *reference = formWidget<QComboBox>(form, "comboBox_ElevationsRelativeTo");
            QCOMPARE(reference->currentText(), QStringLiteral("Absolute"));
            QCOMPARE(headers(table), QStringList({"Elevation (m)", "Discharge (cms)"}));
            // 100.456 m shows as 100.46, 0.0126 cms as 0.013.
            QCOMPARE(shownRows(table, 3), QList<QStringList>({{"100.00", "0.000"}, {"100.46", "0.013"}, {"", ""}}));
            QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignCenter));

            // Changing the reference renames the first column at once, without waiting for Ok; the
            // discharge header stays as it is.
            chooseItem(reference, 0);
            QCOMPARE(headers(table), QStringList({"Head (m)", "Discharge (cms)"}));
            // The order matters: typing into column 1 moves the current cell off "abc", which is
            // then emptied, while 1.23456 keeps its full text until the click on row 3 moves on
            // and rounds it to 1.235.
            typeIntoCell(table, 2, 0, QStringLiteral("abc"));
            typeIntoCell(table, 2, 1, QStringLiteral("1.23456"));
            QCOMPARE(cellText(table, 2, 0), QString()); // tidied when the current cell moved
            QCOMPARE(cellText(table, 2, 1), QStringLiteral("1.23456"));
            clickCell(table, 3, 0);
            QCOMPARE(cellText(table, 2, 1), QStringLiteral("1.235"));
            typeInto(form, "lineEdit_Name", QStringLiteral("Changed"));
            // Clear empties the cells but keeps the hundred rows.
            clickButton(form, "pushButton_Clear");
            QCOMPARE(table->rowCount(), 100);
            QCOMPARE(cellText(table, 0, 0), QString());
            clickButton(form, "pushButton_Cancel");
            QVERIFY(!form->isVisible());
        });
        QCOMPARE(curve->name(), QStringLiteral("Orifice"));
        QCOMPARE(curve->relativeTo(), RatingCurveRelativeToCodes::AbsoluteElevation);
        QCOMPARE(curvePoints(curve), CurvePoints({{100.0, 0.0}, {100.456, 0.0126}}));
        // Neither the unreadable "abc" nor the cancelled edits may raise a message; tidying is
        // silent.
        QVERIFY(fixture.popUps.messages.isEmpty());
    }

    // Insert Row pushes the rows from the current one down, and a full table refuses it with a
    // message rather than drop its last point; Delete Row pulls them up and adds an empty row at
    // the bottom.
    void insertAndDeleteRows()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_RatingCurve *curve = addProjectCurve(QStringLiteral("C"), RatingCurveRelativeToCodes::HeadAboveInvert,
                                                  {{0.0, 0.0}, {1.0, 0.5}, {2.0, 1.5}});
        runEditor(fixture, curve, [](QDialog *form) {
            QTableWidget *table = curveTable(form);
            // Row 1 is current, so the new empty row takes index 1 and the point 1.00 moves to
            // index 2. The count stays 100 because an empty row falls off the bottom.
            clickCell(table, 1, 1);
            clickButton(form, "pushButton_InsertRow");
            QCOMPARE(table->rowCount(), 100);
            QCOMPARE(shownRows(table, 4),
                     QList<QStringList>({{"0.00", "0.000"}, {"", ""}, {"1.00", "0.500"}, {"2.00", "1.500"}}));
            // Picks the empty row again, so the deletion does not depend on where Insert Row left
            // the current cell.
            clickCell(table, 1, 1);
            clickButton(form, "pushButton_DeleteRow");
            QCOMPARE(shownRows(table, 4),
                     QList<QStringList>({{"0.00", "0.000"}, {"1.00", "0.500"}, {"2.00", "1.500"}, {"", ""}}));
            // No click comes before this second deletion: the current cell has to stay at row 1,
            // column 1, so repeated presses delete successive rows. This one removes the point
            // 1.00.
            clickButton(form, "pushButton_DeleteRow");
            QCOMPARE(table->rowCount(), 100);
            QCOMPARE(table->currentRow(), 1);
            QCOMPARE(table->currentColumn(), 1);
            QCOMPARE(shownRows(table, 3), QList<QStringList>({{"0.00", "0.000"}, {"2.00", "1.500"}, {"", ""}}));
            // The row added at the bottom needs real items, not null ones; the first operand keeps
            // text() from being called on a null item.
            QVERIFY(table->item(99, 0) && table->item(99, 0)->text().isEmpty());
            clickButton(form, "pushButton_Ok");
        });
        QCOMPARE(curvePoints(curve), CurvePoints({{0.0, 0.0}, {2.0, 1.5}}));

        // A hundred points fill the table exactly, from 0 to 99 with discharges up to 49.5. All of
        // them fit the display decimals, so Ok can write them back unchanged.
        CurvePoints full;
        for (int i = 0; i < 100; ++i)
            full.append({double(i), 0.5 * i});
        // Refills the same curve directly, without the editor, so the second run starts from a
        // full table.
        curve->m_ListRatingCurveRecords.clear();
        for (const auto &point : std::as_const(full))
            curve->m_ListRatingCurveRecords.append({point.first, point.second});
        fixture.popUps.messages.clear();
        runEditor(fixture, curve, [](QDialog *form) {
            QTableWidget *table = curveTable(form);
            clickCell(table, 99, 0);
            clickButton(form, "pushButton_InsertRow");
            QCOMPARE(table->rowCount(), 100);
            QCOMPARE(shownRows(table, 100).last(), QStringList({"99.00", "49.500"}));
            clickButton(form, "pushButton_Ok");
        });
        // Exactly one message: the refused Insert Row gave it, and the Ok that followed found
        // nothing wrong.
        QCOMPARE(fixture.popUps.messages.size(), 1);
        QCOMPARE(fixture.popUps.messages.first().title, QStringLiteral("Input error"));
        QCOMPARE(fixture.popUps.messages.first().text,
                 QStringLiteral("The last row holds a point: delete a row before inserting one."));
        QCOMPARE(curvePoints(curve), full);
    }

    // A curve read from a file may hold more than a hundred points: the table grows to show every
    // one, and Ok without a change keeps them all.
    void longCurveKeepsEveryPoint()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // Steps of 0.25 and 0.125 are exact both in binary and in the display decimals, so
        // rounding cannot disturb the comparison at the end. The last point is 100 + 0.25 * 129 =
        // 132.25 with 0.125 * 129 = 16.125.
        CurvePoints points;
        for (int i = 0; i < 130; ++i)
            points.append({100.0 + 0.25 * i, 0.125 * i});
        Data_RatingCurve *curve = addProjectCurve(QStringLiteral("Long"), RatingCurveRelativeToCodes::AbsoluteElevation,
                                                  points);
        runEditor(fixture, curve, [](QDialog *form) {
            QTableWidget *table = curveTable(form);
            QCOMPARE(table->rowCount(), 130);
            QCOMPARE(shownRows(table, 130).last(), QStringList({"132.25", "16.125"}));
            // Deleting the first point shows that the longer table also keeps its row count: 129
            // points remain, followed by one empty row, which Ok accepts.
            clickCell(table, 0, 0);
            clickButton(form, "pushButton_DeleteRow");
            QCOMPARE(table->rowCount(), 130);
            clickButton(form, "pushButton_Ok");
        });
        points.removeFirst();
        QCOMPARE(curvePoints(curve), points);
    }

    // The generated form: its initial size, its nesting, spacers and texts (translated under the
    // form's own name, the generated title replaced), and a bound object for every slot.
    void formDescription()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_RatingCurve *curve = addProjectCurve(QStringLiteral("C"), RatingCurveRelativeToCodes::HeadAboveInvert, {});
        // Has to be set before the form is built, since Qt gives this warning while it connects
        // slots to widgets by name. A slot whose widget was renamed then fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
        // Created before the editor so that it is already listening when the form's texts are
        // translated.
        FormTranslationRecorder translations;
        runEditor(fixture, curve, [&](QDialog *form) {
            // Checked first, because the resize further down changes it.
            QCOMPARE(form->size(), QSize(364, 455));
            QVERIFY(form->isModal());
            QVERIFY(!form->windowIcon().isNull());
            QCOMPARE(formLayoutTree(form->layout()),
                     QStringLiteral("verticalLayout_2[horizontalLayout[formLayout[label, lineEdit_Name, label_2, "
                                    "comboBox_ElevationsRelativeTo], <->40x20], horizontalLayout_3["
                                    "tableWidget_RatingCurve, verticalLayout[pushButton_InsertRow, "
                                    "pushButton_DeleteRow, pushButton_Clear, |20x25|]], horizontalLayout_2[<->40x20, "
                                    "pushButton_Ok, pushButton_Cancel]]"));
            // Sorted because only the set of texts matters, not the order of translation. "Dialog"
            // is the generated title, which the user never sees: the window reads "Edit Rating
            // Curve".
            QStringList texts = translations.texts(QStringLiteral("Form_RatingCurveEditor"));
            texts.sort();
            QCOMPARE(texts, QStringList({"Cancel", "Clear", "Delete Row", "Dialog", "Elevations are:", "Insert Row",
                                         "Name:", "Ok"}));
            QCOMPARE(formSlotsWithoutObject(form), QStringList());
            QTableWidget *table = curveTable(form);
            QCOMPARE(table->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            QCOMPARE(table->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
            // Sizes from here on are lower bounds, as the exact ones depend on the style and fonts
            // of the platform.
            QVERIFY(table->height() >= 300);
            QVERIFY(formWidget<QLineEdit>(form, "lineEdit_Name")->width() >= 172);
            // Resizable: the dialog grows, the table with it.
            form->resize(500, 700);
            // Lets pending resize and layout events through, so the height read next is the
            // table's new one.
            QCoreApplication::processEvents();
            QVERIFY(table->height() > 450);
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_ElevationsRelativeTo")->count(), 2);
        });
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file rather than in a header.
MORNVALE_TEST(tst_RatingCurveEditor);
#include "tst_RatingCurveEditor.moc"
