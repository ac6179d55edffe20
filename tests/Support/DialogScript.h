#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QDialog;

// Plays the user's part at every dialog of the dialog seam while it lives: each modal form is
// shown and handed to the next form script, which inspects it, fills it and accepts or rejects it
// (with QTest clicks on its buttons, or accept()/reject()); file and text dialogs take the next
// answer; opened URLs are recorded and reported as opened. A dialog with nothing left to answer it
// fails the running test and is cancelled, and so is a script left unused when this ends, so no
// test waits for a dialog nobody answers. When it ends, that guard answers again.
class DialogScript
{
public:
    using FormScript = std::function<void(QDialog *form)>;

    struct FileDialogCall
    {
        bool save;
        QString caption;
        QString startPath;
        QString filter;
    };

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    // Taken in turn; a form that is still open when its script returns is rejected.
    QList<FormScript> forms;
    // Open and save dialogs alike, in turn; an empty answer cancels, and proposal() accepts the
    // path that the dialog was opened with.
    QStringList fileAnswers;
    static QString proposal();
    // Text inputs in turn; no value cancels.
    QList<std::optional<QString>> textAnswers;

    // What was asked: the object name (else the title) of each form run, each file dialog, the
    // label of each text input, each URL opened.
    QStringList formsRun;
    QList<FileDialogCall> fileDialogs;
    QStringList textLabels;
    QList<QUrl> openedUrls;

    // Makes every dialog of the seam and every pop-up fail the running test at once (each is
    // cancelled). The test runner installs it before any test.
    static void installGuard();
    // The pop-up part of it alone: PopUpRecorder puts it back when it ends.
    static void installPopUpGuard();
};
