// The storage area sub-panel driven as a user drives it: the storage area is picked through the
// selection, values typed into the real fields, the reference combo walked with the keyboard and
// the table button clicked. Expected texts are worked out by hand from the table set up here.
#include "Data/Component/Data_Component_StorageArea.h"
#include "Forms/FormsFixture.h"
#include "GUI/Panels/Properties/PropertiesPanel_StorageArea.h"
#include "PropertiesPanelFixture.h"
#include "Support/TestRegistry.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

// Storage area S standing on a fixed bottom of 100.00 m: areas 100 / 300 / 500 m² at depths
// 0 / 1 / 2 m, so top 102.00 m, depth 2.00 m and volume (100 + 300) / 2 + (300 + 500) / 2 = 600 m³.
struct StorageAreaFixture : PropertiesPanelFixture
{
    StorageAreaFixture()
    {
        storage = net->storageArea(QStringLiteral("S"));
        storage->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        storage->setFixedBottomElevation(100.0);
        storage->m_ListRelativeElevations = {0.0, 1.0, 2.0};
        storage->m_ListAreas = {100.0, 300.0, 500.0};
    }

    static QLineEditWithUnits *edit(const char *name)
    {
        return child(ComponentType::StorageArea, name);
    }

    static QComboBox *reference()
    {
        return child<QComboBox>(ComponentType::StorageArea, "comboBox_BottomRelativeTo");
    }

    static void walkTo(QComboBox *combo, int index)
    {
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }

    void select()
    {
        SelectionManager::selectComponent_Single_Reset(storage->id());
    }

    Data_Component_StorageArea *storage = nullptr;
};

} // namespace

class tst_PropertiesPanel_StorageArea : public QObject
{
    Q_OBJECT

    using F = StorageAreaFixture;

private Q_SLOTS:
    void showsTheTableThroughItsElevations()
    {
        F f;
        f.select();
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::StorageArea}));
        QCOMPARE(F::child<QLineEdit>(ComponentType::StorageArea, "lineEdit_Name")->text(),
                 QStringLiteral("S"));
        QCOMPARE(F::texts(F::reference()), QStringList({"Invert (Lowest Linked)", "Top (Lowest Linked)",
                                                        "Fixed Elevation", "Absolute Elevations"}));
        QCOMPARE(F::reference()->currentIndex(), 2);
        QCOMPARE(F::edit("lineEdit_Bottom")->text(), QStringLiteral("100.00 m"));
        QCOMPARE(F::edit("lineEdit_Top")->text(), QStringLiteral("102.00 m"));
        QCOMPARE(F::edit("lineEdit_TotalDepth")->text(), QStringLiteral("2.00 m"));
        QCOMPARE(F::edit("lineEdit_TotalVolume")->text(), QStringLiteral("600.0 m³"));
        QVERIFY(!F::edit("lineEdit_Bottom")->isReadOnly());
        for (const char *name : {"lineEdit_Top", "lineEdit_TotalDepth", "lineEdit_TotalVolume"})
            QVERIFY(F::edit(name)->isReadOnly());
        QVERIFY(!F::edit("lineEdit_RelativeBottomElevationAdjustment")->isVisible());

        // A new fixed bottom moves the whole table; a text that is no number changes nothing.
        F::type(F::edit("lineEdit_Bottom"), QStringLiteral("99.5"));
        QCOMPARE(f.storage->fixedBottomElevation(), 99.5);
        QCOMPARE(F::edit("lineEdit_Top")->text(), QStringLiteral("101.50 m"));
        F::type(F::edit("lineEdit_Bottom"), QStringLiteral("low"));
        QCOMPARE(f.storage->fixedBottomElevation(), 99.5);
        QCOMPARE(f.undoSteps(), 1);

        Data_Component_StorageArea *other = f.net->storageArea(QStringLiteral("T"));
        SelectionManager::selectComponents_Group_Reset({f.storage->id(), other->id()});
        QCOMPARE(F::texts(F::combo("comboBox_Selection")), QStringList({"Storage Areas (2)"}));
        QVERIFY(F::shownKinds().isEmpty());
    }

    // Absolute elevations hide the adjustment and leave the bottom shown only; back to the lowest
    // linked invert the table becomes depths above its bottom and the adjustment 0.
    void switchingTheReference()
    {
        F f;
        f.storage->setFixedBottomElevation(100.2);
        f.select();
        F::walkTo(F::reference(), 3);
        QCOMPARE(f.storage->bottomRelativeTo(), BottomRelativeToCodes::AbsoluteElevations);
        QCOMPARE(f.storage->m_ListRelativeElevations, QList<double>({100.2, 101.2, 102.2}));
        QVERIFY(!F::edit("lineEdit_RelativeBottomElevationAdjustment")->isVisible());
        QVERIFY(F::edit("lineEdit_Bottom")->isReadOnly());
        QCOMPARE(F::edit("lineEdit_Bottom")->text(), QStringLiteral("100.20 m"));

        F::walkTo(F::reference(), 0);
        QCOMPARE(f.storage->bottomRelativeTo(), BottomRelativeToCodes::InvertLowestLinked);
        QCOMPARE(f.storage->relativeBottomElevationAdjustment(), 0.0);
        const QList<double> depths = f.storage->m_ListRelativeElevations;
        QCOMPARE(depths.size(), 3);
        QCOMPARE(depths.first(), 0.0);
        QVERIFY(qAbs(depths.at(1) - 1.0) < 1e-9 && qAbs(depths.at(2) - 2.0) < 1e-9);
        QVERIFY(F::edit("lineEdit_RelativeBottomElevationAdjustment")->isVisible());
        QVERIFY(F::edit("lineEdit_Bottom")->isReadOnly());
        F::type(F::edit("lineEdit_RelativeBottomElevationAdjustment"), QStringLiteral("-0.3"));
        QCOMPARE(f.storage->relativeBottomElevationAdjustment(), -0.3);
    }

    // Fixed elevation takes the bottom shown before the switch; with an empty table it takes 0.
    void fixingTheBottom_data()
    {
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<double>("fixed");
        QTest::addRow("table") << false << 100.4;
        QTest::addRow("empty table") << true << 0.0;
    }

    void fixingTheBottom()
    {
        QFETCH(bool, emptyTable);
        QFETCH(double, fixed);
        F f;
        // The design set the bottom of the lowest linked invert at 100.40 m.
        f.storage->setBottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked);
        f.storage->setFixedBottomElevation(100.4);
        if (emptyTable) {
            f.storage->m_ListRelativeElevations.clear();
            f.storage->m_ListAreas.clear();
        }
        f.select();
        QVERIFY(F::edit("lineEdit_Bottom")->isReadOnly());
        F::walkTo(F::reference(), 2);
        QCOMPARE(f.storage->bottomRelativeTo(), BottomRelativeToCodes::FixedElevation);
        QCOMPARE(f.storage->fixedBottomElevation(), fixed);
        QVERIFY(!F::edit("lineEdit_Bottom")->isReadOnly());
        QVERIFY(!F::edit("lineEdit_RelativeBottomElevationAdjustment")->isVisible());
    }

    // The button opens the stage-storage editor on the storage area shown.
    void editStorageTableOpensTheEditorForIt()
    {
        F f;
        Data_Component_StorageArea *other = f.net->storageArea(QStringLiteral("T"));
        other->m_ListRelativeElevations = {0.0, 4.0};
        other->m_ListAreas = {1.0, 2.0};
        f.select();
        QStringList shownDepths;
        f.dialogs.forms = {[&shownDepths](QDialog *form) {
            auto *table = form->findChild<QTableWidget *>(QStringLiteral("tableWidget_StageStorage"));
            for (int row = 0; row < 3; ++row)
                shownDepths.append(table->item(row, 1) ? table->item(row, 1)->text() : QString());
            clickButton(form, "pushButton_Cancel");
        }};
        QTest::mouseClick(F::child<QPushButton>(ComponentType::StorageArea, "pushButton_Curve"),
                          Qt::LeftButton);
        QCOMPARE(f.dialogs.formsRun, QStringList({"Form_StageStorageTable"}));
        QCOMPARE(shownDepths, QStringList({"0.00", "1.00", "2.00"}));
        QCOMPARE(f.undoSteps(), 0);
    }

    // Built and refreshed on its own, with no main window and no project: nothing to show.
    void refreshIsSafeWithoutWindows()
    {
        PropertiesPanel_StorageArea panel(nullptr);
        panel.refresh();
        QCOMPARE(panel.findChild<QLineEdit *>(QStringLiteral("lineEdit_Name"))->text(), QString());
    }
};

MORNVALE_TEST(tst_PropertiesPanel_StorageArea);
#include "tst_PropertiesPanel_StorageArea.moc"
