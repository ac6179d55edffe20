#pragma once

#include <QDialog>

class Ui_Form_TermsAndConditions;

// The terms and conditions of use of the program. Read-only, modal.
class Form_TermsAndConditions : public QDialog
{
    Q_OBJECT

public:
    explicit Form_TermsAndConditions(QWidget *parent = nullptr);
    ~Form_TermsAndConditions() override;

private Q_SLOTS:
    void on_pushButton_Close_clicked();

private:
    Ui_Form_TermsAndConditions *ui;
};
