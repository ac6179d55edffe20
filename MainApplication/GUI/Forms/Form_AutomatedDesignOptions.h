#pragma once

#include <QDialog>

class Ui_Form_AutomatedDesignOptions;

// The design rules of the current layer and the project's pipe-length and slope-rounding options.
// Apply stores each value as soon as it passes its check (a later refusal keeps the earlier ones),
// then clears the undo histories, re-runs the design and refreshes the program.
class Form_AutomatedDesignOptions : public QDialog
{
    Q_OBJECT

public:
    explicit Form_AutomatedDesignOptions(QWidget *parent = nullptr);
    ~Form_AutomatedDesignOptions() override;

private Q_SLOTS:
    void on_pushButton_Apply_clicked();
    void on_pushButton_Cancel_clicked();

private:
    Ui_Form_AutomatedDesignOptions *ui;
};
