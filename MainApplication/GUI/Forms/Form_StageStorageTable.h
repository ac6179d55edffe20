#pragma once

#include <QDialog>

class Data_Component_StorageArea;
class Ui_Form_StageStorageTable;

// Edits the stage-area table of one storage area of the current scenario: its stored elevations
// (depths above the bottom, or absolute elevations under the absolute reference) with their areas,
// and beside them the absolute elevation of each row. Ok applies a valid table as one undoable
// step; Cancel and the close box change nothing.
class Form_StageStorageTable : public QDialog
{
    Q_OBJECT

public:
    // Never fewer rows: a table with more points gets one row for each.
    static constexpr int k_MinimumRows = 100;

    Form_StageStorageTable(Data_Component_StorageArea *storageArea, QWidget *parent = nullptr);
    ~Form_StageStorageTable() override;

    // Fills the table from the storage area.
    void refresh();
    // Rewrites every row's texts with their units' display decimals (a cell that does not read as a
    // number is emptied) and the absolute elevations from the stored ones.
    void formatColumns();

private Q_SLOTS:
    void on_pushButton_InsertRow_clicked();
    void on_pushButton_DeleteRow_clicked();
    void on_pushButton_Clear_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void reportInputError(const QString &message);
    // The cell's value in internal units: the stored one while the cell still shows what it was
    // filled with, else its text rounded to the display decimals. False when it is no number.
    bool readCell(int row, int column, double *internal) const;

    Ui_Form_StageStorageTable *ui;
    Data_Component_StorageArea *m_StorageArea;
    int m_RowCount = k_MinimumRows;
};
