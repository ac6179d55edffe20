#pragma once

#include <QDialog>

class Data_StormManager;
class Data_Storm_IDFRecord;
class QTableWidget;
class QTableWidgetItem;
class Ui_Form_IDF_Editor;

// Edits the project's rainfall records (one table row per record, A and B shown in the row's own
// time unit), the two storm events that size the storm sewer and the required-storage parameters.
// Everything is edited in the dialog's widgets; OK checks it all with the project-file reader's own
// rules, replaces the records, re-runs the design and refreshes the program.
class Form_IDF_Editor : public QDialog
{
    Q_OBJECT

public:
    explicit Form_IDF_Editor(QWidget *parent = nullptr);
    ~Form_IDF_Editor() override;

    bool validateAll();
    bool validateTableItem(QTableWidgetItem *item);
    void highlightTableItem(QTableWidgetItem *item, bool valid);
    void populateNewTableRow(QTableWidget *table, int row);
    void populateTableRowFromRecord(int row, const Data_Storm_IDFRecord *record);
    void refreshEquationColumns();
    void applyCommonEquationAndTimeUnit();
    void updateMinorFlowComboBoxes();
    bool validateChicagoStormDuration();
    bool validateChicagoTimeStep();
    bool validateTimeOfConcentration();
    bool validateStormDurationTimeStep();
    bool validateChicagoPeakRatio();
    // Replaces the manager's records by the table rows.
    void writeRecordsToStormManager(Data_StormManager *manager);
    // Stores the table and the options in the project; false (and nothing changed) when a check fails.
    bool apply();

private Q_SLOTS:
    void on_pushButton_AddRow_clicked();
    void on_pushButton_InsertRow_clicked();
    void on_pushButton_DeleteRow_clicked();
    void on_pushButton_DeleteAll_clicked();
    void on_pushButton_MoveUp_clicked();
    void on_pushButton_MoveDown_clicked();
    void on_pushButton_Import_clicked();
    void on_pushButton_Export_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();
    void on_comboBox_IdfEquation_activated(int index);
    void on_comboBox_IdfEquationTimeUnit_activated(int index);
    void on_tableWidget_IDFRecords_itemChanged(QTableWidgetItem *item);
    void on_comboBox_StorageRequiredCalculationMethod_activated(int index);
    void on_lineEdit_TimeOfConcentration_textEdited(const QString &text);
    void on_lineEdit_StormDurationTimeStep_textEdited(const QString &text);
    void on_checkBox_UseHighestContributingTimeOfConcentration_stateChanged(int state);
    void on_lineEdit_ChicagoStormDuration_textEdited(const QString &text);
    void on_lineEdit_ChicagoTimeStep_textEdited(const QString &text);
    void on_lineEdit_ChicagoPeakRatio_textEdited(const QString &text);
    void on_checkBox_UseSameMinorFlowEvent_stateChanged(int state);
    void on_comboBox_MinorFlowEvent_Uncontrolled_activated(int index);

private:
    // Connected by hand: the check box's checkStateChanged signal is younger than this Qt.
    void on_checkBox_UseSameEquationAndTimeForAllEvent_checkStateChanged(int state);
    int rowEquation(int row) const;
    int rowTimeUnit(int row) const;
    // Where the file dialogs start: the project's file, else the home folder.
    QString sideFileStartPath() const;
    // The table and the chosen storage method's options, as the project would hold them, checked
    // by the project-file reader; the records' A cells are marked when the reader would refuse them.
    bool readerAcceptsForm();
    void moveCurrentRow(int step);
    // The row's equation and time-unit boxes, choosing the indexes.
    void addRowBoxes(int row, int equationIndex, int timeUnitIndex);

    Ui_Form_IDF_Editor *ui;
    // While false, header changes do not reach the rows, and the equation columns are not redrawn.
    bool m_HeaderSyncEnabled = true;
    bool m_TableRefreshEnabled = true;
};
