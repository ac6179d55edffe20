#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTableWidget>
#include <QtTest>

// The user's hand at a catalog form: clicks on cells and buttons, typing into cells and fields.
namespace CatalogFormInput {

// Clicks the cell, which makes it current as the mouse does.
inline void clickCell(QTableWidget *table, int row, int column)
{
    table->scrollTo(table->model()->index(row, column));
    const QRect rect = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// Clicks the cell, opens its editor with F2, replaces the text and confirms with Return.
inline void typeIntoCell(QTableWidget *table, int row, int column, const QString &text)
{
    clickCell(table, row, column);
    QCOMPARE(table->currentRow(), row);
    QCOMPARE(table->currentColumn(), column);
    QTest::keyClick(table, Qt::Key_F2);
    // Closed editors linger hidden until their deferred deletion: the open one is the visible one.
    QLineEdit *editor = nullptr;
    for (QLineEdit *child :
         table->viewport()->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            editor = child;
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the entry once the editor has seen the key.
    QCoreApplication::processEvents();
}

inline void typeIntoField(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses an item of a combo box with the arrow keys, as a user without the mouse does.
inline void chooseInBox(QComboBox *box, int index)
{
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

inline QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace CatalogFormInput

namespace CatalogFormInput {

// Every slot "on_<object>_<signal>" of the form is connected to that signal of its child of that
// name; the connection is checked by taking it down, so the form is spent afterwards.
inline void verifySlotsBoundByName(QDialog *form, const QStringList &expectedSlots)
{
    QStringList bound;
    const QMetaObject *meta = form->metaObject();
    for (int i = QDialog::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod slot = meta->method(i);
        const QString signature = QString::fromLatin1(slot.methodSignature());
        if (!signature.startsWith(QLatin1String("on_")))
            continue;
        const int open = signature.indexOf('(');
        const int split = signature.lastIndexOf('_', open);
        const QString objectName = signature.mid(3, split - 3);
        const QString signalSignature = signature.mid(split + 1);
        QObject *child = form->findChild<QObject *>(objectName);
        QVERIFY2(child, qPrintable(objectName));
        const int signalIndex = child->metaObject()->indexOfSignal(signalSignature.toLatin1().constData());
        QVERIFY2(signalIndex >= 0, qPrintable(signature));
        QVERIFY2(QObject::disconnect(child, child->metaObject()->method(signalIndex), form, slot),
                 qPrintable(signature + " is not connected"));
        bound << signature.left(open);
    }
    bound.sort();
    QStringList expected = expectedSlots;
    expected.sort();
    QCOMPARE(bound, expected);
}

} // namespace CatalogFormInput
