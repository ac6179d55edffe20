#pragma once

#include <QDialog>

class Ui_Form_LicenseNotices;

// The notices and licences of the open-source libraries the program links. Read-only, modal.
class Form_LicenseNotices : public QDialog
{
    Q_OBJECT

public:
    explicit Form_LicenseNotices(QWidget *parent = nullptr);
    ~Form_LicenseNotices() override;

private Q_SLOTS:
    void on_pushButton_Close_clicked();

private:
    Ui_Form_LicenseNotices *ui;
};
