#pragma once

#include <QDialog>

class Ui_Form_VersionUpdate;

// Offers the published version: Install fetches and starts the installer (accept, the launcher
// then ends), Skip lets the launcher start the program (reject).
class Form_VersionUpdate : public QDialog
{
    Q_OBJECT

public:
    Form_VersionUpdate(const QString &newVersion, const QString &whatsNew, QWidget *parent = nullptr);
    ~Form_VersionUpdate() override;

private Q_SLOTS:
    void on_pushButton_Install_clicked();
    void on_pushButton_Later_clicked();

private:
    Ui_Form_VersionUpdate *ui;
};
