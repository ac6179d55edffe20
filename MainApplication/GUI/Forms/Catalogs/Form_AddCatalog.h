#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Form_AddCatalog;
}

// Adds a new catalog of the chosen kind, with the defaults of the project's unit system, to the
// open project at once, then opens its editor on it. The catalog stays whatever the editor's end.
class Form_AddCatalog : public QDialog
{
    Q_OBJECT

public:
    explicit Form_AddCatalog(QWidget *parent);
    ~Form_AddCatalog() override;

private slots:
    void on_pushButton_NewNode_clicked();
    void on_pushButton_NewPipe_clicked();
    void on_pushButton_Cancel_clicked();

private:
    std::unique_ptr<Ui::Form_AddCatalog> ui;
};
