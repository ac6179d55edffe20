// The flow gauges dialog treats gauges of one name in different scenarios as one measuring point:
// for the name chosen it lists every scenario with such a gauge and the design-sheet and
// unmitigated peak flows there, in m3/s with 3 decimals whatever the project's units. Flows by
// hand: a catchment of 1 ha at C 1.0 and Tc 10 under i = 200 / sqrt(t) gives 0.002778 x 63.2456 =
// 0.175696 m3/s; one of 2 ha twice that, 0.351392.
#include "Data/Data_ScenarioManager.h"
#include "ResultsTablesFixture.h"
#include "Support/TestRegistry.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

class tst_FlowGages : public QObject
{
    Q_OBJECT

    static QStringList texts(QDialog *form, const char *name)
    {
        QStringList list;
        auto *widget = form->findChild<QListWidget *>(QString::fromLatin1(name));
        for (int row = 0; row < widget->count(); ++row)
            list.append(widget->item(row)->text());
        return list;
    }

    static void clickRow(QDialog *form, int row)
    {
        auto *gauges = form->findChild<QListWidget *>(QStringLiteral("listWidget_FlowGages"));
        QTest::mouseClick(gauges->viewport(), Qt::LeftButton, {},
                          gauges->visualItemRect(gauges->item(row)).center());
    }

private Q_SLOTS:
    void sameNameAcrossScenarios()
    {
        ResultsTablesFixture f;
        // G on K (1 ha) and a second G on L (1 ha) in the first scenario, H on L there too.
        f.net->link(f.net->flowGage(QStringLiteral("G")), f.catchmentK);
        f.net->link(f.net->flowGage(QStringLiteral("G")), f.catchmentL);
        f.net->link(f.net->flowGage(QStringLiteral("H")), f.catchmentL);
        // A second scenario, "Other", with G on a catchment of 2 ha; not the current one.
        auto *other = new Data_Scenario;
        other->m_Name = QStringLiteral("Other");
        NetworkFixture net(other);
        Data_Component_Catchment *big = net.catchment(QStringLiteral("B"));
        big->setArea(2.0);
        big->setRunoffCoef(1.0);
        big->setTimeOfConcentration(10.0);
        net.link(big, net.node(QStringLiteral("N")));
        Data_Component_FlowGage *otherG = net.flowGage(QStringLiteral("G"));
        net.link(otherG, big);
        f.project->scenarioManager()->m_ListScenarios.append(other);
        // The dialog recomputes the results itself: none stand when it opens.
        ResultsManager::reset();
        // In L/s the flows stay in m3/s.
        Data_ProjectOptions::s_ProjectUnits_Flow = FlowUnitCodes::LitresPerSecond;

        f.dialogs.forms.append([&](QDialog *form) {
            QCOMPARE(form->objectName(), QStringLiteral("Form_FlowGages"));
            QCOMPARE(form->windowTitle(), QStringLiteral("Flow Gages"));
            QVERIFY(form->isModal());
            QCOMPARE(form->maximumSize(), QSize(851, 395));
            QCOMPARE(texts(form, "listWidget_FlowGages"), QStringList({"G", "H"}));
            const QString first = f.scenario->name();
            QCOMPARE(texts(form, "listWidget_Scenarios"), QStringList({first, first, "Other"}));
            QCOMPARE(texts(form, "listWidget_PeakFlowDesignSheet"), QStringList({"0.176", "0.176", "0.351"}));
            QCOMPARE(texts(form, "listWidget_PeakFlowUnmitigated"), QStringList({"0.176", "0.176", "0.351"}));
            QCOMPARE(texts(form, "listWidget_PeakFlowDesignSheet").last(),
                     QString::number(ResultsManager::getResult_Rational_DesignSheetPeakFlowToFlowGage(otherG),
                                     'f', 3));
            QCOMPARE(
                texts(form, "listWidget_PeakFlowUnmitigated").last(),
                QString::number(
                    ResultsManager::getResult_Rational_UnmitigatedPeakFlowToFlowGage(other, otherG), 'f', 3));
            QVERIFY(texts(form, "listWidget_PeakFlowMitigated").isEmpty());

            // Another name replaces all three lists.
            clickRow(form, 1);
            QCOMPARE(texts(form, "listWidget_Scenarios"), QStringList({first}));
            QCOMPARE(texts(form, "listWidget_PeakFlowDesignSheet"), QStringList({"0.176"}));
            QCOMPARE(texts(form, "listWidget_PeakFlowUnmitigated"), QStringList({"0.176"}));
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("pushButton_Close")),
                              Qt::LeftButton);
            QVERIFY(!form->isVisible());
        });
        GuiManager::openForm_FlowGages();
        QCOMPARE(f.dialogs.formsRun, QStringList({"Form_FlowGages"}));
    }

    void noGauges()
    {
        GuiFixture f;
        QVERIFY(f.clickMenuEntry("File", "New"));
        f.dialogs.forms.append([&](QDialog *form) {
            QVERIFY(texts(form, "listWidget_FlowGages").isEmpty());
            QVERIFY(texts(form, "listWidget_Scenarios").isEmpty());
        });
        GuiManager::openForm_FlowGages();
    }
};

MORNVALE_TEST(tst_FlowGages);
#include "tst_FlowGages.moc"
