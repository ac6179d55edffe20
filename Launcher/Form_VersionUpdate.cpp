/*
 * Shows the running and the published version side by side and, on request, downloads the
 * installer and starts it. The download runs inside the button's slot and blocks until curl ends.
 * The dialog's result tells the version check whether the launcher should end or go on to the main
 * program.
 */
#include "Form_VersionUpdate.h"

#include "Downloader.h"
#include "FileLocationManager.h"
#include "GUI/DialogSeam.h"
#include "LauncherManager.h"
#include "MakerAddresses.h"
#include "VersionCheck.h"
#include "ui_Form_VersionUpdate.h"

#include <QFile>
#include <QFont>
#include <QIcon>
#include <QProcess>
#include <QUrl>

Form_VersionUpdate::Form_VersionUpdate(const QString &newVersion, const QString &whatsNew, QWidget *parent)
    : QDialog(parent), ui(new Ui_Form_VersionUpdate)
{
    ui->setupUi(this);
    setModal(true);
    setWindowTitle(QStringLiteral("Mornvale Updater"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    ui->label_Top->setStyleSheet(QStringLiteral("font-weight: bold"));
    ui->label_Bot->setStyleSheet(QStringLiteral("font-weight: bold"));
    ui->label_CurrentVersionValue->setText(VersionCheck::builtInVersionWithDate());
    ui->label_NewVersionValue->setText(newVersion);
    ui->textEdit->setReadOnly(true);
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    ui->textEdit->setFont(font);
    // Plain text: the history's numbered items keep their indentation.
    ui->textEdit->setPlainText(whatsNew);
}

Form_VersionUpdate::~Form_VersionUpdate()
{
    delete ui;
}

void Form_VersionUpdate::on_pushButton_Install_clicked()
{
    // The download can hold this thread for up to curl's 600 seconds, so the dialog is hidden
    // first.
    hide();
    const LauncherManager::Settings &settings = LauncherManager::settings();
    const QString installer = FileLocationManager::downloadedSetupExeFilepath();
    // Only a complete download is started: a short or failed one would run a broken installer.
    bool started = false;
    if (Downloader::download(settings.webServer + QStringLiteral("/mornvale/") +
                                 MakerAddresses::installerFileName(),
                             installer, settings.certificateAuthorities)) {
        // A file without the execute bit cannot be started on Unix; the bit is added to the
        // permissions the file already has.
        QFile::setPermissions(installer, QFile::permissions(installer) | QFile::ExeOwner);
        started = QProcess::startDetached(installer, {});
    }
    // Covers a failed download and an installer that would not start: the user gets the downloads
    // page instead.
    if (!started)
        DialogSeam::openUrl(QUrl(settings.webServer + QStringLiteral("/downloads/")));
    // Accepted even when only the page was opened, so the launcher ends either way.
    accept();
}

void Form_VersionUpdate::on_pushButton_Later_clicked()
{
    reject();
}
