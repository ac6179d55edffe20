#pragma once

#include <QDialog>

#include <memory>

class QPainterPath;

namespace Ui {
class Form_LineworkEditor;
}

// Edits a node linework as a table of points in plan units. The caller's path changes only when
// OK finds a valid table; Cancel and the close button leave it as it was.
class Form_LineworkEditor : public QDialog
{
    Q_OBJECT

public:
    static constexpr int k_NumRows = 100;

    Form_LineworkEditor(QPainterPath *linework, QWidget *parent);
    ~Form_LineworkEditor() override;

private slots:
    void on_pushButton_InsertRow_clicked();
    void on_pushButton_DeleteRow_clicked();
    void on_pushButton_Clear_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();
    void formatTable();

private:
    void resetTable();
    void setPointTypeBox(int row, int index);
    void reportInputError(const QString &message);

    std::unique_ptr<Ui::Form_LineworkEditor> ui;
    QPainterPath *m_Linework;
};
