// The control device sub-panel driven as a user drives it: the device is picked through the
// selection, values typed into the real fields and combos walked with the keyboard, and every edit
// is checked in the data. Expected texts are worked out by hand from the numbers set up here.
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Forms/FormsFixture.h"
#include "Forms/RatingCurveFixture.h"
#include "Forms/TableEditing.h"
#include "GUI/Panels/Properties/PropertiesPanel_ControlDevice.h"
#include "PropertiesPanelFixture.h"
#include "Support/TestRegistry.h"

#include <QFormLayout>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QChar k_ControlDeviceTestMarker(0x200B);

// A device D discharging into B (downstream link only), an orifice of 100 mm at a fixed invert of
// 100.00 m with a fixed overflow at 101.00 m.
struct ControlDeviceFixture : PropertiesPanelFixture
{
    ControlDeviceFixture()
    {
        device = net->controlDevice(QStringLiteral("D"));
        device->setDiameter(0.1);
        device->setWidth(0.5);
        device->setHeight(0.2);
        device->setWeirCoef(1.6);
        device->setInvertRelativeTo(InvertRelativeToCodes::FixedElevation);
        device->setInvert(100.0);
        device->setOverflowRelativeTo(OverflowRelativeToCodes::FixedElevation);
        device->setOverflowElevation(101.0);
        net->link(device, nodeB);
    }

    static QWidget *field(const char *name)
    {
        return child<QWidget>(ComponentType::ControlDevice, name);
    }

    static QLineEditWithUnits *edit(const char *name)
    {
        return child(ComponentType::ControlDevice, name);
    }

    static QComboBox *box(const char *name)
    {
        return child<QComboBox>(ComponentType::ControlDevice, name);
    }

    // The fields whose rows show, by object name, in the order of the rows.
    static QStringList shownFields()
    {
        static const QStringList all = {"lineEdit_Name",
                                        "comboBox_ControlType",
                                        "comboBox_OrificeGeometry",
                                        "comboBox_OrificeOrientation",
                                        "comboBox_WeirGeometry",
                                        "lineEdit_ConstantDischarge",
                                        "comboBox_RatingCurve",
                                        "lineEdit_ElevationsAre",
                                        "comboBox_OnPipeTo",
                                        "comboBox_InvertRelativeTo",
                                        "lineEdit_Invert",
                                        "lineEdit_RelativeInvertElevationAdjustment",
                                        "lineEdit_Diameter",
                                        "lineEdit_Width",
                                        "lineEdit_Height",
                                        "lineEdit_OrificeCoef",
                                        "lineEdit_WeirCoef",
                                        "comboBox_OverflowAt",
                                        "lineEdit_FixedOverflowElevation",
                                        "lineEdit_RelativeOverflowElevationAdjustment",
                                        "lineEdit_TotalDepth",
                                        "lineEdit_TotalVolume"};
        QStringList shown;
        for (const QString &name : all)
            if (field(name.toLatin1().constData())->isVisible())
                shown.append(name);
        return shown;
    }

    // Walks the combo from its current item to the index with the arrow keys, as a user does.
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
        SelectionManager::selectComponent_Single_Reset(device->id());
    }

    Data_Component_ControlDevice *device = nullptr;
};

QString shownBare(const QString &number)
{
    return number + k_ControlDeviceTestMarker;
}

bool showsIcon(const QPushButton *button, const QString &path)
{
    return button->icon().pixmap(16, 16).toImage() == QIcon(path).pixmap(16, 16).toImage();
}

} // namespace

class tst_PropertiesPanel_ControlDevice : public QObject
{
    Q_OBJECT

    using F = ControlDeviceFixture;

private Q_SLOTS:
    // The rows of each control type, the fixed invert and overflow, and the read-only rows.
    void rowsFollowTheTypeAndReferences_data()
    {
        QTest::addColumn<ControlType>("type");
        QTest::addColumn<OrificeGeometry>("geometry");
        QTest::addColumn<QStringList>("typeRows");
        QTest::addRow("circular orifice")
            << ControlType(ControlTypeCodes::Orifice) << OrificeGeometry(OrificeGeometryCodes::Circular)
            << QStringList({"comboBox_OrificeGeometry", "comboBox_OrificeOrientation", "lineEdit_Diameter",
                            "lineEdit_OrificeCoef"});
        QTest::addRow("rectangular orifice")
            << ControlType(ControlTypeCodes::Orifice) << OrificeGeometry(OrificeGeometryCodes::Rectangular)
            << QStringList({"comboBox_OrificeGeometry", "comboBox_OrificeOrientation", "lineEdit_Width",
                            "lineEdit_Height", "lineEdit_OrificeCoef", "lineEdit_WeirCoef"});
        QTest::addRow("weir") << ControlType(ControlTypeCodes::Weir)
                              << OrificeGeometry(OrificeGeometryCodes::Circular)
                              << QStringList({"comboBox_WeirGeometry", "lineEdit_Width", "lineEdit_Height",
                                              "lineEdit_WeirCoef"});
        QTest::addRow("rating curve")
            << ControlType(ControlTypeCodes::RatingCurve) << OrificeGeometry(OrificeGeometryCodes::Circular)
            << QStringList({"comboBox_RatingCurve", "lineEdit_ElevationsAre"});
        QTest::addRow("constant discharge")
            << ControlType(ControlTypeCodes::ConstantDischarge)
            << OrificeGeometry(OrificeGeometryCodes::Circular) << QStringList({"lineEdit_ConstantDischarge"});
    }

    void rowsFollowTheTypeAndReferences()
    {
        QFETCH(ControlType, type);
        QFETCH(OrificeGeometry, geometry);
        QFETCH(QStringList, typeRows);
        F f;
        f.device->setControlType(type);
        f.device->setOrificeGeometry(geometry);
        f.select();
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::ControlDevice}));
        // Fixed invert and fixed overflow: no adjustments; the device at a node with its downstream
        // link only has "Location:".
        const QStringList expected =
            QStringList({"lineEdit_Name", "comboBox_ControlType"}) + typeRows +
            QStringList({"comboBox_OnPipeTo", "comboBox_InvertRelativeTo", "lineEdit_Invert",
                         "comboBox_OverflowAt", "lineEdit_FixedOverflowElevation", "lineEdit_TotalDepth",
                         "lineEdit_TotalVolume"});
        QStringList shown = F::shownFields();
        // The form keeps its row order, which lists the dimensions before the coefficients.
        QStringList sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, sortedExpected);
        QCOMPARE(F::box("comboBox_ControlType")->currentIndex(), int(type));
        QVERIFY(!F::edit("lineEdit_Invert")->isReadOnly());
        QVERIFY(!F::edit("lineEdit_FixedOverflowElevation")->isReadOnly());
        for (const char *name : {"lineEdit_ElevationsAre", "lineEdit_TotalDepth", "lineEdit_TotalVolume"})
            QVERIFY(F::child<QLineEdit>(ComponentType::ControlDevice, name)->isReadOnly());
        // 101.00 - 100.00.
        QCOMPARE(F::edit("lineEdit_TotalDepth")->text(), QStringLiteral("1.00 m"));

        // Relative references: the adjustments show and the elevations are only shown.
        f.device->setInvertRelativeTo(InvertRelativeToCodes::LowestLinkedTop);
        f.device->setOverflowRelativeTo(OverflowRelativeToCodes::Invert);
        f.device->setRelativeInvertElevationAdjustment(-0.25);
        F::panel()->refresh();
        QVERIFY(F::field("lineEdit_RelativeInvertElevationAdjustment")->isVisible());
        QVERIFY(F::field("lineEdit_RelativeOverflowElevationAdjustment")->isVisible());
        QVERIFY(F::edit("lineEdit_Invert")->isReadOnly());
        QVERIFY(F::edit("lineEdit_FixedOverflowElevation")->isReadOnly());
        QCOMPARE(F::box("comboBox_InvertRelativeTo")->currentText(), QStringLiteral("Top (Lowest Linked)"));
        QCOMPARE(F::box("comboBox_OverflowAt")->currentText(), QStringLiteral("Relative to Invert"));
        QCOMPARE(F::edit("lineEdit_RelativeInvertElevationAdjustment")->text(), QStringLiteral("-0.25 m"));

        // Two devices: the sub-panel hides.
        Data_Component_ControlDevice *other = f.net->controlDevice(QStringLiteral("E"));
        SelectionManager::selectComponents_Group_Reset({f.device->id(), other->id()});
        QCOMPARE(F::texts(F::combo("comboBox_Selection")), QStringList({"Control Devices (2)"}));
        QVERIFY(F::shownKinds().isEmpty());
    }

    // Orifice to weir keeps the shared dimensions and resets the orifice settings; back to orifice
    // resets the weir coefficient.
    void switchingTheTypeResetsTheOtherTypes()
    {
        F f;
        f.device->setOrificeGeometry(OrificeGeometryCodes::Rectangular);
        f.device->setOrificeOrientation(OrificeOrientationCodes::Horizontal);
        f.device->setOrificeCoef(0.7);
        f.select();
        F::walkTo(F::box("comboBox_ControlType"), 1);
        QCOMPARE(f.device->controlType(), ControlTypeCodes::Weir);
        QCOMPARE(f.device->orificeGeometry(), OrificeGeometryCodes::Circular);
        QCOMPARE(f.device->orificeOrientation(), OrificeOrientationCodes::Vertical);
        QCOMPARE(f.device->orificeCoef(), 0.63);
        QVERIFY(F::field("comboBox_WeirGeometry")->isVisible());
        QCOMPARE(F::texts(F::box("comboBox_WeirGeometry")), QStringList({"Rectangular"}));
        QCOMPARE(F::edit("lineEdit_Width")->text(), QStringLiteral("0.50 m"));
        QCOMPARE(F::edit("lineEdit_Height")->text(), QStringLiteral("0.20 m"));
        QCOMPARE(F::edit("lineEdit_WeirCoef")->text(), shownBare(QStringLiteral("1.60")));
        QVERIFY(!F::field("comboBox_OrificeGeometry")->isVisible());

        F::walkTo(F::box("comboBox_ControlType"), 0);
        QCOMPARE(f.device->controlType(), ControlTypeCodes::Orifice);
        QCOMPARE(f.device->weirCoef(), 1.7);
        QVERIFY(F::field("lineEdit_Diameter")->isVisible());
        QVERIFY(!F::field("lineEdit_WeirCoef")->isVisible());
        QCOMPARE(f.undoSteps(), 2);
    }

    // Typed values reach the device; values that are not numbers, or not above 0 for the
    // dimensions, change nothing and the stored value shows again.
    void typedValuesAndRefusedEntries()
    {
        F f;
        f.select();
        auto *diameter = F::edit("lineEdit_Diameter");
        QCOMPARE(diameter->text(), QStringLiteral("100.00 mm"));
        F::type(diameter, QStringLiteral("150"));
        QCOMPARE(f.device->diameter(), 0.15);
        QCOMPARE(f.undoSteps(), 1);
        for (const QString &refused : {QStringLiteral("0"), QStringLiteral("-20"), QStringLiteral("abc")}) {
            F::type(diameter, refused);
            QCOMPARE(f.device->diameter(), 0.15);
            QCOMPARE(diameter->text(), QStringLiteral("150.00 mm"));
        }
        QCOMPARE(f.undoSteps(), 1);

        // The coefficient is kept as the single-precision number typed.
        auto *coefficient = F::child<QLineEdit>(ComponentType::ControlDevice, "lineEdit_OrificeCoef");
        QCOMPARE(coefficient->text(), QStringLiteral("0.63"));
        F::type(coefficient, QStringLiteral("0.6"));
        QCOMPARE(f.device->orificeCoef(), double(0.6f));
        QVERIFY(f.device->orificeCoef() != 0.6);
        for (const QString &refused : {QStringLiteral("x"), QStringLiteral("inf")}) {
            F::type(coefficient, refused);
            QCOMPARE(f.device->orificeCoef(), double(0.6f));
            QCOMPARE(coefficient->text(), QStringLiteral("0.60"));
        }
        QCOMPARE(f.undoSteps(), 2);
        // Leaving it as it shows keeps the stored number.
        F::enter(coefficient);
        QTest::keyClick(coefficient, Qt::Key_Return);
        QCOMPARE(f.device->orificeCoef(), double(0.6f));
        QCOMPARE(f.undoSteps(), 2);

        F::type(F::edit("lineEdit_Invert"), QStringLiteral("99.75"));
        QCOMPARE(f.device->invert(), 99.75);
        // 101.00 - 99.75.
        QCOMPARE(F::edit("lineEdit_TotalDepth")->text(), QStringLiteral("1.25 m"));
    }

    // Fixed elevation in "Relative to:" keeps the invert shown, makes it editable and hides the
    // adjustment; the combo lists the top before the fixed elevation.
    void fixingTheInvertKeepsIt()
    {
        F f;
        f.device->setInvertRelativeTo(InvertRelativeToCodes::LowestLinkedInvert);
        f.device->setInvert(98.4);
        f.device->setRelativeInvertElevationAdjustment(0.1);
        f.select();
        QComboBox *reference = F::box("comboBox_InvertRelativeTo");
        QCOMPARE(F::texts(reference),
                 QStringList({"Invert (Lowest Linked)", "Top (Lowest Linked)", "Fixed Elevation"}));
        QVERIFY(F::edit("lineEdit_Invert")->isReadOnly());
        F::walkTo(reference, 1);
        QCOMPARE(f.device->invertRelativeTo(), InvertRelativeToCodes::LowestLinkedTop);
        F::walkTo(reference, 2);
        QCOMPARE(f.device->invertRelativeTo(), InvertRelativeToCodes::FixedElevation);
        QCOMPARE(f.device->invert(), 98.4);
        QCOMPARE(f.device->relativeInvertElevationAdjustment(), 0.0);
        QVERIFY(!F::edit("lineEdit_Invert")->isReadOnly());
        QCOMPARE(F::edit("lineEdit_Invert")->text(), QStringLiteral("98.40 m"));
        QVERIFY(!F::field("lineEdit_RelativeInvertElevationAdjustment")->isVisible());
    }

    // "Location:" lists the pipes by their far-end node, sorted without regard to case, and
    // attaches the very pipe of the item even when two far ends share a name.
    void locationChoosesTheItemsOwnPipe()
    {
        F f;
        // Into B: C1 from A, C2 from a second node also named A, C3 from "alpha"; out of B: C4 to "c".
        Data_Component_Node *secondA = f.net->node(QStringLiteral("A"), QPointF(50, 40));
        Data_Component_Node *alpha = f.net->node(QStringLiteral("alpha"), QPointF(50, -40));
        Data_Component_Node *c = f.net->node(QStringLiteral("c"), QPointF(100, 0));
        Data_Component_Conduit *c2 = f.net->conduit(QStringLiteral("C2"), secondA, f.nodeB);
        Data_Component_Conduit *c3 = f.net->conduit(QStringLiteral("C3"), alpha, f.nodeB);
        f.net->conduit(QStringLiteral("C4"), f.nodeB, c);
        f.device->setAttachedToConduit(c3);
        f.select();
        QComboBox *location = F::box("comboBox_OnPipeTo");
        QCOMPARE(F::texts(location), QStringList({"Pipe to A", "Pipe to A", "Pipe to alpha", "Pipe to c"}));
        QCOMPARE(location->currentIndex(), 2);

        F::walkTo(location, 1);
        QCOMPARE(f.device->attachedToConduit(), c2);
        QCOMPARE(location->currentIndex(), 1);
        F::walkTo(location, 0);
        QCOMPARE(f.device->attachedToConduit(), f.conduit);
        QCOMPARE(location->currentIndex(), 0);
        QCOMPARE(f.undoSteps(), 2);
    }

    // A device that also has upstream links, or one discharging into a storage area, has no
    // "Location:"; a node without pipes offers "N/A", which changes nothing.
    void locationOnlyAtANodeWithTheDownstreamLinkOnly()
    {
        F f;
        Data_Component_StorageArea *storage = f.net->storageArea(QStringLiteral("S"));
        Data_Component_ControlDevice *intoStorage = f.net->controlDevice(QStringLiteral("E"));
        f.net->link(intoStorage, storage);
        SelectionManager::selectComponent_Single_Reset(intoStorage->id());
        QVERIFY(!F::field("comboBox_OnPipeTo")->isVisible());

        f.net->link(storage, f.device);
        f.select();
        QVERIFY(!F::field("comboBox_OnPipeTo")->isVisible());

        Data_Component_Node *lone = f.net->node(QStringLiteral("L"), QPointF(0, 90));
        Data_Component_ControlDevice *atLone = f.net->controlDevice(QStringLiteral("G"));
        f.net->link(atLone, lone);
        SelectionManager::selectComponent_Single_Reset(atLone->id());
        QComboBox *location = F::box("comboBox_OnPipeTo");
        QVERIFY(location->isVisible());
        QCOMPARE(F::texts(location), QStringList({"N/A"}));
        // Chosen again from the list.
        Q_EMIT location->activated(0);
        QCOMPARE(atLone->attachedToConduit(), nullptr);
        QCOMPARE(f.undoSteps(), 0);
    }

    // The combo lists "Add new ➜" and the project's curves; a curve of absolute elevations hides
    // the invert rows; "Add new ➜" removes the curve; the button adds one through the editor.
    void ratingCurveComboAndButton()
    {
        F f;
        addProjectCurve(QStringLiteral("Relative"), RatingCurveRelativeToCodes::HeadAboveInvert,
                        {{0, 0}, {1, 0.1}});
        Data_RatingCurve *absolute =
            addProjectCurve(QStringLiteral("Absolute"), RatingCurveRelativeToCodes::AbsoluteElevation,
                            {{99.0, 0}, {100.0, 0.2}});
        f.device->setControlType(ControlTypeCodes::RatingCurve);
        f.select();
        QComboBox *curves = F::box("comboBox_RatingCurve");
        auto *button = F::child<QPushButton>(ComponentType::ControlDevice, "pushButton_EditRatingCurve");
        const QString arrow = QStringLiteral("Add new ") + QChar(0x279C);
        QCOMPARE(F::texts(curves), QStringList({arrow, "Relative", "Absolute"}));
        QCOMPARE(curves->currentIndex(), 0);
        QCOMPARE(F::child<QLineEdit>(ComponentType::ControlDevice, "lineEdit_ElevationsAre")->text(),
                 QStringLiteral("N/A"));
        QVERIFY(showsIcon(button, QStringLiteral(":/GUI/Resources/Images/AddButton.png")));

        F::walkTo(curves, 1);
        QCOMPARE(F::child<QLineEdit>(ComponentType::ControlDevice, "lineEdit_ElevationsAre")->text(),
                 QStringLiteral("Relative to Invert"));
        QVERIFY(F::field("comboBox_InvertRelativeTo")->isVisible());
        F::walkTo(curves, 2);
        QCOMPARE(f.device->ratingCurve(), absolute);
        QCOMPARE(f.device->invertRelativeTo(), InvertRelativeToCodes::LowestLinkedInvert);
        QCOMPARE(F::child<QLineEdit>(ComponentType::ControlDevice, "lineEdit_ElevationsAre")->text(),
                 QStringLiteral("Absolute"));
        for (const char *name :
             {"comboBox_InvertRelativeTo", "lineEdit_Invert", "lineEdit_RelativeInvertElevationAdjustment"})
            QVERIFY2(!F::field(name)->isVisible(), name);
        QVERIFY(showsIcon(button, QStringLiteral(":/GUI/Resources/Images/EditButton.png")));

        F::walkTo(curves, 0);
        QCOMPARE(f.device->ratingCurve(), nullptr);
        QVERIFY(showsIcon(button, QStringLiteral(":/GUI/Resources/Images/AddButton.png")));

        // Cancelled: nothing; then a new curve of two points is made and assigned.
        f.dialogs.forms = {
            [](QDialog *editor) { clickButton(editor, "pushButton_Cancel"); },
            [](QDialog *editor) {
                typeRows(editor->findChild<QTableWidget *>(QStringLiteral("tableWidget_RatingCurve")),
                         {{"0", "0"}, {"0.5", "0.2"}}, 0);
                clickButton(editor, "pushButton_Ok");
            }};
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.device->ratingCurve(), nullptr);
        QCOMPARE(projectCurves().size(), 2);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.dialogs.formsRun, QStringList({"Form_RatingCurveEditor", "Form_RatingCurveEditor"}));
        QCOMPARE(projectCurves().size(), 3);
        QCOMPARE(f.device->ratingCurve(), projectCurves().last());
        QCOMPARE(curves->currentIndex(), 3);
    }

    // Depth and volume behind the device follow the overflow. Upstream storage S: bottom fixed at
    // 100.00 m, areas 100 / 300 / 500 m² at depths 0 / 1 / 2 m. To 101.00 m: (100 + 300) / 2 = 200 m³;
    // to 101.50 m: 200 + (300 + 400) / 2 * 0.5 = 375 m³.
    void depthAndVolumeFollowTheOverflow()
    {
        F f;
        Data_Component_StorageArea *storage = f.net->storageArea(QStringLiteral("S"));
        storage->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        storage->setFixedBottomElevation(100.0);
        storage->m_ListRelativeElevations = {0.0, 1.0, 2.0};
        storage->m_ListAreas = {100.0, 300.0, 500.0};
        f.net->link(storage, f.device);
        f.select();
        QCOMPARE(F::edit("lineEdit_TotalDepth")->text(), QStringLiteral("1.00 m"));
        QCOMPARE(F::edit("lineEdit_TotalVolume")->text(), QStringLiteral("200.0 m³"));
        F::type(F::edit("lineEdit_FixedOverflowElevation"), QStringLiteral("101.5"));
        QCOMPARE(f.device->overflowElevation(), 101.5);
        QCOMPARE(F::edit("lineEdit_TotalDepth")->text(), QStringLiteral("1.50 m"));
        QCOMPARE(F::edit("lineEdit_TotalVolume")->text(), QStringLiteral("375.0 m³"));
    }

    // Built and refreshed on its own, with no main window and no project: nothing to show.
    void refreshIsSafeWithoutWindows()
    {
        PropertiesPanel_ControlDevice panel(nullptr);
        panel.refresh();
        QCOMPARE(panel.findChild<QLineEdit *>(QStringLiteral("lineEdit_Name"))->text(), QString());
    }
};

MORNVALE_TEST(tst_PropertiesPanel_ControlDevice);
#include "tst_PropertiesPanel_ControlDevice.moc"
