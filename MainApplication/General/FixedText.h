#pragma once

#include <QString>

// A number written with a fixed count of decimals, character for character as
// QString::number(value, 'f', decimals) writes it. The labels of a plan write thousands of
// elevations, lengths and slopes after every edit; Qt's general formatter costs ten times more
// than the exact integer rounding that the usual values need.
namespace FixedText {

QString number(double value, int decimals);
// The same, appended to text.
void append(QString &text, double value, int decimals);

} // namespace FixedText
