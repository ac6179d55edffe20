// The rainfall data editor edits a copy of the records and options in its widgets; OK stores them
// only when every cell and field passes the checks that the project file's reader also applies,
// and then runs the design with automatic updating off before clearing the histories, autosaving
// and refreshing. A and B are stored for t in minutes whatever unit a row shows.
#include "Data/Data_Layer.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Forms/FormsFixture.h"
#include "GUI/ResultsTablesFixture.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Support/TestRegistry.h"

#include <QCheckBox>
#include <QFile>
#include <QTableWidget>

namespace {

// The columns are 0 event name, 1 A, 2 B, 3 C, 4 equation, 5 time unit and 6 the R expression.
// Columns 4 and 5 hold combo boxes as cell widgets, the others plain items.
QTableWidget *idfTable(QDialog *form)
{
    return formWidget<QTableWidget>(form, "tableWidget_IDFRecords");
}

QComboBox *idfCombo(QDialog *form, int row, int column)
{
    // Gives null for a column without a combo box or a row that does not exist; the callers use
    // the result unchecked, so they must pass column 4 or 5 of an existing row.
    return qobject_cast<QComboBox *>(idfTable(form)->cellWidget(row, column));
}

// Clicks the cell, opens its editor with F2, replaces its text and confirms with Enter.
void editCell(QDialog *form, int row, int column, const QString &text)
{
    QTableWidget *table = idfTable(form);
    // visualItemRect is in viewport coordinates, so the cell has to be scrolled into view before
    // its centre can be clicked.
    table->scrollToItem(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(row, column)).center());
    QTest::keyClick(table, Qt::Key_F2);
    // F2 moves the focus into the editor the delegate creates, which is the only handle the test
    // has on it.
    QWidget *editor = QApplication::focusWidget();
    // On failure this leaves editCell only, not the calling test, which goes on with the cell
    // unedited.
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    // The old text is deleted separately from the typing, so that an empty new text really empties
    // the cell.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text from the event loop.
    QCoreApplication::processEvents();
}

// Makes the cell current without opening its editor; the row buttons (move, insert, delete) then
// act on that row.
void selectCell(QDialog *form, int row, int column)
{
    QTableWidget *table = idfTable(form);
    table->scrollToItem(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(row, column)).center());
}

bool isMarkedInvalid(const QTableWidgetItem *item)
{
    // The brush style is checked along with the colour, because a cell that was never marked has a
    // brush that paints nothing, whatever colour it reports.
    return item->background().style() == Qt::SolidPattern &&
           item->background().color() == QColor(255, 150, 150);
}

QStringList rowTexts(QDialog *form, int row)
{
    // The result is ordered name, A, B, C, R, equation, time unit: the text items come first and
    // the two combo boxes last, not in column order.
    QStringList texts;
    for (int column : {0, 1, 2, 3, 6})
        texts.append(idfTable(form)->item(row, column)->text());
    texts.append(idfCombo(form, row, 4)->currentText());
    texts.append(idfCombo(form, row, 5)->currentText());
    return texts;
}

// Replaces the project's records by one per line: name, equation, time unit, stored A, B, C.
struct StoredRecord
{
    QString name;
    // 1 is the equation shown as I=A/(t+B)^C. With 0 the B cell shows "-" and takes no part.
    quint16 equation;
    // 1 is minutes and 2 is hours, one more than the index of the same choice in the combo boxes,
    // where 0 is minutes and 1 is hours.
    quint16 timeUnit;
    // A, B and C are given here in the record's own time unit, and setRecords converts them: A
    // 1000 in hours at C 0.8 is held as 1000 × 60^0.8, about 26455.8.
    double a;
    double b;
    double c;
};

void setRecords(const QList<StoredRecord> &records)
{
    // The list must hold at least one record, because both event indexes are set to 0 at the end.
    // They are reset since an index left from the earlier records could point past the new ones.
    Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
    storms->removeAllRecords_IDF();
    for (const StoredRecord &stored : records) {
        auto *record = new Data_Storm_IDFRecord();
        record->setName(stored.name);
        record->setIdfEquation(stored.equation);
        record->setIdfEquationTimeUnit(stored.timeUnit);
        // The equation and the time unit are set first, because the conversion takes only the
        // three numbers and has to find the unit in the record.
        record->setParameters_ConvertUserToInternal(stored.a, stored.b, stored.c);
        storms->addRecord_IDF(record);
    }
    storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 0;
    storms->m_MinorSystemIDFRecordIndex_ControlledFlows = 0;
}

// The general message after a refused OK; a more specific one may come before it.
const QString s_FormError = QStringLiteral("There is an error in the form.");

} // namespace

// Each test prepares the project's storm data, queues a script that drives the modal dialog, opens
// it from the menu and then checks what reached the project. The checks inside a script see the
// dialog's working copy, those after the menu call see the stored data.
class tst_Form_IDF_Editor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row in hours shows A = stored A / 60^C and B = stored B / 60: 1200 / 60^0.8 = 45.3587 and
    // 6 / 60 = 0.1. Committed unchanged, the stored values come back within the six digits shown.
    void rowsShowUserUnitsAndStoreMinutes()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
        storms->removeAllRecords_IDF();
        auto *record = new Data_Storm_IDFRecord();
        record->setName(QStringLiteral("5 Year"));
        record->setIdfEquation(1);
        record->setIdfEquationTimeUnit(Data_Storm_IDFRecord::TimeUnit_Hours);
        // Written to the members directly instead of through the converting setter, so that the
        // stored values for minutes are known exactly and the shown ones can be worked out from
        // them.
        record->m_A = 1200;
        record->m_B = 6;
        record->m_C = 0.8;
        storms->addRecord_IDF(record);
        storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 0;
        storms->m_MinorSystemIDFRecordIndex_ControlledFlows = 0;

        CommitRecorder recorder;
        fixture.dialogs.forms = {[](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit IDF Data"));
            QCOMPARE(rowTexts(form, 0),
                     QStringList({"5 Year", "45.3587", "0.1", "0.8", "", "I=A/(t+B)^C", "hours"}));
            // The box columns show their longest choice whole.
            for (int column : {4, 5})
                QVERIFY(idfTable(form)->columnWidth(column) >= idfCombo(form, 0, column)->sizeHint().width());
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_IdfEquationIntensityUnits")->currentText(),
                     QStringLiteral("mm/hr"));
            clickButton(form, "pushButton_Ok");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
        QCOMPARE(storms->numStorms(), 1);
        const Data_Storm_IDFRecord *stored = storms->listRecords_IDF().first();
        // A was rounded to 45.3587 for display, off by at most 0.00005. Multiplied by 60^0.8,
        // about 26.456, that is an error of up to 0.0013, well within the allowed 0.012. B and C
        // are shown without loss and can be compared directly.
        QVERIFY(qAbs(stored->A() - 1200.0) < 1200.0 * 1e-5);
        QCOMPARE(stored->B(), 6.0);
        QCOMPARE(stored->C(), 0.8);
        QCOMPARE(stored->idfEquationTimeUnit(), Data_Storm_IDFRecord::TimeUnit_Hours);
        // The design with the histories still there, then cleared histories, autosave, refresh.
        QCOMPARE(recorder.steps.first(), QStringLiteral("design undo:1 autosaved:0"));
        QCOMPARE(recorder.steps.last(), QStringLiteral("refresh undo:0 autosaved:1"));
        // OK switches automatic updating off around its own design run, so it has to be on again
        // afterwards.
        QVERIFY(CommandManager::isAutomaticDesignUpdatingEnabled());
        checkSavedAndReopened(fixture);
    }

    // OK brings the results up to the rainfall and autosaves whether or not the design runs:
    // doubling A doubles each catchment's rational flow, 0.002778 x 1.0 x 200 / sqrt(10) =
    // 0.175696 m3/s for 1 ha at C 1.0 and Tc 10 min, to 0.351392.
    void resultsFollowTheRainfall_data()
    {
        // The only difference between the rows is the rule that lets the design run; the expected
        // flow and the autosave are the same for both.
        QTest::addColumn<bool>("automated");
        QTest::newRow("design on") << true;
        QTest::newRow("design off") << false;
    }

    void resultsFollowTheRainfall()
    {
        QFETCH(bool, automated);
        ResultsTablesFixture fixture;
        fixture.project->currentLayer()->rules()->m_Option_AutomateDesign = automated;
        // The result is fetched anew on each call, since a recalculation may have replaced the
        // previous object. Without a result it gives -1.0, which fails both flow checks instead of
        // dereferencing null.
        const auto inflow = [&fixture] {
            const Result_ScenarioRationalStorageAndPeakFlows *result =
                ResultsManager::getResult_RationalStorageAndPeakFlows(fixture.scenario);
            return result ? result->listStorageGroups().first()->listResults_UnmitigatedInflow().first()
                          : -1.0;
        };
        QVERIFY(qAbs(inflow() - 0.175696) < 1e-6);
        // Checked beforehand so that the same flag being true at the end can be put down to OK.
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
        fixture.dialogs.forms = {[](QDialog *form) {
            // The intensity is 200 / sqrt(10) = 63.2456 mm/h, and 0.002778 × 63.2456 = 0.175696.
            // Since A is a plain factor, 400 gives exactly twice the flow.
            QCOMPARE(idfTable(form)->item(0, 1)->text(), QStringLiteral("200"));
            editCell(form, 0, 1, QStringLiteral("400"));
            clickButton(form, "pushButton_Ok");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
        // Exactly one dialog ran: the commit brought up no further form.
        QCOMPARE(fixture.dialogs.formsRun, QStringList({"Form_IDF_Editor"}));
        QVERIFY(qAbs(inflow() - 0.351392) < 1e-6);
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
    }

    // Each cell's live check and what it leaves in the cell.
    void cellChecks_data()
    {
        // "column" is the table column, "shown" the text the cell holds once the edit is
        // confirmed, and "passes" says both that the cell stays unmarked and that OK accepts the
        // form.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("passes");
        QTest::newRow("event blanks collapsed") << 0 << "  Big   Storm "
                                                << "Big Storm" << true;
        // Collapsing the blanks leaves nothing, and an event without a name is refused.
        QTest::newRow("empty event") << 0 << "   "
                                     << "" << false;
        QTest::newRow("A positive") << 1 << "12.5"
                                    << "12.5" << true;
        QTest::newRow("A zero") << 1 << "0"
                                << "0" << false;
        QTest::newRow("A inf") << 1 << "inf"
                               << "inf" << false;
        QTest::newRow("A nan") << 1 << "nan"
                               << "nan" << false;
        // Beyond the range of a double, so it is refused like inf; the typed text stays in the
        // cell for the user to correct.
        QTest::newRow("A 1e400") << 1 << "1e400"
                                 << "1e400" << false;
        QTest::newRow("A text") << 1 << "abc"
                                << "abc" << false;
        // B may be zero, unlike A, but not negative.
        QTest::newRow("B zero") << 2 << "0"
                                << "0" << true;
        QTest::newRow("B negative") << 2 << "-1"
                                    << "-1" << false;
        // C has to lie strictly between 0 and 1, so both ends are refused.
        QTest::newRow("C one") << 3 << "1"
                               << "1" << false;
        QTest::newRow("C zero") << 3 << "0"
                                << "0" << false;
        QTest::newRow("C inside") << 3 << "0.75"
                                  << "0.75" << true;
        // The blanks go and ".1" gets its leading zero.
        QTest::newRow("R normalised") << 6 << " 1.1 * R + .1"
                                      << "1.1*R+0.1" << true;
        // The R expression is optional, so an empty cell is valid.
        QTest::newRow("R empty") << 6 << ""
                                 << "" << true;
        QTest::newRow("R wrong") << 6 << "R*"
                                 << "R*" << false;
        // The limit applies to the normalised text: 25 characters are typed, but each of the eight
        // ".1" terms grows by a zero, giving 1 + 8 × 4 = 33.
        QTest::newRow("R longer than 32 after normalising") << 6 << "R+.1+.1+.1+.1+.1+.1+.1+.1"
                                                            << "R+0.1+0.1+0.1+0.1+0.1+0.1+0.1+0.1" << false;
        QTest::newRow("R of 32 characters") << 6 << "R+0.1+0.1+0.1+0.1+0.1+0.1+0.1+1"
                                            << "R+0.1+0.1+0.1+0.1+0.1+0.1+0.1+1" << true;
    }

    void cellChecks()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, passes);
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // Equation 1 is needed here, because with equation 0 the B cell shows "-" instead of a
        // number.
        setRecords({{"Storm", 1, 1, 1000, 5, 0.8}});
        fixture.dialogs.forms = {[&](QDialog *form) {
            editCell(form, 0, column, typed);
            QTableWidgetItem *item = idfTable(form)->item(0, column);
            QCOMPARE(item->text(), shown);
            // Looked at before OK is pressed, so this is the check made as the edit is confirmed.
            QCOMPARE(isMarkedInvalid(item), !passes);
            // A new event name has to reach the event choice at once, in its normalised form.
            if (column == 0 && passes)
                QCOMPARE(formWidget<QComboBox>(form, "comboBox_MinorFlowEvent_Uncontrolled")->itemText(0),
                         shown);
            clickButton(form, "pushButton_Ok");
            // A refused cell keeps the dialog open, with its edits.
            QCOMPARE(form->isVisible(), !passes);
            if (!passes)
                clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
        if (passes) {
            // A count of one also proves that no form error was reported.
            QVERIFY(fixture.popUps.messages.size() == 1); // the save's own
        } else {
            QCOMPARE(fixture.popUps.messages.last().text, s_FormError);
            QCOMPARE(fixture.popUps.messages.last().title, QStringLiteral("Input Error"));
            // The edit that was refused and then cancelled has not reached the project.
            QCOMPARE(ProgramManager::activeProject()->stormManager()->listRecords_IDF().first()->name(),
                     QStringLiteral("Storm"));
        }
    }

    // The header check box carries the header's equation and time unit to every row; unchecked,
    // the header changes no row; rows that differ uncheck it.
    void headerChoiceReachesTheRows()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // All three rows agree on equation and time unit, so the header check box starts out
        // checked.
        setRecords({{"One", 0, 1, 1000, 0, 0.8}, {"Two", 0, 1, 1100, 0, 0.8}, {"Three", 0, 1, 1200, 0, 0.8}});
        fixture.dialogs.forms = {[](QDialog *form) {
            auto *same = formWidget<QCheckBox>(form, "checkBox_UseSameEquationAndTimeForAllEvent");
            QComboBox *timeUnit = formWidget<QComboBox>(form, "comboBox_IdfEquationTimeUnit");
            QVERIFY(same->isChecked());
            QCOMPARE(idfTable(form)->item(1, 2)->text(), QStringLiteral("-"));

            // Index 1 is hours in the combo box. The check box is still checked, so all three rows
            // must follow.
            chooseItem(timeUnit, 1);
            for (int row = 0; row < 3; ++row)
                QCOMPARE(idfCombo(form, row, 5)->currentText(), QStringLiteral("hours"));

            // One row to the other equation: the header shows it and unchecks; B shows "-" and
            // fails until a number is typed.
            chooseItem(idfCombo(form, 1, 4), 1);
            QVERIFY(!same->isChecked());
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_IdfEquation")->currentText(),
                     QStringLiteral("I=A/(t+B)^C"));
            QCOMPARE(idfTable(form)->item(1, 2)->text(), QStringLiteral("-"));
            // Refused because of the "-" in B. This is the only OK in the script, so its message
            // is the one found last after the dialog is closed.
            clickButton(form, "pushButton_Ok");
            QVERIFY(isMarkedInvalid(idfTable(form)->item(1, 2)));
            editCell(form, 1, 2, QStringLiteral("4"));
            QVERIFY(!isMarkedInvalid(idfTable(form)->item(1, 2)));

            // Unchecked, the header changes no row.
            chooseItem(timeUnit, 0);
            // The header now says minutes, but the rows keep hours.
            QCOMPARE(idfCombo(form, 0, 5)->currentText(), QStringLiteral("hours"));

            // A new row follows the rows when they agree (hours here), else the second equation.
            clickButton(form, "pushButton_AddRow");
            // Equation and time unit are decided separately. The rows' equations are 0, 1 and 0,
            // so the new row gets the second one, while all of them have hours, so it gets hours.
            QCOMPARE(idfCombo(form, 3, 4)->currentIndex(), 1);
            QCOMPARE(idfCombo(form, 3, 5)->currentText(), QStringLiteral("hours"));
            clickButton(form, "pushButton_DeleteAll");
            clickButton(form, "pushButton_AddRow");
            // With no rows left to follow, the new row gets the second equation and minutes.
            QCOMPARE(idfCombo(form, 0, 4)->currentIndex(), 1);
            QCOMPARE(idfCombo(form, 0, 5)->currentText(), QStringLiteral("minutes"));
            clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
        QCOMPARE(fixture.popUps.messages.last().text, s_FormError);
        // Cancel stored nothing.
        QCOMPARE(ProgramManager::activeProject()->stormManager()->numStorms(), 3);
        QCOMPARE(
            ProgramManager::activeProject()->stormManager()->listRecords_IDF().first()->idfEquationTimeUnit(),
            Data_Storm_IDFRecord::TimeUnit_Minutes);
        QVERIFY(CommandManager::canUndo());
    }

    // The chosen minor event follows its row, not its index. "Two" stays chosen while it moves
    // from index 1 to 0 and back to 1; once its row is deleted the choice passes to the row above,
    // or to the new first row if there is none above.
    void rowOperationsKeepTheEventsChosen()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        setRecords({{"One", 1, 1, 1000, 5, 0.8}, {"Two", 1, 1, 1100, 5, 0.8}, {"Three", 1, 1, 1200, 5, 0.8}});
        ProgramManager::activeProject()->stormManager()->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 1;
        ProgramManager::activeProject()->stormManager()->m_MinorSystemIDFRecordIndex_ControlledFlows = 1;
        fixture.dialogs.forms = {[](QDialog *form) {
            QComboBox *minor = formWidget<QComboBox>(form, "comboBox_MinorFlowEvent_Uncontrolled");
            QComboBox *controlled = formWidget<QComboBox>(form, "comboBox_MinorFlowEvent_Controlled");
            QCOMPARE(minor->currentText(), QStringLiteral("Two"));
            // The controlled choice is disabled but still has to follow the other one, as its text
            // and its stored index show later.
            QVERIFY(!controlled->isEnabled());
            selectCell(form, 1, 0);
            clickButton(form, "pushButton_MoveUp");
            QCOMPARE(rowTexts(form, 0).first(), QStringLiteral("Two"));
            QCOMPARE(minor->currentText(), QStringLiteral("Two"));
            selectCell(form, 0, 0);
            // The new row goes above the selected one, which pushes "Two" from index 0 to 1.
            clickButton(form, "pushButton_InsertRow");
            QCOMPARE(minor->currentIndex(), 1);
            editCell(form, 0, 0, QStringLiteral("New"));
            QCOMPARE(minor->currentText(), QStringLiteral("Two"));
            selectCell(form, 1, 0);
            // The rows were New, Two, One, Three. Deleting the chosen "Two" passes the choice to
            // "New" above it.
            clickButton(form, "pushButton_DeleteRow");
            QCOMPARE(minor->currentText(), QStringLiteral("New"));
            QCOMPARE(controlled->currentText(), QStringLiteral("New"));
            selectCell(form, 0, 0);
            // "New" was the first row, so the choice passes to "One", which takes its place.
            clickButton(form, "pushButton_DeleteRow");
            QCOMPARE(minor->currentText(), QStringLiteral("One"));
            // No cell is selected first: after the deletion "One" is the current row, and it moves
            // below "Three".
            clickButton(form, "pushButton_MoveDown");
            QStringList names;
            for (int row = 0; row < idfTable(form)->rowCount(); ++row)
                names.append(idfTable(form)->item(row, 0)->text());
            QCOMPARE(names, QStringList({"Three", "One"}));
            QCOMPARE(minor->currentText(), QStringLiteral("One"));
            clickButton(form, "pushButton_Ok");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
        const Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
        QCOMPARE(storms->numStorms(), 2);
        // "One" ended up second, so its new index 1 is stored for both flows, although it was at
        // index 0 when the dialog opened.
        QCOMPARE(storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows, qint64(1));
        QCOMPARE(storms->m_MinorSystemIDFRecordIndex_ControlledFlows, qint64(1));
    }

    // Only the chosen method's parameters survive OK; the Chicago storm is held to the reader's
    // limits (at most 72 h, a step within the storm, a peak ratio strictly between 0 and 1).
    void storageMethods_data()
    {
        // A refused row has an empty "stored" list, since it is compared with the state before the
        // dialog instead.
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("typed"); // increment, time of concentration / duration, step, ratio
        QTest::addColumn<bool>("useHighest");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<double>>("stored"); // method, increment, toc, highest, hours, step, ratio
        // Method A keeps the increment 3 and the time of concentration 25; the last three values
        // are the Chicago storm's defaults of 3 h, 5 min and 0.333.
        QTest::newRow("A") << 0 << QStringList({"3", "25"}) << false << true
                           << QList<double>({0, 3, 25, 0, 3, 5, 0.333});
        // With the highest time of concentration in use the typed 25 is dropped, and the default
        // of 10 is stored.
        QTest::newRow("A, highest time of concentration")
            << 0 << QStringList({"2", "25"}) << true << true << QList<double>({0, 2, 10, 1, 3, 5, 0.333});
        QTest::newRow("B") << 1 << QStringList({"4"}) << false << true
                           << QList<double>({1, 4, 10, 0, 3, 5, 0.333});
        // 60 / 7 is not a whole number of steps, which is still accepted.
        QTest::newRow("C, step not dividing the storm") << 2 << QStringList({"1", "7", "0.5"}) << false
                                                        << true << QList<double>({2, 1, 10, 0, 1, 7, 0.5});
        // One hour is 60 minutes, so a step of 60 is the longest allowed; 61 is refused below.
        QTest::newRow("C, step as long as the storm") << 2 << QStringList({"1", "60", "0.5"}) << false << true
                                                      << QList<double>({2, 1, 10, 0, 1, 60, 0.5});
        QTest::newRow("C, peak ratio 0.999") << 2 << QStringList({"72", "5", "0.999"}) << false << true
                                             << QList<double>({2, 1, 10, 0, 72, 5, 0.999});
        QTest::newRow("C, 73 hours") << 2 << QStringList({"73", "5", "0.5"}) << false << false
                                     << QList<double>();
        QTest::newRow("C, step beyond the storm")
            << 2 << QStringList({"1", "61", "0.5"}) << false << false << QList<double>();
        // 2^31 is one more than a signed 32-bit integer can hold, so it must not wrap round into
        // an acceptable number of hours.
        QTest::newRow("C, 2^31 hours")
            << 2 << QStringList({"2147483648", "5", "0.5"}) << false << false << QList<double>();
        QTest::newRow("C, peak ratio 1")
            << 2 << QStringList({"3", "5", "1"}) << false << false << QList<double>();
        QTest::newRow("C, peak ratio 0")
            << 2 << QStringList({"3", "5", "0"}) << false << false << QList<double>();
        QTest::newRow("C, peak ratio nan")
            << 2 << QStringList({"3", "5", "nan"}) << false << false << QList<double>();
        QTest::newRow("A, increment 0") << 0 << QStringList({"0", "25"}) << false << false << QList<double>();
        QTest::newRow("A, time of concentration 1.5")
            << 0 << QStringList({"1", "1.5"}) << false << false << QList<double>();
    }

    void storageMethods()
    {
        QFETCH(int, method);
        QFETCH(QStringList, typed);
        QFETCH(bool, useHighest);
        QFETCH(bool, accepted);
        QFETCH(QList<double>, stored);
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // Values of the other methods, which OK sets back to their defaults.
        Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
        // These differ from both the defaults and the typed values, so a value of another method
        // that survived OK would show up in the comparison: 40 instead of 10 for the time of
        // concentration, for example.
        Data_ProjectOptions::s_RequiredSWMStorage_TimeOfConcentration = 40;
        Data_ProjectOptions::s_RequiredSWMStorage_StormDurationIncrement = 6;
        storms->m_ChicagoDistribution_DurationHours = 6;
        storms->m_ChicagoDistribution_TimestepMinutes = 10;
        storms->m_ChicagoDistribution_PeakRatio = 0.4;
        // Taken after the values above are set, so that a cancelled dialog can be checked to have
        // changed none of them.
        const QStringList before = projectLevelDump(ProgramManager::activeProject());
        // Same order as "typed". Methods A and B share one list; B types only one value, so its
        // loop stops before the time of concentration.
        const QList<const char *> fields =
            method == 2
                ? QList<const char *>({"lineEdit_ChicagoStormDuration", "lineEdit_ChicagoTimeStep",
                                       "lineEdit_ChicagoPeakRatio"})
                : QList<const char *>({"lineEdit_StormDurationTimeStep", "lineEdit_TimeOfConcentration"});
        fixture.dialogs.forms = {[&](QDialog *form) {
            QComboBox *methods = formWidget<QComboBox>(form, "comboBox_StorageRequiredCalculationMethod");
            // The method has to be chosen before anything is typed, because choosing one loads the
            // stored values into the fields again.
            chooseItem(methods, method);
            QVERIFY(formWidget<QLineEdit>(form, fields.first())->isVisible());
            for (qsizetype i = 0; i < typed.size(); ++i)
                typeInto(form, fields.at(i), typed.at(i));
            // Ticked only after the typing, because it disables the time of concentration field.
            if (useHighest) {
                clickToggle(
                    formWidget<QCheckBox>(form, "checkBox_UseHighestContributingTimeOfConcentration"));
                QVERIFY(!formWidget<QLineEdit>(form, "lineEdit_TimeOfConcentration")->isEnabled());
            }
            clickButton(form, "pushButton_Ok");
            if (!accepted) {
                QVERIFY(form->isVisible());
                // It is enough that one of the method's fields is marked; which one is not
                // checked.
                bool anyMarked = false;
                for (const char *field : fields)
                    anyMarked = anyMarked || isMarkedInvalid(formWidget<QLineEdit>(form, field));
                QVERIFY(anyMarked);
                clickButton(form, "pushButton_Cancel");
            }
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
        if (!accepted) {
            QCOMPARE(fixture.popUps.messages.last().text, s_FormError);
            QCOMPARE(projectLevelDump(ProgramManager::activeProject()), before);
            return;
        }
        storms = ProgramManager::activeProject()->stormManager();
        // All the values are turned into doubles, with the check box as 1 or 0, so that one
        // comparison covers the chosen method and the defaults of the others.
        QCOMPARE(
            QList<double>({double(Data_ProjectOptions::requiredSWMStorage_CalculationMethod()),
                           double(Data_ProjectOptions::requiredSWMStorage_StormDurationIncrement()),
                           double(Data_ProjectOptions::requiredSWMStorage_TimeOfConcentration()),
                           Data_ProjectOptions::requiredSWMStorage_UseHighestContributingTimeOfConcentration()
                               ? 1.0
                               : 0.0,
                           double(storms->m_ChicagoDistribution_DurationHours),
                           double(storms->m_ChicagoDistribution_TimestepMinutes),
                           storms->m_ChicagoDistribution_PeakRatio}),
            stored);
        checkSavedAndReopened(fixture);
    }

    // Choosing a method shows its stored values again, not what was typed before.
    void methodSwitchReloadsStoredValues()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        fixture.dialogs.forms = {[](QDialog *form) {
            QComboBox *methods = formWidget<QComboBox>(form, "comboBox_StorageRequiredCalculationMethod");
            QCOMPARE(methods->currentIndex(), 0);
            QVERIFY(!formWidget<QLineEdit>(form, "lineEdit_ChicagoPeakRatio")->isVisible());
            chooseItem(methods, 2);
            QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_ChicagoPeakRatio")->text(),
                     QStringLiteral("0.333"));
            // Typed but never committed, so going to method A and back must bring up 0.333 again.
            typeInto(form, "lineEdit_ChicagoPeakRatio", QStringLiteral("0.5"));
            chooseItem(methods, 0);
            QVERIFY(!formWidget<QLineEdit>(form, "lineEdit_ChicagoPeakRatio")->isVisible());
            chooseItem(methods, 2);
            QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_ChicagoPeakRatio")->text(),
                     QStringLiteral("0.333"));
            clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
    }

    // An A that passes its cell but overflows once stored for minutes (A × 60^C) is refused as the
    // reader would refuse it; an empty table cannot be committed.
    void readerLimitsAndEmptyTable()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // Time unit 2 is hours, which is what makes the conversion multiply A by 60^C.
        setRecords({{"Storm", 1, 2, 1000, 5, 0.8}});
        fixture.dialogs.forms = {[](QDialog *form) {
            // 1e308 is still a finite double, so the cell passes. Times 60^0.8, about 26.456, it
            // would be about 2.6e309, beyond the limit of 1.8e308, so only OK can find the
            // overflow.
            editCell(form, 0, 1, QStringLiteral("1e308"));
            QVERIFY(!isMarkedInvalid(idfTable(form)->item(0, 1)));
            clickButton(form, "pushButton_Ok");
            QVERIFY(form->isVisible());
            QVERIFY(isMarkedInvalid(idfTable(form)->item(0, 1)));
            clickButton(form, "pushButton_DeleteAll");
            clickButton(form, "pushButton_Ok");
            // Still open, because a project cannot be left without a rainfall event; Cancel is the
            // only way out here.
            QVERIFY(form->isVisible());
            clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
        QStringList texts;
        for (const auto &message : fixture.popUps.messages)
            texts.append(message.text);
        // The first of the three belongs to the overflowing A, the other two to the empty table,
        // which gets its own message before the general one. Earlier messages are skipped by
        // counting from the end.
        QCOMPARE(texts.mid(texts.size() - 3),
                 QStringList({s_FormError, "There must be at least one event in the table.", s_FormError}));
        QCOMPARE(ProgramManager::activeProject()->stormManager()->listRecords_IDF().first()->A(),
                 1000.0 * std::pow(60.0, 0.8));
    }

    // Export writes the rows (not the project) to a side file proposed beside the project under its
    // name; import appends the file's records after the rows.
    void exportAndImportRoundTrip()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // One row in hours with B and one in minutes without it, so the round trip covers both
        // equations and both units.
        setRecords({{"Two Year", 1, 2, 100, 0.25, 0.75}, {"Five Year", 0, 1, 30, 0, 0.5}});
        const QString projectPath = ProgramManager::activeProjectFilePath();
        QFile projectFile(projectPath);
        QVERIFY(projectFile.open(QIODevice::ReadOnly));
        // Kept to prove afterwards that exporting did not write to the project file.
        const QByteArray projectBytes = projectFile.readAll();
        projectFile.close();

        const QString sideFile = QFileInfo(projectPath).absolutePath() + QStringLiteral("/project.mv_idf");
        // The answers are used in order: the export accepts the path it is offered, and the import
        // is given the file just written.
        fixture.dialogs.fileAnswers = {DialogScript::proposal(), sideFile};
        // Dialogs recorded while the project was opened would otherwise shift the indexes 0 and 1
        // used below.
        fixture.dialogs.fileDialogs.clear();
        fixture.dialogs.forms = {[](QDialog *form) {
            // Read before the export, so that the imported rows can be compared with what the
            // table showed then.
            const QStringList first = rowTexts(form, 0);
            const QStringList second = rowTexts(form, 1);
            // 100 hours-A at C 0.75 shows as typed: it was stored as 100 × 60^0.75 = 2155.82.
            QCOMPARE(first, QStringList({"Two Year", "100", "0.25", "0.75", "", "I=A/(t+B)^C", "hours"}));
            clickButton(form, "pushButton_Export");
            clickButton(form, "pushButton_Import");
            // Two rows plus the two imported ones: nothing is replaced, even though the names are
            // the same.
            QCOMPARE(idfTable(form)->rowCount(), 4);
            QCOMPARE(rowTexts(form, 2), first);
            QCOMPARE(rowTexts(form, 3), second);
            clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("IDF Data")));
        QCOMPARE(fixture.dialogs.fileDialogs.size(), 2);
        QCOMPARE(fixture.dialogs.fileDialogs.at(0).caption, QStringLiteral("Save IDF Data"));
        QCOMPARE(fixture.dialogs.fileDialogs.at(0).filter, QStringLiteral("IDF Data (*.mv_idf)"));
        // This is the path the dialog proposed, which shows that the accepted proposal and the
        // file imported later are the same.
        QCOMPARE(fixture.dialogs.fileDialogs.at(0).startPath, sideFile);
        QCOMPARE(fixture.dialogs.fileDialogs.at(1).caption, QStringLiteral("Load IDF Data"));
        // The import starts from the project file's own path, not from the exported file.
        QCOMPARE(fixture.dialogs.fileDialogs.at(1).startPath, projectPath);
        QVERIFY(QFile::exists(sideFile));
        QVERIFY(projectFile.open(QIODevice::ReadOnly));
        QCOMPARE(projectFile.readAll(), projectBytes);
        // The imported rows were only in the dialog's copy, so after Cancel the project still has
        // its two records.
        QCOMPARE(ProgramManager::activeProject()->stormManager()->numStorms(), 2);
        QCOMPARE(ProgramManager::activeProject()->stormManager()->listRecords_IDF().first()->A(),
                 100.0 * std::pow(60.0, 0.75));
    }
};

// As with the other dialog test, the .moc include has to follow the class because Q_OBJECT is used
// in a .cpp file.
MORNVALE_TEST(tst_Form_IDF_Editor);
#include "tst_Form_IDF_Editor.moc"
