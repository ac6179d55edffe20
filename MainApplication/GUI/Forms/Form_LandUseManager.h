#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class Data_LandUseRecord;

namespace Ui {
class Form_LandUseManager;
}

// Edits the project's land uses as a table. Each row keeps, in a hidden column, the index its land
// use had when the dialog opened, so that Ok can carry every catchment's areas over to the new
// list whatever the user renamed, moved, inserted or deleted. Until Ok only the table changes.
class Form_LandUseManager : public QDialog
{
    Q_OBJECT

public:
    explicit Form_LandUseManager(QWidget *parent = nullptr);
    ~Form_LandUseManager() override;

private slots:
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

private:
    // Brings every coefficient to the shown decimals and erases what is not a number.
    void updateCellFormating();
    void addNewRecord(int row);
    void appendRecordRow(const QString &name, double runoffCoef, const QString &oldIndex);
    // Checks every row; on success *records holds the accepted land uses in row order, with each
    // row's coefficient and old index (-1 for a row added here). The first faulty row is reported
    // and leaves *records as it was.
    bool readTable(QList<Data_LandUseRecord> *records, QList<double> *runoffCoefs, QList<int> *oldIndexes);
    // Every catchment that takes its area from its land uses gets its areas on the rows that carry
    // their old index, and the area-weighted coefficient of the new list.
    void repointCatchmentAreas(const QList<double> &runoffCoefs, const QList<int> &oldIndexes);
    QString sideFileStartPath() const;

    std::unique_ptr<Ui::Form_LandUseManager> ui;
};
