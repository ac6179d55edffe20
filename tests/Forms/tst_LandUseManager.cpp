// The land-use table as the user edits it: each row keeps the index its land use had when the
// dialog opened, so that Ok carries every catchment's areas to the right land use whatever was
// renamed, inserted, moved or deleted, and recomputes their coefficients. Until Ok only the table
// changes; the first faulty row is reported and keeps the dialog open.
#include "Forms/FormsFixture.h"
#include "Forms/LandUseFixture.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_LandUseManager.h"
#include "Support/TestRegistry.h"

#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QRegularExpression>
#include <QTableWidget>
#include <QUndoCommand>
#include <QUndoStack>

using namespace CatalogFormInput;

namespace {

// Typed into a new row's cells; s_AsAdded leaves a cell as Add Row made it.
const QString s_AsAdded = QStringLiteral("<as added>");

// All lookups go by object name, so renaming the table in the form breaks every test that reads it
// through here.
QTableWidget *landUseTable(QDialog *form)
{
    return formWidget<QTableWidget>(form, "tableWidget");
}

QPushButton *landUseButton(QDialog *form, const char *name)
{
    return formWidget<QPushButton>(form, name);
}

// Name, coefficient and hidden old index of every row.
QStringList landUseRows(QDialog *form)
{
    // Fields are joined with a bar, so a row without an old index ends in one: "Gravel|0.500|" is
    // new in this dialog, while "Lawn|0.300|0" was the first row when it opened.
    QTableWidget *table = landUseTable(form);
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << cellText(table, row, 0) + QLatin1Char('|') + cellText(table, row, 1) + QLatin1Char('|') +
                    cellText(table, row, 2);
    return rows;
}

// Goes through the real Add Row button and then types the name before the coefficient. An empty
// string is typed as well and empties the cell; s_AsAdded skips the typing and keeps what Add Row
// put there.
void addTypedRow(QDialog *form, const QString &name, const QString &coef)
{
    QTableWidget *table = landUseTable(form);
    click(landUseButton(form, "pushButton_AddRow"));
    // Add Row appends at the bottom whatever cell is current, so the new row is the last one.
    const int row = table->rowCount() - 1;
    if (name != s_AsAdded)
        typeIntoCell(table, row, 0, name);
    if (coef != s_AsAdded)
        typeIntoCell(table, row, 1, coef);
}

} // namespace

// Each private slot is a test of its own, and a slot ending in _data supplies the rows for the
// slot of the same name. Q_OBJECT in a .cpp file needs the .moc include at the end, or the class
// does not link.
class tst_LandUseManager : public QObject
{
    Q_OBJECT

private slots:
    // Rows added after Lawn, Roof and Impervious: what their coefficient cells show once typed,
    // and either the first fault Ok reports or the stored land uses.
    void okChecksEveryRow_data()
    {
        // typed is a flat list of name and coefficient pairs, two entries per added row. shown
        // holds one coefficient text per added row. An empty error means that Ok accepts the
        // table, and stored is the whole list of land uses afterwards.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("stored");

        // These three take rows 0 to 2 and messages count from 1, so the first added row is "Row
        // 4". Stored values print without trailing zeros, 0.25, where the table shows 0.250.
        const QStringList defaults = {"Lawn 0.25", "Roof 0.9", "Impervious 0.9"};
        // The rounding is not just display: 0.12345 becomes 0.123 in the cell, and 0.123 is also
        // what gets stored.
        QTest::newRow("three decimals") << QStringList{"Gravel", "0.12345"} << QStringList{"0.123"}
                                        << QString() << defaults + QStringList{"Gravel 0.123"};
        // A number out of range is formatted and left in its cell, neither clamped nor erased, so
        // the user can see the value that Ok refuses.
        QTest::newRow("above one") << QStringList{"Gravel", "1.5"} << QStringList{"1.500"}
                                   << "Invalid runoff coefficient (Row 4)" << defaults;
        QTest::newRow("below zero") << QStringList{"Gravel", "-0.1"} << QStringList{"-0.100"}
                                    << "Invalid runoff coefficient (Row 4)" << defaults;
        // Both ends of the range from 0 to 1 are valid coefficients.
        QTest::newRow("bounds") << QStringList{"Bare", "0", "Paved", "1"} << QStringList{"0.000", "1.000"}
                                << QString() << defaults + QStringList{"Bare 0", "Paved 1"};
        // Text that is no number is gone before Ok looks, so the fault is a missing value and not
        // an invalid coefficient.
        QTest::newRow("letters are erased")
            << QStringList{"Gravel", "abc"} << QStringList{""} << "Value missing (Row 4)" << defaults;
        // Qt's conversion from text accepts "nan" as a number, so testing whether the conversion
        // succeeded is not enough to catch it.
        QTest::newRow("nan is erased")
            << QStringList{"Gravel", "nan"} << QStringList{""} << "Value missing (Row 4)" << defaults;
        // A row with one of its two cells filled is a fault; it does not pass as an empty row.
        QTest::newRow("name missing")
            << QStringList{"", "0.5"} << QStringList{"0.500"} << "Value missing (Row 4)" << defaults;
        // Add Row fills in 0.000 but no name, so an untouched new row is half filled and Ok
        // refuses it instead of skipping it.
        QTest::newRow("row left as added") << QStringList{s_AsAdded, s_AsAdded} << QStringList{"0.000"}
                                           << "Value missing (Row 4)" << defaults;
        // Spaces alone count as no name, because the name is simplified before it is checked.
        QTest::newRow("blank name") << QStringList{"   ", "0.5"} << QStringList{"0.500"}
                                    << "Value missing (Row 4)" << defaults;
        // Both names simplify to "Green roof". The later of the two is reported: rows 4 and 5
        // clash, and the message names row 5.
        QTest::newRow("duplicate after simplifying")
            << QStringList{"Green  roof", "0.5", " Green roof ", "0.6"} << QStringList{"0.500", "0.600"}
            << "Duplicate land use name (Row 5)" << defaults;
        // The leading space goes, which leaves "Roof", the name already in row 2; again the later
        // row, 4, is the one named.
        QTest::newRow("duplicate of a stored name") << QStringList{" Roof", "0.5"} << QStringList{"0.500"}
                                                    << "Duplicate land use name (Row 4)" << defaults;
        // Names are compared with case, so "lawn" and "Lawn" are two land uses.
        QTest::newRow("case counts") << QStringList{"lawn", "0.3"} << QStringList{"0.300"} << QString()
                                     << defaults + QStringList{"lawn 0.3"};
        // Outer spaces are dropped and inner runs become one space, and this simplified form is
        // what the project stores.
        QTest::newRow("names simplified") << QStringList{"  Green   roof ", "0.5"} << QStringList{"0.500"}
                                          << QString() << defaults + QStringList{"Green roof 0.5"};
        // Typing "" into both cells makes row 4 truly empty, the 0.000 included. The fault is put
        // on row 5, the first filled row after the gap, not on the gap itself.
        QTest::newRow("empty row between") << QStringList{"", "", "Gravel", "0.5"} << QStringList{"", "0.500"}
                                           << "Input separated by empty rows (Row 5)" << defaults;
        // Empty rows are a fault only when a filled row follows. Here the table has six rows at
        // Ok, and the two trailing ones are dropped, which leaves four land uses.
        QTest::newRow("empty rows at the end")
            << QStringList{"Gravel", "0.5", "", "", "", ""} << QStringList{"0.500", "", ""} << QString()
            << defaults + QStringList{"Gravel 0.5"};
    }

    // The script is set up before the menu entry is clicked, because the dialog is modal: the
    // click does not return until the script has closed the form. What was stored can therefore be
    // checked right after it.
    void okChecksEveryRow()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, error);
        QFETCH(QStringList, stored);
        LandUseFixture f;
        f.gui.dialogs.forms = {[&](QDialog *form) {
            QTableWidget *table = landUseTable(form);
            // Walks the list in steps of two; the bound i + 1 keeps a leftover single entry from
            // being read as a pair.
            for (int i = 0; i + 1 < typed.size(); i += 2)
                addTypedRow(form, typed.at(i), typed.at(i + 1));
            // Read before Ok is clicked, so this shows what typing alone does to the cells. Rows 0
            // to 2 belong to the fixture and are skipped.
            QStringList coefs;
            for (int row = 3; row < table->rowCount(); ++row)
                coefs << cellText(table, row, 1);
            // QCOMPARE and QVERIFY return from the function they stand in, here the lambda. A
            // failure is recorded, but the checks after the dialog still run.
            QCOMPARE(coefs, shown);
            click(landUseButton(form, "pushButton_Ok"));
            // An accepted Ok has ended the dialog, so the form is left alone from here on. After a
            // refusal it is still open, and the Cancel below has to end the modal run.
            if (error.isEmpty())
                return;
            QVERIFY(form->isVisible());
            // A blank-only name is all that a refusal changes in the table.
            if (QTest::currentDataTag() == QByteArray("blank name"))
                QCOMPARE(cellText(table, 3, 0), QString());
            click(landUseButton(form, "pushButton_Cancel"));
        }};
        QVERIFY(f.gui.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Land Uses")));
        QCOMPARE(f.gui.dialogs.formsRun, QStringList{"Form_LandUseManager"});
        if (error.isEmpty()) {
            QVERIFY(f.gui.popUps.messages.isEmpty());
        } else {
            // Exactly one message per refusal: the check stops at the first faulty row rather than
            // listing them all.
            QCOMPARE(f.gui.popUps.messages.size(), 1);
            QCOMPARE(f.gui.popUps.messages.first().title, QStringLiteral("Input error"));
            QCOMPARE(f.gui.popUps.messages.first().text, error);
            QCOMPARE(f.gui.popUps.messages.first().level, 2);
        }
        // Holds for both outcomes: the refused rows expect the three defaults, which shows that a
        // fault leaves the project as it was.
        QCOMPARE(f.landUseTexts(), stored);
    }

    // Roof renamed, Gravel inserted first, Impervious moved above Roofs, Lawn's coefficient
    // changed: every land-use catchment keeps its areas on the same land uses in every scenario
    // and gets the area-weighted coefficient of the new values; manual ones are left alone.
    void okCarriesTheAreasOver()
    {
        LandUseFixture f;
        // The areas follow the order of the land uses, here Lawn, Roof, Impervious. The starting
        // coefficient fits them: 0.25 x 0.6 + 0.9 x 0.4 = 0.51 over an area of 1.0.
        Data_Component_Catchment *a = LandUseFixture::catchment(*f.baseNet, "A", 1.0, 0.51, {0.6, 0.4, 0.0});
        // The values disagree on purpose: the areas add up to 0.6, not 0.75, and would give a
        // coefficient of about 0.68, not 0.55. Any recalculation of a manual catchment would
        // therefore show in the checks below.
        Data_Component_Catchment *manual =
            LandUseFixture::catchment(*f.baseNet, "M", 0.75, 0.55, {0.2, 0.3, 0.1}, true);
        Data_Scenario *other = f.addScenario("Other");
        Data_Component_Catchment *b = LandUseFixture::catchment(*f.otherNet, "B", 2.0, 0.9, {0.0, 0.5, 1.5});
        // Only the first areas are there: the missing one reads as none.
        Data_Component_Catchment *shortList = LandUseFixture::catchment(*f.otherNet, "S", 0.3, 0.25, {0.3});
        // Marker steps with a known text, one per scenario, which the end of the test looks for in
        // both histories. The stack takes ownership of the command.
        f.base->m_UndoStack->push(new QUndoCommand(QStringLiteral("before")));
        other->m_UndoStack->push(new QUndoCommand(QStringLiteral("before")));

        // Has to exist before the dialog runs, since the steps it is asked for later are those of
        // the commit on Ok.
        CommitRecorder recorder;
        f.gui.dialogs.forms = {[&](QDialog *form) {
            QTableWidget *table = landUseTable(form);
            QCOMPARE(landUseRows(form), (QStringList{"Lawn|0.250|0", "Roof|0.900|1", "Impervious|0.900|2"}));
            typeIntoCell(table, 1, 0, QStringLiteral("Roofs"));
            // Insert Row puts the new row above the current cell, so row 0 must be made current
            // for Gravel to come first.
            clickCell(table, 0, 0);
            click(landUseButton(form, "pushButton_InsertRow"));
            typeIntoCell(table, 0, 0, QStringLiteral("Gravel"));
            typeIntoCell(table, 0, 1, QStringLiteral("0.5"));
            // After the insert the rows are Gravel, Lawn, Roofs, Impervious, so row 3 is
            // Impervious and one move up puts it above Roofs.
            clickCell(table, 3, 1);
            click(landUseButton(form, "pushButton_MoveUp"));
            // The current cell travels with the moved row and keeps its column, so that repeated
            // clicks go on moving the same row.
            QCOMPARE(table->currentRow(), 2);
            QCOMPARE(table->currentColumn(), 1);
            // Lawn sits in row 1 by now, since Gravel was inserted above it.
            typeIntoCell(table, 1, 1, QStringLiteral("0.3"));
            // The last field is the map that Ok works from: the new positions 0 to 3 take their
            // areas from nowhere, old 0, old 2 and old 1.
            QCOMPARE(landUseRows(form),
                     (QStringList{"Gravel|0.500|", "Lawn|0.300|0", "Impervious|0.900|2", "Roofs|0.900|1"}));
            click(landUseButton(form, "pushButton_Ok"));
        }};
        GuiManager::openForm_LandUseManager();
        QVERIFY(f.gui.popUps.messages.isEmpty());
        QCOMPARE(f.landUseTexts(), (QStringList{"Gravel 0.5", "Lawn 0.3", "Impervious 0.9", "Roofs 0.9"}));

        // A: 0.6 ha of lawn, 0.4 ha of roof: (0.3 x 0.6 + 0.9 x 0.4) / 1.0 = 0.54.
        QCOMPARE(a->listLandUseAreas(), (QList<double>{0.0, 0.6, 0.0, 0.4}));
        // Rounded to nine decimals before comparing, so the last bits of the floating-point sum,
        // which depend on the order of adding, do not decide the test.
        QCOMPARE(qRound64(a->runoffCoef_Raw() * 1e9), qRound64(0.54 * 1e9));
        // The total stays as it was; areas only change places within the list.
        QCOMPARE(a->area(), 1.0);
        // B: 1.5 ha impervious, 0.5 ha roof: (0.9 x 1.5 + 0.9 x 0.5) / 2.0 = 0.9.
        QCOMPARE(b->listLandUseAreas(), (QList<double>{0.0, 0.0, 1.5, 0.5}));
        QCOMPARE(qRound64(b->runoffCoef_Raw() * 1e9), qRound64(0.9 * 1e9));
        QCOMPARE(b->area(), 2.0);
        // S: all lawn at its new coefficient.
        QCOMPARE(shortList->listLandUseAreas(), (QList<double>{0.0, 0.3, 0.0, 0.0}));
        // The list had one entry for three land uses. Old index 0 finds 0.3, while old indices 1
        // and 2 lie past its end and give 0, and the result is filled up to four entries.
        QCOMPARE(qRound64(shortList->runoffCoef_Raw() * 1e9), qRound64(0.3 * 1e9));
        // Entered by hand: nothing changes.
        QCOMPARE(manual->listLandUseAreas(), (QList<double>{0.2, 0.3, 0.1}));
        QCOMPARE(manual->runoffCoef_Raw(), 0.55);
        QCOMPARE(manual->area(), 0.75);

        // The design, then the histories cleared, the autosave and the refresh: nothing from before
        // the commit, the design's own step included, can be undone in any scenario.
        const qsizetype design =
            recorder.steps.indexOf(QRegularExpression(QStringLiteral("^design undo:\\d autosaved:0$")));
        // indexOf gives the first step that matches, or -1 if the design was never announced. The
        // pattern accepts any digit for undo, but requires that no autosave had been made at that
        // moment.
        QVERIFY(design >= 0);
        QVERIFY(recorder.steps.last().endsWith(QLatin1String("autosaved:1")));
        // Together with the check on the last step this fixes the order: the autosave comes after
        // the design, so it contains the new land uses.
        for (qsizetype i = 0; i < design; ++i)
            QVERIFY(!recorder.steps.at(i).endsWith(QLatin1String("autosaved:1")));
        // Looks for the marker text instead of an empty stack, so a step pushed after the
        // histories were cleared would not fail the test.
        for (QUndoStack *stack : {f.base->m_UndoStack, other->m_UndoStack})
            for (int i = 0; i < stack->count(); ++i)
                QVERIFY(stack->text(i) != QStringLiteral("before"));
    }

    // Delete Row keeps a land use that holds area in any catchment, manual or not, and names them
    // by scenario; an unused one, or one added in the dialog, goes.
    void deleteRowRefusesUsedLandUses()
    {
        LandUseFixture f;
        // Roof, index 1, is held by C1, C3 and C4, and Lawn by C2 alone; nothing holds Impervious.
        // C3 is manual and C4 lies in the other scenario, so both must be found for the first
        // message to be complete.
        LandUseFixture::catchment(*f.baseNet, "C1", 1.0, 0.9, {0.0, 1.0, 0.0});
        LandUseFixture::catchment(*f.baseNet, "C2", 1.0, 0.25, {1.0, 0.0, 0.0});
        LandUseFixture::catchment(*f.baseNet, "C3", 0.5, 0.9, {0.0, 0.5, 0.0}, true);
        f.addScenario("Other");
        LandUseFixture::catchment(*f.otherNet, "C4", 2.0, 0.9, {0.0, 2.0, 0.0});
        const QString baseName = f.base->name();

        f.gui.dialogs.forms = {[&](QDialog *form) {
            QTableWidget *table = landUseTable(form);
            // Roof is in use, so the row stays and a message appears.
            clickCell(table, 1, 1);
            click(landUseButton(form, "pushButton_DeleteRow"));
            QCOMPARE(table->rowCount(), 3);
            QCOMPARE(f.gui.popUps.messages.size(), 1);

            // Impervious has an area of 0 in every catchment; an entry of zero in the list does
            // not count as use.
            clickCell(table, 2, 0);
            click(landUseButton(form, "pushButton_DeleteRow"));
            QCOMPARE(landUseRows(form), (QStringList{"Lawn|0.250|0", "Roof|0.900|1"}));
            // The added row has no old index, so no catchment can hold area on it and it goes
            // without a message.
            click(landUseButton(form, "pushButton_AddRow"));
            clickCell(table, 2, 1);
            click(landUseButton(form, "pushButton_DeleteRow"));
            QCOMPARE(table->rowCount(), 2);
            // Row 0 holds area only in C2.
            clickCell(table, 0, 1);
            click(landUseButton(form, "pushButton_DeleteRow"));
            QCOMPARE(table->rowCount(), 2);
            click(landUseButton(form, "pushButton_Cancel"));
        }};
        GuiManager::openForm_LandUseManager();
        // The two refusals account for both messages; the two deletions that went through added
        // none.
        QCOMPARE(f.gui.popUps.messages.size(), 2);
        const PopUpRecorder::Message &message = f.gui.popUps.messages.first();
        QCOMPARE(message.title, QStringLiteral("Error"));
        QCOMPARE(message.level, 2);
        // Scenarios are separated by a blank line and their catchments listed one per line. The
        // message for Lawn, below, leaves out "Other" altogether, because no catchment there uses
        // it.
        QCOMPARE(message.text, "Unable to delete this land use because it is being used by the following "
                               "catchments:\n\n" +
                                   baseName + ":\nC1\nC3\n\nOther:\nC4");
        QCOMPARE(f.gui.popUps.messages.last().text,
                 "Unable to delete this land use because it is being used by the following catchments:\n\n" +
                     baseName + ":\nC2");
        // Impervious was deleted from the table, but Cancel followed, so the project still has it.
        QCOMPARE(f.landUseTexts(), (QStringList{"Lawn 0.25", "Roof 0.9", "Impervious 0.9"}));
    }

    // Delete All asks nothing; after Ok every land-use catchment has no areas and a coefficient of
    // 0 but keeps its area, and each area dropped is logged. Manual catchments keep everything.
    void deleteAllAndOk()
    {
        LandUseFixture f;
        Data_Component_Catchment *a = LandUseFixture::catchment(*f.baseNet, "A", 1.0, 0.51, {0.6, 0.4, 0.0});
        // With an area of 0 there is nothing to divide the weighted sum by; the coefficient must
        // come out as 0 and not as NaN, which would fail the comparison below.
        Data_Component_Catchment *zero =
            LandUseFixture::catchment(*f.baseNet, "Z", 0.0, 0.0, {0.0, 0.0, 0.0});
        Data_Component_Catchment *manual =
            LandUseFixture::catchment(*f.baseNet, "M", 0.75, 0.55, {0.2, 0.3, 0.1}, true);
        f.addScenario("Other");
        Data_Component_Catchment *b = LandUseFixture::catchment(*f.otherNet, "B", 2.0, 0.9, {0.0, 0.5, 1.5});

        // Four lines are expected in the end: 0.6 and 0.4 from A, 0.5 and 1.5 from B. Zero areas
        // drop silently, so Z and the zeros of A and B add nothing, and neither does the manual M.
        DebugLog log;
        f.gui.dialogs.forms = {[&](QDialog *form) {
            // Unlike Delete Row, this does not refuse land uses that hold area, although A, B and
            // M all use some.
            click(landUseButton(form, "pushButton_DeleteAll"));
            QCOMPARE(landUseTable(form)->rowCount(), 0);
            click(landUseButton(form, "pushButton_Ok"));
        }};
        GuiManager::openForm_LandUseManager();
        QVERIFY(f.gui.popUps.messages.isEmpty());
        // An empty table is valid input for Ok and leaves the project without land uses.
        QVERIFY(f.landUses().isEmpty());
        for (Data_Component_Catchment *catchment : {a, zero, b}) {
            QVERIFY(catchment->listLandUseAreas().isEmpty());
            QCOMPARE(catchment->runoffCoef_Raw(), 0.0);
        }
        QCOMPARE(a->area(), 1.0);
        QCOMPARE(b->area(), 2.0);
        QCOMPARE(manual->listLandUseAreas(), (QList<double>{0.2, 0.3, 0.1}));
        QCOMPARE(manual->runoffCoef_Raw(), 0.55);
        // A's two areas and B's two.
        QCOMPARE(
            DebugLog::lines().filter(QRegularExpression(QStringLiteral("^ERROR: index not found$"))).size(),
            4);
    }

    // Moves carry the hidden index with the row; the first row does not move up, the last not
    // down, and without a current cell nothing moves or is inserted.
    void movesAndInsertsFollowTheCurrentCell()
    {
        LandUseFixture f;
        f.gui.dialogs.forms = {[&](QDialog *form) {
            QTableWidget *table = landUseTable(form);
            // Taken as the reference for all the clicks below that must change nothing.
            const QStringList opened = landUseRows(form);
            // Row and column -1 clear the current cell, the state in which these four buttons have
            // no row to act on.
            table->setCurrentCell(-1, -1);
            for (const char *name :
                 {"pushButton_InsertRow", "pushButton_MoveUp", "pushButton_MoveDown", "pushButton_DeleteRow"})
                click(landUseButton(form, name));
            QCOMPARE(landUseRows(form), opened);

            // Both ends are tried with a valid current cell, so it is the border and not a missing
            // selection that stops the move.
            clickCell(table, 0, 0);
            click(landUseButton(form, "pushButton_MoveUp"));
            clickCell(table, 2, 1);
            click(landUseButton(form, "pushButton_MoveDown"));
            QCOMPARE(landUseRows(form), opened);

            // One click on a cell and two on Move Down carry Lawn from row 0 to row 2. The second
            // click works on Lawn only because the current cell went along with it.
            clickCell(table, 0, 1);
            click(landUseButton(form, "pushButton_MoveDown"));
            QCOMPARE(table->currentRow(), 1);
            QCOMPARE(table->currentColumn(), 1);
            click(landUseButton(form, "pushButton_MoveDown"));
            QCOMPARE(table->currentRow(), 2);
            QCOMPARE(landUseRows(form), (QStringList{"Roof|0.900|1", "Impervious|0.900|2", "Lawn|0.250|0"}));
            // Lawn in row 2 is still current, so the new row takes position 2 and Lawn shifts to
            // 3. It starts with no name, 0.000 and no old index, just like a row from Add Row.
            click(landUseButton(form, "pushButton_InsertRow"));
            QCOMPARE(landUseRows(form),
                     (QStringList{"Roof|0.900|1", "Impervious|0.900|2", "|0.000|", "Lawn|0.250|0"}));
            click(landUseButton(form, "pushButton_AddRow"));
            QCOMPARE(landUseRows(form).last(), QStringLiteral("|0.000|"));
            click(landUseButton(form, "pushButton_Cancel"));
        }};
        GuiManager::openForm_LandUseManager();
    }

    // Cancel and the close button write nothing, whatever the table went through.
    void cancelLeavesTheProject()
    {
        LandUseFixture f;
        Data_Component_Catchment *a = LandUseFixture::catchment(*f.baseNet, "A", 1.0, 0.51, {0.6, 0.4, 0.0});
        // Gives the undo check at the end something to find: a commit clears the histories, so
        // this step survives only if nothing was committed.
        f.base->m_UndoStack->push(new QUndoCommand(QStringLiteral("before")));
        // Shared by both scripts so that Cancel and the close button face the same unsaved
        // changes: a new coefficient for Lawn and a fourth row.
        const auto edit = [](QDialog *form) {
            typeIntoCell(landUseTable(form), 0, 1, QStringLiteral("0.7"));
            click(landUseButton(form, "pushButton_AddRow"));
            typeIntoCell(landUseTable(form), 3, 0, QStringLiteral("Gravel"));
        };
        // One script per dialog, used in order by the two runs below.
        f.gui.dialogs.forms = {[&](QDialog *form) {
                                   edit(form);
                                   click(landUseButton(form, "pushButton_Cancel"));
                               },
                               [&](QDialog *form) {
                                   edit(form);
                                   click(landUseButton(form, "pushButton_DeleteAll"));
                                   form->close();
                               }};
        // Run directly instead of through GuiManager, because the result code is wanted here:
        // closing the window must count as Rejected just like Cancel.
        QCOMPARE(DialogSeam::runModal(new Form_LandUseManager()), int(QDialog::Rejected));
        QCOMPARE(DialogSeam::runModal(new Form_LandUseManager()), int(QDialog::Rejected));
        QCOMPARE(f.landUseTexts(), (QStringList{"Lawn 0.25", "Roof 0.9", "Impervious 0.9"}));
        QCOMPARE(a->listLandUseAreas(), (QList<double>{0.6, 0.4, 0.0}));
        QCOMPARE(a->runoffCoef_Raw(), 0.51);
        QVERIFY(CommandManager::canUndo());
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
    }

    // Export writes the table (not the project) beside the project, never over it; Import appends
    // the file's land uses as new rows, whose areas start at zero after Ok.
    void exportAndImport()
    {
        LandUseFixture f;
        Data_Component_Catchment *a = LandUseFixture::catchment(*f.baseNet, "A", 1.0, 0.51, {0.6, 0.4, 0.0});
        // The project needs a file of its own first, since Export derives the folder and name it
        // proposes from it.
        f.gui.dialogs.fileAnswers = {f.gui.folder.filePath(QStringLiteral("project.mv"))};
        QVERIFY(f.gui.clickMenuEntry(QStringLiteral("File"), QStringLiteral("Save As")));
        const QString projectPath = ProgramManager::activeProjectFilePath();
        QFile projectFile(projectPath);
        QVERIFY(projectFile.open(QIODevice::ReadOnly));
        // Kept to compare byte for byte after the export, which proves that the project file was
        // not written to.
        const QByteArray projectBytes = projectFile.readAll();
        projectFile.close();
        // Saving left its own message and file dialog in the recorders; without clearing them the
        // counts below would be off.
        f.gui.popUps.messages.clear();
        f.gui.dialogs.fileDialogs.clear();

        const QString sideFile = f.gui.folder.filePath(QStringLiteral("project.mv_landuse"));
        // Answers the file dialog with the path it proposes, so the export lands wherever the form
        // suggests.
        f.gui.dialogs.fileAnswers = {DialogScript::proposal()};
        f.gui.dialogs.forms = {[&](QDialog *form) {
            // A faulty row writes nothing and asks for no file.
            addTypedRow(form, QStringLiteral("Gravel"), QStringLiteral("1.5"));
            // The rows are checked before the file dialog opens, so the coefficient 1.5 in row 4
            // stops the export at once.
            click(landUseButton(form, "pushButton_Export"));
            QCOMPARE(f.gui.dialogs.fileDialogs.size(), 0);
            typeIntoCell(landUseTable(form), 3, 1, QStringLiteral("0.5"));
            click(landUseButton(form, "pushButton_Export"));
            // Cancelled after the export: Gravel is in the file but not in the project, which
            // shows that the table is what gets written.
            click(landUseButton(form, "pushButton_Cancel"));
        }};
        GuiManager::openForm_LandUseManager();
        QCOMPARE(f.gui.dialogs.fileDialogs.size(), 1);
        QVERIFY(f.gui.dialogs.fileDialogs.first().save);
        QCOMPARE(f.gui.dialogs.fileDialogs.first().caption, QStringLiteral("Save Land Use"));
        QCOMPARE(f.gui.dialogs.fileDialogs.first().filter, QStringLiteral("Land Use (*.mv_landuse)"));
        QCOMPARE(f.gui.dialogs.fileDialogs.first().startPath, sideFile);
        // One message for the refused export, then one for the successful one.
        QCOMPARE(f.gui.popUps.messages.size(), 2);
        QCOMPARE(f.gui.popUps.messages.first().text, QStringLiteral("Invalid runoff coefficient (Row 4)"));
        QCOMPARE(f.gui.popUps.messages.last().title, QStringLiteral("Save File"));
        QCOMPARE(f.gui.popUps.messages.last().text, QStringLiteral("Land Use saved successfully."));
        QCOMPARE(f.gui.popUps.messages.last().level, 1);
        QVERIFY(projectFile.open(QIODevice::ReadOnly));
        QCOMPARE(projectFile.readAll(), projectBytes);
        projectFile.close();
        QVERIFY(QFile::exists(sideFile));
        QCOMPARE(f.landUseTexts(), (QStringList{"Lawn 0.25", "Roof 0.9", "Impervious 0.9"}));

        // A file that is no land-use file: the reader says so and the table stays as it is.
        const QString notLandUse = f.gui.folder.filePath(QStringLiteral("noise.mv_landuse"));
        QFile noise(notLandUse);
        QVERIFY(noise.open(QIODevice::WriteOnly));
        noise.write(QByteArray(64, '\x5a'));
        noise.close();
        f.gui.popUps.messages.clear();
        f.gui.dialogs.fileDialogs.clear();
        // One answer for each click on Import, in this order. The first brings neither rows nor a
        // message, the second brings the reader's message, and the third brings the exported rows.
        f.gui.dialogs.fileAnswers = {QString(), notLandUse, sideFile};
        f.gui.dialogs.forms = {[&](QDialog *form) {
            // Import appends to the table, so the old rows have to go first; otherwise the
            // imported Lawn, Roof and Impervious would be duplicate names at Ok.
            click(landUseButton(form, "pushButton_DeleteAll"));
            click(landUseButton(form, "pushButton_Import"));
            click(landUseButton(form, "pushButton_Import"));
            QCOMPARE(landUseTable(form)->rowCount(), 0);
            QCOMPARE(f.gui.popUps.messages.size(), 1);
            // The reader's message has level 3, whereas a faulty row in the table is reported with
            // level 2.
            QCOMPARE(f.gui.popUps.messages.first().level, 3);
            click(landUseButton(form, "pushButton_Import"));
            // The imported rows have no old index even where a name matches a stored land use.
            // Areas are carried by index and not by name, so they are not picked up again.
            QCOMPARE(landUseRows(form),
                     (QStringList{"Lawn|0.250|", "Roof|0.900|", "Impervious|0.900|", "Gravel|0.500|"}));
            click(landUseButton(form, "pushButton_Ok"));
        }};
        GuiManager::openForm_LandUseManager();
        QCOMPARE(f.gui.dialogs.fileDialogs.size(), 3);
        QVERIFY(!f.gui.dialogs.fileDialogs.first().save);
        QCOMPARE(f.gui.dialogs.fileDialogs.first().caption, QStringLiteral("Load Land Use"));
        // Loading starts at the project file itself, whereas saving proposed the land-use file
        // beside it.
        QCOMPARE(f.gui.dialogs.fileDialogs.first().startPath, projectPath);
        QCOMPARE(f.landUseTexts(), (QStringList{"Lawn 0.25", "Roof 0.9", "Impervious 0.9", "Gravel 0.5"}));
        // One zero per land use now in the project: A lost its 0.6 and 0.4 along with the old
        // rows, and its coefficient drops to 0 with them.
        QCOMPARE(a->listLandUseAreas(), (QList<double>{0.0, 0.0, 0.0, 0.0}));
        QCOMPARE(a->runoffCoef_Raw(), 0.0);
        checkSavedAndReopened(f.gui);
    }

    void formOpensAsDescribed()
    {
        LandUseFixture f;
        // Shown without a modal loop, so the test can inspect the form directly and no script has
        // to close it.
        Form_LandUseManager form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.objectName(), QStringLiteral("Form_LandUseManager"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Land Use Manager"));
        QVERIFY(form.isModal());
        // Minimum and maximum equal the size itself, so the user cannot resize this dialog.
        QCOMPARE(form.size(), QSize(434, 505));
        QCOMPARE(form.minimumSize(), QSize(434, 505));
        QCOMPARE(form.maximumSize(), QSize(434, 505));
        QCOMPARE(form.focusWidget(), form.findChild<QWidget *>(QStringLiteral("pushButton_Cancel")));
        QTableWidget *table = landUseTable(&form);
        QCOMPARE(table->columnCount(), 3);
        QStringList headers;
        for (int column = 0; column < 3; ++column)
            headers << table->horizontalHeaderItem(column)->text();
        QCOMPARE(headers, (QStringList{"Land Use", "Runoff Coef.", "Hidden: Old Index"}));
        QCOMPARE(table->columnWidth(0), 150);
        QCOMPARE(table->columnWidth(1), 150);
        // The old index lives in an ordinary but hidden column, which is how it moves along with
        // its row.
        QVERIFY(table->isColumnHidden(2));
        QCOMPARE(table->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
        // Passing the name to QVERIFY2 makes a failure say which widget is missing.
        for (const char *name :
             {"tableWidget", "pushButton_AddRow", "pushButton_InsertRow", "pushButton_DeleteRow",
              "pushButton_DeleteAll", "line", "pushButton_MoveUp", "pushButton_MoveDown", "line_2",
              "pushButton_Import", "pushButton_Export", "pushButton_Ok", "pushButton_Cancel"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
        for (const char *name :
             {"verticalLayout_2", "horizontalLayout_2", "verticalLayout", "horizontalLayout"})
            QVERIFY2(form.findChild<QLayout *>(QLatin1String(name)), name);
        // Qt's connection by name pairs a slot on_<object>_<signal> with the object of that name,
        // so renaming a button or its slot alone leaves the button without effect while the code
        // still compiles.
        verifySlotsBoundByName(&form, {"on_pushButton_AddRow_clicked", "on_pushButton_InsertRow_clicked",
                                       "on_pushButton_DeleteRow_clicked", "on_pushButton_DeleteAll_clicked",
                                       "on_pushButton_MoveUp_clicked", "on_pushButton_MoveDown_clicked",
                                       "on_pushButton_Import_clicked", "on_pushButton_Export_clicked",
                                       "on_pushButton_Ok_clicked", "on_pushButton_Cancel_clicked"});
    }
};

MORNVALE_TEST(tst_LandUseManager);
#include "tst_LandUseManager.moc"
