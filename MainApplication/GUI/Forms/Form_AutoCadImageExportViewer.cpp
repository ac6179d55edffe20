/*
 * Runs an external console process with a plot script on its standard input and mirrors its output
 * into a read-only log, which goes to a file when the run ends. The constructor starts the process
 * and an idle timer; after that signals drive everything: started feeds the script, output
 * restarts the timer and updates the status, and the process ending, the timer or the user stops
 * the run. m_State leaves Running once, in processEnded or stopRun, and whichever comes first
 * decides how the log ends and whether the caller's flag is set.
 */
#include "Form_AutoCadImageExportViewer.h"

#include "CallTraceGuard.h"
#include "ConfigManager.h"
#include "ProgramManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "ui_Form_AutoCadImageExportViewer.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QIcon>

namespace {

const QString k_PlotViewerCancelledLine = QStringLiteral("------\nSTATUS: Image export cancelled by user");

} // namespace

Form_AutoCadImageExportViewer::Form_AutoCadImageExportViewer(const QString &programPath, const QByteArray &script,
                                                             const QString &logFilePath, quint32 tileCount,
                                                             const QString &drawingPath, bool *cancelled)
    : QDialog(CALL_TRACE_INIT(nullptr)), ui(new Ui_Form_AutoCadImageExportViewer), m_Script(script),
      m_LogFilePath(logFilePath), m_TileCount(tileCount), m_Cancelled(cancelled)
{
    ui->setupUi(this);
    setModal(true);
    setWindowTitle(QStringLiteral("Mornvale"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    setFixedSize(size());
    ui->textEdit_ConsoleOutput->setReadOnly(true);
    ui->textEdit_ConsoleOutput->setTextInteractionFlags(Qt::NoTextInteraction);
    ui->textEdit_ConsoleOutput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->textEdit_ConsoleOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cleared up front, so the caller reads false unless stopRun sets it. The pointer may be null;
    // otherwise its target must outlive the run.
    if (m_Cancelled)
        *m_Cancelled = false;

    QString projectPath = ProgramManager::activeProjectFilePath();
    projectPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    appendLog(QStringLiteral("AutoCAD to Mornvale Image Plot Log\n------"));
    appendLog(QStringLiteral("Mornvale File: ") + projectPath);
    appendLog(QStringLiteral("AutoCAD File:  ") + drawingPath);
    appendLog(QStringLiteral("Time:          ") +
              QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    appendLog(QStringLiteral("------\nSTATUS: Launching AutoCAD\n------"));
    ui->label_StatusText->setStyleSheet(QStringLiteral("font-weight: bold"));
    setStatus(QStringLiteral("Launching AutoCAD"));

    // Connected before start(), so that no signal of the process is missed.
    connect(&m_Process, &QProcess::readyReadStandardOutput, this,
            &Form_AutoCadImageExportViewer::displayIncrementalOutput);
    connect(&m_Process, &QProcess::started, this, &Form_AutoCadImageExportViewer::processStarted);
    connect(&m_Process, &QProcess::finished, this, &Form_AutoCadImageExportViewer::processEnded);
    // A console that never starts or hangs would otherwise hold the plot until the user cancels.
    m_IdleTimer.setSingleShot(true);
    // The timer takes milliseconds: the default of 120 s becomes 120000.
    m_IdleTimer.setInterval(idleLimitSeconds() * 1000);
    connect(&m_IdleTimer, &QTimer::timeout, this, &Form_AutoCadImageExportViewer::idleLimitReached);
    m_IdleTimer.start();
    m_Process.start(programPath, QStringList(), QIODevice::ReadWrite);
}

Form_AutoCadImageExportViewer::~Form_AutoCadImageExportViewer()
{
    CALL_TRACE_GUARD();
    // Comes before the kill: waitForFinished would otherwise deliver finished to processEnded
    // while the window is being destroyed.
    m_Process.disconnect(this);
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.kill();
        m_Process.waitForFinished(5000);
    }
    delete ui;
}

int Form_AutoCadImageExportViewer::idleLimitSeconds()
{
    CALL_TRACE_GUARD();
    bool ok = false;
    // Text that is not a whole number leaves ok false. "90" gives 90, while "0", "-5" and "100000"
    // fall back to 120.
    const int seconds = ConfigManager::getParam_AutoCadPlotIdleLimit().toInt(&ok);
    // Milliseconds must fit an int.
    return ok && seconds > 0 && seconds <= 86400 ? seconds : k_DefaultIdleLimitSeconds;
}

Form_AutoCadImageExportViewer::RunState Form_AutoCadImageExportViewer::runState() const
{
    CALL_TRACE_GUARD();
    return m_State;
}

void Form_AutoCadImageExportViewer::appendLog(const QString &text)
{
    CALL_TRACE_GUARD();
    ui->textEdit_ConsoleOutput->append(text);
}

void Form_AutoCadImageExportViewer::setStatus(const QString &status)
{
    CALL_TRACE_GUARD();
    ui->label_StatusText->setText(status);
}

void Form_AutoCadImageExportViewer::processStarted()
{
    CALL_TRACE_GUARD();
    // The script can be written only once the process runs, hence here and not in the constructor.
    // QProcess buffers it and passes it on from the event loop.
    m_Process.write(m_Script);
}

void Form_AutoCadImageExportViewer::displayIncrementalOutput()
{
    CALL_TRACE_GUARD();
    // Output may still arrive after stopRun has saved the log; it is dropped.
    if (m_State != RunState::Running)
        return;
    // Starting a running timer begins its count anew, so the limit measures silence and not the
    // length of the plot.
    m_IdleTimer.start();
    QString text = QString::fromLocal8Bit(m_Process.readAllStandardOutput());
    // Nulls go first: a command with nulls between its letters would not match the searches below.
    text.remove(QChar(0));
    text.replace(QStringLiteral("CoreHeartBeat"), QStringLiteral("."));
    if (text.contains(QStringLiteral("Command: open"))) {
        setStatus(QStringLiteral("Loading drawing"));
        appendLog(QStringLiteral("------\nSTATUS: Loading drawing\n------"));
    } else if (text.contains(QStringLiteral("Command: _.-plot"))) {
        // Counted before it is shown, so the first of 12 tiles reads 1/12.
        ++m_TilesPlotted;
        const QString progress = QString::number(m_TilesPlotted) + QLatin1Char('/') + QString::number(m_TileCount);
        setStatus(QStringLiteral("Plotting image tile ") + progress);
        appendLog(QStringLiteral("------\nSTATUS: Plotting image tile ") + progress + QStringLiteral("\n------"));
    }
    appendLog(text.trimmed());
}

void Form_AutoCadImageExportViewer::processEnded()
{
    CALL_TRACE_GUARD();
    // A killed process also ends up here. Its state is then Cancelled, so the log written by
    // stopRun stays as it is and the window merely closes.
    if (m_State == RunState::Running) {
        m_State = RunState::Finished;
        m_IdleTimer.stop();
        appendLog(QStringLiteral("------\nSTATUS: Image export finished"));
        saveOutput();
    }
    close();
}

void Form_AutoCadImageExportViewer::stopRun(const QString &statusLine, bool closeWindow)
{
    CALL_TRACE_GUARD();
    if (m_State != RunState::Running)
        return;
    // Set before the kill and the close below, whose signals and events must find the run already
    // over.
    m_State = RunState::Cancelled;
    m_IdleTimer.stop();
    if (m_Cancelled)
        *m_Cancelled = true;
    appendLog(statusLine);
    // Saved with the status line as its last entry, before the kill can bring more signals.
    saveOutput();
    m_Process.kill();
    if (closeWindow)
        close();
}

void Form_AutoCadImageExportViewer::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    stopRun(k_PlotViewerCancelledLine, true);
}

// A silent console counts as a cancelled plot: its tiles are not trusted.
void Form_AutoCadImageExportViewer::idleLimitReached()
{
    CALL_TRACE_GUARD();
    stopRun(QStringLiteral("------\nSTATUS: Image export stopped: AutoCAD wrote nothing for ") +
            QString::number(idleLimitSeconds()) + QStringLiteral(" s"),
            true);
}

// Escape cancels like the Cancel button, so that the window never hides over a running console.
void Form_AutoCadImageExportViewer::reject()
{
    CALL_TRACE_GUARD();
    // QDialog::closeEvent calls reject() on a visible dialog. The run is over by then, so that
    // call takes the second branch and hides the window.
    if (m_State == RunState::Running)
        on_pushButton_Cancel_clicked();
    else
        QDialog::reject();
}

void Form_AutoCadImageExportViewer::closeEvent(QCloseEvent *event)
{
    CALL_TRACE_GUARD();
    // The window is closing already: the cancel must not ask to close it again.
    if (m_State == RunState::Running)
        stopRun(k_PlotViewerCancelledLine, false);
    QDialog::closeEvent(event);
}

void Form_AutoCadImageExportViewer::saveOutput()
{
    CALL_TRACE_GUARD();
    // Encoded first, because the callback compares the bytes written with the size in bytes, not
    // in characters.
    const QByteArray text = ui->textEdit_ConsoleOutput->toPlainText().toLocal8Bit();
    AtomicFileWriter::write(m_LogFilePath,
                            [&text](QIODevice *device) { return device->write(text) == text.size(); });
}
