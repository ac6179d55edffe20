#pragma once

#include <QString>

class QTextEdit;

// What the three text viewers share: loading a text of the resource bundle, and the version and
// release date they show.
namespace Form_TextViewer {

// The program's release date, shown beside the version the project files carry.
inline constexpr int k_ReleaseYear = 2026;
inline constexpr int k_ReleaseMonth = 4;
inline constexpr int k_ReleaseDay = 16;

// The resource's text as UTF-8, or "ERROR: file could not be loaded." when it does not open.
void loadResourceText(QTextEdit *textEdit, const QString &resourcePath);
// "1.13.7".
QString versionText();
// "2026/04/16".
QString releaseDateText();

} // namespace Form_TextViewer
