#pragma once

#include <QDialog>

class Ui_Form_VersionInformation;

// The program's version, its release date and its release history. Read-only, modal.
class Form_VersionInformation : public QDialog
{
    Q_OBJECT

public:
    explicit Form_VersionInformation(QWidget *parent = nullptr);
    ~Form_VersionInformation() override;

private Q_SLOTS:
    void on_pushButton_Close_clicked();

private:
    Ui_Form_VersionInformation *ui;
};
