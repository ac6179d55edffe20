// The manhole/catchbasin catalog editor as the user works it: the catalog shown in the project's
// units, the checks of OK reporting the first fault with its row, and the commit that writes the
// catalog, keeps size-locked nodes on their sizes in every scenario, clears the undo histories,
// runs the design and leaves unlocked nodes to it.
#include "CatalogEditorFixture.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Node_ManholeAndCatchbasin.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/PlanManager.h"
#include "SaveLoad/CatalogDump.h"
#include "Support/TestRegistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QUndoCommand>
#include <QtTest>

#include <functional>

using namespace CatalogFormInput;

namespace {

// The table is found by its object name, so renaming it in the form breaks the tests that read or
// edit drops through this helper.
QTableWidget *dropsOf(QDialog *form)
{
    return tableOf(form, "tableWidget_Drops");
}

} // namespace

// Each test fills the fixture's catalog through manholes(), opens the editor on it and compares
// the catalog and nodes afterwards. Tests that end in OK mostly go through editAndOk(); those that
// cancel, or that need several dialogs, queue callbacks in a DialogScript and call
// DialogSeam::runModal themselves. The callbacks run while the modal form is open, so they have to
// be queued before the form is run.
class tst_NodeCatalogEditor : public QObject, public CatalogEditorFixture
{
    Q_OBJECT

    // Two materials, drops of 30 mm to 45 degrees and 60 mm to 180, and four circular sizes of
    // 1.2 m to 2.4 m with 100 mm walls that take pipes up to three quarters of their diameter.
    Data_Catalog_Node_ManholeAndCatchbasin *manholes()
    {
        // The fixture's catalog already holds "Precast concrete" as material 0, so Brick becomes
        // material 1. The method appends to the lists instead of replacing them, so calling it
        // twice in one test would double the sizes and drops.
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = f->net->manholeCatalog();
        catalog->m_ListMaterials.append({QStringLiteral("Brick"), QStringLiteral("BR")});
        const double diameters[] = {1.2, 1.5, 1.8, 2.4};
        // i % 2 alternates the materials: 1200 and 1800 are Precast concrete, 1500 and 2400 are
        // Brick. The diameter is passed for both dimensions and 0.75 of it for both pipe widths,
        // so the columns a circular catalog hides hold values too.
        for (int i = 0; i < 4; ++i)
            catalog->addRecord(i % 2, QString::number(diameters[i] * 1000.0), diameters[i], diameters[i], 0.1,
                               0.75 * diameters[i], 0.75 * diameters[i], 0.15);
        // A drop record stores just its end angle and its minimum drop in metres. The start angle
        // shown in the form is derived: 0 for the first row, the end angle of the row above for
        // the others.
        catalog->m_ListMinDrops.append({45.0, 0.03});
        catalog->m_ListMinDrops.append({180.0, 0.06});
        catalog->m_MaxNodeDrop = 2.4;
        return catalog;
    }

    // The form is built inside the lambda, when runEditor calls it, and the edit then works on
    // that open form. The result is the dialog's code: Accepted after a commit.
    int editAndOk(Data_Catalog_Node_ManholeAndCatchbasin *catalog, const CatalogEdit &edit)
    {
        return runEditor([catalog] { return new Form_Catalog_Node_ManholeAndCatchbasin(catalog); }, edit);
    }

private slots:
    // Qt Test calls init() and cleanup() around each test function and, for data-driven tests,
    // around each data row, so every row starts from a fresh setUp().
    void init()
    {
        setUp();
    }

    void cleanup()
    {
        tearDown();
    }

    // Dimensions in mm with 1 decimal or in inches with 2, drops in m or ft with 2.
    void catalogShownInProjectUnits_data()
    {
        // The type given here has to match the one named in QFETCH, which is why the rows cast the
        // unit system to quint16.
        QTest::addColumn<quint16>("system");
        // The texts are listed in the order in which the test reads them: header and four cells of
        // the first size, header and two cells of the drops, label and value of the maximum drop,
        // then the two start angles.
        QTest::addColumn<QStringList>("shown");

        // 1.2 m = 1200.0 mm = 47.24 in; 0.1 m = 3.94 in; 0.9 m = 35.43 in; 0.15 m = 5.91 in;
        // 0.03 m = 0.10 ft, 0.06 m = 0.20 ft, 2.4 m = 7.87 ft.
        QTest::newRow("metric") << quint16(UnitSystems::Metric)
                                << QStringList{"Diameter\n(mm)", "1200.0",        "100.0", "900.0",
                                               "150.0",          "Min. Drop (m)", "0.03",  "0.06",
                                               "Max. Drop (m):", "2.40",          "0",     "45.00"};
        // The start angles "0" and "45.00" are the same as in the metric row, as degrees do not
        // depend on the project's units.
        QTest::newRow("imperial") << quint16(UnitSystems::Imperial)
                                  << QStringList{"Diameter\n(in)", "47.24", "3.94",
                                                 "35.43",          "5.91",  "Min. Drop (ft)",
                                                 "0.10",           "0.20",  "Max. Drop (ft):",
                                                 "7.87",           "0",     "45.00"};
    }

    void catalogShownInProjectUnits()
    {
        QFETCH(quint16, system);
        QFETCH(QStringList, shown);
        // The units are set before the form is built, so that it opens in them. The catalog itself
        // stays in metres: manholes() enters the same numbers for both rows.
        Data_ProjectOptions::s_ProjectUnits_System = system;
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        const QStringList before = CatalogDump::node(catalog);

        DialogScript dialogs;
        // The lambda captures by reference, which works because runModal below does not return
        // until the form has closed, so the locals are still alive when it runs.
        dialogs.forms = {[&](QDialog *form) {
            QTableWidget *sizes = sizesOf(form);
            QTableWidget *drops = dropsOf(form);
            // The extra parentheses around the list are needed: the preprocessor does not treat
            // braces as grouping, so the commas inside would otherwise split the macro's
            // arguments.
            QCOMPARE((QStringList{sizes->horizontalHeaderItem(2)->text(), cellText(sizes, 0, 2),
                                  cellText(sizes, 0, 4), cellText(sizes, 0, 5), cellText(sizes, 0, 7),
                                  drops->horizontalHeaderItem(2)->text(), cellText(drops, 0, 2),
                                  cellText(drops, 1, 2),
                                  form->findChild<QLabel *>(QStringLiteral("label_MaxDrop"))->text(),
                                  form->findChild<QLineEdit *>(QStringLiteral("lineEdit_MaxDrop"))->text(),
                                  cellText(drops, 0, 0), cellText(drops, 1, 0)}),
                     shown);
            // Size row 1 has material index 1, so its box must have picked the second material and
            // not merely the first entry.
            QCOMPARE(qobject_cast<QComboBox *>(sizes->cellWidget(1, 0))->currentText(),
                     QStringLiteral("Brick"));
            // Column 9 carries the index the size had when the form opened. It is hidden from the
            // user but travels with the row, and the commit uses it to find where the size of a
            // locked node went.
            QCOMPARE(cellText(sizes, 3, 9), QStringLiteral("3"));
            QVERIFY(sizes->isColumnHidden(9));
            // Column 3 is the second dimension, which a circular size does not need.
            QVERIFY(sizes->isColumnHidden(3));
            // The start angle cannot be edited because it follows from the end angle above it.
            QVERIFY(!(drops->item(0, 0)->flags() & Qt::ItemIsEditable));
            click(buttonOf(form, "pushButton_Cancel"));
        }};
        QCOMPARE(DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(catalog)),
                 int(QDialog::Rejected));
        // Opening the form in units other than metres and cancelling must not leave converted or
        // rounded values in the catalog.
        QCOMPARE(CatalogDump::node(catalog), before);
    }

    void okReportsTheFirstFault_data()
    {
        // A row pairs an edit with the message OK must give. An empty message means that OK must
        // accept the form.
        QTest::addColumn<CatalogEdit>("edit");
        QTest::addColumn<QString>("message");

        // The edit runs later, in the test function, when the locals of this one are gone, so
        // everything is captured by value. The table name is copied as a bare pointer, so it has
        // to point to a string literal.
        const auto typeInto = [](const char *table, int row, int column, const QString &text) {
            return CatalogEdit([=](QDialog *form) { typeIntoCell(tableOf(form, table), row, column, text); });
        };
        // The geometry is switched before typing because the columns 3 and 6 are hidden while the
        // catalog is circular.
        const auto rectangularWith = [](int row, int column, const QString &text) {
            return CatalogEdit([=](QDialog *form) {
                chooseGeometry(form, 1);
                typeIntoCell(sizesOf(form), row, column, text);
            });
        };
        const char *materials = "tableWidget_Materials";
        const char *drops = "tableWidget_Drops";
        const char *sizes = "tableWidget_Records";

        // The control row: the catalog of manholes() passes every check, so the message in any
        // other row comes from that row's edit.
        QTest::newRow("valid") << CatalogEdit([](QDialog *) {}) << QString();
        // The catalog name is not trimmed before the check: three blanks count as a name, while
        // the next row's empty text does not.
        QTest::newRow("a name of blanks") << CatalogEdit([](QDialog *form) {
            typeIntoField(form->findChild<QLineEdit *>(QStringLiteral("lineEdit_Name")),
                          QStringLiteral("   "));
        }) << QString();
        QTest::newRow("1 empty name") << CatalogEdit([](QDialog *form) {
            typeIntoField(form->findChild<QLineEdit *>(QStringLiteral("lineEdit_Name")), QString());
        }) << "Invalid design catalog name";
        QTest::newRow("3 no materials") << CatalogEdit([](QDialog *form) {
            removeAllRows(form, materialsOf(form), "pushButton_MaterialsRemoveRow");
        }) << "No materials specified";
        // Tables count rows from 0 and messages from 1, so a fault typed into table row 1 is
        // reported as "(row 2)".
        QTest::newRow("6 short name missing")
            << typeInto(materials, 1, 1, QString()) << "Missing material short name (row 2)";
        QTest::newRow("4 full name missing")
            << typeInto(materials, 1, 0, QString()) << "Missing material full name (row 2)";
        // Outer blanks are dropped and inner runs collapsed before names are compared, so this
        // text equals "Precast concrete" of row 1. The later row of the pair is the one reported.
        QTest::newRow("5 duplicate after simplifying")
            << typeInto(materials, 1, 0, QStringLiteral(" Precast   concrete "))
            << "Material full name duplicate (row 2)";
        // The comparison of names is case-sensitive, so this one is accepted next to "Precast
        // concrete".
        QTest::newRow("letter case makes another name")
            << typeInto(materials, 1, 0, QStringLiteral("precast concrete")) << QString();
        // A row with neither name is not reported as missing one: row 2 passes with both cells
        // empty. Row 3 is the first fault because its empty full name repeats that of row 2. The
        // added row's cells are cleared explicitly since a new material starts out with the name
        // "N/A".
        QTest::newRow("5 a second material without names") << CatalogEdit([](QDialog *form) {
            QTableWidget *table = materialsOf(form);
            typeIntoCell(table, 1, 0, QString());
            typeIntoCell(table, 1, 1, QString());
            click(buttonOf(form, "pushButton_MaterialsAddRow"));
            typeIntoCell(table, 2, 0, QString());
            typeIntoCell(table, 2, 1, QString());
        }) << "Material full name duplicate (row 3)";
        QTest::newRow("8 no drops") << CatalogEdit([](QDialog *form) {
            removeAllRows(form, dropsOf(form), "pushButton_DropsRemoveRow");
        }) << "No minimum drop specified";
        // The four end angle faults share this text; the rows append the number of the faulty row
        // to it.
        const QString angleMessage =
            QStringLiteral("Invalid end angle for variable drops. End angle must be greater "
                           "than the start angle and cannot exceed 180\u00B0.");
        // The table shows angles with two decimals, so 180.01 is the smallest step past the limit
        // that it can show. The unedited catalog ends at exactly 180 and is accepted.
        QTest::newRow("9 past 180") << typeInto(drops, 1, 1, QStringLiteral("180.01"))
                                    << angleMessage + " (row 2)";
        // Row 2 starts at 45, where row 1 ends, so an end angle of 45 would leave it an empty
        // range.
        QTest::newRow("9 equal end angles")
            << typeInto(drops, 1, 1, QStringLiteral("45")) << angleMessage + " (row 2)";
        // The first row starts at 0, so its end angle has to be above 0.
        QTest::newRow("9 first end angle 0")
            << typeInto(drops, 0, 1, QStringLiteral("0")) << angleMessage + " (row 1)";
        // Letters are emptied as soon as they are entered, so OK meets an empty cell here and has
        // to treat it as an invalid angle, not as a row to skip.
        QTest::newRow("9 letters") << typeInto(drops, 0, 1, QStringLiteral("ab"))
                                   << angleMessage + " (row 1)";
        QTest::newRow("10 negative min drop")
            << typeInto(drops, 0, 2, QStringLiteral("-0.01")) << "Invalid min drop (row 1)";
        // The largest minimum drop is 0.06 m, and the maximum has to be strictly greater, so the
        // equal value is refused.
        QTest::newRow("7 max drop equal to the largest min drop") << CatalogEdit([](QDialog *form) {
            typeIntoField(form->findChild<QLineEdit *>(QStringLiteral("lineEdit_MaxDrop")),
                          QStringLiteral("0.06"));
        }) << "Invalid max drop. Max drop must be greater than min drops.";
        QTest::newRow("11 no sizes") << CatalogEdit([](QDialog *form) {
            removeAllRows(form, sizesOf(form), "pushButton_RecordsRemoveRow");
        }) << "No manhole/catchbasin sizes specified";
        QTest::newRow("12 nominal size missing")
            << typeInto(sizes, 1, 1, QString()) << "Missing nominal size (row 2)";
        QTest::newRow("13 diameter 0")
            << typeInto(sizes, 0, 2, QStringLiteral("0")) << "Invalid diameter (row 1)";
        // The cell is in millimetres, so 1200 repeats the 1.2 m of the row above. Circular sizes
        // must strictly increase, and the row that fails to do so is the one named.
        QTest::newRow("14 diameter repeated")
            << typeInto(sizes, 1, 2, QStringLiteral("1200")) << "Diameter not increasing (row 2)";
        QTest::newRow("18 negative wall")
            << typeInto(sizes, 0, 4, QStringLiteral("-1")) << "Invalid wall thickness (row 1)";
        // A pipe width of 0 is refused along with negative ones, since such a size could take no
        // pipe.
        QTest::newRow("19 pipe width 0") << typeInto(sizes, 1, 5, QStringLiteral("0"))
                                         << "Invalid max. allowable pipe outer diameter (row 2)";
        QTest::newRow("21 negative separation")
            << typeInto(sizes, 2, 7, QStringLiteral("-0.5"))
            << "Invalid min. allowable inner separation between pipes (row 3)";
        // A new row opens with "N/A" in its value cells. With just the nominal size filled in, the
        // diameter is the first cell that does not read as a number, so it is reported before the
        // wall and the widths, which are "N/A" as well.
        QTest::newRow("a new size left with N/A") << CatalogEdit([](QDialog *form) {
            click(buttonOf(form, "pushButton_RecordsAddRow"));
            typeIntoCell(sizesOf(form), 4, 1, QStringLiteral("3000"));
        }) << "Invalid diameter (row 5)";
        // Column 2 is the diameter of a circular size and the first length of a rectangular one,
        // so the same cell gives a different message after the switch.
        QTest::newRow("15 length 1 of 0")
            << rectangularWith(0, 2, QStringLiteral("0")) << "Invalid Length1 (row 1)";
        QTest::newRow("16 length 2 not a number")
            << rectangularWith(1, 3, QStringLiteral("abc")) << "Invalid Length2 (row 2)";
        // Column 6 is the second pipe width, checked for rectangular sizes. It shares its message
        // with column 5, so the text alone does not tell which of the two was wrong.
        QTest::newRow("20 width along length 2 of 0") << rectangularWith(0, 6, QStringLiteral("0"))
                                                      << "Invalid max. allowable pipe outer diameter (row 1)";
        // 1000 in row 2 is less than the 1200 above it, which a circular catalog would refuse. The
        // increasing order is not asked of rectangular sizes.
        QTest::newRow("rectangular sizes in any order")
            << rectangularWith(1, 2, QStringLiteral("1000")) << QString();
        // None of the four sizes has a linework, so the first of them is the one reported.
        QTest::newRow("17 custom without linework")
            << CatalogEdit([](QDialog *form) { chooseGeometry(form, 2); })
            << "No custom linework data (row 1)";
        // Row 1 has no linework here either, yet the width is what OK reports. This pins the order
        // of the two checks: the pipe width comes first.
        QTest::newRow("19 custom pipe width") << CatalogEdit([](QDialog *form) {
            chooseGeometry(form, 2);
            typeIntoCell(sizesOf(form), 0, 5, QStringLiteral("abc"));
        }) << "Invalid max. allowable pipe outer diameter (row 1)";
        // What reads as a number but no size can be: NaN, infinities, a value that overflows.
        QTest::newRow("9 NaN end angle") << typeInto(drops, 0, 1, QStringLiteral("nan")) << angleMessage + " (row 1)";
        // Ordered comparisons with NaN are false, so a check written as "less than 0" alone would
        // let it through.
        QTest::newRow("10 NaN min drop") << typeInto(drops, 0, 2, QStringLiteral("NaN")) << "Invalid min drop (row 1)";
        // Infinity is greater than any minimum drop, so the comparison with the drops would accept
        // it; the value has to be tested for being finite as well.
        QTest::newRow("7 infinite max drop") << CatalogEdit([](QDialog *form) {
            typeIntoField(form->findChild<QLineEdit *>(QStringLiteral("lineEdit_MaxDrop")), QStringLiteral("inf"));
        }) << "Invalid max drop. Max drop must be greater than min drops.";
        QTest::newRow("13 NaN diameter") << typeInto(sizes, 0, 2, QStringLiteral("nan")) << "Invalid diameter (row 1)";
        QTest::newRow("18 infinite wall")
            << typeInto(sizes, 0, 4, QStringLiteral("inf")) << "Invalid wall thickness (row 1)";
        // 1e308 is still a finite double, the limit being about 1.8e308, and it is greater than 0.
        // Testing the typed number for being finite and positive would not be enough to refuse it.
        QTest::newRow("19 pipe width 1e308") << typeInto(sizes, 1, 5, QStringLiteral("1e308"))
                                             << "Invalid max. allowable pipe outer diameter (row 2)";
        // 1e400 lies beyond the range of a double, so the text cannot be turned into a usable
        // number at all.
        QTest::newRow("21 separation 1e400")
            << typeInto(sizes, 2, 7, QStringLiteral("1e400"))
            << "Invalid min. allowable inner separation between pipes (row 3)";
    }

    // Runs one row: the edit is made, OK is clicked, and the outcome must match the row's message.
    // After a refused OK the catalog must also be unchanged.
    void okReportsTheFirstFault()
    {
        QFETCH(CatalogEdit, edit);
        QFETCH(QString, message);
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        const QStringList before = CatalogDump::node(catalog);

        // A failed check inside the edit or a helper returns from that function alone, not from
        // the test. The test therefore asks currentTestFailed() after each step and stops, so one
        // failure does not bring further misleading ones.
        const int result = editAndOk(catalog, edit);
        if (QTest::currentTestFailed())
            return;
        verifyOkOutcome(result, message);
        // After an accepted OK the catalog may differ from the snapshot, as with the renamed
        // material or the changed length, so the comparison below is for refused rows.
        if (QTest::currentTestFailed() || message.isEmpty())
            return;
        // The faults lie in different tables and rows, so this also shows that OK does not write
        // the earlier, valid rows before it finds the bad one.
        QCOMPARE(CatalogDump::node(catalog), before);
    }

    // OK on values the form shows rounded writes each back whole, to the last bit: only what the
    // user changes is read from its text.
    void okWithoutAChangeKeepsEveryValueWhole()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        // This one shows as 350.0 without losing a digit, so it covers the conversion to
        // millimetres and back, which need not give the very same double.
        catalog->m_ListRecords[0].m_MinAllowableInnerSeparationBetweenPipes = 0.35;
        // 0.10004 m is 100.04 mm and shows as 100.0. Reading it back from the cell would store
        // 0.1.
        catalog->m_ListRecords[1].m_WallThickness = 0.10004;
        // 1333.3333 mm shows as 1333.3, so a value read back from the cell would come out as
        // 1.3333.
        catalog->m_ListRecords[2].m_MaxAllowablePipeOuterDiameter1 = 1.3333333;
        // With two decimals 45.001 shows as 45.00 and the drop of 0.0312345 as 0.03; the maximum
        // drop of 2.40001 shows as 2.40.
        catalog->m_ListMinDrops[0].m_EndAngle = 45.001;
        catalog->m_ListMinDrops[0].m_MinDrop = 0.0312345;
        catalog->m_MaxNodeDrop = 2.40001;
        // Collecting the numbers in one list makes the comparison exact, element by element,
        // whereas QCOMPARE of two plain doubles tolerates a tiny relative difference. The lambda
        // holds the catalog pointer, so each call reads the current values.
        const auto values = [catalog] {
            QList<double> all;
            for (const Data_Catalog_Node_ManholeAndCatchbasin_Record &record : catalog->m_ListRecords)
                all << record.m_Dimension1 << record.m_Dimension2 << record.m_WallThickness
                    << record.m_MaxAllowablePipeOuterDiameter1 << record.m_MaxAllowablePipeOuterDiameter2
                    << record.m_MinAllowableInnerSeparationBetweenPipes;
            for (const Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord &drop : catalog->m_ListMinDrops)
                all << drop.m_EndAngle << drop.m_MinDrop;
            // The lambda returns the list by value, although << yields a reference to the local
            // one.
            return all << catalog->m_MaxNodeDrop;
        };
        const QList<double> before = values();
        verifyOkOutcome(editAndOk(catalog, [](QDialog *) {}), QString());
        QCOMPARE(values(), before);

        // A changed cell is read from its text, rounded as shown: 1.3333333 m typed as 1500.0 mm.
        verifyOkOutcome(editAndOk(catalog,
                                  [](QDialog *form) {
                                      // The text goes into the third size's pipe width, the cell
                                      // that showed 1333.3.
                                      typeIntoCell(tableOf(form, "tableWidget_Records"), 2, 5,
                                                   QStringLiteral("1500.0"));
                                  }),
                        QString());
        QCOMPARE(catalog->m_ListRecords[2].m_MaxAllowablePipeOuterDiameter1, 1.5);
        // A second OK that changes one cell must still leave the other values whole, in the same
        // table and outside it. QCOMPARE's tolerance is far smaller than the difference between
        // 2.40001 and the 2.40 shown.
        QCOMPARE(catalog->m_ListRecords[0].m_MinAllowableInnerSeparationBetweenPipes, 0.35);
        QCOMPARE(catalog->m_MaxNodeDrop, 2.40001);
    }

    // Sizes 1200 to 2400 become 1200, 1800 and a new 3000: 1800 moved up, the last two removed, one
    // added. Locked nodes follow their size in every scenario or lose the lock; unlocked ones keep
    // their index, the design re-sizes those of the current scenario, and nothing can be undone.
    void okCommitsTheCatalogAndBringsTheNodesInLine()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        Data_Catalog_Conduit_Pipe *pipes = f->net->pipeCatalog();
        // With the second pipe the design has a choice, but the node size expected below does not
        // hang on it: 0.45 m with walls of 0.045 m is 0.54 m across and also fits the 0.9 m of the
        // 1200 size.
        pipes->addRecord(0, QStringLiteral("300"), QString(), 0.3, 0.0, 0.03, false, 120.0, 0.005, 0.1, 1.2);
        pipes->addRecord(0, QStringLiteral("450"), QString(), 0.45, 0.0, 0.045, false, 120.0, 0.005, 0.1,
                         1.2);

        // The current scenario: a pipe between two unlocked nodes past the sizes that remain, and a
        // node locked to 1800.
        Data_Component_Node *upstream = f->net->node(QPointF(0, 0), catalog, 3);
        // Index 3 is the 2400 size. Three sizes remain after the edit, with indexes 0 to 2, so
        // both nodes point past the end until the design gives them a size.
        Data_Component_Node *outlet = f->net->node(QPointF(50, 0), catalog, 3);
        upstream->setInvert(100.5);
        outlet->setInvert(100.0);
        Data_Component_Conduit *pipe = f->net->conduit(upstream, outlet, pipes, 0);
        // The pipe falls 0.25 m over its 50 m and ends 0.25 m above the outlet's invert.
        pipe->setInvertUS(100.5);
        pipe->setInvertDS(100.25);
        Data_Component_Node *lockedTo1800 = f->net->node(QPointF(0, 50), catalog, 2);
        // The lock keeps the design from choosing a size for this node, so its index can change
        // only by following its size through the edit.
        lockedTo1800->setFlag_CatalogIndexLocked(true);

        // Another scenario: an unlocked node on 2400, a node locked to 2400 and one locked to 1800.
        auto *other = new Data_Scenario;
        // The scenario has to be in the manager's list for the commit to reach its nodes. It is
        // not made current until the end of the test, so the design leaves it alone.
        f->project->scenarioManager()->m_ListScenarios.append(other);
        NetworkFixture otherNet(other);
        Data_Component_Node *unlocked = otherNet.node(QPointF(0, 0), catalog, 3);
        Data_Component_Node *lockedTo2400 = otherNet.node(QPointF(10, 0), catalog, 3);
        lockedTo2400->setFlag_CatalogIndexLocked(true);
        Data_Component_Node *otherLockedTo1800 = otherNet.node(QPointF(20, 0), catalog, 2);
        otherLockedTo1800->setFlag_CatalogIndexLocked(true);

        // The marker commands are pushed after the networks are built, so both stacks hold
        // something to clear when OK is clicked. Their text identifies them later. The stacks own
        // the commands.
        f->stack()->push(new QUndoCommand(QStringLiteral("before")));
        other->m_UndoStack->push(new QUndoCommand(QStringLiteral("before")));

        // The table goes from 1200, 1500, 1800, 2400 to 1200, 1800, 1500, 2400 by the move, then
        // loses its last two rows and gains an empty third one.
        const int result = editAndOk(catalog, [](QDialog *form) {
            QTableWidget *sizes = sizesOf(form);
            // The row buttons work on the current row, so a cell of the row is clicked first.
            clickCell(sizes, 2, 1);
            click(buttonOf(form, "pushButton_RecordsMoveUp"));
            // The current row follows the moved size, so that a further click would go on moving
            // the same one.
            QCOMPARE(sizes->currentRow(), 1);
            QCOMPARE(cellText(sizes, 1, 1), QStringLiteral("1800"));
            // The size now stands in row 1 but keeps its old index 2, which is what lets the
            // commit take the nodes locked to 1800 along.
            QCOMPARE(cellText(sizes, 1, 9), QStringLiteral("2"));
            clickCell(sizes, 3, 1);
            click(buttonOf(form, "pushButton_RecordsRemoveRow"));
            // Removing the last row makes the one above current. That is 1500 after the move, so
            // the second click removes it without selecting it first.
            QCOMPARE(sizes->currentRow(), 2);
            click(buttonOf(form, "pushButton_RecordsRemoveRow"));
            click(buttonOf(form, "pushButton_RecordsAddRow"));
            // The texts are for columns 1 to 7. The empty entries belong to columns 3 and 6, which
            // are hidden for circular sizes and keep their "N/A".
            const QStringList typed = {"3000", "3000", "", "250", "2000", "", "300"};
            for (int column = 1; column <= 7; ++column)
                if (!typed.at(column - 1).isEmpty())
                    typeIntoCell(sizes, 2, column, typed.at(column - 1));
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // An accepted result alone would not show it if the form had also raised a message on the
        // way.
        QVERIFY(f->popUps.messages.isEmpty());

        // Hand values: a size left as it was keeps its values whole (0.75 x 1.2 m, shown as 900.0
        // mm); a moved or new row is read as the form shows it, rounded as shown (0.75 x 1.8 m as
        // 1350.0 mm, 1.35); "N/A" in the columns a circular catalog hides is stored as 0.
        Data_Catalog_Node_ManholeAndCatchbasin expected;
        expected.m_Name = QStringLiteral("Test manholes");
        expected.m_ListMaterials = {{QStringLiteral("Precast concrete"), QStringLiteral("PC")},
                                    {QStringLiteral("Brick"), QStringLiteral("BR")}};
        expected.m_ListMinDrops = {{45.0, 0.03}, {180.0, 0.06}};
        expected.m_MaxNodeDrop = 2.4;
        // The product is left unrounded to match what manholes() stored, as this row was neither
        // moved nor edited.
        expected.addRecord(0, QStringLiteral("1200"), 1.2, 1.2, 0.1, 0.75 * 1.2, 0.75 * 1.2, 0.15);
        expected.addRecord(0, QStringLiteral("1800"), 1.8, 1.8, 0.1, 1.35, 1.35, 0.15);
        // Material 0 was not chosen in the form: a new row takes the material of the row above,
        // here the Precast concrete of 1800.
        expected.addRecord(0, QStringLiteral("3000"), 3.0, 0.0, 0.25, 2.0, 0.0, 0.3);
        QCOMPARE(CatalogDump::node(catalog), CatalogDump::node(&expected));

        // Locked sizes by their old index, in both scenarios.
        QCOMPARE(lockedTo1800->catalogIndex(), 1);
        QVERIFY(lockedTo1800->flag_CatalogIndexLocked());
        QCOMPARE(otherLockedTo1800->catalogIndex(), 1);
        QVERIFY(otherLockedTo1800->flag_CatalogIndexLocked());
        // Its size is gone, so there is no index to follow. The node loses the lock and keeps
        // index 3, since the design does not run for this scenario.
        QCOMPARE(lockedTo2400->catalogIndex(), 3);
        QVERIFY(!lockedTo2400->flag_CatalogIndexLocked());
        // The design ran for the current scenario: a 300 mm pipe with 30 mm walls (0.36 m across)
        // fits the 1200 size, which takes pipes up to 0.9 m.
        QCOMPARE(upstream->catalogIndex(), 0);
        QCOMPARE(outlet->catalogIndex(), 0);
        // No scenario can undo what came before the commit.
        for (QUndoStack *stack : {f->stack(), other->m_UndoStack})
            for (int i = 0; i < stack->count(); ++i)
                QVERIFY(stack->command(i)->text() != QStringLiteral("before"));
        // No design ran for this scenario, so its stack has to be truly empty.
        QCOMPARE(other->m_UndoStack->count(), 0);

        // The other scenario's unlocked node kept index 3, past the three sizes. Made current, it
        // reads as no size at all (never as the last one), with a debug line for each read.
        QCOMPARE(unlocked->catalogIndex(), 3);
        // The message handler is a plain function pointer, so its lambda cannot capture anything;
        // a static list can be used without capture. Being static, it outlives one run of the test
        // and is cleared first.
        static QStringList s_Messages;
        s_Messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { s_Messages << message; });
        // The index is left out of range by the commit on purpose of this check: the refresh of
        // the whole plan has to cope with it as well as the direct reads below.
        f->project->scenarioManager()->setCurrentScenario(other);
        PlanManager::refreshAllComponents();
        // The readings cover the name, the inner and outer dimension, the area and the drawn
        // shape, which are the ways index 3 is looked up here. An empty path has a bounding
        // rectangle of width 0.
        const QStringList readings = {
            unlocked->nominalSize(), QString::number(unlocked->innerDimension1()),
            QString::number(unlocked->outerDimension1()), QString::number(unlocked->crossSectionalArea()),
            QString::number(Plan_Component_Node::shapePath_Rotated(unlocked->customNodeTypeIndex(), catalog,
                                                                   3, 0.0, false)
                                .boundingRect()
                                .width())};
        // The previous handler is put back before the first comparison, because a failing QCOMPARE
        // returns at once and would leave this one installed for later tests.
        qInstallMessageHandler(previous);
        QCOMPARE(readings, (QStringList{QString(), "0", "0", "0", "0"}));
        // (The fixture's catalogs are not the project's, so its autosave also says so.)
        const QStringList catalogReads = s_Messages.filter(
            QRegularExpression(QStringLiteral("^ERROR: Data_Catalog_Node_ManholeAndCatchbasin::")));
        // Without this check the loop below would pass on an empty list, that is, when no read was
        // reported.
        QVERIFY(!catalogReads.isEmpty());
        for (const QString &message : catalogReads)
            QVERIFY2(message.contains(QLatin1String("record index 3 is outside the 3 records")),
                     qPrintable(message));
    }

    // The new single-pipe rule turns every single-pipe node of every scenario that is not
    // rotation-locked; pipes here flow east (+x), so "Face Away From Pipe" turns an upstream end
    // to 180 degrees and a downstream end to 0.
    void okTurnsSinglePipeNodes()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        // The nodes of this test are created without a catalog, so the helper attaches it to both
        // ends before it joins them. The middle node goes through here twice, once for each of its
        // pipes.
        const auto pipeBetween = [catalog](NetworkFixture &net, Data_Component_Node *up,
                                           Data_Component_Node *down) {
            up->setCatalog(catalog);
            down->setCatalog(catalog);
            net.conduit(up, down);
        };
        Data_Component_Node *up = f->net->node(QPointF(0, 0));
        Data_Component_Node *lockedEnd = f->net->node(QPointF(50, 0));
        pipeBetween(*f->net, up, lockedEnd);
        // The starting angles of 45 and 30 degrees are neither 0 nor 180, so a turned node can be
        // told from one that was left alone.
        up->setRotation(45.0);
        lockedEnd->setRotation(45.0);
        lockedEnd->setFlag_RotationLocked(true);

        auto *other = new Data_Scenario;
        f->project->scenarioManager()->m_ListScenarios.append(other);
        NetworkFixture otherNet(other);
        Data_Component_Node *otherUp = otherNet.node(QPointF(0, 0));
        // With one pipe arriving and one leaving, this node is not a single-pipe node and has to
        // keep its 30 degrees.
        Data_Component_Node *middle = otherNet.node(QPointF(50, 0));
        Data_Component_Node *otherDown = otherNet.node(QPointF(100, 0));
        pipeBetween(otherNet, otherUp, middle);
        pipeBetween(otherNet, middle, otherDown);
        for (Data_Component_Node *node : {otherUp, middle, otherDown})
            node->setRotation(30.0);

        QCOMPARE(editAndOk(
                     catalog,
                     [](QDialog *form) {
                         // The position in the box is also the value stored in the catalog, as the
                         // comparison with quint16(2) below shows.
                         chooseInBox(form->findChild<QComboBox *>(QStringLiteral("comboBox_DefaultRotation")),
                                     2);
                     }),
                 int(QDialog::Accepted));
        QCOMPARE(catalog->m_DefaultRotationIfSinglePipe, quint16(2));
        QCOMPARE(up->rotation(), 180.0);
        // This node has a single pipe, and without the rotation lock it would have been turned to
        // 0 like the other downstream end.
        QCOMPARE(lockedEnd->rotation(), 45.0);
        QCOMPARE(otherUp->rotation(), 180.0);
        QCOMPARE(middle->rotation(), 30.0);
        QCOMPARE(otherDown->rotation(), 0.0);
    }

    // Cancel and the close button write nothing, whatever was changed in the form.
    void cancelWritesNothing()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        // The node is locked to the very size that the edits remove, so a commit that ran by
        // mistake would show in its lock as well as in the catalog.
        Data_Component_Node *locked = f->net->node(QPointF(), catalog, 2);
        locked->setFlag_CatalogIndexLocked(true);
        const QStringList before = CatalogDump::node(catalog);
        DialogScript dialogs;
        // Both ways of leaving the form get the same edits: 1800 is removed and the first material
        // renamed, so the form differs from the catalog in two tables.
        const CatalogEdit edits = [](QDialog *form) {
            clickCell(sizesOf(form), 2, 1);
            click(buttonOf(form, "pushButton_RecordsRemoveRow"));
            typeIntoCell(materialsOf(form), 0, 0, QStringLiteral("Steel"));
        };
        // The two callbacks are taken in order, one for each form that the loop below opens.
        dialogs.forms = {[&](QDialog *form) {
                             edits(form);
                             click(buttonOf(form, "pushButton_Cancel"));
                         },
                         [&](QDialog *form) {
                             edits(form);
                             // close() takes the path of the window's close button, which must end
                             // in Rejected just like Cancel.
                             form->close();
                         }};
        // The second form opens on the same catalog, so its edits find the 1800 row and the
        // material in place only if the first run wrote nothing.
        for (int run = 0; run < 2; ++run)
            QCOMPARE(DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(catalog)),
                     int(QDialog::Rejected));
        QCOMPARE(CatalogDump::node(catalog), before);
        QCOMPARE(locked->catalogIndex(), 2);
        QVERIFY(locked->flag_CatalogIndexLocked());
    }

    // The form is shown without a modal loop here, so the test can inspect it directly and needs
    // no dialog script.
    void formOpensAsDescribed()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        Form_Catalog_Node_ManholeAndCatchbasin form(catalog);
        form.show();
        // The layouts settle when the window is shown, so sizes are read after it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(893, 683));
        QCOMPARE(form.windowTitle(), QStringLiteral("Edit Manhole/Catchbasin Design Catalog"));
        QVERIFY(form.isModal());
        // The catalog has no linework for all sizes yet; with one the button would read "Edit".
        QCOMPARE(buttonOf(&form, "pushButton_OptLineworkAllSizes")->text(), QStringLiteral("Add"));
        // At both heights the two group boxes stay within 245 pixels, so the 517 pixels gained
        // between 683 and 1200 must go to other parts of the form.
        for (int size : {683, 1200}) {
            form.resize(1000, size);
            // The resize reaches the children through the event loop, so pending events are
            // handled before heights and widths are read.
            QCoreApplication::processEvents();
            for (const char *name : {"groupBox", "groupBox1"})
                QVERIFY2(form.findChild<QGroupBox *>(QLatin1String(name))->height() <= 245, name);
            for (const char *name : {"label", "label_5"})
                QCOMPARE(form.findChild<QLabel *>(QLatin1String(name))->width(), 60);
        }
        // The names matter beyond the look of the form: the tests find their widgets by them, and
        // Qt connects the form's slots by them. The name is passed as the failure message, so a
        // missing widget is named in the log.
        for (const char *name : {"lineEdit_Name",
                                 "comboBox_Geometry",
                                 "comboBox_DefaultRotation",
                                 "pushButton_OptLineworkAllSizes",
                                 "tableWidget_Materials",
                                 "pushButton_MaterialsAddRow",
                                 "pushButton_MaterialsRemoveRow",
                                 "checkBox_DisplayMaterialLabel",
                                 "label_2",
                                 "tableWidget_Drops",
                                 "pushButton_DropsAddRow",
                                 "pushButton_DropsInsertRow",
                                 "pushButton_DropsRemoveRow",
                                 "checkBox_AllowMinDropExceedance",
                                 "label_MaxDrop",
                                 "lineEdit_MaxDrop",
                                 "label_3",
                                 "tableWidget_Records",
                                 "pushButton_RecordsAddRow",
                                 "pushButton_RecordsInsertRow",
                                 "pushButton_RecordsRemoveRow",
                                 "line",
                                 "pushButton_RecordsMoveUp",
                                 "pushButton_RecordsMoveDown",
                                 "checkBox_DisplaySizeLabel",
                                 "pushButton_Ok",
                                 "pushButton_Cancel",
                                 "label_4",
                                 "label_6"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
        // Layouts are not widgets, so the search above for QWidget cannot find them and they need
        // their own.
        for (const char *name :
             {"verticalLayout_9", "horizontalLayout_4", "horizontalLayout_9", "horizontalLayout_8",
              "verticalLayout_5", "verticalLayout_6", "horizontalLayout", "verticalLayout_2",
              "horizontalLayout_2", "verticalLayout", "verticalLayout_10", "horizontalLayout_6",
              "verticalLayout_7", "verticalLayout_8", "horizontalLayout_7", "verticalLayout_4",
              "horizontalLayout_3", "verticalLayout_3", "horizontalLayout_5"})
            QVERIFY2(form.findChild<QLayout *>(QLatin1String(name)), name);
        // Slots named on_object_signal are connected at run time by matching names. Renaming a
        // widget or a slot still compiles but leaves the button dead, which this list would show.
        verifySlotsBoundByName(
            &form, {"on_comboBox_Geometry_activated", "on_tableWidget_Materials_itemChanged",
                    "on_tableWidget_Drops_itemChanged", "on_pushButton_OptLineworkAllSizes_clicked",
                    "on_pushButton_MaterialsAddRow_clicked", "on_pushButton_MaterialsRemoveRow_clicked",
                    "on_pushButton_DropsAddRow_clicked", "on_pushButton_DropsInsertRow_clicked",
                    "on_pushButton_DropsRemoveRow_clicked", "on_pushButton_RecordsAddRow_clicked",
                    "on_pushButton_RecordsInsertRow_clicked", "on_pushButton_RecordsRemoveRow_clicked",
                    "on_pushButton_RecordsMoveUp_clicked", "on_pushButton_RecordsMoveDown_clicked",
                    "on_pushButton_Ok_clicked", "on_pushButton_Cancel_clicked"});
    }

    // The material boxes of the sizes follow the materials table: removing a material moves its
    // users to the one above (the new first one for the first), renaming shows at once, and the
    // first material added to an empty table is taken by every size.
    void materialBoxesFollowTheMaterials()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        catalog->m_ListMaterials.append({QStringLiteral("Steel"), QStringLiteral("ST")});
        // The third size moves to the new material, so the boxes start at 0, 1, 2, 1 and each of
        // the three materials has a user.
        catalog->m_ListRecords[2].m_MaterialIndex = 2;
        DialogScript dialogs;
        dialogs.forms = {[&](QDialog *form) {
            QTableWidget *materials = materialsOf(form);
            QTableWidget *sizes = sizesOf(form);
            // Index and text are both recorded, because a rename changes the text alone and a
            // removal can change the index while the text stays.
            const auto selections = [sizes] {
                QStringList s;
                for (int row = 0; row < sizes->rowCount(); ++row) {
                    const auto *box = qobject_cast<QComboBox *>(sizes->cellWidget(row, 0));
                    s << QString::number(box->currentIndex()) + ":" + box->currentText();
                }
                return s;
            };
            QCOMPARE(selections(), (QStringList{"0:Precast concrete", "1:Brick", "2:Steel", "1:Brick"}));
            typeIntoCell(materials, 2, 0, QStringLiteral("Galvanised steel"));
            QCOMPARE(selections(),
                     (QStringList{"0:Precast concrete", "1:Brick", "2:Galvanised steel", "1:Brick"}));
            // With Brick gone, its two users go to material 0 above it. Steel, now renamed, slides
            // from index 2 to 1, and its user must slide with it and keep the name.
            clickCell(materials, 1, 1);
            click(buttonOf(form, "pushButton_MaterialsRemoveRow"));
            QCOMPARE(selections(), (QStringList{"0:Precast concrete", "0:Precast concrete",
                                                "1:Galvanised steel", "0:Precast concrete"}));
            // The first material has none above it, so its users take the one that becomes first.
            // The remaining material slides from 1 to 0, and all four boxes meet there.
            clickCell(materials, 0, 0);
            click(buttonOf(form, "pushButton_MaterialsRemoveRow"));
            QCOMPARE(selections(), (QStringList{"0:Galvanised steel", "0:Galvanised steel",
                                                "0:Galvanised steel", "0:Galvanised steel"}));
            // This removes the last material and leaves the boxes with nothing to select. The new
            // material is named "N/A" until the user types a name, and every size takes it.
            clickCell(materials, 0, 0);
            click(buttonOf(form, "pushButton_MaterialsRemoveRow"));
            click(buttonOf(form, "pushButton_MaterialsAddRow"));
            QCOMPARE(selections(), (QStringList{"0:N/A", "0:N/A", "0:N/A", "0:N/A"}));
            click(buttonOf(form, "pushButton_Cancel"));
        }};
        DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(catalog));
    }

    // The drops table keeps itself tidy: start angles follow the end angle above, numbers show
    // two decimals and letters are emptied at once; a new row starts where the row above ends.
    void dropsTableTidiesItself()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        DialogScript dialogs;
        dialogs.forms = {[&](QDialog *form) {
            QTableWidget *drops = dropsOf(form);
            // A row reads as start|end|drop, so an emptied cell shows as nothing between or after
            // the bars.
            const auto rows = [drops] {
                QStringList s;
                for (int row = 0; row < drops->rowCount(); ++row)
                    s << cellText(drops, row, 0) + "|" + cellText(drops, row, 1) + "|" +
                             cellText(drops, row, 2);
                return s;
            };
            // One entry has two effects: the typed 30 becomes "30.00", and the next row, which
            // started at 45.00, now starts there.
            typeIntoCell(drops, 0, 1, QStringLiteral("30"));
            QCOMPARE(rows(), (QStringList{"0|30.00|0.03", "30.00|180.00|0.06"}));
            // The bad text is removed when it is entered, with no message. A cell left empty is
            // then up to the checks of OK.
            typeIntoCell(drops, 0, 2, QStringLiteral("abc"));
            QCOMPARE(rows(), (QStringList{"0|30.00|", "30.00|180.00|0.06"}));
            clickCell(drops, 1, 1);
            // The new row goes in above the current one and starts at 30.00. As it has no end
            // angle yet, the row pushed down loses its start.
            click(buttonOf(form, "pushButton_DropsInsertRow"));
            QCOMPARE(rows(), (QStringList{"0|30.00|", "30.00||", "|180.00|0.06"}));
            // The start of 180.00 leaves no valid end angle for this row. The table allows that,
            // and the limit is enforced on OK.
            click(buttonOf(form, "pushButton_DropsAddRow"));
            QCOMPARE(rows(), (QStringList{"0|30.00|", "30.00||", "|180.00|0.06", "180.00||"}));
            clickCell(drops, 1, 1);
            // With the unfinished row gone, the last size of the range finds 30.00 above it again,
            // so its start is filled back in.
            click(buttonOf(form, "pushButton_DropsRemoveRow"));
            QCOMPARE(rows(), (QStringList{"0|30.00|", "30.00|180.00|0.06", "180.00||"}));
            auto *maxDrop = form->findChild<QLineEdit *>(QStringLiteral("lineEdit_MaxDrop"));
            // The field for the maximum drop follows the same rule as the cells: two decimals for
            // a number, nothing for letters.
            typeIntoField(maxDrop, QStringLiteral("1.5"));
            QCOMPARE(maxDrop->text(), QStringLiteral("1.50"));
            typeIntoField(maxDrop, QStringLiteral("x"));
            QCOMPARE(maxDrop->text(), QString());
            click(buttonOf(form, "pushButton_Cancel"));
        }};
        DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(catalog));
    }

    // New size rows take the material above and show "N/A" and "Add"; moves carry the whole row
    // with its linework and old index; a geometry switch only changes the columns shown.
    void sizeRowsMoveWithAllTheirData()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        // One line is enough to make the path non-empty, so this row's button reads "Edit" while
        // the others read "Add". That makes it visible whether the linework moves with the row.
        catalog->m_ListRecords[1].m_Linework.moveTo(0, 0);
        catalog->m_ListRecords[1].m_Linework.lineTo(1, 0);
        DialogScript dialogs;
        dialogs.forms = {[&](QDialog *form) {
            QTableWidget *sizes = sizesOf(form);
            // The text of a row runs from the material box through columns 1 to 7 and the linework
            // button to the old index in column 9. Hidden columns are included, so a move that
            // lost one of them would show.
            const auto row = [sizes](int r) {
                QStringList s{qobject_cast<QComboBox *>(sizes->cellWidget(r, 0))->currentText()};
                for (int c = 1; c <= 7; ++c)
                    s << cellText(sizes, r, c);
                s << qobject_cast<QPushButton *>(sizes->cellWidget(r, 8))->text() << cellText(sizes, r, 9);
                return s.join('|');
            };
            // The pipe width is 0.75 x 1.5 m = 1.125 m, shown as 1125.0.
            QCOMPARE(row(1), QStringLiteral("Brick|1500|1500.0|1500.0|100.0|1125.0|1125.0|150.0|Edit|1"));
            // The click is on column 2 so that the test can see below that a move keeps the
            // current column as well as following the row.
            clickCell(sizes, 1, 2);
            click(buttonOf(form, "pushButton_RecordsMoveUp"));
            QCOMPARE(row(0), QStringLiteral("Brick|1500|1500.0|1500.0|100.0|1125.0|1125.0|150.0|Edit|1"));
            QCOMPARE(row(1),
                     QStringLiteral("Precast concrete|1200|1200.0|1200.0|100.0|900.0|900.0|150.0|Add|0"));
            QCOMPARE(sizes->currentRow(), 0);
            QCOMPARE(sizes->currentColumn(), 2);
            click(buttonOf(form, "pushButton_RecordsMoveUp")); // the first row stays
            // Two moves down take the size from row 0 to row 2, past 1200 and 1800.
            click(buttonOf(form, "pushButton_RecordsMoveDown"));
            click(buttonOf(form, "pushButton_RecordsMoveDown"));
            QCOMPARE(row(2), QStringLiteral("Brick|1500|1500.0|1500.0|100.0|1125.0|1125.0|150.0|Edit|1"));
            QCOMPARE(sizes->currentRow(), 2);
            click(buttonOf(form, "pushButton_RecordsInsertRow"));
            // The material is that of 1800 in the row above, not the Brick of the row pushed down.
            // Column 9 is empty because a new size has no old index, so no locked node can be
            // matched to it.
            QCOMPARE(row(2), QStringLiteral("Precast concrete|N/A|N/A|N/A|N/A|N/A|N/A|N/A|Add|"));
            QCOMPARE(row(3), QStringLiteral("Brick|1500|1500.0|1500.0|100.0|1125.0|1125.0|150.0|Edit|1"));

            // Headers and columns by geometry; the typed value survives the switches.
            typeIntoCell(sizes, 0, 2, QStringLiteral("1234"));
            // Column 9 is missing from the list for each of the three geometries: the old index is
            // for the form's own use.
            const auto shownColumns = [sizes] {
                QList<int> shown;
                for (int c = 0; c < 10; ++c)
                    if (!sizes->isColumnHidden(c))
                        shown << c;
                return shown;
            };
            QCOMPARE(shownColumns(), (QList<int>{0, 1, 2, 4, 5, 7, 8}));
            chooseGeometry(form, 1);
            QCOMPARE(shownColumns(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
            QCOMPARE(sizes->horizontalHeaderItem(2)->text(), QStringLiteral("Length 1\n(mm)"));
            QCOMPARE(sizes->horizontalHeaderItem(6)->text(),
                     QStringLiteral("Max. Allowable\nPipe Outer Width\nAlong Length 2\n(mm)"));
            chooseGeometry(form, 2);
            // A custom shape comes from its linework, so the dimensions, the wall and the
            // separation are hidden. The material, the nominal size, one pipe width and the
            // linework button remain.
            QCOMPARE(shownColumns(), (QList<int>{0, 1, 5, 8}));
            // The header of a column that the geometry does not use is emptied, so switching back
            // has to set it again.
            QCOMPARE(sizes->horizontalHeaderItem(2)->text(), QString());
            chooseGeometry(form, 0);
            QCOMPARE(sizes->horizontalHeaderItem(2)->text(), QStringLiteral("Diameter\n(mm)"));
            QCOMPARE(sizes->horizontalHeaderItem(3)->text(), QString());
            QCOMPARE(cellText(sizes, 0, 2), QStringLiteral("1234"));
            click(buttonOf(form, "pushButton_Cancel"));
        }};
        DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(catalog));
    }

    // A linework edited from a size row reaches that size on OK, and the all-sizes one the
    // catalog; each button reads "Edit" once its copy holds a path.
    void lineworkEditedFromTheForm()
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholes();
        DialogScript dialogs;
        // The returned callback runs after drawLine has returned, so it holds its own copy of x.
        // It types two points, (0, 0) and (x, 0), and accepts the editor.
        const auto drawLine = [](const QString &x) {
            return [x](QDialog *editor) {
                QTableWidget *table = editor->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
                typeIntoCell(table, 0, 1, QStringLiteral("0"));
                typeIntoCell(table, 0, 2, QStringLiteral("0"));
                typeIntoCell(table, 1, 1, x);
                typeIntoCell(table, 1, 2, QStringLiteral("0"));
                click(editor->findChild<QPushButton *>(QStringLiteral("pushButton_Ok")));
            };
        };
        // The first callback drives the catalog form. Its two clicks on linework buttons open
        // editors on top of it, and these take the second and third callbacks in that order.
        dialogs.forms = {[&](QDialog *form) {
                             QTableWidget *sizes = sizesOf(form);
                             click(qobject_cast<QPushButton *>(sizes->cellWidget(2, 8)));
                             // The click returns once the nested editor has closed, so the new
                             // button text can be read right after it.
                             QCOMPARE(qobject_cast<QPushButton *>(sizes->cellWidget(2, 8))->text(),
                                      QStringLiteral("Edit"));
                             click(buttonOf(form, "pushButton_OptLineworkAllSizes"));
                             QCOMPARE(buttonOf(form, "pushButton_OptLineworkAllSizes")->text(),
                                      QStringLiteral("Edit"));
                             click(buttonOf(form, "pushButton_Ok"));
                         },
                         drawLine(QStringLiteral("2")), drawLine(QStringLiteral("3"))};
        QCOMPARE(DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(catalog)),
                 int(QDialog::Accepted));
        // The dump lists element type and point: type 0 starts the path and type 1 is a line. The
        // two lineworks end at x = 2 and x = 3, so a mix-up of the size's path and the all-sizes
        // one would be seen.
        QCOMPARE(CatalogDump::path(catalog->m_ListRecords.at(2).m_Linework),
                 QStringLiteral("path[0:0,0 1:2,0] fill 0"));
        QCOMPARE(CatalogDump::path(catalog->m_Linework_AllSizes), QStringLiteral("path[0:0,0 1:3,0] fill 0"));
        // A neighbouring size must not receive the path drawn for another row.
        QVERIFY(catalog->m_ListRecords.at(1).m_Linework.isEmpty());
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file, so its generated code has to be compiled here.
MORNVALE_TEST(tst_NodeCatalogEditor);
#include "tst_NodeCatalogEditor.moc"
