#pragma once

#include "SaveLoad/AtomicFileWriter.h"

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QGraphicsItem;

// What a node label gives the drawing: its text lines (lock symbols removed, empty lines kept), its
// position in the scene, its unscaled text rectangle, its Qt alignment (1 left, 2 right) and its
// leader in coordinates relative to its position (empty when none is drawn).
struct Export_CAD_NodeLabel
{
    QStringList lines;
    QPointF position;
    QRectF rectangle;
    int alignment = 1;
    QPainterPath leader;
};

// What a conduit label gives the drawing: its two lines (the bottom one empty for a one-line label),
// position, unscaled text rectangle, whether it is placed automatically along its conduit (then
// its rotation in degrees and whether the text stands outside the conduit count) or manually (then
// its alignment counts), and its leader relative to its position.
struct Export_CAD_ConduitLabel
{
    QString topLine;
    QString bottomLine;
    QPointF position;
    QRectF rectangle;
    bool automatic = true;
    double rotation = 0.0;
    bool outside = false;
    int alignment = 4;
    QPainterPath leader;
};

// The CAD export: the plan as an R12 DXF drawing of the program's own making, in metres, copied to
// the user's ".dxf" or converted to ".dwg" through the drawing console (Export_ConvertDXFtoDWG).
// Texts are pure ASCII: every other character is written as \U+XXXX, which R12 readers decode.
class Export_CAD
{
public:
    // The export command of the main window's AutoCAD action.
    static void exec();

    // Writes the plan scene to FileLocationManager::tempDxfFilepath; false when the file could not
    // be written (an earlier one is then kept as it was, and failure, when given, says why).
    static bool exportDXF(AtomicFileWriter::Failure *failure = nullptr);

    // The whole document around the entity text: header, the text style with the font family, the
    // entities section and the end of file.
    static QByteArray dxfDocument(const QString &fontFamily, const QByteArray &entities);
    // The entities of the plan items in the scene's stacking order (topmost first): node and
    // conduit outlines and node labels; then the conduit labels whose data the current scenario
    // holds, in the same order.
    static QByteArray planEntities(const QList<QGraphicsItem *> &items);

    // LINE entities for the path's straight segments and one CIRCLE per full ellipse, every point
    // moved by the offset.
    static QByteArray pathToDxfString(const QPainterPath &path, const QPointF &offset,
                                      const QByteArray &layer);

    // The TEXT entities of the labels; the node label writer also sets the text height that the
    // conduit label writers use.
    static QByteArray textToDxfString_NodeLabel(const QStringList &lines, const QPointF &position,
                                                const QRectF &rectangle, const QByteArray &layer,
                                                int alignment);
    static QByteArray textToDxfString_ConduitLabel(const QString &topLine, const QString &bottomLine,
                                                   const QPointF &position, const QRectF &rectangle,
                                                   double rotation, const QByteArray &layer, bool outside);
    static QByteArray textToDxfString(const QString &topLine, const QString &bottomLine,
                                      const QPointF &position, const QRectF &rectangle,
                                      const QByteArray &layer, int alignment);

    // A label's whole entry in the drawing (its text, then its leader), on its layer: the one call
    // by which the label items reach the drawing.
    static QByteArray nodeLabelToDxfString(const Export_CAD_NodeLabel &label);
    static QByteArray conduitLabelToDxfString(const Export_CAD_ConduitLabel &label);

    // The text height the node label writer left for the conduit labels (1.0 until one is written).
    static double labelTextHeight();
    static void resetLabelTextHeight();

    // A text as the drawing holds it: ASCII as it is, but a carriage return or line feed as a blank,
    // every other character as \U+XXXX (upper-case hex), a character beyond the Basic Multilingual
    // Plane (or a broken surrogate) as \U+FFFD.
    static QByteArray dxfText(const QString &text);
    // A real value as printf's "%f" writes it, whatever the locale: six decimals, a point.
    static QByteArray dxfReal(double value);

private:
    static double s_LabelTextHeight;
};
