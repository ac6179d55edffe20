// The pipe catalog editor as the user works it: the catalog shown in the project's units, the
// checks of OK reporting the first fault with its row, the table edits, and the commit that writes
// the catalog, keeps size-locked conduits on their sizes in every scenario, clears the undo
// histories, runs the design and leaves unlocked conduits with their index, read safely.
#include "CatalogEditorFixture.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Conduit_Pipe.h"
#include "GUI/GuiManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/CatalogDump.h"
#include "Support/TestRegistry.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QUndoCommand>
#include <QtTest>

#include <functional>

using namespace CatalogFormInput;

namespace {

// A size row as shown: material, the texts of columns 1 to 5 and 7 to 11, the check box.
QString pipeRow(QTableWidget *sizes, int row)
{
    // Columns 0 and 6 hold widgets, not items, so their text comes from the combo box and the
    // check box. The list keeps one entry per column, so the position in the joined text is the
    // column number: section('|', 11) of
    // "Concrete|300|300mm|300.0|0.0|40.0|0|120|0.50|10.00|1.20|0" gives "0", the hidden old index.
    // Both widgets must exist in the row, as the casts are used without a null check.
    QStringList s{qobject_cast<QComboBox *>(sizes->cellWidget(row, 0))->currentText()};
    for (int c = 1; c <= 11; ++c)
        s << (c == 6 ? QString::number(qobject_cast<QCheckBox *>(sizes->cellWidget(row, 6))->isChecked())
                     : cellText(sizes, row, c));
    return s.join('|');
}

} // namespace

// Drives the real editor form on a four-size catalog. Each case fills the catalog through pipes(),
// opens the form, edits it by simulated typing and clicks, and then compares CatalogDump::pipe()
// of the catalog with a snapshot or with a catalog built by hand. Cases that end in OK go through
// editAndOk(); those that cancel or close the form script the dialog themselves. QObject has to
// stay the first base, because moc requires it.
class tst_PipeCatalogEditor : public QObject, public CatalogEditorFixture
{
    Q_OBJECT

    // Concrete (n 0.013) and PVC (0.009); circular sizes of 300, 450, 600 and 750 mm with 40 mm
    // walls, 120 m long at most, slopes 0.5 % to 10 %, cover 1.2 m; the 450 is PVC and drawn
    // schematically.
    Data_Catalog_Conduit_Pipe *pipes()
    {
        // Concrete is already material 0, so PVC becomes index 1, which is what the 450 record
        // refers to. int() truncates, so a diameter added here whose product with 1000 lands just
        // below a whole number would be named 1 mm short; the four in use give exactly 300, 450,
        // 600 and 750.
        Data_Catalog_Conduit_Pipe *catalog = f->net->pipeCatalog();
        catalog->m_ListMaterials.append({QStringLiteral("PVC"), QStringLiteral("PVC"), 0.009});
        const double diameters[] = {0.3, 0.45, 0.6, 0.75};
        for (int i = 0; i < 4; ++i) {
            const QString size = QString::number(int(diameters[i] * 1000.0));
            // In order: material index, plan view size, design sheet size, first and second
            // dimension, wall, schematic flag, max length, min and max slope, min cover. Lengths
            // are in metres and slopes are fractions, so 0.005 is shown as 0.50 %. The second
            // dimension of 0 is what makes the case of heights left from circular fail.
            catalog->addRecord(i == 1 ? 1 : 0, size, size + QStringLiteral("mm"), diameters[i], 0.0, 0.04,
                               i == 1, 120.0, 0.005, 0.1, 1.2);
        }
        return catalog;
    }

    int editAndOk(Data_Catalog_Conduit_Pipe *catalog, const CatalogEdit &edit)
    {
        // The form is made by the factory inside runEditor, so the catalog must be complete before
        // this call. The dialog's result code comes back, which callers compare with
        // QDialog::Accepted or pass to verifyOkOutcome.
        return runEditor([catalog] { return new Form_Catalog_Conduit_Pipe(catalog); }, edit);
    }

private slots:
    // Qt Test calls init() and cleanup() around every data row too, not just around each test
    // function, so a row that commits its edit does not change the catalog of the next one.
    void init()
    {
        setUp();
    }

    void cleanup()
    {
        tearDown();
    }

    void catalogShownInProjectUnits_data()
    {
        // QFETCH needs exactly the column's type, hence the quint16 here and the casts of the unit
        // systems in the rows.
        QTest::addColumn<quint16>("system");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("firstRow");

        // 0.3 m = 300.0 mm = 11.81 in; 0.04 m = 40.0 mm = 1.57 in; 120 m = 393.70 ft; 1.2 m =
        // 3.94 ft; slopes in percent whatever the units.
        QTest::newRow("metric") << quint16(UnitSystems::Metric)
                                << QStringList{"Diameter\n(mm)", "Wall Thickness\n(mm)", "Max. Length\n(m)",
                                               "Min. Cover\n(m)"}
                                << "Concrete|300|300mm|300.0|0.0|40.0|0|120|0.50|10.00|1.20|0";
        // Decimals depend on the column and the units: a diameter has one in mm and two in inches,
        // while the max length has none, so 393.70 ft appears as 394. The last field is the old
        // index, not a quantity, and does not convert.
        QTest::newRow("imperial") << quint16(UnitSystems::Imperial)
                                  << QStringList{"Diameter\n(in)", "Wall Thickness\n(in)",
                                                 "Max. Length\n(ft)", "Min. Cover\n(ft)"}
                                  << "Concrete|300|300mm|11.81|0.00|1.57|0|394|0.50|10.00|3.94|0";
    }

    void catalogShownInProjectUnits()
    {
        QFETCH(quint16, system);
        QFETCH(QStringList, headers);
        QFETCH(QString, firstRow);
        // The unit system is a static option shared by the whole program, and it has to be set
        // before the form is built, because headers and texts are compared as soon as the form
        // opens.
        Data_ProjectOptions::s_ProjectUnits_System = system;
        Data_Catalog_Conduit_Pipe *catalog = pipes();
        const QStringList before = CatalogDump::pipe(catalog);

        DialogScript dialogs;
        // The lambda runs while runModal is blocking and has to close the form itself. It captures
        // by reference, which holds because the catalog and the fetched values outlive the
        // runModal call below.
        dialogs.forms = {[&](QDialog *form) {
            QTableWidget *materials = materialsOf(form);
            QTableWidget *sizes = sizesOf(form);
            QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("lineEdit_Name"))->text(),
                     QStringLiteral("Test pipes"));
            // The extra parentheses keep the commas of the braced lists from being read as further
            // arguments of the QCOMPARE macro.
            QCOMPARE(
                (QStringList{cellText(materials, 0, 0), cellText(materials, 0, 1), cellText(materials, 0, 2),
                             cellText(materials, 1, 2), materials->horizontalHeaderItem(2)->text()}),
                (QStringList{"Concrete", "CONC", "0.013", "0.009", "Manning's Roughness"}));
            QCOMPARE((QStringList{
                         sizes->horizontalHeaderItem(3)->text(), sizes->horizontalHeaderItem(5)->text(),
                         sizes->horizontalHeaderItem(7)->text(), sizes->horizontalHeaderItem(10)->text()}),
                     headers);
            QCOMPARE(pipeRow(sizes, 0), firstRow);
            // The ending "|1" is the hidden column 11, the old index of the second size, and not
            // the check box. The box is column 6 and is checked separately below.
            QVERIFY(pipeRow(sizes, 1).startsWith(QStringLiteral("PVC|450|450mm|")));
            QVERIFY(pipeRow(sizes, 1).endsWith(QStringLiteral("|1")));
            QCOMPARE(qobject_cast<QCheckBox *>(sizes->cellWidget(1, 6))->isChecked(), true);
            // Column 11 carries the index each size had when the form opened, which lets a commit
            // find where a size went. Column 4 is the height, hidden and without a header while
            // the geometry is circular, although its cells still hold text such as 0.0.
            QVERIFY(sizes->isColumnHidden(11));
            QVERIFY(sizes->isColumnHidden(4));
            QCOMPARE(sizes->horizontalHeaderItem(4)->text(), QString());
            QCOMPARE(sizes->columnWidth(1), 95);
            QCOMPARE(materials->columnWidth(0), 140);
            click(buttonOf(form, "pushButton_Cancel"));
        }};
        QCOMPARE(DialogSeam::runModal(new Form_Catalog_Conduit_Pipe(catalog)), int(QDialog::Rejected));
        // Showing a value rounds it, as with 394 ft for 120 m, so this also proves that merely
        // opening the form does not write rounded values back.
        QCOMPARE(CatalogDump::pipe(catalog), before);
    }

    // An empty message means that OK must accept the edit. Row numbers in the messages count from
    // 1 while the table calls count from 0, so typing into row 1 is reported as "(row 2)".
    void okReportsTheFirstFault_data()
    {
        QTest::addColumn<CatalogEdit>("edit");
        QTest::addColumn<QString>("message");

        // The values are captured by copy because the edit runs later, in the test function, after
        // this data function has returned. Only the pointer of the table name is copied, so it
        // must point to a string literal.
        const auto typeInto = [](const char *table, int row, int column, const QString &text) {
            return CatalogEdit([=](QDialog *form) { typeIntoCell(tableOf(form, table), row, column, text); });
        };
        // Rectangular, every height 500 mm, then the typed cell.
        const auto rectangularWith = [](int row, int column, const QString &text) {
            // The heights are filled first because the circular catalog has 0 in all of them, and
            // OK would otherwise stop at "Invalid height (row 1)" before reaching the cell under
            // test. The cell is typed last so that it can also replace one of the 500s, as the
            // case with a height of 0 does.
            return CatalogEdit([=](QDialog *form) {
                chooseGeometry(form, 1);
                for (int r = 0; r < 4; ++r)
                    typeIntoCell(sizesOf(form), r, 4, QStringLiteral("500"));
                typeIntoCell(sizesOf(form), row, column, text);
            });
        };
        const char *materials = "tableWidget_Materials";
        const char *sizes = "tableWidget_Records";

        QTest::newRow("valid") << CatalogEdit([](QDialog *) {}) << QString();
        // The name is not trimmed before the check: two blanks pass, and only a truly empty text
        // is refused.
        QTest::newRow("a name of blanks") << CatalogEdit([](QDialog *form) {
            typeIntoField(form->findChild<QLineEdit *>(QStringLiteral("lineEdit_Name")),
                          QStringLiteral("  "));
        }) << QString();
        QTest::newRow("1 empty name") << CatalogEdit([](QDialog *form) {
            typeIntoField(form->findChild<QLineEdit *>(QStringLiteral("lineEdit_Name")), QString());
        }) << "Invalid design catalog name";
        // Both tables are emptied, so two faults exist at once. The materials message wins, which
        // fixes that materials are checked before sizes.
        QTest::newRow("3 no materials before any size") << CatalogEdit([](QDialog *form) {
            removeAllRows(form, materialsOf(form), "pushButton_MaterialsRemoveRow");
            removeAllRows(form, sizesOf(form), "pushButton_RecordsRemoveRow");
        }) << "No materials specified";
        QTest::newRow("4 full name missing")
            << typeInto(materials, 1, 0, QString()) << "Missing material full name (row 2)";
        // Of two equal names the later row is reported: "Concrete" stands in row 1 and the message
        // names row 2. The next two cases mark the limits of this rule: names are compared
        // case-sensitively, and short names may repeat.
        QTest::newRow("5 equal full names") << typeInto(materials, 1, 0, QStringLiteral("Concrete"))
                                            << "Material full name duplicate (row 2)";
        QTest::newRow("full names differing in case")
            << typeInto(materials, 1, 0, QStringLiteral("concrete")) << QString();
        QTest::newRow("equal short names") << typeInto(materials, 1, 1, QStringLiteral("CONC")) << QString();
        QTest::newRow("6 short name missing")
            << typeInto(materials, 1, 1, QString()) << "Missing material short name (row 2)";
        // Both ends of the roughness range are allowed: 0 and 1 pass, while -0.01 and 1.01 are
        // refused.
        QTest::newRow("roughness 0") << typeInto(materials, 0, 2, QStringLiteral("0")) << QString();
        QTest::newRow("roughness 1") << typeInto(materials, 0, 2, QStringLiteral("1")) << QString();
        QTest::newRow("7 roughness 1.01")
            << typeInto(materials, 1, 2, QStringLiteral("1.01")) << "Invalid material roughness (row 2)";
        QTest::newRow("7 roughness -0.01")
            << typeInto(materials, 0, 2, QStringLiteral("-0.01")) << "Invalid material roughness (row 1)";
        // A new material starts with N/A in its cells. Both names are typed so that the roughness
        // is the only one left as N/A, and text that is no number is refused like a value out of
        // range.
        QTest::newRow("7 a new material's N/A") << CatalogEdit([](QDialog *form) {
            click(buttonOf(form, "pushButton_MaterialsAddRow"));
            typeIntoCell(materialsOf(form), 2, 0, QStringLiteral("Steel"));
            typeIntoCell(materialsOf(form), 2, 1, QStringLiteral("ST"));
        }) << "Invalid material roughness (row 3)";
        QTest::newRow("8 no sizes") << CatalogEdit([](QDialog *form) {
            removeAllRows(form, sizesOf(form), "pushButton_RecordsRemoveRow");
        }) << "No pipe sizes specified";
        QTest::newRow("9 plan view size missing")
            << typeInto(sizes, 2, 1, QString()) << "Missing nominal size (plan view) (row 3)";
        // Both nominal sizes must be unique, each within its own column. Here row 3 takes the 300
        // of row 1; two cases further down, row 4 takes the 600mm of row 3. In both the later row
        // is reported.
        QTest::newRow("10 plan view size repeated")
            << typeInto(sizes, 2, 1, QStringLiteral("300")) << "Duplicate nominal size (plan view) (row 3)";
        QTest::newRow("11 design sheet size missing")
            << typeInto(sizes, 0, 2, QString()) << "Missing nominal size (design sheet) (row 1)";
        QTest::newRow("12 design sheet size repeated") << typeInto(sizes, 3, 2, QStringLiteral("600mm"))
                                                       << "Duplicate nominal size (design sheet) (row 4)";
        QTest::newRow("13 diameter 0")
            << typeInto(sizes, 0, 3, QStringLiteral("0")) << "Invalid diameter (row 1)";
        // Add puts the new row at the end, so after four sizes it is index 4 and reported as row
        // 5. The two nominal sizes are typed because they are checked before the diameter.
        QTest::newRow("13 a new row's N/A") << CatalogEdit([](QDialog *form) {
            click(buttonOf(form, "pushButton_RecordsAddRow"));
            typeIntoCell(sizesOf(form), 4, 1, QStringLiteral("900"));
            typeIntoCell(sizesOf(form), 4, 2, QStringLiteral("900mm"));
        }) << "Invalid diameter (row 5)";
        // Circular diameters must rise strictly from row to row. An equal 450 below the 450 of row
        // 2 is refused just as 299.9 below 300.0 is.
        QTest::newRow("14 equal diameters")
            << typeInto(sizes, 2, 3, QStringLiteral("450")) << "Diameter not increasing (row 3)";
        QTest::newRow("14 smaller than the first")
            << typeInto(sizes, 1, 3, QStringLiteral("299.9")) << "Diameter not increasing (row 2)";
        // OK checks what it stores: a typed value rounded to the shown decimals first (0.1 mm,
        // 0.01 m, 0.01 %), then converted.
        QTest::newRow("13 a diameter stored as 0")
            << typeInto(sizes, 0, 3, QStringLiteral("0.04")) << "Invalid diameter (row 1)";
        // As typed the diameters rise, 300.01 then 300.04, but both are stored as 300.0 mm.
        // Checking the typed numbers would let two equal diameters into the catalog.
        QTest::newRow("14 diameters both stored as 300.0") << CatalogEdit([](QDialog *form) {
            typeIntoCell(sizesOf(form), 0, 3, QStringLiteral("300.01"));
            typeIntoCell(sizesOf(form), 1, 3, QStringLiteral("300.04"));
        }) << "Diameter not increasing (row 2)";
        // Only the second row is typed here. Its 300.04 becomes 300.0 mm, which must come out
        // equal to the untouched 0.3 m above it, so edited and unedited cells have to be compared
        // on the same footing.
        QTest::newRow("14 a diameter stored as the unchanged one above")
            << typeInto(sizes, 1, 3, QStringLiteral("300.04")) << "Diameter not increasing (row 2)";
        QTest::newRow("18 a max length stored as 0")
            << typeInto(sizes, 1, 7, QStringLiteral("0.004")) << "Invalid max length (row 2)";
        QTest::newRow("19 a min cover stored as 0")
            << typeInto(sizes, 2, 10, QStringLiteral("0.004")) << "Invalid min. cover (row 3)";
        // Rounding can also rescue a value: 0.0951 % is below the least slope of 0.1 %, but it is
        // stored as 0.10 and passes. The roughness of 1.0004 in the next case likewise becomes
        // 1.000, the top of its range.
        QTest::newRow("min slope 0.0951 stored as 0.10")
            << typeInto(sizes, 1, 8, QStringLiteral("0.0951")) << QString();
        QTest::newRow("roughness 1.0004 stored as 1.000")
            << typeInto(materials, 0, 2, QStringLiteral("1.0004")) << QString();
        // With rectangular geometry the first dimension is reported as a width, so the same 0 in
        // column 3 gives another message than in the circular case.
        QTest::newRow("15 width of 0")
            << rectangularWith(1, 3, QStringLiteral("0")) << "Invalid width (row 2)";
        QTest::newRow("16 height of 0")
            << rectangularWith(2, 4, QStringLiteral("0")) << "Invalid height (row 3)";
        // The heights of a catalog filled as circular are 0.
        QTest::newRow("16 heights left from circular")
            << CatalogEdit([](QDialog *form) { chooseGeometry(form, 1); }) << "Invalid height (row 1)";
        // The rule of rising values holds for circular sizes only: a width of 100 below one of 300
        // is accepted.
        QTest::newRow("rectangular sizes in any order")
            << rectangularWith(1, 3, QStringLiteral("100")) << QString();
        QTest::newRow("wall of 0") << typeInto(sizes, 0, 5, QStringLiteral("0")) << QString();
        QTest::newRow("17 negative wall")
            << typeInto(sizes, 0, 5, QStringLiteral("-1")) << "Invalid wall thickness (row 1)";
        QTest::newRow("18 max length 0")
            << typeInto(sizes, 1, 7, QStringLiteral("0")) << "Invalid max length (row 2)";
        QTest::newRow("20 min slope letters")
            << typeInto(sizes, 1, 8, QStringLiteral("x")) << "Invalid min. slope (row 2)";
        // A number that is too small has its own message, apart from text that is no number. The
        // limit itself, 0.1, is accepted two cases below.
        QTest::newRow("21 min slope 0.05")
            << typeInto(sizes, 1, 8, QStringLiteral("0.05")) << "Min. slope can't be less that 0.1% (row 2)";
        QTest::newRow("min slope 0.1") << typeInto(sizes, 1, 8, QStringLiteral("0.1")) << QString();
        QTest::newRow("22 max slope empty")
            << typeInto(sizes, 3, 9, QString()) << "Invalid max. slope (row 4)";
        // The max slope may equal the min slope but not lie below it. The catalog's min is 0.50 %,
        // so 0.49 is refused and 0.5 passes.
        QTest::newRow("23 max below min")
            << typeInto(sizes, 3, 9, QStringLiteral("0.49")) << "Min. slope greater than max. slope (row 4)";
        QTest::newRow("max equal to min") << typeInto(sizes, 3, 9, QStringLiteral("0.5")) << QString();
        QTest::newRow("19 min cover 0")
            << typeInto(sizes, 2, 10, QStringLiteral("0")) << "Invalid min. cover (row 3)";
        // The cover is typed first and the slope second, yet the slope is reported. The order of
        // the checks decides, not the order of the edits.
        QTest::newRow("the first fault of a row: slope before cover") << CatalogEdit([](QDialog *form) {
            typeIntoCell(sizesOf(form), 2, 10, QStringLiteral("0"));
            typeIntoCell(sizesOf(form), 2, 9, QStringLiteral("0.1"));
        }) << "Min. slope greater than max. slope (row 3)";
    }

    void okReportsTheFirstFault()
    {
        QFETCH(CatalogEdit, edit);
        QFETCH(QString, message);
        Data_Catalog_Conduit_Pipe *catalog = pipes();
        const QStringList before = CatalogDump::pipe(catalog);

        const int result = editAndOk(catalog, edit);
        // A check that fails inside the edit returns only from the lambda, so the failure has to
        // be looked up here before the result is judged.
        if (QTest::currentTestFailed())
            return;
        verifyOkOutcome(result, message);
        // An accepted edit has written the catalog, so the comparison with the snapshot below
        // applies only to refused ones. It proves that a refusal leaves no partial write behind,
        // even when the fault is in the last row.
        if (QTest::currentTestFailed() || message.isEmpty())
            return;
        QCOMPARE(CatalogDump::pipe(catalog), before);
    }

    // Sizes 300, 450, 600, 750 become a new 250, then 300 and 600: one size inserted at the top, 450
    // and 750 removed. Locked conduits follow their size by its old index in every scenario or lose
    // the lock; the unlocked conduit of the other scenario keeps index 3, past the three sizes,
    // where every read gives a neutral value and a debug line, and nothing reads it on a repaint.
    void okCommitsTheCatalogAndKeepsLockedSizes()
    {
        Data_Catalog_Conduit_Pipe *catalog = pipes();
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = f->net->circularManhole(1.2, 0.1);
        // Builds one run between two manholes 50 m apart and locks it to a catalog index. The y
        // value keeps the runs of a scenario apart, and the net decides which scenario receives
        // the run.
        const auto lockedConduit = [&](NetworkFixture &net, double y, qint64 index) {
            Data_Component_Node *up = net.node(QPointF(0, y), manholes, 0);
            Data_Component_Node *down = net.node(QPointF(50, y), manholes, 0);
            up->setInvert(100.5);
            down->setInvert(100.0);
            Data_Component_Conduit *conduit = net.conduit(up, down, catalog, index);
            conduit->setInvertUS(100.5);
            conduit->setInvertDS(100.25);
            conduit->setFlag_CatalogIndexLocked(true);
            return conduit;
        };
        // The starting indices are 0 and 1 here, then 2, 3 and 3 in the other scenario. Together
        // they cover a size that is kept, one that is removed, and one removed while the conduit
        // is not locked.
        Data_Component_Conduit *on300 = lockedConduit(*f->net, 0, 0);
        Data_Component_Conduit *on450 = lockedConduit(*f->net, 10, 1);

        auto *other = new Data_Scenario;
        f->project->scenarioManager()->m_ListScenarios.append(other);
        NetworkFixture otherNet(other);
        Data_Component_Conduit *otherOn600 = lockedConduit(otherNet, 0, 2);
        Data_Component_Conduit *otherOn750 = lockedConduit(otherNet, 10, 3);
        Data_Component_Conduit *unlocked = lockedConduit(otherNet, 20, 3);
        unlocked->setFlag_CatalogIndexLocked(false);

        // A plain QUndoCommand does nothing when pushed or undone, so it serves as a marker whose
        // text is searched for after the commit. The stack takes ownership of it.
        f->stack()->push(new QUndoCommand(QStringLiteral("before")));
        other->m_UndoStack->push(new QUndoCommand(QStringLiteral("before")));
        int designs = 0;
        // The observer is global and holds a reference to a local counter. It is replaced by an
        // empty one right after the dialog, because any later design run would otherwise write to
        // a dead variable once this function returns.
        AutomatedDesignCalculations::setDesignObserver([&designs] { ++designs; });

        const int result = editAndOk(catalog, [](QDialog *form) {
            QTableWidget *sizes = sizesOf(form);
            QTableWidget *materials = materialsOf(form);
            typeIntoField(form->findChild<QLineEdit *>(QStringLiteral("lineEdit_Name")),
                          QStringLiteral("Storm"));
            typeIntoCell(materials, 1, 2, QStringLiteral("0.01234"));
            // The last row goes first, and the current row falls back to 2. Removing row 1 then
            // pulls the 600 up into that row, which stays current. The table is now 300, 600 with
            // old indices 0 and 2.
            clickCell(sizes, 3, 1);
            click(buttonOf(form, "pushButton_RecordsRemoveRow"));
            QCOMPARE(sizes->currentRow(), 2);
            clickCell(sizes, 1, 1);
            click(buttonOf(form, "pushButton_RecordsRemoveRow"));
            QCOMPARE(sizes->currentRow(), 1);
            clickCell(sizes, 0, 1);
            // Insert places the new row above the current one, giving new, 300, 600. Its old index
            // is empty, as the trailing bar of the expected text shows, so no conduit can be
            // carried over to it. The material is already Concrete.
            click(buttonOf(form, "pushButton_RecordsInsertRow"));
            QCOMPARE(pipeRow(sizes, 0), QStringLiteral("Concrete|N/A|N/A|N/A|N/A|N/A|0|N/A|N/A|N/A|N/A|"));
            // One entry per column from 1 to 10, with blanks for the two columns that are not
            // typed: the hidden height, which keeps its N/A, and the check box, which is clicked
            // after the loop.
            const QStringList typed = {"250", "250mm", "250.04", "", "30", "", "80", "0.6", "5", "1.5"};
            for (int column = 1; column <= 10; ++column)
                if (!typed.at(column - 1).isEmpty())
                    typeIntoCell(sizes, 0, column, typed.at(column - 1));
            click(qobject_cast<QCheckBox *>(sizes->cellWidget(0, 6)));
        });
        AutomatedDesignCalculations::setDesignObserver({});
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(f->popUps.messages.isEmpty());
        // One commit makes exactly one design run, although two scenarios hold conduits of this
        // catalog.
        QCOMPARE(designs, 1);

        // Hand values, rounded as shown before conversion: 250.04 mm is stored as 0.25 m and a
        // roughness of 0.01234 as 0.012; the circular row made in the form has a height of 0.
        Data_Catalog_Conduit_Pipe expected;
        expected.m_Name = QStringLiteral("Storm");
        expected.m_ListMaterials = {{QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013},
                                    {QStringLiteral("PVC"), QStringLiteral("PVC"), 0.012}};
        // Every typed value appears converted: 30 mm is 0.03 m, 0.6 % is 0.006 and 5 % is 0.05.
        // The check box clicked once in the form gives the true.
        expected.addRecord(0, QStringLiteral("250"), QStringLiteral("250mm"), 0.25, 0.0, 0.03, true, 80.0,
                           0.006, 0.05, 1.5);
        expected.addRecord(0, QStringLiteral("300"), QStringLiteral("300mm"), 0.3, 0.0, 0.04, false, 120.0,
                           0.005, 0.1, 1.2);
        expected.addRecord(0, QStringLiteral("600"), QStringLiteral("600mm"), 0.6, 0.0, 0.04, false, 120.0,
                           0.005, 0.1, 1.2);
        QCOMPARE(CatalogDump::pipe(catalog), CatalogDump::pipe(&expected));

        const auto state = [](const Data_Component_Conduit *conduit) {
            return QString::number(conduit->catalogIndex()) +
                   (conduit->flag_CatalogIndexLocked() ? " locked" : "");
        };
        // The 300 moves from index 0 to 1 because of the row inserted above it. The 600 stays at
        // 2, one down for the removed 450 and one up for the new 250. The 750 is gone, so its
        // conduit loses the lock but keeps the number 3.
        QCOMPARE((QStringList{state(on300), state(otherOn600), state(otherOn750), state(unlocked)}),
                 (QStringList{"1 locked", "2 locked", "3", "3"}));
        // Freed in the current scenario, the design sized it again within the sizes.
        QVERIFY(!on450->flag_CatalogIndexLocked());
        QVERIFY(on450->catalogIndex() >= 0 && on450->catalogIndex() < 3);
        // The current scenario's stack may hold commands pushed after the clearing, so it is
        // searched for the marker rather than expected to be empty. The other scenario's stack
        // must be empty.
        for (QUndoStack *stack : {f->stack(), other->m_UndoStack})
            for (int i = 0; i < stack->count(); ++i)
                QVERIFY(stack->command(i)->text() != QStringLiteral("before"));
        QCOMPARE(other->m_UndoStack->count(), 0);

        // The other scenario made current: its conduits on index 3 read as no size at all, never
        // as the last one; a repaint of the plan reads nothing again.
        static QStringList s_Messages;
        // The list is static because Qt's message handler is a plain function pointer, so the
        // lambda cannot capture a local. Being static it outlives this function, hence the
        // clearing before use.
        s_Messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { s_Messages << message; });
        PlanManager::init();
        f->project->scenarioManager()->setCurrentScenario(other);
        PlanManager::refreshAllComponents();
        // These direct reads log messages of their own. They are made before the first count is
        // taken, so that the two counts differ only by what painting logs.
        const QStringList readings = {unlocked->nominalSize(), QString::number(unlocked->innerWidth()),
                                      QString::number(unlocked->wallThickness())};
        const qsizetype afterRefresh = s_Messages.size();
        for (int paint = 0; paint < 2; ++paint) {
            // The painter is declared after the image so that it is destroyed first; a paint
            // device must not go away while a painter is active on it. The source rectangle spans
            // x from -10 to 70 and y from -10 to 30, which takes in all three runs.
            QImage image(200, 200, QImage::Format_ARGB32);
            QPainter painter(&image);
            PlanManager::scene()->render(&painter, QRectF(), QRectF(-10, -10, 80, 40));
        }
        const qsizetype afterPaints = s_Messages.size();
        // The handler and the plan are put back before the comparisons, because a failing QCOMPARE
        // returns at once and would leave the capturing handler installed for later tests.
        qInstallMessageHandler(previous);
        PlanManager::reset();
        QCOMPARE(readings, (QStringList{QString(), "0", "0"}));
        QCOMPARE(afterPaints, afterRefresh);
        const QStringList catalogReads =
            s_Messages.filter(QRegularExpression(QStringLiteral("^ERROR: Data_Catalog_Conduit_Pipe::")));
        // Without this check the loop below would pass on an empty list and prove nothing about
        // the out-of-range reads.
        QVERIFY(!catalogReads.isEmpty());
        for (const QString &message : catalogReads)
            QVERIFY2(message.contains(QLatin1String("record index 3 is outside the 3 records")),
                     qPrintable(message));
    }

    // With the design off, OK still brings the results up to the catalog and autosaves: doubling
    // the concrete's roughness halves a concrete pipe's full flow (Manning, Q = A R^(2/3) S^(1/2) / n).
    void okUpdatesTheResultsWithoutTheDesign()
    {
        Data_Catalog_Conduit_Pipe *catalog = pipes();
        Data_Component_Node *up = f->net->node(QPointF(0, 0));
        Data_Component_Node *down = f->net->node(QPointF(50, 0));
        Data_Component_Conduit *conduit = f->net->conduit(up, down, catalog, 0);
        conduit->setInvertUS(100.5);
        conduit->setInvertDS(100.0);
        // With the design off the conduit keeps its size, so a change in full flow can come only
        // from the roughness. The results are then updated once to give a valid starting value.
        f->layer->rules()->m_Option_AutomateDesign = false;
        ResultsManager::updateResults();
        // The result is looked up anew on each call, because an update may replace the object. A
        // missing result gives -1, which the check for a positive flow below catches.
        const auto fullFlow = [conduit] {
            const Result_Rational_Conduit *result = ResultsManager::getResult_Rational_Conduit(conduit);
            return result ? result->m_FlowFull : -1.0;
        };
        const double before = fullFlow();
        QVERIFY(before > 0.0);
        // Establishes the starting state: without it, the same flag being true at the end would
        // not show that OK caused the autosave.
        QVERIFY(!SaveLoadManager::wasLastSaveAnAutosave());

        const CatalogEdit rougher = [](QDialog *form) {
            typeIntoCell(materialsOf(form), 0, 2, QStringLiteral("0.026"));
        };
        QCOMPARE(editAndOk(catalog, rougher), int(QDialog::Accepted));
        QCOMPARE(catalog->m_ListMaterials.first().m_Roughness, 0.026);
        // The tolerance is relative to the flow, one part in 10^9, so it holds whatever the size
        // of the flow. Going from 0.013 to 0.026 is exactly a doubling.
        QVERIFY(qAbs(fullFlow() - before / 2.0) < before * 1e-9);
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
    }

    // Moving a rectangular size keeps its height and old index; moves past the ends change nothing.
    // A locked conduit on a moved size follows it and keeps its dimensions.
    void movedSizeKeepsItsConduits()
    {
        Data_Catalog_Conduit_Pipe *catalog = pipes();
        catalog->m_Geometry = CatalogGeometry::Rectangular;
        // Heights become 0.5, 0.6, 0.7 and 0.8 m. They all differ, so a height left behind by a
        // move would show: the 600 must keep 0.7.
        for (int i = 0; i < 4; ++i)
            catalog->m_Records[i].m_Dimension2 = 0.5 + 0.1 * i;
        Data_Component_Node *up = f->net->node(QPointF(0, 0));
        Data_Component_Node *down = f->net->node(QPointF(50, 0));
        Data_Component_Conduit *conduit = f->net->conduit(up, down, catalog, 2);
        conduit->setFlag_CatalogIndexLocked(true);
        // A design run could choose another size for the conduit; with it off, the index checked
        // below comes from the remapping alone.
        f->layer->rules()->m_Option_AutomateDesign = false;

        QCOMPARE(
            editAndOk(catalog,
                      [](QDialog *form) {
                          QTableWidget *sizes = sizesOf(form);
                          QVERIFY(!sizes->isColumnHidden(4));
                          QCOMPARE(sizes->horizontalHeaderItem(3)->text(), QStringLiteral("Width\n(mm)"));
                          QCOMPARE(sizes->horizontalHeaderItem(4)->text(), QStringLiteral("Height\n(mm)"));
                          // The first row cannot move up, so the old index at the top is still 0
                          // afterwards.
                          clickCell(sizes, 0, 2);
                          click(buttonOf(form, "pushButton_RecordsMoveUp"));
                          QCOMPARE(pipeRow(sizes, 0).section('|', 11), QStringLiteral("0"));
                          // Moving row 2 up gives 300, 600, 450, 750 with old indices 0, 2, 1, 3.
                          // The current cell travels with the size and keeps its column, so
                          // further clicks go on moving the same size.
                          clickCell(sizes, 2, 3);
                          click(buttonOf(form, "pushButton_RecordsMoveUp"));
                          QCOMPARE(sizes->currentRow(), 1);
                          QCOMPARE(sizes->currentColumn(), 3);
                          QCOMPARE(pipeRow(sizes, 1), QStringLiteral("Concrete|600|600mm|600.0|700.0|40.0|0|"
                                                                     "120|0.50|10.00|1.20|2"));
                          // Up to the top and down again ends where it began, in row 1. This works
                          // only if the selection follows the size both ways.
                          click(buttonOf(form, "pushButton_RecordsMoveUp"));
                          click(buttonOf(form, "pushButton_RecordsMoveDown"));
                          QCOMPARE(sizes->currentRow(), 1);
                          clickCell(sizes, 3, 1);
                          click(buttonOf(form, "pushButton_RecordsMoveDown"));
                          QCOMPARE(pipeRow(sizes, 3).section('|', 11), QStringLiteral("3"));
                          QCOMPARE(pipeRow(sizes, 2).section('|', 11), QStringLiteral("1"));
                      }),
            int(QDialog::Accepted));
        // The size with old index 2 now stands in row 1, so the locked conduit goes from 2 to 1
        // and still reads 0.6 by 0.7 m.
        QCOMPARE(conduit->catalogIndex(), 1);
        QVERIFY(conduit->flag_CatalogIndexLocked());
        QCOMPARE(catalog->dimension1(1), 0.6);
        QCOMPARE(catalog->dimension2(1), 0.7);
        QCOMPARE(catalog->nominalSize_PlanView(0), QStringLiteral("300"));
    }

    // The material boxes follow the materials table; new sizes take the material above and a
    // geometry switch only changes headers and columns.
    void materialBoxesFollowTheMaterials()
    {
        Data_Catalog_Conduit_Pipe *catalog = pipes();
        catalog->m_ListMaterials.append({QStringLiteral("HDPE"), QStringLiteral("HDPE"), 0.012});
        catalog->m_ListMaterials.append({QStringLiteral("Steel"), QStringLiteral("ST"), 0.024});
        // Each of the four sizes now has a different material, so a selection that slips by one
        // shows in the lists below.
        catalog->m_Records[2].m_MaterialIndex = 2;
        catalog->m_Records[3].m_MaterialIndex = 3;
        DialogScript dialogs;
        dialogs.forms = {[&](QDialog *form) {
            QTableWidget *materials = materialsOf(form);
            QTableWidget *sizes = sizesOf(form);
            // Reads index and text together, because a box can keep its index while the text
            // changes, as on a rename, or keep its text while the index shifts, as on a removal.
            const auto selections = [sizes] {
                QStringList s;
                for (int row = 0; row < sizes->rowCount(); ++row) {
                    const auto *box = qobject_cast<QComboBox *>(sizes->cellWidget(row, 0));
                    s << QString::number(box->currentIndex()) + ":" + box->currentText();
                }
                return s;
            };
            QCOMPARE(selections(), (QStringList{"0:Concrete", "1:PVC", "2:HDPE", "3:Steel"}));
            typeIntoCell(materials, 2, 0, QStringLiteral("Polyethylene"));
            QCOMPARE(selections(), (QStringList{"0:Concrete", "1:PVC", "2:Polyethylene", "3:Steel"}));
            // Removing PVC at index 1 sends the size that used it to material 0. The materials
            // below it move up by one, so those sizes go from 2 and 3 to 1 and 2 and still name
            // the same material.
            clickCell(materials, 1, 1);
            click(buttonOf(form, "pushButton_MaterialsRemoveRow"));
            QCOMPARE(selections(), (QStringList{"0:Concrete", "0:Concrete", "1:Polyethylene", "2:Steel"}));
            clickCell(sizes, 3, 1);
            click(buttonOf(form, "pushButton_RecordsAddRow"));
            QCOMPARE(selections().last(), QStringLiteral("2:Steel"));
            click(buttonOf(form, "pushButton_MaterialsAddRow"));
            QCOMPARE(cellText(materials, 3, 0), QStringLiteral("N/A"));
            // The full name keeps the default alignment of a fresh item, while the short name is
            // centred.
            QCOMPARE(materials->item(3, 0)->textAlignment(), QTableWidgetItem().textAlignment());
            QCOMPARE(materials->item(3, 1)->textAlignment(), int(Qt::AlignCenter));
            QCOMPARE(qobject_cast<QComboBox *>(sizes->cellWidget(0, 0))->count(), 4);
            QCOMPARE(selections().first(), QStringLiteral("0:Concrete"));
            // There are four materials by now, the N/A one included, and the first is removed each
            // time. With none left the boxes have no selection, index -1. Adding one material
            // afterwards selects it in all five size rows.
            for (int removed = 0; removed < 4; ++removed) {
                clickCell(materials, 0, 1);
                click(buttonOf(form, "pushButton_MaterialsRemoveRow"));
            }
            QCOMPARE(qobject_cast<QComboBox *>(sizes->cellWidget(0, 0))->currentIndex(), -1);
            click(buttonOf(form, "pushButton_MaterialsAddRow"));
            QCOMPARE(selections(), (QStringList{"0:N/A", "0:N/A", "0:N/A", "0:N/A", "0:N/A"}));

            // Nothing to insert above, remove or move without a current size.
            sizes->setCurrentCell(-1, -1);
            click(buttonOf(form, "pushButton_RecordsInsertRow"));
            click(buttonOf(form, "pushButton_RecordsRemoveRow"));
            click(buttonOf(form, "pushButton_RecordsMoveDown"));
            QCOMPARE(sizes->rowCount(), 5);

            typeIntoCell(sizes, 1, 3, QStringLiteral("451"));
            chooseGeometry(form, 1);
            QVERIFY(!sizes->isColumnHidden(4));
            QCOMPARE(sizes->horizontalHeaderItem(3)->text(), QStringLiteral("Width\n(mm)"));
            chooseGeometry(form, 0);
            QVERIFY(sizes->isColumnHidden(4));
            QCOMPARE(sizes->horizontalHeaderItem(3)->text(), QStringLiteral("Diameter\n(mm)"));
            // The text is still "451" and not "451.0": switching the geometry there and back does
            // not reformat what was typed.
            QCOMPARE(cellText(sizes, 1, 3), QStringLiteral("451"));
            click(buttonOf(form, "pushButton_Cancel"));
        }};
        // The snapshot is taken after the records were given their materials but before the form
        // opens, so it compares only what the form might have written.
        const QStringList before = CatalogDump::pipe(catalog);
        DialogSeam::runModal(new Form_Catalog_Conduit_Pipe(catalog));
        QCOMPARE(CatalogDump::pipe(catalog), before);
    }

    // The close button writes nothing either.
    void closeBoxWritesNothing()
    {
        Data_Catalog_Conduit_Pipe *catalog = pipes();
        const QStringList before = CatalogDump::pipe(catalog);
        DialogScript dialogs;
        dialogs.forms = {[&](QDialog *form) {
            // A size is removed first so that there is an edit to lose; closing an untouched form
            // would prove nothing.
            clickCell(sizesOf(form), 0, 1);
            click(buttonOf(form, "pushButton_RecordsRemoveRow"));
            form->close();
        }};
        QCOMPARE(DialogSeam::runModal(new Form_Catalog_Conduit_Pipe(catalog)), int(QDialog::Rejected));
        QCOMPARE(CatalogDump::pipe(catalog), before);
    }

    void formOpensAsDescribed()
    {
        Data_Catalog_Conduit_Pipe *catalog = pipes();
        Form_Catalog_Conduit_Pipe form(catalog);
        // The form is shown without exec(), which would make it modal by itself, so the isModal()
        // check below proves that the form sets this on its own.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(1100, 700));
        QCOMPARE(form.windowTitle(), QStringLiteral("Edit Pipe Design Catalog"));
        QVERIFY(form.isModal());
        QVERIFY(materialsOf(&form)->maximumHeight() <= 125);
        // The event loop has to run once for the layout to apply the new size. The 200 extra
        // pixels of height must not push the materials table past 125.
        form.resize(1200, 900);
        QCoreApplication::processEvents();
        QVERIFY(materialsOf(&form)->height() <= 125);
        for (const char *name :
             {"label", "lineEdit_Name", "label_5", "comboBox_Geometry", "label_2", "tableWidget_Materials",
              "pushButton_MaterialsAddRow", "pushButton_MaterialsRemoveRow", "label_3", "tableWidget_Records",
              "pushButton_RecordsAddRow", "pushButton_RecordsInsertRow", "pushButton_RecordsRemoveRow",
              "line", "pushButton_RecordsMoveUp", "pushButton_RecordsMoveDown", "pushButton_Ok",
              "pushButton_Cancel"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
        for (const char *name :
             {"verticalLayout_7", "horizontalLayout_4", "horizontalLayout", "verticalLayout_5",
              "verticalLayout_6", "verticalLayout_2", "horizontalLayout_2", "verticalLayout",
              "verticalLayout_4", "horizontalLayout_3", "verticalLayout_3", "horizontalLayout_5"})
            QVERIFY2(form.findChild<QLayout *>(QLatin1String(name)), name);
        // Qt connects these slots by matching on_<object name>_<signal>, so renaming a widget
        // breaks its connection without a compile error. That is also why the widget names are
        // checked above.
        verifySlotsBoundByName(
            &form, {"on_comboBox_Geometry_activated", "on_pushButton_MaterialsAddRow_clicked",
                    "on_pushButton_MaterialsRemoveRow_clicked", "on_tableWidget_Materials_itemChanged",
                    "on_pushButton_RecordsAddRow_clicked", "on_pushButton_RecordsInsertRow_clicked",
                    "on_pushButton_RecordsRemoveRow_clicked", "on_pushButton_RecordsMoveUp_clicked",
                    "on_pushButton_RecordsMoveDown_clicked", "on_pushButton_Ok_clicked",
                    "on_pushButton_Cancel_clicked"});
    }
};

// The class is declared in a .cpp file and uses Q_OBJECT, so the moc output has to be included at
// the end, after the full declaration.
MORNVALE_TEST(tst_PipeCatalogEditor);
#include "tst_PipeCatalogEditor.moc"
