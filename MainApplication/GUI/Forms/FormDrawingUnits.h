#pragma once

#include <QString>
#include <QStringList>

// The length units of a drawing or an image's source file, as the image dialogs offer them in a
// units box: the box texts in their order, the 16-bit codes stored with an AutoCAD image plot, and
// the lengths in metres.
namespace FormDrawingUnits {

// "m", "mm", "yd", "ft", "in": the order of every units box.
QStringList boxTexts();
// "ft" for an imperial project, "m" otherwise.
QString projectDefaultText();
// The stored code of a box text (0 mm, 1 m, 2 in, 3 ft, 4 yd); any unknown text counts as "in".
quint16 codeFromText(const QString &text);
// The box text of a stored code; an unknown code shows as "m".
QString textFromCode(quint16 code);
// One unit in metres, case-sensitively by its text: yards and inches as 0.3048 * 3 and 0.3048 / 12
// compute (neither is exactly 0.9144 or 0.0254); any unknown text counts as inches.
double metresPerUnit(const QString &text);
// The plot resolution (pixels per unit) the AutoCAD image editor proposes for the unit.
QString defaultResolution(const QString &text);

} // namespace FormDrawingUnits
