#pragma once

#include <QString>

#include <functional>

class QDialog;
class QUrl;
class QWidget;

// Everything that waits for the user or hands work to another program goes through here: file and
// text dialogs, modal forms and opened URLs. Each can be replaced by a function, so that tests
// script them and never block; setting an empty function brings the real one back. The forms and
// URLs (DialogSeam_FormsAndUrls.cpp) are shared with the launcher; the rest is the main program's.
namespace DialogSeam {

using FileDialog =
    std::function<QString(const QString &caption, const QString &startPath, const QString &filter)>;
using TextInput =
    std::function<QString(const QString &title, const QString &label, const QString &text, bool *ok)>;
using UrlOpener = std::function<bool(const QUrl &url)>;
// Runs a modal dialog to its end and returns its result code (QDialog::Accepted or Rejected).
using ModalRunner = std::function<int(QDialog *dialog)>;

void setOpenFileDialog(const FileDialog &dialog);
void setSaveFileDialog(const FileDialog &dialog);
void setTextInput(const TextInput &input);
void setUrlOpener(const UrlOpener &opener);
void setModalRunner(const ModalRunner &runner);

// The path of an existing file, or empty when cancelled.
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &startFolder,
                        const QString &filter);
// A path to write, or empty when cancelled. The real dialog adds the filter's suffix to a bare name
// before it asks about overwriting.
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &startPath,
                        const QString &filter);

// The suffix of the filter's first pattern: ".xlsx" for "Excel File (*.xlsx)"; empty without one.
QString filterSuffix(const QString &filter);
// Where a new file is proposed: the open project's folder (the home folder for a project never
// saved or recovered from the autosave), then the base name and the filter's suffix. Never the
// project file itself: that proposal becomes the bare folder, as does an empty base name.
QString proposedSavePath(const QString &filter, const QString &baseName);
// Asks for a file to write, starting at proposedSavePath; the answer gets the filter's suffix when
// it lacks it. Empty when cancelled.
QString askForSavePath(QWidget *parent, const QString &caption, const QString &filter,
                       const QString &baseName);

// QInputDialog::getText; *ok (when given) tells whether the user accepted.
QString getText(QWidget *parent, const QString &title, const QString &label, const QString &text, bool *ok);

bool openUrl(const QUrl &url);
// A local file through its real path (a "file:///" text breaks on names holding '#' or '%').
bool openLocalFile(const QString &path);

// Every modal exec() of the program: returns the dialog's result code.
int exec(QDialog *dialog);
// Shows the dialog, runs it modally, deletes it and returns its result code: the whole life of a
// modal form opened with no parent.
int runModal(QDialog *dialog);

} // namespace DialogSeam
