// Return in a form's field confirms the field: it presses OK where the form has one and never
// Cancel, Add Row or Replot, whichever button held the focus as the form opened. In the rainfall
// table Return only ends the cell's edit.
#include "Forms/ImageEditorFixture.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_IDF_Editor.h"
#include "GUI/Forms/Form_ImageEditor_AddedFromAutoCAD.h"
#include "GUI/Forms/Form_ImageEditor_AddedManually.h"
#include "GUI/Forms/Form_ImageSync.h"
#include "GUI/Forms/Form_PlanDisplayOptions.h"
#include "Support/TestRegistry.h"

#include <QTableWidget>

#include <functional>

namespace {

using FormsReturnKeyMaker = std::function<QDialog *(ImageEditorFixture &)>;

// Where the image sync hands its answer back.
struct FormsReturnKeySync
{
    double x = 0.0;
    double y = 0.0;
    double scale = 0.0;
    double rotation = 0.0;
    bool success = false;
};

} // namespace

// Qt Test stores table cells by meta type, so this declaration has to stand at global scope before
// addColumn and QFETCH use the maker type.
Q_DECLARE_METATYPE(FormsReturnKeyMaker)

class tst_FormsReturnKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void returnInAField_data()
    {
        QTest::addColumn<FormsReturnKeyMaker>("make");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("pressed");
        // The maker runs in returnInAField, after this function has returned, and the form is
        // handed the addresses of these members. A static object keeps the pointers valid, and the
        // lambda can use it without capturing it.
        static FormsReturnKeySync sync;
        const QStringList ok{QStringLiteral("pushButton_Ok")};
        QTest::newRow("plan display options")
            << FormsReturnKeyMaker([](ImageEditorFixture &) { return new Form_PlanDisplayOptions; })
            << "lineEdit_IconScale"
            << "80" << ok;
        QTest::newRow("image sync") << FormsReturnKeyMaker([](ImageEditorFixture &f) {
            return new Form_ImageSync(f.picture, &sync.x, &sync.y, &sync.scale, &sync.rotation,
                                      &sync.success);
        }) << "lineEdit_BotLeftX"
                                    << "12" << ok;
        QTest::newRow("manual image editor") << FormsReturnKeyMaker([](ImageEditorFixture &f) {
            return new Form_ImageEditor_AddedManually(f.picture);
        }) << "lineEdit_Rotation"
                                             << "15" << ok;
        QTest::newRow("AutoCAD image editor") << FormsReturnKeyMaker([](ImageEditorFixture &f) {
            return new Form_ImageEditor_AddedFromAutoCAD(f.drawing);
        }) << "lineEdit_Resolution"
                                              << "150" << ok;
        // The field named here is a table, which sends the test down its table branch. The empty
        // list expects no click at all, since clicked.mid(0, 1) of an empty list is empty.
        QTest::newRow("rainfall data editor")
            << FormsReturnKeyMaker([](ImageEditorFixture &) { return new Form_IDF_Editor; })
            << "tableWidget_IDFRecords"
            << "Storm X" << QStringList();
    }

    void returnInAField()
    {
        QFETCH(FormsReturnKeyMaker, make);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, pressed);
        ImageEditorFixture fixture;
        QStringList clicked;
        // Both counts start equal, so the last comparison holds as -1 against -1 for a form
        // without a table.
        int rowsBefore = -1;
        int rowsAfter = -1;
        fixture.dialogs.forms = {[&](QDialog *form) {
            // The buttons are watched before any key is sent, so a click caused by Return is
            // recorded too. The name is copied into the lambda because the loop variable is gone
            // by then.
            for (QPushButton *button : form->findChildren<QPushButton *>())
                connect(button, &QPushButton::clicked, form,
                        [&clicked, name = button->objectName()] { clicked.append(name); });
            const QByteArray name = field.toUtf8();
            if (auto *table = form->findChild<QTableWidget *>(field)) {
                rowsBefore = table->rowCount();
                QVERIFY(rowsBefore > 0);
                // Return on the table itself, then Return ending a cell's edit.
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualItemRect(table->item(0, 0)).center());
                QTest::keyClick(table, Qt::Key_Return);
                QTest::keyClick(table, Qt::Key_F2);
                // The delegate creates the cell editor without a name to look up, so it is reached
                // through the focus. With no editor open the cast gives null and the test stops
                // before sending keys to it.
                QWidget *editor = QApplication::focusWidget();
                QVERIFY(qobject_cast<QLineEdit *>(editor));
                // Selecting everything makes the typed text replace the cell's old text; without
                // it the comparison with typed would see both.
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, typed);
                QTest::keyClick(editor, Qt::Key_Return);
                // The item delegate commits a Return through a queued call, so events have to run
                // before the row count and the cell's text are read.
                QCoreApplication::processEvents();
                rowsAfter = table->rowCount();
                QCOMPARE(table->item(0, 0)->text(), typed);
            } else {
                typeInto(form, name.constData(), typed);
                QTest::keyClick(formWidget<QLineEdit>(form, name.constData()), Qt::Key_Return);
            }
            // OK may refuse the half-filled form and keep it open.
            if (form->isVisible())
                form->reject();
        }};
        QDialog *form = make(fixture);
        // The name is read before the dialog runs, so the comparison afterwards does not touch the
        // form.
        const QString formName = form->objectName();
        DialogSeam::runModal(form);
        QCOMPARE(fixture.dialogs.formsRun.value(0), formName);
        // Just the first click counts: a Cancel, Add Row or Replot ahead of OK fails here, and so
        // does no click where OK is expected.
        QCOMPARE(clicked.mid(0, 1), pressed);
        QCOMPARE(rowsAfter, rowsBefore);
    }
};

MORNVALE_TEST(tst_FormsReturnKey);
#include "tst_FormsReturnKey.moc"
