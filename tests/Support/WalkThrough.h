#pragma once

#include "ComponentID.h"
#include "GUI/GuiManager.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel_SubPanel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

// A new user's first network, drawn with the mouse and keyboard on the real window, zoomed in
// first with the mouse wheel: a trunk of
// twelve manholes from the upstream end (east) to the outlet (west), a branch of five manholes
// from the north ending on the sixth trunk manhole, drawn with the M key, and a branch of three
// manholes drawn upstream from the ninth with the Pipe tool and R; then a catchment linked to the
// first manhole and given its area, runoff coefficient and time of concentration in the
// properties panel, and the trunk's profile opened with V. Positions are fractions of the plan's
// viewport, so the same clicks fit any window size. The GUI tests check each step; the screenshot
// driver replays them for the documentation's picture.
namespace WalkThrough {

constexpr int k_TrunkNodes = 12;
constexpr int k_NorthBranchNodes = 5;
constexpr int k_SouthBranchNodes = 3;
// The trunk manholes the branches join (0 is the upstream end, 11 the outlet).
constexpr int k_NorthJunction = 5;
constexpr int k_SouthJunction = 8;
// Wheel notches before drawing: each zooms in by 1.3.
constexpr int k_ZoomNotches = 7;
constexpr double k_CatchmentArea = 2.5;
constexpr double k_CatchmentRunoffCoef = 0.6;
constexpr double k_CatchmentTime = 15.0;

inline QWidget *viewport()
{
    return PlanManager::currentView()->viewport();
}

inline QPoint at(double x, double y)
{
    const QRect area = viewport()->rect();
    return QPoint(int(area.width() * x), int(area.height() * y));
}

inline QPoint trunk(int i)
{
    return at(0.92 - 0.075 * i, 0.5);
}

inline QPoint northBranch(int i)
{
    return QPoint(trunk(k_NorthJunction).x(), at(0.0, 0.1 + 0.07 * i).y());
}

inline QPoint southBranch(int i)
{
    return QPoint(trunk(k_SouthJunction).x(), at(0.0, 0.62 + 0.1 * i).y());
}

inline QPoint catchmentPlace()
{
    return at(0.92, 0.2);
}

// The mouse moves there (the tools preview and snap on moves) and clicks.
inline void click(const QPoint &position, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseMove(viewport(), position);
    QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, position);
}

// A key goes where the keyboard is: to the widget with the focus.
inline void key(Qt::Key pressed)
{
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : static_cast<QWidget *>(PlanManager::currentView()), pressed);
}

inline QPushButton *panelButton(const QString &text)
{
    for (QPushButton *button : GuiManager::componentsPanel()->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

inline void clickPanelButton(const QString &text)
{
    if (QPushButton *button = panelButton(text))
        QTest::mouseClick(button, Qt::LeftButton);
}

// The mouse wheel turned forward over the middle of the plan, a notch at a time: the plan zooms in
// about that point, so that the network's labels can be read.
inline void zoomIn(int notches)
{
    const QPoint middle = viewport()->rect().center();
    for (int i = 0; i < notches; ++i) {
        QWheelEvent wheel(middle, viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &wheel);
    }
}

// The MH button, a click for each trunk manhole, Escape.
inline void drawTrunk()
{
    clickPanelButton(QStringLiteral("MH"));
    for (int i = 0; i < k_TrunkNodes; ++i)
        click(trunk(i));
    key(Qt::Key_Escape);
}

// M on the plan, the branch's manholes from the north, and a click on the trunk manhole, which
// ends the tool.
inline void drawNorthBranch()
{
    key(Qt::Key_M);
    for (int i = 0; i < k_NorthBranchNodes; ++i)
        click(northBranch(i));
    click(trunk(k_NorthJunction));
}

// The Pipe button, a click on the trunk manhole, R to draw upstream, the branch's manholes
// southwards, Escape.
inline void drawSouthBranch()
{
    clickPanelButton(QStringLiteral("Pipe"));
    click(trunk(k_SouthJunction));
    key(Qt::Key_R);
    for (int i = 0; i < k_SouthBranchNodes; ++i)
        click(southBranch(i));
    key(Qt::Key_Escape);
}

// The Storm Catchment button, a click for the catchment and one on the first manhole for its link.
inline void drawCatchment()
{
    clickPanelButton(QStringLiteral("Storm Catchment"));
    click(catchmentPlace());
    click(trunk(0));
}

inline void typeInto(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// A click on the catchment selects it; in the properties panel its area and coefficient are set
// by hand and the three values typed.
inline void enterCatchmentData()
{
    click(catchmentPlace());
    PropertiesPanel_SubPanel *panel = GuiManager::propertiesPanel()->subPanel(ComponentType::Catchment);
    if (!panel)
        return;
    if (auto *manual = panel->findChild<QCheckBox *>(QStringLiteral("checkBox_LandUseToggle")))
        if (!manual->isChecked())
            QTest::mouseClick(manual, Qt::LeftButton);
    const QList<std::pair<const char *, double>> values = {{"lineEdit_Area", k_CatchmentArea},
                                                           {"lineEdit_RunoffCoef", k_CatchmentRunoffCoef},
                                                           {"lineEdit_TimeOfConc", k_CatchmentTime}};
    for (const auto &[name, value] : values)
        if (auto *field = panel->findChild<QLineEdit *>(QString::fromLatin1(name)))
            typeInto(field, QString::number(value));
}

// Escape drops the selection; a click on the upstream manhole, Shift and a click on the outlet
// select the trunk; V opens its profile.
inline void openTrunkProfile()
{
    key(Qt::Key_Escape);
    click(trunk(0));
    click(trunk(k_TrunkNodes - 1), Qt::ShiftModifier);
    key(Qt::Key_V);
}

} // namespace WalkThrough
