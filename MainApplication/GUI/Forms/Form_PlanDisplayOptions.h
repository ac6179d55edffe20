#pragma once

#include <QDialog>

class QRadioButton;
class Ui_Form_PlanDisplayOptions;

// How the plan is drawn: issue highlighting (a rule of the current layer), labels and their scale,
// the icon scale and which widths of nodes and conduits are drawn. OK stores each value once it
// passes (a later refusal keeps the earlier ones), autosaves and redraws; the undo history stays.
class Form_PlanDisplayOptions : public QDialog
{
    Q_OBJECT

public:
    explicit Form_PlanDisplayOptions(QWidget *parent = nullptr);
    ~Form_PlanDisplayOptions() override;

private Q_SLOTS:
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    // The three radio buttons of each drawing code, in the order of the code's values 0, 1, 2.
    QList<QList<QRadioButton *>> codeButtons() const;

    Ui_Form_PlanDisplayOptions *ui;
};
