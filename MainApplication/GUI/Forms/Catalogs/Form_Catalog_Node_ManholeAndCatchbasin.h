#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class Data_Catalog_Node_ManholeAndCatchbasin;
class QPainterPath;
class QPushButton;
class QTableWidgetItem;

namespace Ui {
class Form_Catalog_Node_ManholeAndCatchbasin;
}

// Edits one manhole/catchbasin catalog in its widgets. Nothing reaches the catalog before OK,
// which checks the whole form, writes it, keeps size-locked nodes on their sizes, clears the undo
// histories, runs the design and redraws the plan.
class Form_Catalog_Node_ManholeAndCatchbasin : public QDialog
{
    Q_OBJECT

public:
    // Columns of the sizes table.
    enum RecordColumn : int
    {
        RecordColumn_Material = 0,
        RecordColumn_NominalSize = 1,
        RecordColumn_Dimension1 = 2,
        RecordColumn_Dimension2 = 3,
        RecordColumn_WallThickness = 4,
        RecordColumn_MaxPipeOuterWidth1 = 5,
        RecordColumn_MaxPipeOuterWidth2 = 6,
        RecordColumn_MinSeparation = 7,
        RecordColumn_Linework = 8,
        RecordColumn_OldIndex = 9,
        RecordColumn_Count = 10,
    };

    explicit Form_Catalog_Node_ManholeAndCatchbasin(Data_Catalog_Node_ManholeAndCatchbasin *catalog);
    ~Form_Catalog_Node_ManholeAndCatchbasin() override;

    // The messages of the form's checks by code; code 2 is kept for a name check no check makes.
    static QString errorMessage(int code);

private slots:
    void on_comboBox_Geometry_activated(int index);
    void on_tableWidget_Materials_itemChanged(QTableWidgetItem *item);
    void on_tableWidget_Drops_itemChanged(QTableWidgetItem *item);
    void on_pushButton_OptLineworkAllSizes_clicked();
    void on_pushButton_MaterialsAddRow_clicked();
    void on_pushButton_MaterialsRemoveRow_clicked();
    void on_pushButton_DropsAddRow_clicked();
    void on_pushButton_DropsInsertRow_clicked();
    void on_pushButton_DropsRemoveRow_clicked();
    void on_pushButton_RecordsAddRow_clicked();
    void on_pushButton_RecordsInsertRow_clicked();
    void on_pushButton_RecordsRemoveRow_clicked();
    void on_pushButton_RecordsMoveUp_clicked();
    void on_pushButton_RecordsMoveDown_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();
    void formatMaxDrop();
    void editRecordLinework();

private:
    // The maximum drop in internal units; false when the text is refused.
    bool readMaxDrop(double *value) const;
    void refreshMaterialsTableFromData();
    void refreshDropsTableFromData();
    void refreshRecordsTableFromData();
    void refreshRecordsTableHeaders();
    void refreshLineworkButtons();
    void refreshDropsTableFromForm();
    QStringList listMaterialNames() const;
    void addNewDropRecord(int row);
    void addNewRecord(int row);
    void moveRecord(int step);
    void refreshRecordsTableMaterialsFromForm_RowAdded();
    void refreshRecordsTableMaterialsFromForm_RowRemoved(int removedRow);
    void refreshRecordsTableMaterialsFromForm_NameChanged();
    QPainterPath *lineworkForButton(const QPushButton *button) const;
    QPushButton *addLineworkButton(int row, QPainterPath *linework);
    void removeRecordRow(int row);
    void runLineworkEditor(QPainterPath *linework);

    bool validate();
    void reportError(int code, int row = -1);
    void applyChanges();
    void keepLockedSizes();

    std::unique_ptr<Ui::Form_Catalog_Node_ManholeAndCatchbasin> ui;
    Data_Catalog_Node_ManholeAndCatchbasin *m_Catalog;
    bool m_DropsTableReady = false;
    // The maximum drop as the form first showed it: unchanged, the stored value stays whole.
    QString m_MaxDropShownText;
    // The editor's linework copies (owned) by their buttons; the first is the all-sizes one.
    QList<QPair<QPushButton *, QPainterPath *>> m_ListLineworkByButton;
};
