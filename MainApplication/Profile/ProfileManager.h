#pragma once

#include "ComponentID.h"

#include <QList>
#include <QWidget>

class Data_Component;
class QGraphicsScene;
class QGraphicsView;

// The "Profile View" window: the longitudinal section of one stored path of nodes and conduits
// (node boxes with their names, conduit inverts and obverts, laterals, side pipes, the ground line
// and an elevation and chainage grid), redrawn from the data on every GUI refresh and resize. While
// a profile is shown the plan highlights its path.
class ProfileManager : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileManager(QWidget *parent = nullptr);
    ~ProfileManager() override;

    // Takes the path from the plan selection; a selection that forms no path keeps the last one.
    static void setPath();
    static QList<ComponentID> path();
    // Forgets the path and drops the plan's highlight.
    static void clearProfile();
    void refresh();

    QGraphicsScene *scene() const;
    QGraphicsView *view() const;

    // The chainage and elevation axes of a path of this total length (centre to centre), lowest
    // invert and highest top, all in user units.
    struct Axes
    {
        int roundedLength = 0; // L
        int step = 0;          // s
        int steps = 0;         // n
        int end = 0;           // A = s * n
        int elevationMin = 0;
        int elevationMax = 0;
    };
    static Axes axes(double totalLength, double lowestInvert, double highestTop);
    static int chainageStep(int roundedLength);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The components to draw, downstream end first; empty when the stored path cannot be drawn.
    static QList<Data_Component *> workingList();
    void drawProfile(const QList<Data_Component *> &components);

    QGraphicsScene *m_Scene;
    QGraphicsView *m_View;
    static QList<ComponentID> s_Path;
};
