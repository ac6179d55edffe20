#pragma once

#include <QGraphicsView>
#include <QPoint>
#include <QString>

// The widget that shows the plan scene: y grows upwards, the wheel zooms about the cursor, the right
// and middle buttons pan (a double click zooms to the extents), and while the plan has the keyboard
// focus Ctrl+N, O, S, Shift+S, Y and Z act on the project. Everything else goes to the scene. While
// inactive (no project) it ignores every input event.
class Plan_View : public QGraphicsView
{
    Q_OBJECT

public:
    enum ViewState : int
    {
        Default = 0,
        Panning = 1
    };

    // Zoom steps and limits in scene units per pixel; the factors and the least scale are the
    // single-precision values the zoom has always used.
    static constexpr double k_ZoomInFactor = double(1.3f);
    static constexpr double k_ZoomOutFactor = double(1.0f / 1.3f);
    static constexpr double k_SmallestViewportScale = double(0.001f);
    static constexpr double k_LargestViewportScale = 1000.0;
    static constexpr double k_ExtentsMargin = 2.0;

    Plan_View();
    // The labels no longer follow this view's zoom.
    ~Plan_View() override;

    void activate();
    void deactivate();
    bool isActive() const;
    ViewState viewState() const;

    double viewportScale() const;
    void recalculateViewportScale();
    void setViewportScale(double unitsPerPixel);
    void zoomToRect(double xMin, double xMax, double yMin, double yMax);
    // Fits the positions of the current scenario's point components (catchments, control devices,
    // flow gauges, flow inputs, nodes, storage areas) into the view with a margin; nothing when
    // there are none.
    void zoomToPlanExtents();
    void displayNoProjectText();
    QPointF getMousePositionInScene_DEPRECATED() const;
    // The last mouse position shown for the status strip, "x, y" in user length units.
    QString mousePositionText() const;
    static QString mousePositionText(const QPointF &scenePosition);

    QSize sizeHint() const override;

Q_SIGNALS:
    void mousePositionTextChanged(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Pans and resizes, as zooms in recalculateViewportScale, may bring items near that a refresh
    // left out of sight.
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // After the view's scale changed: grips keep their size on the screen.
    void viewportScaleChanged();
    // Whether the view, zoomed by the factor about the scene point, keeps every coordinate it shows
    // inside the scroll bars' integer range.
    bool zoomStaysInScrollRange(double factor, const QPointF &about) const;
    void setMousePositionText(const QString &text);

    ViewState m_ViewState;
    QPoint m_LastPanPosition;
    double m_ViewportScale;
    bool m_Active;
    QString m_MousePositionText;
};
