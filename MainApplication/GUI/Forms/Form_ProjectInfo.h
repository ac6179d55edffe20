#pragma once

#include <QDialog>

class Ui_Form_ProjectInfo;

// Edits the project's four identification texts, which the design workbooks print; OK stores
// them and autosaves, touching neither the undo history nor the design.
class Form_ProjectInfo : public QDialog
{
    Q_OBJECT

public:
    explicit Form_ProjectInfo(QWidget *parent = nullptr);
    ~Form_ProjectInfo() override;

private Q_SLOTS:
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    Ui_Form_ProjectInfo *ui;
};
