// The stage-storage editor shows a storage area's table as stored (depths, or elevations under the
// absolute reference) beside each row's absolute elevation, and Ok applies a sound table as one
// undoable "Edit storage table" step: points from the first row on, both values filled, areas not
// below zero, elevations rising. Ok without a change makes no step, whatever the units.
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Forms/FormConventions.h"
#include "Forms/FormsFixture.h"
#include "Forms/TableEditing.h"
#include "GUI/GuiManager.h"
#include "Support/TestRegistry.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QUndoStack>

namespace {

QTableWidget *stageTable(QDialog *form)
{
    return formWidget<QTableWidget>(form, "tableWidget_StageStorage");
}

QStringList headers(QTableWidget *table)
{
    return {table->horizontalHeaderItem(0)->text(), table->horizontalHeaderItem(1)->text(),
            table->horizontalHeaderItem(2)->text()};
}

QList<QStringList> shownRows(QTableWidget *table, int count)
{
    QList<QStringList> rows;
    for (int row = 0; row < count; ++row)
        rows.append({cellText(table, row, 0), cellText(table, row, 1), cellText(table, row, 2)});
    return rows;
}

// A new project with one storage area whose bottom is fixed at 100 m, holding the table, and no
// undo history.
Data_Component_StorageArea *storageAreaWithTable(GuiFixture &fixture, const QList<double> &elevations,
                                                 const QList<double> &areas)
{
    using namespace CommandManager::Data;
    if (!fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")))
        return nullptr;
    const ComponentID id = StorageArea::create(QPointF(10, 10));
    StorageArea::bottomRelativeTo(id, BottomRelativeToCodes::FixedElevation);
    StorageArea::fixedBottomElevation(id, 100.0);
    StorageArea::editTable(id, elevations, areas);
    CommandManager::clearCommands();
    return ProgramManager::activeProject()->currentScenario()->listStorageAreas().first();
}

// Opens the editor as the storage area's panel does, with the script.
void openEditor(GuiFixture &fixture, const Data_Component_StorageArea *storageArea,
                const DialogScript::FormScript &script)
{
    fixture.dialogs.forms = {script};
    GuiManager::openForm_StageStorageTable(storageArea->id());
    QCOMPARE(fixture.dialogs.formsRun, QStringList({"Form_StageStorageTable"}));
}

} // namespace

class tst_StageStorageTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Depths beside their absolute elevations (fixed bottom 100 m): 1.5 m deep stands at 101.50 m.
    // The absolute column follows a typed depth once the current cell moves; a typed text that is
    // no number is wiped then.
    void showsDepthsBesideElevations()
    {
        GuiFixture fixture;
        Data_Component_StorageArea *storageArea = storageAreaWithTable(fixture, {0.0, 1.5}, {10.0, 250.126});
        QVERIFY(storageArea);
        openEditor(fixture, storageArea, [](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit Stage-Storage Table"));
            QTableWidget *table = stageTable(form);
            QCOMPARE(table->rowCount(), 100);
            QVERIFY(!table->isColumnHidden(0));
            QCOMPARE(headers(table), QStringList({"Elevation (m)", "Depth (m)", "Area (m²)"}));
            QCOMPARE(shownRows(table, 3), QList<QStringList>({{"100.00", "0.00", "10.00"},
                                                              {"101.50", "1.50", "250.13"},
                                                              {"", "", ""}}));
            const QTableWidgetItem *absolute = table->item(0, 0);
            QCOMPARE(absolute->background().color(), QColor(240, 240, 240));
            QVERIFY(!(absolute->flags() & Qt::ItemIsEditable));
            QVERIFY(!(absolute->flags() & Qt::ItemIsSelectable));
            QCOMPARE(table->item(1, 2)->textAlignment(), int(Qt::AlignCenter));

            typeIntoCell(table, 2, 1, QStringLiteral("2.256"));
            typeIntoCell(table, 2, 2, QStringLiteral("abc"));
            QCOMPARE(cellText(table, 2, 0), QStringLiteral("102.26"));
            QCOMPARE(cellText(table, 2, 1), QStringLiteral("2.26"));
            clickCell(table, 3, 1);
            QCOMPARE(cellText(table, 2, 2), QString());
            clickButton(form, "pushButton_Cancel");
        });
        QCOMPARE(storageArea->listElevations_Relative(), QList<double>({0.0, 1.5}));
        QVERIFY(!CommandManager::canUndo());
    }

    // Under the absolute reference the stored values are elevations: the computed column is hidden.
    void absoluteReferenceHidesTheComputedColumn()
    {
        GuiFixture fixture;
        Data_Component_StorageArea *storageArea = storageAreaWithTable(fixture, {0.0, 1.5}, {10.0, 250.0});
        QVERIFY(storageArea);
        CommandManager::Data::StorageArea::bottomRelativeTo(storageArea->id(), BottomRelativeToCodes::AbsoluteElevations);
        openEditor(fixture, storageArea, [](QDialog *form) {
            QTableWidget *table = stageTable(form);
            QVERIFY(table->isColumnHidden(0));
            QCOMPARE(headers(table), QStringList({"Elevation (m)", "Elevation (m)", "Area (m²)"}));
            QCOMPARE(shownRows(table, 2),
                     QList<QStringList>({{"100.00", "100.00", "10.00"}, {"101.50", "101.50", "250.00"}}));
            clickButton(form, "pushButton_Cancel");
        });
    }

    // Typed into a cleared table: each failing table gives the first failure's message and keeps
    // the dialog open with nothing applied; a sound one, or an empty one, is one undoable step.
    void okChecks_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<double>>("elevations");
        QTest::addColumn<QList<double>>("areas");
        QTest::newRow("empty row before a point") << QList<QStringList>({{"", ""}, {"1", "10"}, {"2", "20"}})
                                                  << "Input separated by empty rows (Row 2)" << QList<double>()
                                                  << QList<double>();
        QTest::newRow("one point") << QList<QStringList>({{"1", "10"}})
                                   << "There must be at least two points on the table" << QList<double>()
                                   << QList<double>();
        QTest::newRow("equal elevations") << QList<QStringList>({{"0", "0"}, {"1", "10"}, {"1", "20"}})
                                          << "Elevation must increase (Row 3)" << QList<double>() << QList<double>();
        QTest::newRow("area missing") << QList<QStringList>({{"0", "0"}, {"1", ""}}) << "Value missing (Row 2)"
                                      << QList<double>() << QList<double>();
        QTest::newRow("negative area") << QList<QStringList>({{"0", "0"}, {"1", "-5"}})
                                       << "Area cannot be less than zero (Row 2)" << QList<double>()
                                       << QList<double>();
        // The last cell typed is still current, so it is read as typed.
        QTest::newRow("letters in a cell") << QList<QStringList>({{"0", "0"}, {"1", "ten"}})
                                           << "Incorrect value (Row 2)" << QList<double>() << QList<double>();
        QTest::newRow("infinite area") << QList<QStringList>({{"0", "0"}, {"1", "inf"}}) << "Incorrect value (Row 2)"
                                       << QList<double>() << QList<double>();
        QTest::newRow("empty table") << QList<QStringList>() << "" << QList<double>() << QList<double>();
        QTest::newRow("sound, rounded as shown, area zero")
            << QList<QStringList>({{"0", "0"}, {"0.504", "12.346"}, {"2", "300"}}) << ""
            << QList<double>({0.0, 0.5, 2.0}) << QList<double>({0.0, 12.35, 300.0});
    }

    void okChecks()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        QFETCH(QList<double>, elevations);
        QFETCH(QList<double>, areas);
        GuiFixture fixture;
        Data_Component_StorageArea *storageArea = storageAreaWithTable(fixture, {0.0, 3.0}, {50.0, 80.0});
        QVERIFY(storageArea);
        fixture.popUps.messages.clear();
        openEditor(fixture, storageArea, [&](QDialog *form) {
            clickButton(form, "pushButton_Clear");
            typeRows(stageTable(form), rows, 1);
            clickButton(form, "pushButton_Ok");
            if (message.isEmpty())
                return;
            QVERIFY(form->isVisible());
            QCOMPARE(fixture.popUps.messages.size(), 1);
            QCOMPARE(fixture.popUps.messages.last().title, QStringLiteral("Input error"));
            QCOMPARE(fixture.popUps.messages.last().text, message);
            QCOMPARE(fixture.popUps.messages.last().level, 2);
            clickButton(form, "pushButton_Cancel");
        });
        if (!message.isEmpty()) {
            QCOMPARE(storageArea->listElevations_Relative(), QList<double>({0.0, 3.0}));
            QVERIFY(!CommandManager::canUndo());
            return;
        }
        QCOMPARE(storageArea->listElevations_Relative(), elevations);
        QCOMPARE(storageArea->listAreas(), areas);
        QUndoStack *stack = ProgramManager::activeProject()->currentScenario()->m_UndoStack;
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("Edit storage table"));
        CommandManager::undoCommand();
        QCOMPARE(storageArea->listElevations_Relative(), QList<double>({0.0, 3.0}));
        QCOMPARE(storageArea->listAreas(), QList<double>({50.0, 80.0}));
    }

    // Stored values with more digits than shown (here feet against stored metres) come back as
    // stored when Ok finds their cells unchanged: no step. An edited cell alone takes its typed
    // value: 500 ft² = 500 × 0.3048² m² = 46.45152 m².
    void unchangedCellsKeepTheirStoredValues()
    {
        GuiFixture fixture;
        Data_Component_StorageArea *storageArea =
            storageAreaWithTable(fixture, {0.0, 1.2345678}, {12.3456789, 123.456789});
        QVERIFY(storageArea);
        Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Imperial;
        openEditor(fixture, storageArea, [](QDialog *form) {
            QCOMPARE(headers(stageTable(form)), QStringList({"Elevation (ft)", "Depth (ft)", "Area (ft²)"}));
            // 1.2345678 m = 4.0504 ft; 123.456789 m² = 1328.878 ft².
            QCOMPARE(shownRows(stageTable(form), 2).last().mid(1), QStringList({"4.05", "1328.88"}));
            clickCell(stageTable(form), 1, 1);
            clickButton(form, "pushButton_Ok");
        });
        QVERIFY(!CommandManager::canUndo());
        QCOMPARE(storageArea->listElevations_Relative(), QList<double>({0.0, 1.2345678}));

        fixture.dialogs.formsRun.clear();
        openEditor(fixture, storageArea, [](QDialog *form) {
            typeIntoCell(stageTable(form), 1, 2, QStringLiteral("500"));
            clickCell(stageTable(form), 0, 1);
            clickButton(form, "pushButton_Ok");
        });
        QVERIFY(CommandManager::canUndo());
        QCOMPARE(storageArea->listElevations_Relative(), QList<double>({0.0, 1.2345678}));
        QCOMPARE(storageArea->listAreas().first(), 12.3456789);
        QVERIFY(qAbs(storageArea->listAreas().last() - 46.45152) < 1e-9);
    }

    // Insert Row moves the points from the current row down; Delete Row moves them up and adds an
    // empty 100th row. A table of more than 100 points shows and keeps all of them.
    void rowsMoveAndLongTablesStayWhole()
    {
        GuiFixture fixture;
        QList<double> elevations;
        QList<double> areas;
        for (int i = 0; i < 120; ++i) {
            elevations.append(0.25 * i);
            areas.append(10.0 * i);
        }
        Data_Component_StorageArea *storageArea = storageAreaWithTable(fixture, {0.0, 1.0, 2.0}, {0.0, 10.0, 20.0});
        QVERIFY(storageArea);
        openEditor(fixture, storageArea, [](QDialog *form) {
            QTableWidget *table = stageTable(form);
            clickCell(table, 1, 2);
            clickButton(form, "pushButton_InsertRow");
            QCOMPARE(table->rowCount(), 100);
            QCOMPARE(shownRows(table, 4), QList<QStringList>({{"100.00", "0.00", "0.00"},
                                                              {"", "", ""},
                                                              {"101.00", "1.00", "10.00"},
                                                              {"102.00", "2.00", "20.00"}}));
            clickCell(table, 2, 2);
            clickButton(form, "pushButton_DeleteRow");
            QCOMPARE(table->rowCount(), 100);
            QCOMPARE(table->currentRow(), 2);
            QCOMPARE(shownRows(table, 3),
                     QList<QStringList>({{"100.00", "0.00", "0.00"}, {"", "", ""}, {"102.00", "2.00", "20.00"}}));
            clickCell(table, 1, 2);
            clickButton(form, "pushButton_DeleteRow");
            clickButton(form, "pushButton_Ok");
        });
        QCOMPARE(storageArea->listElevations_Relative(), QList<double>({0.0, 2.0}));
        QCOMPARE(storageArea->listAreas(), QList<double>({0.0, 20.0}));

        CommandManager::Data::StorageArea::editTable(storageArea->id(), elevations, areas);
        CommandManager::clearCommands();
        fixture.dialogs.formsRun.clear();
        openEditor(fixture, storageArea, [](QDialog *form) {
            QCOMPARE(stageTable(form)->rowCount(), 120);
            QCOMPARE(shownRows(stageTable(form), 120).last(), QStringList({"129.75", "29.75", "1190.00"}));
            clickButton(form, "pushButton_Ok");
        });
        QVERIFY(!CommandManager::canUndo());
        QCOMPARE(storageArea->listElevations_Relative(), elevations);
    }

    // A table of 100 points has no empty row to push down: Insert Row says so and moves nothing, and
    // Ok keeps every point. Once a row is deleted, Insert Row works again.
    void insertIntoAFullTableKeepsEveryPoint()
    {
        GuiFixture fixture;
        QList<double> elevations;
        QList<double> areas;
        for (int i = 0; i < 100; ++i) {
            elevations.append(0.5 * i);
            areas.append(20.0 * i);
        }
        Data_Component_StorageArea *storageArea = storageAreaWithTable(fixture, elevations, areas);
        QVERIFY(storageArea);
        fixture.popUps.messages.clear();
        openEditor(fixture, storageArea, [&fixture](QDialog *form) {
            QTableWidget *table = stageTable(form);
            clickCell(table, 5, 1);
            clickButton(form, "pushButton_InsertRow");
            QCOMPARE(table->rowCount(), 100);
            QCOMPARE(shownRows(table, 100).at(5), QStringList({"102.50", "2.50", "100.00"}));
            QCOMPARE(shownRows(table, 100).last(), QStringList({"149.50", "49.50", "1980.00"}));
            QCOMPARE(fixture.popUps.messages.size(), 1);
            QCOMPARE(fixture.popUps.messages.first().title, QStringLiteral("Input error"));
            QCOMPARE(fixture.popUps.messages.first().text,
                     QStringLiteral("The last row holds a point: delete a row before inserting one."));
            QCOMPARE(fixture.popUps.messages.first().level, 2);
            clickButton(form, "pushButton_Ok");
        });
        QVERIFY(!CommandManager::canUndo());
        QCOMPARE(storageArea->listElevations_Relative(), elevations);
        QCOMPARE(storageArea->listAreas(), areas);

        fixture.dialogs.formsRun.clear();
        openEditor(fixture, storageArea, [](QDialog *form) {
            QTableWidget *table = stageTable(form);
            clickCell(table, 99, 1);
            clickButton(form, "pushButton_DeleteRow");
            clickCell(table, 5, 1);
            clickButton(form, "pushButton_InsertRow");
            QCOMPARE(shownRows(table, 7).mid(4),
                     QList<QStringList>({{"102.00", "2.00", "80.00"}, {"", "", ""}, {"102.50", "2.50", "100.00"}}));
            QCOMPARE(shownRows(table, 100).last(), QStringList({"149.00", "49.00", "1960.00"}));
            clickButton(form, "pushButton_Cancel");
        });
        QCOMPARE(fixture.popUps.messages.size(), 1);
    }

    // An ID that names no storage area of the current scenario opens nothing.
    void unknownStorageAreaOpensNothing()
    {
        GuiFixture fixture;
        QVERIFY(fixture.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        const ComponentID node = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        GuiManager::openForm_StageStorageTable(node);
        QVERIFY(fixture.dialogs.formsRun.isEmpty());
    }

    // The generated form: its initial size, its nesting, spacers and texts (translated under the
    // form's own name), and a bound object for every slot.
    void formDescription()
    {
        GuiFixture fixture;
        Data_Component_StorageArea *storageArea = storageAreaWithTable(fixture, {}, {});
        QVERIFY(storageArea);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
        FormTranslationRecorder translations;
        openEditor(fixture, storageArea, [&](QDialog *form) {
            QCOMPARE(form->size(), QSize(466, 402));
            QVERIFY(form->isModal());
            QVERIFY(!form->windowIcon().isNull());
            QCOMPARE(formLayoutTree(form->layout()),
                     QStringLiteral("verticalLayout_2[horizontalLayout[tableWidget_StageStorage, verticalLayout["
                                    "pushButton_InsertRow, pushButton_DeleteRow, pushButton_Clear, |20x25|]], "
                                    "horizontalLayout_2[<->40x20, pushButton_Ok, pushButton_Cancel]]"));
            QStringList texts = translations.texts(QStringLiteral("Form_StageStorageTable"));
            texts.sort();
            QCOMPARE(texts, QStringList({"Cancel", "Clear", "Delete Row", "Dialog", "Insert Row", "Ok"}));
            QCOMPARE(formSlotsWithoutObject(form), QStringList());
            QTableWidget *table = stageTable(form);
            QCOMPARE(table->minimumSize(), QSize(345, 300));
            QCOMPARE(table->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            QCOMPARE(table->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        });
    }
};

MORNVALE_TEST(tst_StageStorageTable);
#include "tst_StageStorageTable.moc"
