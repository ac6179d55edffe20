#pragma once

#include <QDialog>

class Ui_Form_Console;

// A one-line command console; every command answers with a pop-up message.
class Form_Console : public QDialog
{
    Q_OBJECT

public:
    explicit Form_Console(QWidget *parent = nullptr);
    ~Form_Console() override;

private Q_SLOTS:
    void on_lineEdit_returnPressed();

private:
    Ui_Form_Console *ui;
};
