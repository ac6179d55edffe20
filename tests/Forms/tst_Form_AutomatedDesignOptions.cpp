// Apply stores each value as soon as it passes (a later refusal keeps the earlier ones, and Cancel
// does not take them back), then clears the histories, runs the design, autosaves and refreshes.
#include "Data/Data_Layer.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Forms/FormsFixture.h"
#include "Support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// The rules are looked up afresh on each call, so a check made after Apply reads whatever layer is
// current then. A project with a current layer must already be open, since neither pointer is
// tested for null.
Data_LayerRules *currentRules()
{
    return ProgramManager::activeProject()->currentLayer()->rules();
}

} // namespace

// Each data row opens the dialog from the menu, fills it through a script and then checks the
// project: a refused row must leave the history alone, an accepted one must run the whole commit
// sequence.
class tst_Form_AutomatedDesignOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ratio, velocity, lower and upper tolerance as typed; the message of the first refused one, or
    // the stored values (velocity in m/s, tolerances as fractions rounded to four decimals).
    void apply_data()
    {
        // The length of "stored" tells how far Apply got: empty when the ratio is refused, one
        // value for the velocity, two for the lower tolerance, three for the upper one and four
        // when all pass.
        QTest::addColumn<bool>("imperial");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<double>>("stored");
        const QString ratioMessage =
            QStringLiteral("Invalid max. pipe actual/full flow (must be between 0 and 1).");
        const QString velocityMessage = QStringLiteral("Invalid max. pipe flow velocity.");
        const QString lowerMessage =
            QStringLiteral("The lower bound slope rounding tolerance must be between 0.00-0.05%");
        const QString upperMessage =
            QStringLiteral("The upper bound slope rounding tolerance must be between 0.00-0.05%");
        // Both ends of the tolerance range are allowed, and the lower bound may exceed the upper
        // one. 0.05 % is stored as 0.05 / 100 = 0.0005.
        QTest::newRow("ratio 1, bounds 0.05 and 0") << false << QStringList({"1", "3", "0.05", "0"})
                                                    << QString() << QList<double>({1.0, 3.0, 0.0005, 0.0});
        // 0.046 / 100 = 0.00046, which becomes 0.0005 at four decimals, while 0.01 / 100 = 0.0001
        // needs no rounding.
        QTest::newRow("0.046 % rounds to 0.0005") << false << QStringList({"0.8", "2.5", "0.046", "0.01"})
                                                  << QString() << QList<double>({0.8, 2.5, 0.0005, 0.0001});
        // 12 ft/s = 12 × 0.3048 m/s = 3.6576 m/s.
        QTest::newRow("imperial velocity") << true << QStringList({"0.9", "12", "0.05", "0.04"}) << QString()
                                           << QList<double>({0.9, 3.6576, 0.0005, 0.0004});
        QTest::newRow("ratio 0") << false << QStringList({"0", "3", "0.05", "0.04"}) << ratioMessage
                                 << QList<double>();
        QTest::newRow("ratio 1.01") << false << QStringList({"1.01", "3", "0.05", "0.04"}) << ratioMessage
                                    << QList<double>();
        // Comparisons with nan are false, so a check written only as "below 0 or above 1" would
        // let it through.
        QTest::newRow("ratio nan") << false << QStringList({"nan", "3", "0.05", "0.04"}) << ratioMessage
                                   << QList<double>();
        QTest::newRow("velocity 0") << false << QStringList({"0.7", "0", "0.05", "0.04"}) << velocityMessage
                                    << QList<double>({0.7});
        QTest::newRow("velocity inf") << false << QStringList({"0.7", "inf", "0.05", "0.04"})
                                      << velocityMessage << QList<double>({0.7});
        // 1e400 lies beyond the largest double, about 1.8e308, so it has no finite value to store.
        QTest::newRow("velocity 1e400") << false << QStringList({"0.7", "1e400", "0.05", "0.04"})
                                        << velocityMessage << QList<double>({0.7});
        QTest::newRow("lower 0.06") << false << QStringList({"0.7", "2", "0.06", "0.04"}) << lowerMessage
                                    << QList<double>({0.7, 2.0});
        QTest::newRow("upper -0.01") << false << QStringList({"0.7", "2", "0.03", "-0.01"}) << upperMessage
                                     << QList<double>({0.7, 2.0, 0.0003});
    }

    void apply()
    {
        QFETCH(bool, imperial);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QList<double>, stored);
        GuiFixture fixture;
        // The undo step is what the end of the test looks for: still there after a refusal, gone
        // after a commit.
        openProjectWithUndoStep(fixture);
        // Set before the dialog opens, because the velocity label and text checked in the script
        // depend on it.
        Data_ProjectOptions::s_ProjectUnits_System = imperial ? UnitSystems::Imperial : UnitSystems::Metric;
        currentRules()->m_Conduit_VelocityMax = 3.048;
        const double velocityBefore = currentRules()->m_Conduit_VelocityMax;
        const double lowerBefore = Data_ProjectOptions::s_SlopeRoundingTolerance_LowerBound;
        const bool automateBefore = currentRules()->option_AutomateDesign();
        const bool lateralsBefore =
            currentRules()->option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign();
        // The order matches "typed", "stored" and "values" below, so one index means the same
        // quantity in all four.
        const char *fields[] = {"lineEdit_PipeMaxFlowRatio", "lineEdit_PipeMaxVelocity",
                                "lineEdit_SlopeRoundingToleranceLowerBound",
                                "lineEdit_SlopeRoundingToleranceUpperBound"};
        // Created once the project is open and before the menu is clicked, so that a refused Apply
        // can be expected to leave the list of steps empty.
        CommitRecorder recorder;
        // The script runs while clickMenuEntry below is still on the stack, so capturing the
        // locals by reference is sound. A failing QCOMPARE in here returns from the lambda only;
        // the test body goes on.
        fixture.dialogs.forms = {[&](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Automated Design Options"));
            // 3.048 m/s is 10 ft/s; both shown with two decimals.
            QCOMPARE(formWidget<QLineEdit>(form, fields[1])->text(),
                     imperial ? QStringLiteral("10.00") : QStringLiteral("3.05"));
            QCOMPARE(formWidget<QLabel>(form, "label_PipeMaxVelocity")->text(),
                     imperial ? QStringLiteral("Max. pipe velocity (ft/s):")
                              : QStringLiteral("Max. pipe velocity (m/s):"));
            // Off, the design would not run: switched only where Apply is refused.
            if (!message.isEmpty())
                clickToggle(formWidget<QCheckBox>(form, "checkBox_EnableAutomatedDesign"));
            // Switched in each row, refused or not, and expected to stay switched after Cancel.
            clickToggle(formWidget<QCheckBox>(form, "checkBox_BC_LateralPipes"));
            chooseItem(formWidget<QComboBox>(form, "comboBox_HowToCalculatePipeLengths"), 1);
            for (int i = 0; i < 4; ++i)
                typeInto(form, fields[i], typed.at(i));
            clickButton(form, "pushButton_Apply");
            // An accepted Apply closes the dialog. A refused one leaves it open, and it then has
            // to be cancelled so that the menu call can return.
            QCOMPARE(form->isVisible(), !message.isEmpty());
            if (form->isVisible())
                clickButton(form, "pushButton_Cancel");
        }};
        QVERIFY(
            fixture.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Automated Design Options")));

        // The check boxes and the length method are stored before any number is checked.
        QCOMPARE(currentRules()->option_AutomateDesign(),
                 message.isEmpty() ? automateBefore : !automateBefore);
        QCOMPARE(currentRules()->option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign(),
                 !lateralsBefore);
        QCOMPARE(Data_ProjectOptions::howToCalculateConduitLengthAndSlope(), quint16(1));
        const QList<double> values = {currentRules()->conduit_FlowRatioMax(),
                                      currentRules()->conduit_VelocityMax(),
                                      Data_ProjectOptions::s_SlopeRoundingTolerance_LowerBound,
                                      Data_ProjectOptions::s_SlopeRoundingTolerance_UpperBound};
        // Only the values that were accepted are compared. The difference is absolute because 0.0
        // is among the expected values, and 1e-12 leaves room for the rounding of conversions such
        // as 12 × 0.3048. The index is printed on failure to name the field.
        for (qsizetype i = 0; i < stored.size(); ++i)
            QVERIFY2(qAbs(values.at(i) - stored.at(i)) < 1e-12, qPrintable(QString::number(i)));
        if (!message.isEmpty()) {
            QCOMPARE(fixture.popUps.messages.last().text, message);
            QCOMPARE(fixture.popUps.messages.last().level, 3);
            // The values behind the refused field must be untouched: a refused ratio leaves both
            // the velocity and the lower tolerance as they were, a refused velocity leaves the
            // lower tolerance.
            if (stored.size() < 2)
                QCOMPARE(currentRules()->conduit_VelocityMax(), velocityBefore);
            if (stored.size() < 3)
                QCOMPARE(Data_ProjectOptions::s_SlopeRoundingTolerance_LowerBound, lowerBefore);
            // Neither the history nor the design nor the autosave were touched.
            QVERIFY(CommandManager::canUndo());
            QVERIFY(recorder.steps.isEmpty());
            return;
        }
        // The design before the histories are cleared: no undo step crosses the commit.
        QVERIFY(recorder.steps.contains(QStringLiteral("design undo:1 autosaved:0")));
        QVERIFY(!CommandManager::canUndo());
        // The refresh has to come last and already see the autosave, so the start and the end of
        // the last step are checked.
        QVERIFY(recorder.steps.last().startsWith(QStringLiteral("refresh")));
        QVERIFY(recorder.steps.last().endsWith(QStringLiteral("autosaved:1")));
        checkSavedAndReopened(fixture);
    }
};

// The Q_OBJECT class lives in a .cpp file, so its generated .moc has to be included after the
// class definition.
MORNVALE_TEST(tst_Form_AutomatedDesignOptions);
#include "tst_Form_AutomatedDesignOptions.moc"
