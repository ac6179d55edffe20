/*
 * Shows the issue report as plain text, fetching it only while the window is visible and replacing
 * the shown text only when it differs.
 */
#include "Form_IssueList.h"

#include "CallTraceGuard.h"
#include "Results/IssueManager.h"
#include "ui_Form_IssueList.h"

#include <QIcon>

Form_IssueList::Form_IssueList(QWidget *parent) : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_IssueList)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Issue List"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
}

Form_IssueList::~Form_IssueList()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_IssueList::refresh()
{
    CALL_TRACE_GUARD();
    if (!isVisible()) {
        m_Stale = true;
        return;
    }
    m_Stale = false;
    const QString report = IssueManager::issuesText();
    const QString text = report.isEmpty() ? QStringLiteral("No issues.") : report;
    // Setting the same text again would lay the whole report out anew and lose the reader's place.
    if (text == m_ShownText)
        return;
    m_ShownText = text;
    ui->textBrowser->setPlainText(text);
}

void Form_IssueList::on_pushButton_clicked()
{
    CALL_TRACE_GUARD();
    close();
}

// Qt already counts the window as visible when this event arrives, so refresh() gets past its
// visibility test. m_Stale starts out true, which makes the first showing fetch the report.
void Form_IssueList::showEvent(QShowEvent *event)
{
    CALL_TRACE_GUARD();
    QDialog::showEvent(event);
    if (m_Stale)
        refresh();
}
