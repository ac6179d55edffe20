#pragma once

#include <QMainWindow>

// The program's main window; its central area holds the components panel, the plan view and the
// properties panel side by side.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    QWidget *centralArea() const;
    void refresh();

public Q_SLOTS:
    void displayWindowIcon();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_CentralArea;
};
