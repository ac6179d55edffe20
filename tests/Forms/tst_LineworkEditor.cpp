// The linework table as the user fills it: points typed in plan units become a path of polylines
// in metres on OK, the first fault in the table is reported with its row and keeps the dialog
// open, and Cancel leaves the caller's path alone.
#include "CatalogFormInput.h"
#include "Data/Data_ProjectOptions.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Catalogs/Form_LineworkEditor.h"
#include "Support/DialogScript.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QComboBox>
#include <QLayout>
#include <QPainterPath>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace CatalogFormInput;

namespace {

// One typed row: a point type to choose ("" leaves the box as it is), then x and y texts.
struct TypedPoint
{
    // Rows left at "" come out as a continued polyline, except that the first point begins one in
    // any case.
    QString type;
    // An empty text is not typed at all, so the cell stays as Clear left it. This is how the data
    // describes blank cells and blank rows.
    QString x;
    QString y;
};

// Writes a path as text, for example "M0.0000,0.0000 L1.0000,0.0000", so a failed comparison is
// readable. Four decimals absorb floating-point noise but still tell 1.4996 from 1.5. An empty
// path gives an empty text.
QString pathText(const QPainterPath &path)
{
    QStringList elements;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        elements << QString(e.isMoveTo() ? "M" : "L") + QString::number(e.x, 'f', 4) + "," +
                        QString::number(e.y, 'f', 4);
    }
    return elements.join(' ');
}

} // namespace

// Lets addColumn and QFETCH carry this list type. It must stand outside any namespace, after the
// struct and before its first use.
Q_DECLARE_METATYPE(QList<TypedPoint>)

class tst_LineworkEditor : public QObject
{
    Q_OBJECT

    static QTableWidget *table(QDialog *form)
    {
        return form->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    }

    static QPushButton *button(QDialog *form, const char *name)
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }

    // Fills the table from row 0 down, one list entry per row, and expects it to have been cleared
    // first. It types x before y, so the y of the last point is the cell the user has not left yet
    // when OK is clicked.
    static void typePoints(QDialog *form, const QList<TypedPoint> &points)
    {
        QTableWidget *t = table(form);
        for (int row = 0; row < points.size(); ++row) {
            const TypedPoint &point = points.at(row);
            if (!point.type.isEmpty()) {
                // The point type is a combo box set into the cell, not cell text, so it is reached
                // through cellWidget.
                auto *box = qobject_cast<QComboBox *>(t->cellWidget(row, 0));
                chooseInBox(box, box->findText(point.type));
            }
            if (!point.x.isEmpty())
                typeIntoCell(t, row, 1, point.x);
            if (!point.y.isEmpty())
                typeIntoCell(t, row, 2, point.y);
        }
    }

private slots:
    // Qt Test calls this after every test function and every data row. The units are static and
    // would otherwise leak from unitsOfTheTable into the tests after it.
    void cleanup()
    {
        Data_ProjectOptions::setDefaultOptions();
    }

    void okBuildsThePathOrReportsTheFirstFault_data()
    {
        // path is compared only when error is empty; a row with an error expects the caller's path
        // unchanged instead.
        QTest::addColumn<QList<TypedPoint>>("points");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("path");

        const QString add = QStringLiteral("Add point");
        const QString start = QStringLiteral("Start new polyline");
        QTest::newRow("one polyline")
            << QList<TypedPoint>{{"", "-0.5", "0"}, {"", "1.25", "0.75"}, {"", "2", "-1"}} << QString()
            << "M-0.5000,0.0000 L1.2500,0.7500 L2.0000,-1.0000";
        // The third row starts a new polyline and so becomes a second M element; the fourth
        // continues from there.
        QTest::newRow("two polylines")
            << QList<TypedPoint>{{"", "0", "0"}, {"", "1", "0"}, {start, "0", "1"}, {add, "1", "1"}}
            << QString() << "M0.0000,0.0000 L1.0000,0.0000 M0.0000,1.0000 L1.0000,1.0000";
        // Kept to two decimals once the user leaves a cell: 0.123 is stored as 0.12, 1.006 as 1.01.
        QTest::newRow("two decimals") << QList<TypedPoint>{{"", "0.123", "0.456"}, {"", "1.006", "1"}}
                                      << QString() << "M0.1200,0.4600 L1.0100,1.0000";
        // No points at all is accepted and empties the caller's path, whereas a single point is
        // refused.
        QTest::newRow("an empty table clears the linework") << QList<TypedPoint>{} << QString() << QString();
        // Row 2 has an x but no y; a half-filled row is a fault, not an empty row.
        QTest::newRow("value missing")
            << QList<TypedPoint>{{"", "0", "0"}, {"", "1", ""}} << "Value missing (Row 2)" << QString();
        // Row 3 is the gap, but the message names row 4, the first filled row after it.
        QTest::newRow("separated by an empty row")
            << QList<TypedPoint>{{"", "0", "0"}, {"", "1", "1"}, {"", "", ""}, {"", "2", "2"}}
            << "Input separated by empty rows (Row 4)" << QString();
        // The last cell typed is not tidied before OK, so its letters reach the check.
        QTest::newRow("incorrect value")
            << QList<TypedPoint>{{"", "0", "0"}, {"", "1", "abc"}} << "Incorrect value (Row 2)" << QString();
        // Only what the plan can hold: a point that is no number, or beyond the plan, would be
        // left out of the drawing without a word.
        for (const char *typed : {"nan", "inf", "-inf", "1e308", "1e400", "99999999999999999999"})
            QTest::addRow("incorrect value %s", typed)
                << QList<TypedPoint>{{"", "0", "0"}, {"", "1", typed}} << "Incorrect value (Row 2)" << QString();
        // One point draws no line. This fault concerns the table as a whole, so its message names
        // no row.
        QTest::newRow("a single point") << QList<TypedPoint>{{"", "3", "4"}}
                                        << "There must be at least two points on the table" << QString();
        // Letters in a cell the user has left are emptied, so that row lacks a value.
        QTest::newRow("letters left behind are emptied")
            << QList<TypedPoint>{{"", "0", "0"}, {"", "x", "1"}} << "Value missing (Row 2)" << QString();
    }

    void okBuildsThePathOrReportsTheFirstFault()
    {
        QFETCH(QList<TypedPoint>, points);
        QFETCH(QString, error);
        QFETCH(QString, path);

        // Points that no data row types, so a path left alone cannot be mistaken for one built
        // from the table. The same path shows that OK replaces the old linework and does not add
        // to it.
        const QPainterPath before = [] {
            QPainterPath p;
            p.moveTo(9, 9);
            p.lineTo(8, 8);
            return p;
        }();
        QPainterPath linework = before;
        DialogScript dialogs;
        PopUpRecorder popUps;
        // Neither Accepted (1) nor Rejected (0), so the value cannot pass for a result before the
        // dialog has run.
        int result = -1;
        dialogs.forms = {[&](QDialog *form) {
            // The form opens filled with the caller's path; without Clear the points typed below
            // would mix with it.
            click(button(form, "pushButton_Clear"));
            typePoints(form, points);
            click(button(form, "pushButton_Ok"));
            // After a refusal the form is still open and must be cancelled to end the modal run.
            // After success it is finished and is not touched again.
            if (!error.isEmpty()) {
                QVERIFY(form->isVisible()); // still open for the correction
                click(button(form, "pushButton_Cancel"));
            }
        }};
        // The form writes through this pointer on OK, so linework has to outlive the dialog.
        result = DialogSeam::runModal(new Form_LineworkEditor(&linework, nullptr));

        if (error.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted));
            QVERIFY(popUps.messages.isEmpty());
            QCOMPARE(pathText(linework), path);
        } else {
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(popUps.messages.size(), 1);
            QCOMPARE(popUps.messages.first().title, QStringLiteral("Input error"));
            QCOMPARE(popUps.messages.first().text, error);
            QCOMPARE(popUps.messages.first().level, 2);
            // The table was cleared and refilled before the refusal, yet none of that reached the
            // caller.
            QCOMPARE(pathText(linework), pathText(before));
        }
    }

    // The table shows the caller's path in the project's plan units and writes it back in metres.
    void unitsOfTheTable_data()
    {
        // The column type must match the QFETCH below exactly, which is why the rows cast the unit
        // system to quint16.
        QTest::addColumn<quint16>("system");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("typedBack");

        // 0.3048 m is 1 ft; 1.5 m is 4.92 ft, which comes back as 4.92 x 0.3048 = 1.499616 m.
        QTest::newRow("metric") << quint16(UnitSystems::Metric) << QStringList{"Point Type", "X (m)", "Y (m)"}
                                << QStringList{"0.30", "0.00", "1.50", "-2.00"}
                                << "M0.3000,0.0000 L1.5000,-2.0000";
        // The second y: -2 m is -6.56 ft at two decimals, and -6.56 x 0.3048 = -1.999488 m. The
        // path keeps the rounding of the table even if nobody edits a cell, just as 0.3048 becomes
        // 0.3000 in the metric row.
        QTest::newRow("imperial") << quint16(UnitSystems::Imperial)
                                  << QStringList{"Point Type", "X (ft)", "Y (ft)"}
                                  << QStringList{"1.00", "0.00", "4.92", "-6.56"}
                                  << "M0.3048,0.0000 L1.4996,-1.9995";
    }

    void unitsOfTheTable()
    {
        QFETCH(quint16, system);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, shown);
        QFETCH(QString, typedBack);
        // Set before the form is created, since its headers and cell values are expected in these
        // units; cleanup() puts the default back.
        Data_ProjectOptions::s_ProjectUnits_System = system;

        QPainterPath linework;
        linework.moveTo(0.3048, 0);
        linework.lineTo(1.5, -2);
        DialogScript dialogs;
        PopUpRecorder popUps;
        dialogs.forms = {[&](QDialog *form) {
            QTableWidget *t = table(form);
            QStringList seenHeaders;
            for (int c = 0; c < 3; ++c)
                seenHeaders << t->horizontalHeaderItem(c)->text();
            QCOMPARE(seenHeaders, headers);
            QCOMPARE(
                (QStringList{cellText(t, 0, 1), cellText(t, 0, 2), cellText(t, 1, 1), cellText(t, 1, 2)}),
                shown);
            // Index 0 starts a polyline and index 1 adds a point, so the boxes mirror the move and
            // line elements of the path.
            QCOMPARE(qobject_cast<QComboBox *>(t->cellWidget(0, 0))->currentIndex(), 0);
            QCOMPARE(qobject_cast<QComboBox *>(t->cellWidget(1, 0))->currentIndex(), 1);
            // OK without any typing, so what is written back shows the conversion and rounding
            // alone.
            click(button(form, "pushButton_Ok"));
        }};
        QCOMPARE(DialogSeam::runModal(new Form_LineworkEditor(&linework, nullptr)), int(QDialog::Accepted));
        QCOMPARE(pathText(linework), typedBack);
    }

    // Insert and Delete keep exactly 100 rows: an insert pushes the rows below down into an empty
    // last row, and is refused with a message while the last row holds a point; a delete pulls
    // them up; without a current row neither does anything.
    void insertAndDeleteRows()
    {
        QPainterPath linework;
        // Every row is filled, and each x equals its row number, so a cell's text later tells
        // which point has moved there.
        for (int i = 0; i < Form_LineworkEditor::k_NumRows; ++i)
            i == 0 ? linework.moveTo(i, 0) : linework.lineTo(i, 0);
        DialogScript dialogs;
        PopUpRecorder popUps;
        dialogs.forms = {[&](QDialog *form) {
            QTableWidget *t = table(form);
            QCOMPARE(t->rowCount(), 100);
            QCOMPARE(cellText(t, 99, 1), QStringLiteral("99.00"));
            // Clears the current cell; the two clicks after it must then leave the rows as they
            // are.
            t->setCurrentCell(-1, -1);
            click(button(form, "pushButton_InsertRow"));
            click(button(form, "pushButton_DeleteRow"));
            QCOMPARE(cellText(t, 1, 1), QStringLiteral("1.00"));

            // Row 99 still holds 99.00, and shifting the rows down would push that point off the
            // table, so the insert is refused and nothing moves.
            clickCell(t, 1, 2);
            click(button(form, "pushButton_InsertRow"));
            QCOMPARE(t->rowCount(), 100);
            QCOMPARE(cellText(t, 1, 1), QStringLiteral("1.00"));
            QCOMPARE(cellText(t, 99, 1), QStringLiteral("99.00"));
            QCOMPARE(popUps.messages.size(), 1);
            QCOMPARE(popUps.messages.first().title, QStringLiteral("Input error"));
            QCOMPARE(popUps.messages.first().text,
                     QStringLiteral("The last row holds a point: delete a row before inserting one."));
            QCOMPARE(popUps.messages.first().level, 2);

            // Deleting row 99 leaves an empty last row, and now the same insert goes through: 1.00
            // moves to row 2 and 98.00 from row 98 to row 99.
            clickCell(t, 99, 2);
            click(button(form, "pushButton_DeleteRow"));
            clickCell(t, 1, 2);
            click(button(form, "pushButton_InsertRow"));
            QCOMPARE(popUps.messages.size(), 1);
            QCOMPARE(t->rowCount(), 100);
            QCOMPARE(cellText(t, 1, 1), QString());
            QCOMPARE(cellText(t, 2, 1), QStringLiteral("1.00"));
            QCOMPARE(cellText(t, 99, 1), QStringLiteral("98.00"));
            // An inserted row continues the polyline by default, so it does not split the line it
            // is put into.
            QCOMPARE(qobject_cast<QComboBox *>(t->cellWidget(1, 0))->currentText(),
                     QStringLiteral("Add point"));

            // The rows now begin 0.00, blank, 1.00. Two deletes at row 0 remove the first two,
            // because the current cell stays at row 0. 98.00 moves up from row 99 to row 97, and
            // rows 98 and 99 end up empty.
            clickCell(t, 0, 1);
            click(button(form, "pushButton_DeleteRow"));
            click(button(form, "pushButton_DeleteRow"));
            QCOMPARE(t->rowCount(), 100);
            QCOMPARE(t->currentRow(), 0);
            QCOMPARE(t->currentColumn(), 1);
            QCOMPARE(cellText(t, 0, 1), QStringLiteral("1.00"));
            QCOMPARE(cellText(t, 97, 1), QStringLiteral("98.00"));
            QCOMPARE(cellText(t, 98, 1), QString());
            click(button(form, "pushButton_Ok"));
        }};
        QCOMPARE(DialogSeam::runModal(new Form_LineworkEditor(&linework, nullptr)), int(QDialog::Accepted));
        // Of the 100 points, 99.00 and 0.00 were deleted, which leaves 1.00 to 98.00. The two
        // empty rows at the end are no fault.
        QCOMPARE(linework.elementCount(), 98);
        QCOMPARE(linework.elementAt(0).x, 1.0);
        // The new first row begins the polyline whatever its box says.
        QVERIFY(linework.elementAt(0).isMoveTo());
        // Only the first element is forced to begin a polyline; the next one still follows its
        // box.
        QVERIFY(linework.elementAt(1).isLineTo());
        QCOMPARE(linework.elementAt(97).x, 98.0);
    }

    void cancelAndCloseLeaveThePath()
    {
        QPainterPath linework;
        linework.moveTo(1, 2);
        linework.lineTo(3, 4);
        const QString before = pathText(linework);
        DialogScript dialogs;
        PopUpRecorder popUps;
        // The two scripts serve the two runs below in order. The first edits and cancels, the
        // second clears the table and closes the window; both must give Rejected and leave the
        // path as it was.
        dialogs.forms = {[&](QDialog *form) {
                             typeIntoCell(table(form), 0, 1, QStringLiteral("7"));
                             click(button(form, "pushButton_Cancel"));
                         },
                         [&](QDialog *form) {
                             click(button(form, "pushButton_Clear"));
                             form->close();
                         }};
        QCOMPARE(DialogSeam::runModal(new Form_LineworkEditor(&linework, nullptr)), int(QDialog::Rejected));
        QCOMPARE(DialogSeam::runModal(new Form_LineworkEditor(&linework, nullptr)), int(QDialog::Rejected));
        QCOMPARE(pathText(linework), before);
    }

    void formOpensAsDescribed()
    {
        QPainterPath linework;
        // Created on the stack and only shown, so its properties can be read without a modal loop
        // or a script.
        Form_LineworkEditor form(&linework, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(426, 501));
        QCOMPARE(form.windowTitle(), QStringLiteral("Edit Linework Table"));
        QVERIFY(form.isModal());
        QCOMPARE(table(&form)->columnWidth(0), 140);
        QCOMPARE(table(&form)->columnWidth(1), 60);
        QCOMPARE(table(&form)->columnWidth(2), 60);
        auto *note = form.findChild<QTextEdit *>(QStringLiteral("textEdit_Note"));
        QVERIFY(note->isReadOnly());
        QCOMPARE(note->maximumHeight(), 40);
        QCOMPARE(note->palette().color(QPalette::Base), QColor(240, 240, 240));
        // The form accepts a larger size, so the opening size is not a fixed one.
        form.resize(600, 700);
        QCOMPARE(form.size(), QSize(600, 700));
        for (const char *name :
             {"tableWidget", "pushButton_InsertRow", "pushButton_DeleteRow", "pushButton_Clear",
              "label_NoteTitle", "textEdit_Note", "pushButton_Ok", "pushButton_Cancel"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
        for (const char *name :
             {"verticalLayout_2", "horizontalLayout_2", "verticalLayout", "horizontalLayout"})
            QVERIFY2(form.findChild<QLayout *>(QLatin1String(name)), name);
        // These slots are tied to their buttons by name alone, so a changed object name would
        // silently disconnect the button.
        verifySlotsBoundByName(&form, {"on_pushButton_InsertRow_clicked", "on_pushButton_DeleteRow_clicked",
                                       "on_pushButton_Clear_clicked", "on_pushButton_Ok_clicked",
                                       "on_pushButton_Cancel_clicked"});
    }
};

MORNVALE_TEST(tst_LineworkEditor);
#include "tst_LineworkEditor.moc"
