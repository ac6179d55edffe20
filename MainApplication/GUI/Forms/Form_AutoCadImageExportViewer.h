#pragma once

#include <QByteArray>
#include <QDialog>
#include <QProcess>
#include <QString>
#include <QTimer>

class Ui_Form_AutoCadImageExportViewer;

// The modal log window of a drawing plot: runs the drawing console on the plot script (fed to its
// standard input), shows and logs its progress, and writes the log file when the run ends. Cancel,
// closing the window, Escape, or a console silent for longer than the idle limit kill the console
// and set the caller's cancelled flag.
class Form_AutoCadImageExportViewer : public QDialog
{
    Q_OBJECT

public:
    enum class RunState
    {
        Running = 0,
        Finished = 1,
        Cancelled = 2,
    };

    Form_AutoCadImageExportViewer(const QString &programPath, const QByteArray &script, const QString &logFilePath,
                                  quint32 tileCount, const QString &drawingPath, bool *cancelled);
    ~Form_AutoCadImageExportViewer() override;

    static const int k_DefaultIdleLimitSeconds = 120;
    // The configured seconds the console may stay silent, or the default.
    static int idleLimitSeconds();

    RunState runState() const;

public Q_SLOTS:
    void reject() override;

private Q_SLOTS:
    void processStarted();
    void displayIncrementalOutput();
    void processEnded();
    void idleLimitReached();
    void on_pushButton_Cancel_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void appendLog(const QString &text);
    void setStatus(const QString &status);
    void stopRun(const QString &statusLine, bool closeWindow);
    void saveOutput();

    Ui_Form_AutoCadImageExportViewer *ui;
    QProcess m_Process;
    QTimer m_IdleTimer;
    QByteArray m_Script;
    QString m_LogFilePath;
    quint32 m_TileCount = 0;
    int m_TilesPlotted = 0;
    RunState m_State = RunState::Running;
    bool *m_Cancelled = nullptr;
};
