/*
 * Puts handlers into the dialog seam that answer in the user's place. The constructor's handlers
 * take queued answers from the living object and record what was asked; the guard's handlers fail
 * the test and cancel. The former hold a pointer to the object, so the destructor has to replace
 * them before it is gone. It installs the guard, not the handlers that were there before, so
 * scripts do not nest.
 */
#include "DialogScript.h"

#include "GUI/DialogSeam.h"
#include "PopUpMessageManager.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QtTest>

namespace {

// Records the failure and returns normally, so each caller must still hand back a cancelled
// result. The "%s" keeps a percent sign in a title from being read as a format.
void failUnscripted(const QString &what)
{
    const QByteArray message = QStringLiteral("Unscripted %1").arg(what).toUtf8();
    qWarning("%s", message.constData());
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

QString nameOf(const QDialog *dialog)
{
    return dialog->objectName().isEmpty() ? dialog->windowTitle() : dialog->objectName();
}

} // namespace

DialogScript::DialogScript()
{
    DialogSeam::setModalRunner([this](QDialog *dialog) {
        // Recorded before the queue is checked, so an unscripted form is listed too.
        formsRun.append(nameOf(dialog));
        if (forms.isEmpty()) {
            failUnscripted(QStringLiteral("modal form \"%1\"").arg(nameOf(dialog)));
            return int(QDialog::Rejected);
        }
        // Removed before it runs, so a form opened from within this script gets the next one.
        const FormScript script = forms.takeFirst();
        // Read from the form's end, so that a form that deletes itself on closing is no trouble.
        const QPointer<QDialog> form(dialog);
        // Stays the answer if the form goes away without emitting finished.
        int result = QDialog::Rejected;
        // Connected before the form is shown, so that no closing is missed; codes other than
        // accept and reject pass through as well.
        QObject::connect(dialog, &QDialog::finished, dialog, [&result](int code) { result = code; });
        dialog->show();
        // The form is shown without an event loop of its own, so pending events are handled here
        // before the script looks at it.
        QCoreApplication::processEvents();
        script(dialog);
        if (form && form->isVisible())
            form->reject();
        return result;
    });
    // Builds both file handlers; save is captured by value because the parameter is gone when they
    // run.
    const auto answerFile = [this](bool save) {
        return [this, save](const QString &caption, const QString &startPath, const QString &filter) {
            fileDialogs.append({save, caption, startPath, filter});
            if (fileAnswers.isEmpty()) {
                failUnscripted(QStringLiteral("file dialog \"%1\"").arg(caption));
                return QString();
            }
            const QString answer = fileAnswers.takeFirst();
            return answer == proposal() ? startPath : answer;
        };
    };
    DialogSeam::setOpenFileDialog(answerFile(false));
    DialogSeam::setSaveFileDialog(answerFile(true));
    DialogSeam::setTextInput([this](const QString &, const QString &label, const QString &, bool *ok) {
        textLabels.append(label);
        // Keeps an accepted empty text (ok true) apart from a cancelled input (ok false), as both
        // return an empty string.
        std::optional<QString> answer;
        if (textAnswers.isEmpty())
            failUnscripted(QStringLiteral("text input \"%1\"").arg(label));
        else
            answer = textAnswers.takeFirst();
        if (ok)
            *ok = answer.has_value();
        return answer.value_or(QString());
    });
    DialogSeam::setUrlOpener([this](const QUrl &url) {
        openedUrls.append(url);
        return true;
    });
}

DialogScript::~DialogScript()
{
    // The three queues are checked independently, so leftovers of each kind are reported.
    if (!forms.isEmpty())
        failUnscripted(QStringLiteral("answers left: %1 form script(s) never used").arg(forms.size()));
    if (!fileAnswers.isEmpty())
        failUnscripted(QStringLiteral("answers left: file answers never asked for: %1")
                           .arg(fileAnswers.join(QStringLiteral(", "))));
    if (!textAnswers.isEmpty())
        failUnscripted(
            QStringLiteral("answers left: %1 text answer(s) never asked for").arg(textAnswers.size()));
    installGuard();
}

QString DialogScript::proposal()
{
    return QStringLiteral("<the proposed path>");
}

// These handlers capture nothing and can outlive any object. Pop-ups are reset too, so a
// PopUpRecorder still alive when a DialogScript ends stops recording; declare the recorder after
// the script.
void DialogScript::installGuard()
{
    DialogSeam::setModalRunner([](QDialog *dialog) {
        failUnscripted(QStringLiteral("modal form \"%1\"").arg(nameOf(dialog)));
        return int(QDialog::Rejected);
    });
    const auto refuseFile = [](const QString &caption, const QString &, const QString &) {
        failUnscripted(QStringLiteral("file dialog \"%1\"").arg(caption));
        return QString();
    };
    DialogSeam::setOpenFileDialog(refuseFile);
    DialogSeam::setSaveFileDialog(refuseFile);
    DialogSeam::setTextInput([](const QString &, const QString &label, const QString &, bool *ok) {
        failUnscripted(QStringLiteral("text input \"%1\"").arg(label));
        if (ok)
            *ok = false;
        return QString();
    });
    DialogSeam::setUrlOpener([](const QUrl &url) {
        failUnscripted(QStringLiteral("URL %1").arg(url.toString()));
        return false;
    });
    installPopUpGuard();
}

void DialogScript::installPopUpGuard()
{
    PopUpMessageManager::Handler popUps;
    popUps.popup = [](const QString &title, const QString &text, int) {
        failUnscripted(QStringLiteral("pop-up \"%1\": %2").arg(title, text));
    };
    popUps.question = [](const QString &title, const QString &text, const QList<QString> &, int,
                         int rejectIndex) {
        failUnscripted(QStringLiteral("question \"%1\": %2").arg(title, text));
        // Gives the caller its own rejecting choice, so the code under test carries on as if
        // refused.
        return rejectIndex;
    };
    PopUpMessageManager::setHandler(popUps);
}
