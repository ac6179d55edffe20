#pragma once

#include "CatalogFormInput.h"
#include "Data/Storm/Data_StormManager.h"
#include "Design/DesignFixture.h"
#include "Formulas/Rational.h"
#include "GUI/DialogSeam.h"
#include "Support/DialogScript.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

// What the user does in a catalog editor before OK.
using CatalogEdit = std::function<void(QDialog *form)>;
Q_DECLARE_METATYPE(CatalogEdit)

namespace CatalogFormInput {

inline QTableWidget *tableOf(QDialog *form, const char *name)
{
    return form->findChild<QTableWidget *>(QLatin1String(name));
}

inline QPushButton *buttonOf(QDialog *form, const char *name)
{
    return form->findChild<QPushButton *>(QLatin1String(name));
}

inline QTableWidget *materialsOf(QDialog *form)
{
    return tableOf(form, "tableWidget_Materials");
}

inline QTableWidget *sizesOf(QDialog *form)
{
    return tableOf(form, "tableWidget_Records");
}

// Removes every row of the table with clicks on the row and the button.
inline void removeAllRows(QDialog *form, QTableWidget *table, const char *removeButton)
{
    while (table->rowCount() > 0) {
        clickCell(table, 0, 1);
        click(buttonOf(form, removeButton));
    }
}

inline void chooseGeometry(QDialog *form, int geometry)
{
    chooseInBox(form->findChild<QComboBox *>(QStringLiteral("comboBox_Geometry")), geometry);
}

} // namespace CatalogFormInput

// A design network with the default rainfall for a catalog editor's test, made by setUp (from the
// test's init) and dropped by tearDown (from its cleanup).
class CatalogEditorFixture
{
protected:
    std::unique_ptr<DesignFixture> f;

    void setUp()
    {
        f = std::make_unique<DesignFixture>();
        Rational::init();
        f->project->stormManager()->setDefaultIDFRecords();
    }

    void tearDown()
    {
        f.reset();
    }

    // OK's outcome: without a message the editor closed quietly; with one, the one "Input Error"
    // warning saying it, and the editor kept open.
    void verifyOkOutcome(int result, const QString &message) const
    {
        if (message.isEmpty()) {
            QVERIFY(f->popUps.messages.isEmpty());
            QCOMPARE(result, int(QDialog::Accepted));
            return;
        }
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f->popUps.messages.size(), 1);
        QCOMPARE(f->popUps.messages.first().title, QStringLiteral("Input Error"));
        QCOMPARE(f->popUps.messages.first().level, 2);
        QCOMPARE(f->popUps.messages.first().text, message);
    }

    // Runs the editor made by makeEditor with the user's edits, then OK, and Cancel when a fault
    // kept it open; the dialog's result.
    static int runEditor(const std::function<QDialog *()> &makeEditor, const CatalogEdit &edit)
    {
        DialogScript dialogs;
        dialogs.forms = {[&](QDialog *form) {
            edit(form);
            if (QTest::currentTestFailed())
                return;
            CatalogFormInput::click(CatalogFormInput::buttonOf(form, "pushButton_Ok"));
            if (form->isVisible())
                CatalogFormInput::click(CatalogFormInput::buttonOf(form, "pushButton_Cancel"));
        }};
        return DialogSeam::runModal(makeEditor());
    }
};
