#pragma once

#include <QDialog>

class Data_Layer;
class QListWidgetItem;
class Ui_Form_LayerManager;

// Chooses the project's current layer and adds layers, straight through the layer manager; a
// choice takes effect at once, so Ok and Cancel only close.
class Form_LayerManager : public QDialog
{
    Q_OBJECT

public:
    explicit Form_LayerManager(QWidget *parent = nullptr);
    ~Form_LayerManager() override;

    void refresh();
    // Null when no row is selected.
    Data_Layer *getLayerFromList() const;
    void selectLayer();

private Q_SLOTS:
    void on_pushButton_Select_clicked();
    void on_listWidget_LayerNames_itemDoubleClicked(QListWidgetItem *item);
    void on_pushButton_Add_clicked();
    void on_pushButton_Edit_clicked();
    void on_pushButton_Delete_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    Ui_Form_LayerManager *ui;
};
