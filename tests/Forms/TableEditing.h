#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

// A user's hands on a table of a form: clicks on cells and typing into them.

// Clicks the cell (scrolled into view); the click makes it the current cell.
inline void clickCell(QTableWidget *table, int row, int column)
{
    table->scrollTo(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row, column)).center());
}

// Clicks the cell, opens its editor with F2, replaces its text and confirms with Enter; the
// current cell stays where it is.
inline void typeIntoCell(QTableWidget *table, int row, int column, const QString &text)
{
    clickCell(table, row, column);
    QTest::keyClick(table, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text from the event loop.
    QCoreApplication::processEvents();
}

// Types the rows into the first columns, row by row from the top: one list of texts per row, an
// empty text leaving its cell alone.
inline void typeRows(QTableWidget *table, const QList<QStringList> &rows, int firstColumn)
{
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows.at(row).size(); ++column)
            if (!rows.at(row).at(column).isEmpty())
                typeIntoCell(table, row, firstColumn + column, rows.at(row).at(column));
}

inline QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}
