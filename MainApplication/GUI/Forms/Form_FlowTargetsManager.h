#pragma once

#include <QDialog>

class Ui_Form_FlowTargetsManager;

// Flow targets per scenario and storm event: none, a fixed value, or a match of another scenario's
// event, for all events at once or one by one. The project has no place for flow targets yet, so
// the dialog shows the choices and their switching and stores nothing.
class Form_FlowTargetsManager : public QDialog
{
    Q_OBJECT

public:
    explicit Form_FlowTargetsManager(QWidget *parent = nullptr);
    ~Form_FlowTargetsManager() override;

    // The apply-all row or the table, whichever the radio buttons choose, is enabled.
    void checkApplyToRadioButtonStatus();

private Q_SLOTS:
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();
    void on_comboBox_ApplyAll_FlowTargetType_activated(int index);
    void on_radioButton_ApplyToAll_clicked();
    void on_radioButton_ApplyIndividually_clicked();

private:
    Ui_Form_FlowTargetsManager *ui;
};
