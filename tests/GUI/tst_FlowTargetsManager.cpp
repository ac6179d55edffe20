// The flow targets dialog lists the scenarios and the storm events and switches between one
// target for all events and one per event, and between the three kinds of target; it stores
// nothing, so Ok leaves the project as it was.
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "GuiFixture.h"
#include "Support/TestRegistry.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

class tst_FlowTargetsManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;

    template <typename Widget> static Widget *child(QDialog *form, const char *name)
    {
        return form->findChild<Widget *>(QString::fromLatin1(name));
    }

    // Picks the kind as a user does: with the keyboard on the focused combo box.
    static void chooseKind(QDialog *form, int index)
    {
        auto *kinds = child<QComboBox>(form, "comboBox_ApplyAll_FlowTargetType");
        kinds->setFocus();
        while (kinds->currentIndex() < index)
            QTest::keyClick(kinds, Qt::Key_Down);
        while (kinds->currentIndex() > index)
            QTest::keyClick(kinds, Qt::Key_Up);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<GuiFixture>();
        QVERIFY(f->clickMenuEntry("File", "New"));
        Data_Project *project = ProgramManager::activeProject();
        project->stormManager()->removeAllRecords_IDF();
        for (const char *name : {"2-year", "5-year", "100-year"}) {
            auto *record = new Data_Storm_IDFRecord;
            record->m_Name = QString::fromLatin1(name);
            project->stormManager()->addRecord_IDF(record);
        }
        project->scenarioManager()->addScenario(new Data_Scenario);
    }

    void cleanup()
    {
        f.reset();
    }

    void formAsOpened()
    {
        f->dialogs.forms.append([&](QDialog *form) {
            QCOMPARE(form->objectName(), QStringLiteral("Form_FlowTargetsManager"));
            QCOMPARE(form->windowTitle(), QStringLiteral("Flow Targets Manager"));
            QVERIFY(form->isModal());
            QCOMPARE(form->maximumSize(), QSize(578, 560));
            auto *scenarios = child<QComboBox>(form, "comboBox_Scenario");
            QCOMPARE(scenarios->count(), 2);
            QCOMPARE(scenarios->itemText(0),
                     ProgramManager::activeProject()->scenarioManager()->listScenarios()[0]->name());
            QCOMPARE(scenarios->itemText(1),
                     ProgramManager::activeProject()->scenarioManager()->listScenarios()[1]->name());
            QVERIFY(child<QRadioButton>(form, "radioButton_ApplyToAll")->isChecked());
            auto *kinds = child<QComboBox>(form, "comboBox_ApplyAll_FlowTargetType");
            QCOMPARE(kinds->count(), 3);
            QCOMPARE(kinds->itemText(0), QStringLiteral("None"));
            QCOMPARE(kinds->itemText(1), QStringLiteral("Fixed Value"));
            QCOMPARE(kinds->itemText(2), QStringLiteral("Match Event"));
            QCOMPARE(kinds->currentIndex(), 0);
            QVERIFY(child<QComboBox>(form, "comboBox_ApplyAll_Scenario")->isHidden());
            QVERIFY(child<QComboBox>(form, "comboBox_ApplyAll_MatchEvent")->isHidden());
            QVERIFY(child<QLineEdit>(form, "lineEdit_ApplyAll_FixedValue")->isHidden());

            auto *table = child<QTableWidget>(form, "tableWidget");
            QCOMPARE(table->columnCount(), 4);
            QCOMPARE(table->rowCount(), 3);
            for (int column = 0; column < 4; ++column)
                QCOMPARE(table->columnWidth(column), 140);
            const QStringList events{"2-year", "5-year", "100-year"};
            for (int row = 0; row < 3; ++row) {
                QCOMPARE(table->item(row, 0)->text(), events[row]);
                QVERIFY(!(table->item(row, 0)->flags() & (Qt::ItemIsEditable | Qt::ItemIsSelectable)));
            }
            QVERIFY(!table->isEnabled());

            // Ok stores nothing and leaves the dialog open; Cancel closes it.
            QTest::mouseClick(child<QPushButton>(form, "pushButton_Ok"), Qt::LeftButton);
            QVERIFY(form->isVisible());
            QTest::mouseClick(child<QPushButton>(form, "pushButton_Cancel"), Qt::LeftButton);
            QVERIFY(!form->isVisible());
        });
        GuiManager::openForm_FlowTargets();
        QCOMPARE(f->dialogs.formsRun, QStringList({"Form_FlowTargetsManager"}));
    }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("valueShown");
        QTest::addColumn<bool>("matchShown");
        QTest::newRow("Fixed Value") << 1 << true << false;
        QTest::newRow("Match Event") << 2 << false << true;
        QTest::newRow("None") << 0 << false << false;
    }

    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, valueShown);
        QFETCH(bool, matchShown);
        f->dialogs.forms.append([&](QDialog *form) {
            // From another kind first, so that each case switches.
            chooseKind(form, kind == 2 ? 1 : 2);
            chooseKind(form, kind);
            QCOMPARE(!child<QLineEdit>(form, "lineEdit_ApplyAll_FixedValue")->isHidden(), valueShown);
            QCOMPARE(!child<QComboBox>(form, "comboBox_ApplyAll_Scenario")->isHidden(), matchShown);
            QCOMPARE(!child<QComboBox>(form, "comboBox_ApplyAll_MatchEvent")->isHidden(), matchShown);
        });
        GuiManager::openForm_FlowTargets();
    }

    void modes()
    {
        f->dialogs.forms.append([&](QDialog *form) {
            const QList<QWidget *> applyAll{child<QWidget>(form, "comboBox_ApplyAll_FlowTargetType"),
                                            child<QWidget>(form, "comboBox_ApplyAll_Scenario"),
                                            child<QWidget>(form, "comboBox_ApplyAll_MatchEvent"),
                                            child<QWidget>(form, "lineEdit_ApplyAll_FixedValue")};
            auto *table = child<QTableWidget>(form, "tableWidget");
            for (bool individually : {true, false, true}) {
                QTest::mouseClick(child<QRadioButton>(form, individually ? "radioButton_ApplyIndividually"
                                                                         : "radioButton_ApplyToAll"),
                                  Qt::LeftButton);
                QCOMPARE(table->isEnabled(), individually);
                for (QWidget *widget : applyAll)
                    QCOMPARE(widget->isEnabled(), !individually);
            }
        });
        GuiManager::openForm_FlowTargets();
    }
};

MORNVALE_TEST(tst_FlowTargetsManager);
#include "tst_FlowTargetsManager.moc"
