/*
 * Asks the user for file paths and text, either through real Qt dialogs or through functions
 * installed in their place. Each request looks for a replacement first and builds a dialog only
 * when there is none. The real dialogs then run through DialogSeam::exec, so that one entry point
 * governs them as well. Save requests also pass through helpers that propose a path from the open
 * project and complete the file suffix. The replacements are shared by the whole process and stay
 * in force until they are set again.
 */
#include "DialogSeam.h"

#include "CallTraceGuard.h"
#include "ProgramManager.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QRegularExpression>

namespace {

// An empty std::function tests as false, and that is how a request knows to show the real dialog.
struct DialogSeamReplacements
{
    DialogSeam::FileDialog openFile;
    DialogSeam::FileDialog saveFile;
    DialogSeam::TextInput textInput;
};

DialogSeamReplacements &dialogSeamReplacements()
{
    // Created on first use, so a setter works however early it is called. The reference lets
    // setters and requests share the same object.
    static DialogSeamReplacements replacements;
    return replacements;
}

// The platform's file dialog, run through the modal seam like every other form.
QString dialogSeamRunFileDialog(QWidget *parent, const QString &caption, const QString &startPath,
                                const QString &filter, bool save)
{
    CALL_TRACE_GUARD();
    QFileDialog dialog(parent, caption, startPath, filter);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The suffix is added before the dialog checks for an existing file, so the overwrite
        // question names the file that will be written.
        dialog.setDefaultSuffix(DialogSeam::filterSuffix(filter).mid(1));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (DialogSeam::exec(&dialog) != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, where indexing would be invalid.
    return dialog.selectedFiles().value(0);
}

} // namespace

void DialogSeam::setOpenFileDialog(const FileDialog &dialog)
{
    CALL_TRACE_GUARD();
    dialogSeamReplacements().openFile = dialog;
}

void DialogSeam::setSaveFileDialog(const FileDialog &dialog)
{
    CALL_TRACE_GUARD();
    dialogSeamReplacements().saveFile = dialog;
}

void DialogSeam::setTextInput(const TextInput &input)
{
    CALL_TRACE_GUARD();
    dialogSeamReplacements().textInput = input;
}

QString DialogSeam::getOpenFileName(QWidget *parent, const QString &caption, const QString &startFolder,
                                    const QString &filter)
{
    CALL_TRACE_GUARD();
    if (dialogSeamReplacements().openFile)
        return dialogSeamReplacements().openFile(caption, startFolder, filter);
    return dialogSeamRunFileDialog(parent, caption, startFolder, filter, false);
}

QString DialogSeam::getSaveFileName(QWidget *parent, const QString &caption, const QString &startPath,
                                    const QString &filter)
{
    CALL_TRACE_GUARD();
    if (dialogSeamReplacements().saveFile)
        return dialogSeamReplacements().saveFile(caption, startPath, filter);
    return dialogSeamRunFileDialog(parent, caption, startPath, filter, true);
}

QString DialogSeam::filterSuffix(const QString &filter)
{
    CALL_TRACE_GUARD();
    // Takes the text after the first asterisk that is followed by a dot, up to a space, semicolon,
    // bracket or further asterisk. "Images (*.png *.jpg)" gives ".png", while "All files (*.*)"
    // has no match and gives an empty string.
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^\\s;)*]+)"));
    return pattern.match(filter).captured(1);
}

QString DialogSeam::proposedSavePath(const QString &filter, const QString &baseName)
{
    CALL_TRACE_GUARD();
    const QString projectPath = ProgramManager::activeProjectFilePath();
    // Work recovered from the autosave file lives in the application-data folder: no place for the
    // user's files.
    const bool hasOwnFolder = !projectPath.isEmpty() && !projectPath.endsWith(QStringLiteral("autosave")) &&
                              !ProgramManager::activeProjectDirectory().isEmpty();
    const QString folder = hasOwnFolder ? ProgramManager::activeProjectDirectory() : QDir::homePath();
    if (baseName.isEmpty())
        return folder + QLatin1Char('/');
    const QString proposal = folder + QLatin1Char('/') + baseName + filterSuffix(filter);
    // Both paths are cleaned first, because a doubled separator would otherwise make equal paths
    // look different. This catches a base name and suffix that match the open project, whose file
    // would otherwise be offered for overwriting.
    if (QDir::cleanPath(proposal) == QDir::cleanPath(projectPath))
        return folder + QLatin1Char('/');
    return proposal;
}

QString DialogSeam::askForSavePath(QWidget *parent, const QString &caption, const QString &filter,
                                   const QString &baseName)
{
    CALL_TRACE_GUARD();
    QString path = getSaveFileName(parent, caption, proposedSavePath(filter, baseName), filter);
    // Must come before the suffix is added, or a cancelled dialog would return ".xlsx" instead of
    // an empty path.
    if (path.isEmpty())
        return path;
    const QString suffix = filterSuffix(filter);
    // Still needed after the dialog's default suffix, which Qt adds only to names without one:
    // "plan.v2" becomes "plan.v2.xlsx" here. Paths from a replacement function are completed too.
    // An empty suffix matches any path and changes nothing.
    if (!path.endsWith(suffix))
        path += suffix;
    return path;
}

QString DialogSeam::getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                            bool *ok)
{
    CALL_TRACE_GUARD();
    // The replacement receives ok as the caller gave it, so it has to allow for null.
    if (dialogSeamReplacements().textInput)
        return dialogSeamReplacements().textInput(title, label, text, ok);
    // Built by hand because the static QInputDialog::getText would run its own modal loop and
    // bypass exec().
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setInputMode(QInputDialog::TextInput);
    const bool accepted = exec(&dialog) == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    // Cancelling and accepting an empty text both return an empty string; only ok tells them
    // apart.
    return accepted ? dialog.textValue() : QString();
}
