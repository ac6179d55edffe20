// The part of the dialog seam that the launcher links too (through the library both programs
// share): modal forms and opened URLs. File and text dialogs, which know the open project, stay
// with the main program in DialogSeam.cpp.
#include "DialogSeam.h"

#include "CallTraceGuard.h"

#include <QDesktopServices>
#include <QDialog>
#include <QPointer>
#include <QUrl>

namespace {

struct DialogSeamFormsAndUrls
{
    DialogSeam::UrlOpener urlOpener;
    DialogSeam::ModalRunner modalRunner;
};

DialogSeamFormsAndUrls &dialogSeamFormsAndUrls()
{
    static DialogSeamFormsAndUrls replacements;
    return replacements;
}

} // namespace

void DialogSeam::setUrlOpener(const UrlOpener &opener)
{
    CALL_TRACE_GUARD();
    dialogSeamFormsAndUrls().urlOpener = opener;
}

void DialogSeam::setModalRunner(const ModalRunner &runner)
{
    CALL_TRACE_GUARD();
    dialogSeamFormsAndUrls().modalRunner = runner;
}

bool DialogSeam::openUrl(const QUrl &url)
{
    CALL_TRACE_GUARD();
    if (dialogSeamFormsAndUrls().urlOpener)
        return dialogSeamFormsAndUrls().urlOpener(url);
    return QDesktopServices::openUrl(url);
}

bool DialogSeam::openLocalFile(const QString &path)
{
    CALL_TRACE_GUARD();
    return openUrl(QUrl::fromLocalFile(path));
}

int DialogSeam::exec(QDialog *dialog)
{
    CALL_TRACE_GUARD();
    if (dialogSeamFormsAndUrls().modalRunner)
        return dialogSeamFormsAndUrls().modalRunner(dialog);
    return dialog->exec();
}

int DialogSeam::runModal(QDialog *dialog)
{
    CALL_TRACE_GUARD();
    // A dialog that deletes itself on closing is gone by the time exec returns.
    const QPointer<QDialog> guard(dialog);
    dialog->show();
    const int result = exec(dialog);
    delete guard.data();
    return result;
}
