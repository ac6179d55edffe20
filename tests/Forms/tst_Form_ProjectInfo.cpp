// The project information dialog stores the four identification texts (an emptied one stores its
// default) and autosaves, even without a change; the undo history and the design stay as they are.
#include "Data/Data_ProjectOptions.h"
#include "Forms/FormsFixture.h"
#include "Support/TestRegistry.h"

// Types texts into the dialog opened from the menu, presses OK or Cancel, and compares the stored
// project options with the expected ones. The texts travel as lists in one fixed order: company,
// project, file ID, appendix. The rows, the field names and the options read back must all keep
// that order, since they are matched by position.
class tst_Form_ProjectInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void okStoresTheTexts_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("texts") << QStringList({"Acme Ltd", "North Park", "P-17", "C"})
                               << QStringList({"Acme Ltd", "North Park", "P-17", "C"});
        // The default depends on the field: "N/A" for the first three, "A" for the appendix.
        QTest::newRow("emptied fields store their defaults")
            << QStringList({"", "", "", ""}) << QStringList({"N/A", "N/A", "N/A", "A"});
        // Only an empty text is replaced; blanks are not trimmed, so " " stays " " instead of
        // becoming "N/A".
        QTest::newRow("blanks are kept")
            << QStringList({" ", "  ", "x", " "}) << QStringList({" ", "  ", "x", " "});
        // With an empty list the typing loop runs zero times, so OK is pressed on the form as it
        // opened.
        QTest::newRow("unchanged") << QStringList() << QStringList({"N/A", "N/A", "N/A", "A"});
    }

    void okStoresTheTexts()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, stored);
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        CommitRecorder recorder;
        const char *fields[] = {"lineEdit_CompanyName", "lineEdit_ProjectName", "lineEdit_ProjectFileID",
                                "lineEdit_AppendixNameForSWMTables"};
        fixture.dialogs.forms = {[&](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Project Info"));
            // Read before any typing, so it shows the value the form was filled with.
            QCOMPARE(formWidget<QLineEdit>(form, fields[3])->text(), QStringLiteral("A"));
            for (qsizetype i = 0; i < typed.size(); ++i)
                typeInto(form, fields[i], typed.at(i));
            clickButton(form, "pushButton_Ok");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Project Info")));
        QCOMPARE(QStringList({Data_ProjectOptions::companyName(), Data_ProjectOptions::projectName(),
                              Data_ProjectOptions::projectFileID(),
                              Data_ProjectOptions::appendixNameForSWMTables()}),
                 stored);
        // Holds for the "unchanged" row too, so OK saves without comparing old and new texts.
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
        QVERIFY(CommandManager::canUndo());
        // No step at all means that the dialog causes no refresh either.
        QVERIFY(recorder.steps.isEmpty());
        checkSavedAndReopened(fixture);
    }

    void cancelChangesNothing()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        fixture.dialogs.forms = {[](QDialog *form) {
            typeInto(form, "lineEdit_CompanyName", QStringLiteral("Changed"));
            typeInto(form, "lineEdit_AppendixNameForSWMTables", QString());
            clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Project Info")));
        QCOMPARE(Data_ProjectOptions::companyName(), QStringLiteral("N/A"));
        QCOMPARE(Data_ProjectOptions::appendixNameForSWMTables(), QStringLiteral("A"));
        // The autosave belongs to OK alone; closing with Cancel must not trigger it.
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
    }
};

MORNVALE_TEST(tst_Form_ProjectInfo);
#include "tst_Form_ProjectInfo.moc"
