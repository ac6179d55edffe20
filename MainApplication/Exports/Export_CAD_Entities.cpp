// The entity writers of the DXF drawing: lines and circles from painter paths, texts from labels.
#include "Exports/Export_CAD.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"

#include <charconv>
#include <cmath>

// Shared by the label writers and kept between calls: a node label with lines overwrites it, and
// the conduit label writers only read it. Node labels therefore have to come first, and conduit
// labels take the height of the last one.
double Export_CAD::s_LabelTextHeight = 1.0;

namespace {

// A DXF text names its style in group 7, so the drawing's style table has to define exactly this
// name.
const char *const k_CadTextStyle = "MORNVALE";

// One group code and its value, each on a line of its own.
void cadPair(QByteArray &out, const char *code, const QByteArray &value)
{
    CALL_TRACE_GUARD();
    out += code;
    out += '\n';
    out += value;
    out += '\n';
}

void cadRealPair(QByteArray &out, const char *code, double value)
{
    CALL_TRACE_GUARD();
    cadPair(out, code, Export_CAD::dxfReal(value));
}

// The point at the distance from the origin in the direction of the angle (degrees) on the y-up
// drawing; a negative distance counts by its size.
QPointF cadPointInDirection(const QPointF &origin, double angleDegrees, double distance)
{
    CALL_TRACE_GUARD();
    const double radians = angleDegrees * M_PI / 180.0;
    const double size = std::abs(distance);
    // The negated sine makes angles grow clockwise on the y-up drawing: 90 leads straight down
    // from the origin, -90 straight up.
    return origin + QPointF(size * std::cos(radians), -size * std::sin(radians));
}

// With group 72 at 1 the text is centred on the second point (11, 21), so the first point (10, 20)
// can stay zero.
void cadAutomaticConduitLabelLine(QByteArray &out, const QString &line, const QPointF &anchor,
                                  const QByteArray &layer, double height, double rotation)
{
    CALL_TRACE_GUARD();
    cadPair(out, "0", "TEXT");
    cadPair(out, "8", layer);
    cadPair(out, "1", Export_CAD::dxfText(line));
    cadPair(out, "10", "0");
    cadPair(out, "20", "0");
    cadPair(out, "30", "0");
    cadRealPair(out, "11", anchor.x());
    cadRealPair(out, "21", anchor.y());
    cadPair(out, "31", "0");
    cadRealPair(out, "40", height);
    // Turns the clockwise rotation into DXF's counterclockwise one: 30 becomes 330.
    cadRealPair(out, "50", std::abs(360.0 - rotation));
    cadPair(out, "72", "1");
    cadPair(out, "7", k_CadTextStyle);
}

// Writes both ends of the baseline and lets group 72 pick one: 2 ends the text at the right point,
// 0 starts it at the left point, which every alignment but right gets.
void cadManualConduitLabelLine(QByteArray &out, const QString &line, double left, double right,
                               double baseline, const QByteArray &layer, double height, int alignment)
{
    CALL_TRACE_GUARD();
    cadPair(out, "0", "TEXT");
    cadPair(out, "8", layer);
    cadPair(out, "1", Export_CAD::dxfText(line));
    cadRealPair(out, "10", left);
    cadRealPair(out, "20", baseline);
    cadPair(out, "30", "0");
    cadRealPair(out, "11", right);
    cadRealPair(out, "21", baseline);
    cadPair(out, "31", "0");
    cadRealPair(out, "40", height);
    cadPair(out, "72", alignment == Qt::AlignRight ? "2" : "0");
    cadPair(out, "7", k_CadTextStyle);
}

} // namespace

QByteArray Export_CAD::dxfReal(double value)
{
    CALL_TRACE_GUARD();
    // to_chars ignores the locale, which Qt sets from the environment on Unix.
    char buffer[400];
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so the buffer suffices and the error code is not read.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    return QByteArray(buffer, result.ptr - buffer);
}

QByteArray Export_CAD::dxfText(const QString &text)
{
    CALL_TRACE_GUARD();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // A line break would end the value's line and shift every later group code.
        if (unit == u'\r' || unit == u'\n') {
            out += ' ';
            continue;
        }
        if (unit < 0x80) {
            out += char(unit);
            continue;
        }
        char16_t written = unit;
        if (QChar::isSurrogate(unit)) {
            // One replacement per character: a pair is one character beyond the 16-bit plane.
            if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            written = 0xFFFD;
        }
        out += "\\U+" + QByteArray::number(written, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// Follows the path with a current point for lines and an element count for curves. A move or a
// line ends a curve run, so the next ellipse counts afresh.
QByteArray Export_CAD::pathToDxfString(const QPainterPath &path, const QPointF &offset,
                                       const QByteArray &layer)
{
    CALL_TRACE_GUARD();
    QByteArray out;
    QPointF current;
    bool inCurve = false;
    QPointF runStart;
    int runCount = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point = QPointF(element.x, element.y) + offset;
        switch (element.type) {
        case QPainterPath::MoveToElement:
            current = point;
            inCurve = false;
            break;
        case QPainterPath::LineToElement:
            cadPair(out, "0", "LINE");
            cadPair(out, "8", layer);
            cadRealPair(out, "10", current.x());
            cadRealPair(out, "20", current.y());
            cadPair(out, "30", "0");
            cadRealPair(out, "11", point.x());
            cadRealPair(out, "21", point.y());
            cadPair(out, "31", "0");
            current = point;
            inCurve = false;
            break;
        // Qt stores a cubic curve as one CurveToElement and two data elements, and an ellipse as
        // four such curves. The count runs on across them to 12, passing 6 once, so an ellipse
        // gives one circle; a lone curve stops at 3 and draws nothing.
        case QPainterPath::CurveToElement:
            if (!inCurve) {
                inCurve = true;
                runStart = current;
                runCount = 1;
            } else {
                ++runCount;
            }
            break;
        case QPainterPath::CurveToDataElement:
            if (!inCurve)
                break;
            // The sixth curve element of a run is the far end of an ellipse's diameter.
            if (++runCount == 6) {
                // An ellipse in the square from (0, 0) to (10, 10) starts at (10, 5) and is at (0,
                // 5) after two curves, which gives centre (5, 5) and radius 5.
                const QPointF centre = 0.5 * runStart + 0.5 * point;
                cadPair(out, "0", "CIRCLE");
                cadPair(out, "8", layer);
                cadRealPair(out, "10", centre.x());
                cadRealPair(out, "20", centre.y());
                cadPair(out, "30", "0");
                cadRealPair(out, "40", 0.5 * QLineF(runStart, point).length());
            }
            break;
        }
    }
    return out;
}

QByteArray Export_CAD::textToDxfString_NodeLabel(const QStringList &lines, const QPointF &position,
                                                 const QRectF &rectangle, const QByteArray &layer,
                                                 int alignment)
{
    CALL_TRACE_GUARD();
    // Without lines the height below would divide by zero; the shared text height also stays as it
    // was.
    if (lines.isEmpty())
        return QByteArray();
    const double scale = Data_ProjectOptions::plan_LabelTextScale();
    // Empty lines count here too. A scaled line height of 10 gives a margin of 1.3 and a text
    // height of 7.4 * 1.15 = 8.51.
    const double lineHeight = rectangle.height() / lines.size() * scale;
    const double margin = 0.13 * lineHeight;
    const double height = (lineHeight - 2.0 * margin) * 1.15;
    s_LabelTextHeight = height;

    QByteArray out;
    double baseline = position.y() + margin;
    // Runs from the last line up, as y grows upwards. With a line height of 10, the first two
    // baselines lie 2.6 and 13.71 above the position. An empty line is skipped before the baseline
    // moves, so it takes no room.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).isEmpty())
            continue;
        baseline += margin;
        cadPair(out, "0", "TEXT");
        cadPair(out, "8", layer);
        cadRealPair(out, "10", position.x());
        cadRealPair(out, "20", baseline);
        cadPair(out, "30", "0");
        cadPair(out, "1", dxfText(lines.at(i)));
        cadRealPair(out, "40", height);
        cadPair(out, "7", k_CadTextStyle);
        if (alignment == Qt::AlignRight) {
            cadPair(out, "72", "2");
            cadRealPair(out, "11", position.x() + scale * rectangle.width());
            cadRealPair(out, "21", baseline);
        }
        baseline += height + margin;
    }
    return out;
}

QByteArray Export_CAD::textToDxfString_ConduitLabel(const QString &topLine, const QString &bottomLine,
                                                    const QPointF &position, const QRectF &rectangle,
                                                    double rotation, const QByteArray &layer, bool outside)
{
    CALL_TRACE_GUARD();
    const double height = s_LabelTextHeight;
    double labelHeight = Data_ProjectOptions::plan_LabelTextScale() * rectangle.height();
    // A single line outside the conduit is placed like the top line of a label twice as tall,
    // which moves it off the position to one side.
    if (bottomLine.isEmpty() && outside)
        labelHeight *= 2.0;
    // A label of at most two text heights has its line centred on the position. In a taller one
    // the top line stays half a text height under the upper edge: label height 8 and text height 2
    // put the baseline 8 / 2 - 3 = 1 above the position, with the text ending at 3 and the edge at
    // 4.
    const QPointF topAnchor =
        labelHeight <= 2.0 * height
            ? cadPointInDirection(position, rotation + 90.0, height / 2.0)
            : cadPointInDirection(position, rotation - 90.0, labelHeight / 2.0 - 1.5 * height);
    QByteArray out;
    cadAutomaticConduitLabelLine(out, topLine, topAnchor, layer, height, rotation);
    if (!bottomLine.isEmpty()) {
        // Keeps half a text height above the lower edge: 3 below the position for the same
        // numbers.
        const QPointF bottomAnchor =
            cadPointInDirection(position, rotation + 90.0, labelHeight / 2.0 - height / 2.0);
        cadAutomaticConduitLabelLine(out, bottomLine, bottomAnchor, layer, height, rotation);
    }
    return out;
}

QByteArray Export_CAD::textToDxfString(const QString &topLine, const QString &bottomLine,
                                       const QPointF &position, const QRectF &rectangle,
                                       const QByteArray &layer, int alignment)
{
    CALL_TRACE_GUARD();
    const double height = s_LabelTextHeight;
    const double scale = Data_ProjectOptions::plan_LabelTextScale();
    const QPointF centre = rectangle.center();
    const double left = position.x() + centre.x() - scale * rectangle.width() / 2.0;
    const double right = position.x() + centre.x() + scale * rectangle.width() / 2.0;
    // The label is drawn flipped in y: its rectangle's far edge is the drawing's lower one.
    const double lowerEdge = position.y() - (centre.y() + scale * rectangle.height() / 2.0);
    // What two text lines leave of the height is split into three equal gaps. A scaled height of
    // 10 and a text height of 2 give gaps of 2 and baselines 2 and 6 above the lower edge.
    const double gap = (scale * rectangle.height() - 2.0 * height) / 3.0;
    const double bottomBaseline = lowerEdge + gap;
    const double topBaseline = bottomBaseline + gap + height;
    QByteArray out;
    cadManualConduitLabelLine(out, bottomLine, left, right, bottomBaseline, layer, height, alignment);
    cadManualConduitLabelLine(out, topLine, left, right, topBaseline, layer, height, alignment);
    return out;
}

QByteArray Export_CAD::nodeLabelToDxfString(const Export_CAD_NodeLabel &label)
{
    CALL_TRACE_GUARD();
    const QByteArray layer("Node Labels");
    QByteArray out =
        textToDxfString_NodeLabel(label.lines, label.position, label.rectangle, layer, label.alignment);
    if (!label.leader.isEmpty())
        out += pathToDxfString(label.leader, label.position, layer);
    return out;
}

// Rotation and the outside flag reach only the automatic writer, alignment only the manual one.
// Both need the text height a node label left, so node labels go before.
QByteArray Export_CAD::conduitLabelToDxfString(const Export_CAD_ConduitLabel &label)
{
    CALL_TRACE_GUARD();
    const QByteArray layer("Conduit Labels");
    QByteArray out = label.automatic
                         ? textToDxfString_ConduitLabel(label.topLine, label.bottomLine, label.position,
                                                        label.rectangle, label.rotation, layer, label.outside)
                         : textToDxfString(label.topLine, label.bottomLine, label.position, label.rectangle,
                                           layer, label.alignment);
    if (!label.leader.isEmpty())
        out += pathToDxfString(label.leader, label.position, layer);
    return out;
}

double Export_CAD::labelTextHeight()
{
    CALL_TRACE_GUARD();
    return s_LabelTextHeight;
}

// The height outlives a drawing; without a reset, one that has no node labels would take the
// height left by an earlier drawing.
void Export_CAD::resetLabelTextHeight()
{
    CALL_TRACE_GUARD();
    s_LabelTextHeight = 1.0;
}
