#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The font of the plan labels, chosen once at start-up.
namespace FontManager {

void init();
// A copy at pixel size 1: the plan items scale it to their text height.
QFont planLableFont();
// The advance of a text in that font, as QFontMetricsF gives it. Kept per text: a label's values
// come back with undo and redo, and shaping them again is most of a label's update.
double planLabelTextWidth(const QString &text);
// The line height, the ascent and the advance of a space in that font, as QFontMetricsF gives
// them.
double planLabelLineHeight();
double planLabelAscent();
double planLabelSpaceWidth();

// "Arial", else "Segoe UI", else the given default family, by what is installed.
QString preferredFamily(const QStringList &installedFamilies, const QString &defaultFamily);

} // namespace FontManager
