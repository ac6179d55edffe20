#pragma once

#include "Maybe.h"
#include "Plan/Component/Plan_Component.h"

#include <QColor>
#include <QGraphicsPathItem>
#include <QRectF>

class Plan_Grip;
class Plan_Leader;

// What the node and conduit labels share: the text is drawn in item units under the transform
// scale(s, -s), s being the plan's label text scale, inside the text box that is also the item's
// path and bounding rectangle; the colour (light grey while ghosted) goes to the text and the
// leader, which the label owns; one grip places the label by hand; a selected label shows a dashed
// frame, and a label leaves no ghost. The place, box, alignment and leader follow the data at once
// (the scene's index, hit tests, grips and the DXF export read them), but for a label made while too
// small to read, which waits for the plan; the glyphs are laid out when the label is first drawn
// after a change, and a label too small to read is not drawn at all.
class Plan_Component_Label : public Plan_Component, public QGraphicsPathItem
{
public:
    explicit Plan_Component_Label(ComponentID id);
    ~Plan_Component_Label() override;

    QRectF boundingRect() const override;
    // As drawn, with its leader, and where its data places it.
    bool liesOutside(const QRectF &area, Plan_Component *&along) override;
    void displayUnselected() override;
    void displaySelected() override;
    void showGhost() override;
    void hideGhost() override;
    void createGrips() override;
    void deleteGrips() override;

    void setTextScale(double scale);
    // At least about two pixels high at the plan view's zoom: what is smaller is neither drawn nor
    // picked.
    bool isReadable() const;
    // The plan view's zoom, in screen pixels per plan unit, told by the view whenever it changes
    // (infinite without a view: everything readable). A label too small to read there is hidden
    // unless selected, its leader with it, so Qt's index leaves them out of every paint before any
    // work of their own (at the plan's extents, tens of thousands of labels); the paint still
    // judges by its painter's zoom.
    static void setViewPixelsPerUnit(double pixelsPerUnit);
    // Whether labels are hidden at the view's zoom, all but a selected one.
    static bool hiddenAtViewZoom();
    // While the plan makes the items of added components: a label hidden at the view's zoom is made
    // without its text, box and leader, which come when the plan brings it in line (while idle,
    // when asked for, or when the zoom shows it). An open at the plan's extents makes tens of
    // thousands of labels no one can read there.
    static void setTextsWaitWhileHidden(bool wait);
    // Whether it was made so, its text left for the plan to bring.
    bool madeWithoutText() const;
    void setColour(const QColor &colour);
    QColor colour() const;
    QRectF textRect() const;
    QPainterPath leaderPath() const;
    Plan_Leader *leader() const;
    // The leader becomes the caller's to delete: the plan, emptied at once, deletes every item in
    // the order it came, the leader at its own turn.
    Plan_Leader *takeLeader();

protected:
    virtual Plan_Grip *newGrip() = 0;
    // Where the data places the label's owner (nothing without an owner).
    virtual Maybe<QPointF> ownerPosition() = 0;
    // The end of a subclass's constructor: the first update from the data, unless the text waits.
    void firstUpdate();
    // Whether what the data places the label by (its owner, its stored centre) lies outside the area.
    virtual bool anchoredOutside(const QRectF &area) = 0;
    bool isGripHeld() const;
    void placeGrip(const QPointF &scenePosition);
    // Ghosted labels keep the leader they have.
    bool isGhosted() const;
    // No text, no box, no leader: while plan labels are hidden.
    void clearTextBox();
    // The text box becomes the item's path.
    void setPathToTextBox();
    // The pen (the label's colour, black before it has one) and font the text is drawn with.
    void setUpTextPainter(QPainter *painter) const;
    // The dashed frame of a selected label, drawn over its text.
    void paintSelectionFrame(QPainter *painter) const;
    // Whether a paint with the painter's transform would show the text at a readable size.
    static bool isReadableWith(const QPainter *painter);

private:
    // Shown or hidden, with the leader, by the text's height on the screen at the view's zoom.
    void updateShown();
    bool m_ShownSelected = false;
    bool m_MadeWithoutText = false;
    bool m_OwnsLeader = true;

protected:
    QColor m_Colour;
    QRectF m_TextRect;
    Plan_Leader *m_Leader;
};
