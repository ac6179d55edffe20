// A catchment's areas per land use, typed in the user's land-area unit: the totals row follows
// every edit, and Ok stores the total area, the area-weighted coefficient and the areas in one
// undo step. The land use manager can be run from inside; the table is then rebuilt from what the
// project stores.
#include "Data/Data_ProjectOptions.h"
#include "Forms/FormsFixture.h"
#include "Forms/LandUseFixture.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_CatchmentLandUseEditor.h"
#include "Support/TestRegistry.h"

#include <QLayout>
#include <QTableWidget>
#include <QUndoStack>

using namespace CatalogFormInput;

namespace {

QTableWidget *areaTable(QDialog *form)
{
    return formWidget<QTableWidget>(form, "tableWidget");
}

QPushButton *editorButton(QDialog *form, const char *name)
{
    return formWidget<QPushButton>(form, name);
}

// Name, coefficient and area of every row, the totals row last.
QStringList areaRows(QDialog *form)
{
    // The totals row is an ordinary table row, so rowCount() includes it. With three land uses the
    // result has four entries, and the tests read index 3 as the totals.
    QTableWidget *table = areaTable(form);
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << cellText(table, row, 0) + QLatin1Char('|') + cellText(table, row, 1) + QLatin1Char('|') +
                    cellText(table, row, 2);
    return rows;
}

// The tolerance is relative above 1 and absolute below it: an expected 123.956 allows a difference
// of about 1.2e-7, an expected 0.0 allows 1e-9. Without the floor of 1.0 an expected zero would
// demand exact equality. A NaN value fails, because its comparison is false.
bool near(double value, double expected)
{
    return qAbs(value - expected) <= 1e-9 * qMax(1.0, qAbs(expected));
}

} // namespace

// Qt Test runs the private slots as tests, feeding a slot from the _data slot of the same name
// where there is one. Each test builds its own LandUseFixture. Apart from formOpensAsDescribed,
// they reach the editor through editCatchment and work it from handlers queued beforehand in
// dialogs.forms. The class carries Q_OBJECT inside a .cpp, so the .moc include at the end of the
// file has to stay.
class tst_CatchmentLandUseEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, also when a check has
    // failed. The land-area unit is a static that okStoresTotalsInOneStep changes; left at square
    // metres it would break later tests that expect hectares, such as the "Area (ha)" header
    // check.
    void cleanup()
    {
        Data_ProjectOptions::setDefaultOptions();
    }

    // Areas typed on Lawn (0.25), Roof (0.9) and Impervious (0.9) of a catchment that had 1 ha of
    // lawn, an area of 9 and a coefficient of 0.1.
    void okStoresTotalsInOneStep_data()
    {
        QTest::addColumn<quint16>("landAreaUnits");
        // One entry per land use row; an empty string leaves that cell as it was.
        QTest::addColumn<QStringList>("typed");
        // The three land use areas and their total as displayed, then the coefficient of the
        // totals row: five texts for three land uses.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("runoffCoef");
        // The expected areas are in hectares whatever unit is typed, as are the values in the
        // "area" column.
        QTest::addColumn<QList<double>>("areas");

        // (2 x 0.25 + 3 x 0.9) / 5 = 0.64.
        QTest::newRow("hectares") << quint16(LandSurfaceAreaUnitCodes::Hectares) << QStringList{"2", "3", ""}
                                  << QStringList{"2.000", "3.000", "0.000", "5.000", "0.64"} << 5.0 << 0.64
                                  << QList<double>{2.0, 3.0, 0.0};
        // Same catchment as the hectares row, entered in the other unit: 20000 / 10000 = 2.0 ha
        // and 30000 / 10000 = 3.0 ha. The cells show one decimal here instead of three, while the
        // stored values must match the hectares row.
        QTest::newRow("square metres")
            << quint16(LandSurfaceAreaUnitCodes::SquareMetres) << QStringList{"20000", "30000", ""}
            << QStringList{"20000.0", "30000.0", "0.0", "50000.0", "0.64"} << 5.0 << 0.64
            << QList<double>{2.0, 3.0, 0.0};
        // Stored as shown.
        QTest::newRow("shown decimals")
            << quint16(LandSurfaceAreaUnitCodes::Hectares) << QStringList{"1.23456", "", ""}
            << QStringList{"1.235", "0.000", "0.000", "1.235", "0.25"} << 1.235 << 0.25
            << QList<double>{1.235, 0.0, 0.0};
        // Read at single precision: 123.4565 is 123.45649719 as a float.
        QTest::newRow("single precision")
            << quint16(LandSurfaceAreaUnitCodes::Hectares) << QStringList{"123.4565", "", "0.5"}
            << QStringList{"123.456", "0.000", "0.500", "123.956", "0.25"} << 123.956
            << (123.456 * 0.25 + 0.5 * 0.9) / 123.956 << QList<double>{123.456, 0.0, 0.5};
        // The typed 0 replaces the 1 ha of lawn, so the total is zero and the weighted mean would
        // be 0 / 0. The coefficient is expected to be 0, not NaN.
        QTest::newRow("all zero") << quint16(LandSurfaceAreaUnitCodes::Hectares) << QStringList{"0", "", ""}
                                  << QStringList{"0.000", "0.000", "0.000", "0.000", "0.00"} << 0.0 << 0.0
                                  << QList<double>{0.0, 0.0, 0.0};
    }

    void okStoresTotalsInOneStep()
    {
        QFETCH(quint16, landAreaUnits);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(double, area);
        QFETCH(double, runoffCoef);
        QFETCH(QList<double>, areas);
        LandUseFixture f;
        // The unit has to be in place before the editor opens, as the typed and shown texts of the
        // row are written in it.
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = landAreaUnits;
        // The stored area of 9 and coefficient of 0.1 deliberately disagree with 1 ha of lawn, so
        // the checks after Ok can only pass if both were recalculated from the table.
        Data_Component_Catchment *catchment =
            LandUseFixture::catchment(*f.baseNet, "C1", 9.0, 0.1, {1.0, 0.0, 0.0});
        // The undo stack has to start empty, or the count of one step checked below would say
        // nothing about the editor.
        QVERIFY(!CommandManager::canUndo());

        // The handler runs while editCatchment has the dialog open. It captures locals by
        // reference, so those must outlive that call. A failing QCOMPARE in here returns from the
        // lambda only, not from the test function.
        f.gui.dialogs.forms = {[&](QDialog *form) {
            QTableWidget *table = areaTable(form);
            for (int row = 0; row < typed.size(); ++row)
                if (!typed.at(row).isEmpty())
                    typeIntoCell(table, row, 2, typed.at(row));
            QStringList texts;
            // Rows 0 to 2 are the land uses and row 3 the totals. They are read before Ok is
            // clicked, which shows that the totals follow the typing itself.
            for (int row = 0; row < 4; ++row)
                texts << cellText(table, row, 2);
            texts << cellText(table, 3, 1);
            QCOMPARE(texts, shown);
            click(editorButton(form, "pushButton_Ok"));
        }};
        Form_CatchmentLandUseEditor::editCatchment(catchment->id(), nullptr);
        QCOMPARE(f.gui.dialogs.formsRun, QStringList{"Form_CatchmentLandUseEditor"});
        QVERIFY(f.gui.popUps.messages.isEmpty());
        QVERIFY2(near(catchment->area(), area), qPrintable(QString::number(catchment->area(), 'g', 17)));
        QVERIFY2(near(catchment->runoffCoef_Raw(), runoffCoef),
                 qPrintable(QString::number(catchment->runoffCoef_Raw(), 'g', 17)));
        const QList<double> stored = catchment->listLandUseAreas();
        // The sizes are compared first so that stored.at(i) below can't run past the end of a
        // shorter list.
        QCOMPARE(stored.size(), areas.size());
        for (int i = 0; i < areas.size(); ++i)
            QVERIFY2(near(stored.at(i), areas.at(i)), qPrintable(QString::number(stored.at(i), 'g', 17)));

        // One step must cover all three values: a single undo brings back the area, the
        // coefficient and the list, and leaves nothing further to undo.
        QCOMPARE(f.base->m_UndoStack->count(), 1);
        QCOMPARE(f.base->m_UndoStack->undoText(), QStringLiteral("Catchment areas"));
        CommandManager::undoCommand();
        QCOMPARE(catchment->area(), 9.0);
        QCOMPARE(catchment->runoffCoef_Raw(), 0.1);
        QCOMPARE(catchment->listLandUseAreas(), (QList<double>{1.0, 0.0, 0.0}));
        QVERIFY(!CommandManager::canUndo());
    }

    // A negative area or one that is no number is reported at once and at Ok; the totals read
    // "N/A" and nothing is stored.
    void invalidAreasAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // "-1" does parse as a number, so the cell shows it with three decimals; the other inputs
        // stay as typed.
        QTest::newRow("negative") << "-1"
                                  << "-1.000";
        QTest::newRow("letters") << "abc"
                                 << "abc";
        // QString's number conversion accepts "nan" and "inf" as valid, so a check that conversion
        // succeeded would let both through. These two rows require the value to be finite as well.
        QTest::newRow("nan") << "nan"
                             << "nan";
        QTest::newRow("infinite") << "inf"
                                  << "inf";
    }

    void invalidAreasAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        LandUseFixture f;
        Data_Component_Catchment *catchment =
            LandUseFixture::catchment(*f.baseNet, "C1", 1.0, 0.25, {1.0, 0.0, 0.0});
        f.gui.dialogs.forms = {[&](QDialog *form) {
            QTableWidget *table = areaTable(form);
            typeIntoCell(table, 1, 2, typed);
            // Ok has not been clicked yet, so this message comes from the edit alone.
            QCOMPARE(f.gui.popUps.messages.size(), 1);
            QCOMPARE(areaRows(form).at(1), "Roof|0.90|" + shown);
            QCOMPARE(areaRows(form).at(3), QStringLiteral("Total:|N/A|N/A"));
            // Ok must leave the dialog open when an area is invalid. Cancel then closes it, so
            // that editCatchment can return.
            click(editorButton(form, "pushButton_Ok"));
            QVERIFY(form->isVisible());
            click(editorButton(form, "pushButton_Cancel"));
        }};
        Form_CatchmentLandUseEditor::editCatchment(catchment->id(), nullptr);
        // One message from the edit and one from Ok. Both name row 2 because the text counts from
        // 1, while the cell was typed at index 1.
        QCOMPARE(f.gui.popUps.messages.size(), 2);
        for (const PopUpRecorder::Message &message : std::as_const(f.gui.popUps.messages)) {
            QCOMPARE(message.title, QStringLiteral("Error"));
            QCOMPARE(message.text, QStringLiteral("Invalid area entered on row 2"));
            QCOMPARE(message.level, 3);
        }
        QCOMPARE(catchment->listLandUseAreas(), (QList<double>{1.0, 0.0, 0.0}));
        QCOMPARE(catchment->area(), 1.0);
        QVERIFY(!CommandManager::canUndo());
    }

    // Without land uses only the totals row is left; Ok stores nothing but zeros.
    void projectWithoutLandUses()
    {
        LandUseFixture f;
        // The list is emptied before the catchment is created, so its empty area list matches the
        // project's land uses.
        f.landUses().clear();
        Data_Component_Catchment *catchment = LandUseFixture::catchment(*f.baseNet, "C1", 3.0, 0.5, {});
        f.gui.dialogs.forms = {[&](QDialog *form) {
            // With no rows to add up, the coefficient reads 0.00 instead of the result of a
            // division by zero.
            QCOMPARE(areaRows(form), QStringList{"Total:|0.00|0.000"});
            click(editorButton(form, "pushButton_Ok"));
        }};
        Form_CatchmentLandUseEditor::editCatchment(catchment->id(), nullptr);
        // The former 3.0 and 0.5 are overwritten, and the undo text below shows that this too is
        // an undoable step.
        QCOMPARE(catchment->area(), 0.0);
        QCOMPARE(catchment->runoffCoef_Raw(), 0.0);
        QVERIFY(catchment->listLandUseAreas().isEmpty());
        QCOMPARE(f.base->m_UndoStack->undoText(), QStringLiteral("Catchment areas"));
    }

    // The land use manager opened from the editor: its Ok carries the stored areas to the new list
    // and the table shows them; Cancel too rebuilds the table, dropping what was typed.
    void landUseManagerFromTheEditor()
    {
        LandUseFixture f;
        Data_Component_Catchment *catchment =
            LandUseFixture::catchment(*f.baseNet, "C1", 1.5, 0.4667, {1.0, 0.5, 0.0});
        // The handlers are listed in the order the dialogs open: the editor, then the manager
        // twice. The manager's handlers run nested inside the first one, during its two clicks on
        // pushButton_LandUseManager.
        f.gui.dialogs.forms = {
            [&](QDialog *form) {
                // Row 0 is Lawn at this point. The 7 must be gone once the manager closes, with
                // Lawn back at its stored 1.000.
                typeIntoCell(areaTable(form), 0, 2, QStringLiteral("7"));
                click(editorButton(form, "pushButton_LandUseManager"));
                // (0.25 x 1 + 0.9 x 0.5) / 1.5 = 0.4667.
                QCOMPARE(areaRows(form),
                         (QStringList{"Gravel|0.50|0.000", "Lawn|0.25|1.000", "Roofs|0.90|0.500",
                                      "Impervious|0.90|0.000", "Total:|0.47|1.500"}));
                // Row 0 is now Gravel, which the manager inserted above Lawn. The manager is
                // cancelled this time, and the typed 2 must still disappear.
                typeIntoCell(areaTable(form), 0, 2, QStringLiteral("2"));
                click(editorButton(form, "pushButton_LandUseManager"));
                QCOMPARE(areaRows(form).first(), QStringLiteral("Gravel|0.50|0.000"));
                QCOMPARE(areaRows(form).last(), QStringLiteral("Total:|0.47|1.500"));
                // Typed after the last visit to the manager, so nothing rebuilds the table before
                // Ok and this value is the one stored.
                typeIntoCell(areaTable(form), 0, 2, QStringLiteral("0.5"));
                click(editorButton(form, "pushButton_Ok"));
            },
            [](QDialog *manager) {
                QTableWidget *table = manager->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
                // The rename comes first, while Roof is still at row 1; the insertion moves it
                // down. Its 0.5 ha must follow it under the new name.
                typeIntoCell(table, 1, 0, QStringLiteral("Roofs"));
                // The current cell decides where the new row goes: with row 0 selected, the row
                // appears at index 0 and is filled in there.
                clickCell(table, 0, 0);
                click(manager->findChild<QPushButton *>(QStringLiteral("pushButton_InsertRow")));
                typeIntoCell(table, 0, 0, QStringLiteral("Gravel"));
                typeIntoCell(table, 0, 1, QStringLiteral("0.5"));
                click(manager->findChild<QPushButton *>(QStringLiteral("pushButton_Ok")));
            },
            [](QDialog *manager) {
                click(manager->findChild<QPushButton *>(QStringLiteral("pushButton_Cancel")));
            }};
        Form_CatchmentLandUseEditor::editCatchment(catchment->id(), nullptr);
        QCOMPARE(f.gui.dialogs.formsRun,
                 (QStringList{"Form_CatchmentLandUseEditor", "Form_LandUseManager", "Form_LandUseManager"}));
        QVERIFY(f.gui.popUps.messages.isEmpty());
        // 0.5 ha of gravel added: (0.5 x 0.5 + 0.25 x 1 + 0.9 x 0.5) / 2 = 0.475.
        QCOMPARE(catchment->listLandUseAreas(), (QList<double>{0.5, 1.0, 0.5, 0.0}));
        QVERIFY(near(catchment->area(), 2.0));
        QVERIFY(near(catchment->runoffCoef_Raw(), 0.475));
        QCOMPARE(f.base->m_UndoStack->undoText(), QStringLiteral("Catchment areas"));
    }

    // Opened by id: only a catchment of the current scenario gets the editor.
    void openedByCatchmentId()
    {
        LandUseFixture f;
        Data_Component_Catchment *here =
            LandUseFixture::catchment(*f.baseNet, "C1", 1.0, 0.25, {1.0, 0.0, 0.0});
        f.addScenario("Other");
        Data_Component_Catchment *there =
            LandUseFixture::catchment(*f.otherNet, "C2", 1.0, 0.25, {1.0, 0.0, 0.0});
        Form_CatchmentLandUseEditor::editCatchment(there->id(), nullptr);
        Form_CatchmentLandUseEditor::editCatchment(ComponentID(), nullptr);
        // Neither the catchment of the other scenario nor a default-constructed id may open a
        // form. No handler is queued for these two calls.
        QVERIFY(f.gui.dialogs.formsRun.isEmpty());
        f.gui.dialogs.forms = {[](QDialog *form) { click(editorButton(form, "pushButton_Cancel")); }};
        Form_CatchmentLandUseEditor::editCatchment(here->id(), GuiManager::mainWindow());
        QCOMPARE(f.gui.dialogs.formsRun, QStringList{"Form_CatchmentLandUseEditor"});
    }

    void formOpensAsDescribed()
    {
        LandUseFixture f;
        // The stored 0.64 doesn't fit the areas given, so the 0.47 expected in the totals row
        // below shows that the coefficient is calculated from the rows and not read from the
        // catchment.
        Data_Component_Catchment *catchment =
            LandUseFixture::catchment(*f.baseNet, "C1", 3.0, 0.64, {2.0, 1.0});
        // Built directly instead of through editCatchment, so the form is shown without blocking
        // and can be inspected here without a queued handler.
        Form_CatchmentLandUseEditor form(catchment, nullptr);
        form.show();
        // Size and focus are checked only after the window is exposed, since showing a window is
        // asynchronous on some platforms.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.objectName(), QStringLiteral("Form_CatchmentLandUseEditor"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Edit Catchment Land Use Areas"));
        QVERIFY(form.isModal());
        QCOMPARE(form.size(), QSize(363, 418));
        QCOMPARE(form.focusWidget(), form.findChild<QWidget *>(QStringLiteral("pushButton_Ok")));
        QCOMPARE(editorButton(&form, "pushButton_Cancel")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(editorButton(&form, "pushButton_LandUseManager")->focusPolicy(), Qt::NoFocus);

        QTableWidget *table = areaTable(&form);
        QStringList headers;
        for (int column = 0; column < 3; ++column)
            headers << table->horizontalHeaderItem(column)->text();
        QCOMPARE(headers, (QStringList{"Land Use", "Runoff Coef.", "Area (ha)"}));
        QCOMPARE(table->columnWidth(0), 150);
        QCOMPARE(table->columnWidth(1), 75);
        QCOMPARE(table->columnWidth(2), 75);
        // The list is one short: Impervious reads as 0. (0.25 x 2 + 0.9 x 1) / 3 = 0.4667.
        QCOMPARE(areaRows(&form), (QStringList{"Lawn|0.25|2.000", "Roof|0.90|1.000", "Impervious|0.90|0.000",
                                               "Total:|0.47|3.000"}));
        // In the land use rows only the area can be edited; name and coefficient are greyed and
        // read-only here.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                QVERIFY(!(table->item(row, column)->flags() & Qt::ItemIsEditable));
                QCOMPARE(table->item(row, column)->foreground().color(), QColor(Qt::darkGray));
            }
            QVERIFY(table->item(row, 2)->flags() & Qt::ItemIsEditable);
            QCOMPARE(table->item(row, 2)->textAlignment(), int(Qt::AlignCenter));
        }
        // The totals are calculated, so none of their cells may be editable.
        for (int column = 0; column < 3; ++column) {
            QVERIFY(!(table->item(3, column)->flags() & Qt::ItemIsEditable));
            QCOMPARE(table->item(3, column)->font().weight(), QFont::Bold);
        }
        QCOMPARE(table->item(3, 1)->textAlignment(), int(Qt::AlignCenter));

        // The opening size is only a starting point: a fixed-size form would not take the new one.
        form.resize(500, 600);
        QCOMPARE(form.size(), QSize(500, 600));
        for (const char *name :
             {"tableWidget", "pushButton_LandUseManager", "pushButton_Ok", "pushButton_Cancel"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
        for (const char *name : {"verticalLayout", "horizontalLayout"})
            QVERIFY2(form.findChild<QLayout *>(QLatin1String(name)), name);
        // Binding by name relies on slots called on_<object name>_<signal>. Renaming a button or
        // its slot would still compile but leave the button without effect.
        verifySlotsBoundByName(&form, {"on_pushButton_Ok_clicked", "on_pushButton_Cancel_clicked",
                                       "on_pushButton_LandUseManager_clicked"});
    }
};

MORNVALE_TEST(tst_CatchmentLandUseEditor);
#include "tst_CatchmentLandUseEditor.moc"
