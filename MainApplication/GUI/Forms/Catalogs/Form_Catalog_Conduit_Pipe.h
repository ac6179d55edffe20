#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class Data_Catalog_Conduit_Pipe;
class QCheckBox;
class QTableWidgetItem;

namespace Ui {
class Form_Catalog_Conduit_Pipe;
}

// Edits one pipe catalog in its two tables. Nothing reaches the catalog before OK, which checks the
// whole form, writes it, keeps size-locked conduits on their sizes in every scenario, clears the
// undo histories, runs the design and redraws the plan.
class Form_Catalog_Conduit_Pipe : public QDialog
{
    Q_OBJECT

public:
    // Columns of the sizes table.
    enum RecordColumn : int
    {
        RecordColumn_Material = 0,
        RecordColumn_NominalSizePlanView = 1,
        RecordColumn_NominalSizeDesignSheet = 2,
        RecordColumn_Dimension1 = 3,
        RecordColumn_Dimension2 = 4,
        RecordColumn_WallThickness = 5,
        RecordColumn_DrawSchematically = 6,
        RecordColumn_MaxLength = 7,
        RecordColumn_MinSlope = 8,
        RecordColumn_MaxSlope = 9,
        RecordColumn_MinCover = 10,
        RecordColumn_OldIndex = 11,
        RecordColumn_Count = 12,
    };

    explicit Form_Catalog_Conduit_Pipe(Data_Catalog_Conduit_Pipe *catalog);
    ~Form_Catalog_Conduit_Pipe() override;

    // The messages of the form's checks by code.
    static QString errorMessage(int code);

private slots:
    void on_comboBox_Geometry_activated(int index);
    void on_pushButton_MaterialsAddRow_clicked();
    void on_pushButton_MaterialsRemoveRow_clicked();
    void on_tableWidget_Materials_itemChanged(QTableWidgetItem *item);
    void on_pushButton_RecordsAddRow_clicked();
    void on_pushButton_RecordsInsertRow_clicked();
    void on_pushButton_RecordsRemoveRow_clicked();
    void on_pushButton_RecordsMoveUp_clicked();
    void on_pushButton_RecordsMoveDown_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void refreshMaterialsTableFromData();
    void refreshRecordsTableFromData();
    void refreshRecordsTableHeaders();
    QStringList listMaterialNames() const;
    void refreshRecordsTableMaterialsFromForm_NameChanged();
    void refreshRecordsTableMaterialsFromForm_RowAdded();
    void refreshRecordsTableMaterialsFromForm_RowRemoved(int removedRow);
    void addNewRecord(int row);
    void moveRecord(int step);
    QCheckBox *addSchematicBox(int row, bool checked);

    bool validate();
    void reportError(int code, int row = -1);
    void applyChanges();
    void keepLockedSizes();

    std::unique_ptr<Ui::Form_Catalog_Conduit_Pipe> ui;
    Data_Catalog_Conduit_Pipe *m_Catalog;
};
