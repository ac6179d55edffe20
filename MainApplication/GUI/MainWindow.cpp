#include "MainWindow.h"

#include "CallTraceGuard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(CALL_TRACE_INIT(parent)), m_CentralArea(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Mornvale"));
    setCentralWidget(m_CentralArea);
    resize(1280, 800);
}

QWidget *MainWindow::centralArea() const
{
    CALL_TRACE_GUARD();
    return m_CentralArea;
}

void MainWindow::refresh()
{
    CALL_TRACE_GUARD();
}

void MainWindow::displayWindowIcon()
{
    CALL_TRACE_GUARD();
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    CALL_TRACE_GUARD();
    event->accept();
    QCoreApplication::quit();
}
