#pragma once

#include <QDialog>

struct CallTraceBlock;
class Ui_Form_CrashReport;

// The crash report: the calls that the main program left open on the shared block, innermost
// first, and the choice between restarting it (accept) and ending the launcher (reject).
class Form_CrashReport : public QDialog
{
    Q_OBJECT

public:
    // The block the launcher holds; the launcher never maps it for tracing, so it is handed over.
    explicit Form_CrashReport(const CallTraceBlock *block, QWidget *parent = nullptr);
    ~Form_CrashReport() override;

private Q_SLOTS:
    void on_pushButton_Restart_clicked();
    void on_pushButton_Close_clicked();

private:
    Ui_Form_CrashReport *ui;
};
