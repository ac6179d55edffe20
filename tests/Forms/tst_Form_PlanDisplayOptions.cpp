// OK stores each option once it passes (a refused scale keeps what was stored before it), then
// autosaves and redraws; the undo history is kept and the design does not run.
#include "Data/Data_Layer.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Forms/FormsFixture.h"
#include "Support/TestRegistry.h"

#include <QCheckBox>
#include <QRadioButton>

// Each test opens a project, puts a callback in fixture.dialogs.forms and then clicks the menu
// entry; the callback works on the open form, and the checks after the click read the stored
// options. Qt Test runs ok() once for each row of ok_data(), matching the two by name. The rows
// differ in the two scales, while the check boxes and radio buttons are clicked the same way each
// time, so what is stored shows how far OK got before it stopped.
class tst_Form_PlanDisplayOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsShown()
    {
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // Set before the click, because the checks inside need the form while it is open.
        fixture.dialogs.forms = {[](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Plan Display Options"));
            QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_LabelTextScale")->text(), QStringLiteral("100"));
            QCOMPARE(formWidget<QLineEdit>(form, "lineEdit_IconScale")->text(), QStringLiteral("100"));
            QVERIFY(formWidget<QRadioButton>(form, "radioButton_Node_DrawJustInnerWidth")->isChecked());
            QVERIFY(formWidget<QRadioButton>(form, "radioButton_Conduit_DrawJustInnerWidth")->isChecked());
            QVERIFY(formWidget<QRadioButton>(form, "radioButton_Conduit_DrawPerDesignSheet")->isChecked());
            QVERIFY(formWidget<QCheckBox>(form, "checkBox_HighlightIssues")->isChecked());
            QVERIFY(formWidget<QCheckBox>(form, "checkBox_ShowLabels")->isChecked());
            clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Plan"), QStringLiteral("Display Options")));
        // Shows that the form did run, since the checks in the callback prove nothing if it is
        // never called.
        QCOMPARE(fixture.dialogs.formsRun, QStringList({"Form_PlanDisplayOptions"}));
    }

    // Label scale and icon scale as typed; the message, or label scale 150 % = 1.5 and icon scale
    // 50 % of 5.0 plan units = 2.5.
    void ok_data()
    {
        QTest::addColumn<QString>("labelScale");
        QTest::addColumn<QString>("iconScale");
        QTest::addColumn<QString>("message");
        // Kept apart from the message, because a refused icon scale still leaves the new label
        // scale stored: 1.5 with iconMessage, but 1.0 with labelMessage.
        QTest::addColumn<double>("storedLabelScale");
        const QString labelMessage = QStringLiteral("Invalid label text scale (must be a positive number)");
        const QString iconMessage = QStringLiteral("Invalid icon scale (must be a positive number)");
        QTest::newRow("150 and 50") << "150"
                                    << "50" << QString() << 1.5;
        QTest::newRow("label 0") << "0"
                                 << "50" << labelMessage << 1.0;
        QTest::newRow("label text") << "big"
                                    << "50" << labelMessage << 1.0;
        QTest::newRow("label inf") << "inf"
                                   << "50" << labelMessage << 1.0;
        QTest::newRow("label nan") << "nan"
                                   << "50" << labelMessage << 1.0;
        QTest::newRow("label 1e400") << "1e400"
                                     << "50" << labelMessage << 1.0;
        // The text parses to the smallest positive double, about 4.9e-324, but dividing it by 100
        // gives 0. The scale must therefore be positive after the division, not just as typed.
        QTest::newRow("label vanishing once divided") << "4e-324"
                                                      << "50" << labelMessage << 1.0;
        // The icon rows use a valid label scale, so that the icon check is reached and 150 / 100 =
        // 1.5 is already stored.
        QTest::newRow("icon inf") << "150"
                                  << "inf" << iconMessage << 1.5;
        QTest::newRow("icon nan") << "150"
                                  << "nan" << iconMessage << 1.5;
        QTest::newRow("icon 1e400") << "150"
                                    << "1e400" << iconMessage << 1.5;
        QTest::newRow("icon -5") << "150"
                                 << "-5" << iconMessage << 1.5;
    }

    void ok()
    {
        QFETCH(QString, labelScale);
        QFETCH(QString, iconScale);
        QFETCH(QString, message);
        QFETCH(double, storedLabelScale);
        GuiFixture fixture;
        openProjectWithUndoStep(fixture);
        // Created after the project is opened, so that the steps compared below are those of the
        // dialog.
        CommitRecorder recorder;
        fixture.dialogs.forms = {[&](QDialog *form) {
            // Both boxes start checked, as defaultsShown() verifies, so one click turns each off.
            clickToggle(formWidget<QCheckBox>(form, "checkBox_HighlightIssues"));
            clickToggle(formWidget<QCheckBox>(form, "checkBox_ShowLabels"));
            typeInto(form, "lineEdit_LabelTextScale", labelScale);
            typeInto(form, "lineEdit_IconScale", iconScale);
            clickToggle(formWidget<QRadioButton>(form, "radioButton_Node_DrawJustOuterWidth"));
            clickToggle(formWidget<QRadioButton>(form, "radioButton_Conduit_DrawSchematically"));
            clickToggle(formWidget<QRadioButton>(form, "radioButton_Conduit_DrawBothInnerAndOuterWidths"));
            clickButton(form, "pushButton_Ok");
            // An accepted OK closes the form; a refused one leaves it open, and Cancel then closes
            // it. The checks after the click thus also show that Cancel does not take back what OK
            // stored before the refusal.
            QCOMPARE(form->isVisible(), !message.isEmpty());
            if (form->isVisible())
                clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("Plan"), QStringLiteral("Display Options")));
        // Stored before either scale is checked.
        QVERIFY(!ProgramManager::activeProject()->currentLayer()->rules()->option_HighlightIssues());
        QVERIFY(!Data_ProjectOptions::plan_ShowLabels());
        QCOMPARE(Data_ProjectOptions::plan_LabelTextScale(), storedLabelScale);
        QVERIFY(CommandManager::canUndo());
        if (!message.isEmpty()) {
            QCOMPARE(fixture.popUps.messages.last().text, message);
            QCOMPARE(fixture.popUps.messages.last().level, 2);
            // Still 100 % of 5.0 plan units.
            QCOMPARE(Data_ProjectOptions::plan_IconWidth(), 5.0);
            // Code 1 is the inner width, the default. The outer width was clicked before OK, so
            // this shows that a refused scale stops OK before it stores the node style.
            QCOMPARE(Data_ProjectOptions::plan_PhysicalComponentDrawMode_Node_WidthStyle(), quint16(1));
            // A refusal ends without an autosave or a refresh, even though some options have
            // already changed.
            QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());
            QVERIFY(recorder.steps.isEmpty());
            return;
        }
        // 50 / 100 * 5.0 = 2.5.
        QCOMPARE(Data_ProjectOptions::plan_IconWidth(), 2.5);
        // In the width styles 2 is the outer width and 0 is both widths; in the conduit mode below
        // 1 is schematic.
        QCOMPARE(Data_ProjectOptions::plan_PhysicalComponentDrawMode_Node_WidthStyle(), quint16(2));
        QCOMPARE(Data_ProjectOptions::plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual(), quint16(1));
        QCOMPARE(Data_ProjectOptions::plan_PhysicalComponentDrawMode_Conduit_WidthStyle(), quint16(0));
        // Autosaved before the refresh; no design, and the history kept.
        QCOMPARE(recorder.steps, QStringList({"refresh undo:1 autosaved:1"}));
        checkSavedAndReopened(fixture);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file, and
// it must stay below the class, whose full definition the generated code uses.
MORNVALE_TEST(tst_Form_PlanDisplayOptions);
#include "tst_Form_PlanDisplayOptions.moc"
