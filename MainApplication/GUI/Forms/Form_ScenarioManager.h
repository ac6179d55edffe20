#pragma once

#include <QDialog>

class Data_Scenario;
class QListWidgetItem;
class Ui_Form_ScenarioManager;

// Chooses the current scenario and keeps the project's scenario list: rename, add, delete and
// reorder, straight through the scenario manager (none of it is a command). Reads the list anew on
// every refresh.
class Form_ScenarioManager : public QDialog
{
    Q_OBJECT

public:
    explicit Form_ScenarioManager(QWidget *parent = nullptr);
    ~Form_ScenarioManager() override;

    void refresh();
    // Null when no row is selected.
    Data_Scenario *getScenarioFromList() const;
    void selectScenario();

private Q_SLOTS:
    void on_pushButton_Select_clicked();
    void on_listWidget_ScenarioNames_itemDoubleClicked(QListWidgetItem *item);
    void on_pushButton_Rename_clicked();
    void on_pushButton_Add_clicked();
    void on_pushButton_Delete_clicked();
    void on_pushButton_MoveUp_clicked();
    void on_pushButton_MoveDown_clicked();
    void on_pushButton_Close_clicked();

private:
    Ui_Form_ScenarioManager *ui;
};
