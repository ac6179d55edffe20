/*
 * Draws random user actions as lines of text and carries such lines out on the main window. A seed
 * gives a fixed list of lines, and each line is split into words again when it is performed, so a
 * list can be kept and replayed. Lines hold positions as fractions and picks as plain numbers,
 * which are matched to the window, components and widgets present at that moment. Forms an action
 * opens are answered from a script set up before it and emptied after it. Mouse buttons may stay
 * pressed from one action to the next.
 */
#include "MonkeyActions.h"

#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/GuiManager.h"
#include "GUI/MainWindow.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"
#include "Support/DialogScript.h"
#include "Support/WalkThrough.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsItem>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include <optional>

namespace {

// Typed into the properties panel's fields: plain values, values at the edges, and text no field
// should take.
const QStringList k_MonkeyTexts = {
    QStringLiteral("0"),    QStringLiteral("1"),    QStringLiteral("2.5"),  QStringLiteral("12"),
    QStringLiteral("100"),  QStringLiteral("-3"),   QStringLiteral("0.013"), QStringLiteral("45"),
    QStringLiteral("101.5"), QStringLiteral("nan"), QStringLiteral("inf"),  QStringLiteral("1e308"),
    QStringLiteral("99999999999999999999"), QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("-0")};

// The menu entries that open no file dialog, as "menu|entry".
const QStringList k_MonkeyMenuEntries = {
    QStringLiteral("Project|Project Info"),
    QStringLiteral("Project|Scenarios"),
    QStringLiteral("Project|Images"),
    QStringLiteral("Project|IDF Data"),
    QStringLiteral("Project|Automated Design Options"),
    QStringLiteral("Project|Catalogs"),
    QStringLiteral("Project|Land Uses"),
    QStringLiteral("Project|Rating Curves"),
    QStringLiteral("Project|Units"),
    QStringLiteral("Project|*Layers"),
    QStringLiteral("Project|*Flow Gages"),
    QStringLiteral("Project|*Flow Targets"),
    QStringLiteral("Results|Quantity Control (All Scenarios)"),
    QStringLiteral("Results|Quantity Control (Current Scenario)"),
    QStringLiteral("Results|Quantity Control (Storage Groups)"),
    QStringLiteral("Results|Issue List"),
    QStringLiteral("Plan|Zoom to Extents"),
    QStringLiteral("Plan|Display Options"),
    QStringLiteral("Plan|Profile View"),
};

// Keys the plan and the focused widget see; Z and Y go with Ctrl.
const QStringList k_MonkeyKeys = {
    QStringLiteral("Escape"), QStringLiteral("Delete"), QStringLiteral("R"), QStringLiteral("V"),
    QStringLiteral("P"),      QStringLiteral("L"),      QStringLiteral("F"), QStringLiteral("O"),
    QStringLiteral("S"),      QStringLiteral("M"),      QStringLiteral("C"), QStringLiteral("Tab"),
    QStringLiteral("Return"), QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+Y"), QStringLiteral("Up"),
    QStringLiteral("Down"),   QStringLiteral("Space"),  QStringLiteral("Control")};

// One kind of action: how often it comes up and the function that writes its line. The functions
// are plain pointers, so the lambdas in the repertoire can capture nothing and take all their
// chance from the generator passed in.
struct MonkeyWeighted
{
    // Relative to the sum of all weights, which is 101 at present: a weight of 14 means 14 draws
    // in 101. Raising one makes the others rarer.
    int weight;
    QString (*draw)(QRandomGenerator &random);
};

QString monkeyFraction(QRandomGenerator &random)
{
    // Now and then just outside the viewport's edges.
    return QString::number(-0.05 + 1.1 * random.generateDouble(), 'f', 3);
}

QString monkeyPoint(QRandomGenerator &random)
{
    // x is drawn in a statement of its own because C++ does not fix the order in which the
    // operands of + are evaluated. In one expression the same seed could give x and y swapped on
    // another compiler. The lambdas below keep their first draws in locals for the same reason.
    const QString x = monkeyFraction(random);
    const QString y = monkeyFraction(random);
    return x + QLatin1Char(' ') + y;
}

QString monkeyPick(QRandomGenerator &random)
{
    // The number of items is not known when the line is drawn, so this is a number from 0 to 999
    // that perform() reduces by the remainder: 437 with 5 fields present means the field at index
    // 2.
    return QString::number(random.bounded(1000));
}

QString monkeyAnswer(QRandomGenerator &random)
{
    return random.bounded(2) ? QStringLiteral("ok") : QStringLiteral("cancel");
}

// Built once, at the first call. The order of the entries, their weights and the number of draws
// each one makes decide what a seed means, so any change here gives other actions for seeds noted
// earlier. Each verb needs its branch in perform().
const QList<MonkeyWeighted> &monkeyRepertoire()
{
    static const QList<MonkeyWeighted> list = {
        {10, [](QRandomGenerator &r) { return QStringLiteral("click ") + monkeyPoint(r); }},
        {14, [](QRandomGenerator &r) { return QStringLiteral("clickItem ") + monkeyPick(r); }},
        {3, [](QRandomGenerator &r) { return QStringLiteral("shiftClickItem ") + monkeyPick(r); }},
        {3, [](QRandomGenerator &r) { return QStringLiteral("doubleClickItem ") + monkeyPick(r); }},
        {2, [](QRandomGenerator &r) { return QStringLiteral("doubleClick ") + monkeyPoint(r); }},
        {6, [](QRandomGenerator &r) { return QStringLiteral("move ") + monkeyPoint(r); }},
        {3, [](QRandomGenerator &r) { return QStringLiteral("press ") + monkeyPoint(r); }},
        {3, [](QRandomGenerator &r) { return QStringLiteral("release ") + monkeyPoint(r); }},
        {6,
         [](QRandomGenerator &r) {
             const QString item = monkeyPick(r);
             return QStringLiteral("dragItem ") + item + QLatin1Char(' ') + monkeyPoint(r);
         }},
        {3,
         [](QRandomGenerator &r) {
             const QString from = monkeyPoint(r);
             return QStringLiteral("drag ") + from + QLatin1Char(' ') + monkeyPoint(r);
         }},
        {2,
         [](QRandomGenerator &r) {
             const QString at = monkeyPoint(r);
             return QStringLiteral("wheel ") + at + (r.bounded(2) ? QStringLiteral(" 1") : QStringLiteral(" -1"));
         }},
        {2, [](QRandomGenerator &r) { return QStringLiteral("pan ") + monkeyPoint(r); }},
        {8,
         [](QRandomGenerator &r) {
             const QString button = monkeyPick(r);
             return QStringLiteral("panelButton ") + button + QLatin1Char(' ') + monkeyAnswer(r);
         }},
        {12,
         [](QRandomGenerator &r) {
             const QString key = k_MonkeyKeys.at(r.bounded(int(k_MonkeyKeys.size())));
             return QStringLiteral("key ") + key + QLatin1Char(' ') + monkeyAnswer(r);
         }},
        {3, [](QRandomGenerator &r) { return QStringLiteral("planKey ") + QChar(u'A' + r.bounded(26)); }},
        {9,
         [](QRandomGenerator &r) {
             const QString field = monkeyPick(r);
             const QString text = k_MonkeyTexts.at(r.bounded(int(k_MonkeyTexts.size())));
             // The quotes keep an empty text as a word of its own; without them the line would
             // have two words and perform() would not accept it. The texts themselves hold no
             // quotes.
             return QStringLiteral("type ") + field + QStringLiteral(" \"") + text + QLatin1Char('"');
         }},
        {4,
         [](QRandomGenerator &r) {
             const QString button = monkeyPick(r);
             return QStringLiteral("propertyButton ") + button + QLatin1Char(' ') + monkeyAnswer(r);
         }},
        {4,
         [](QRandomGenerator &r) {
             const QString combo = monkeyPick(r);
             return QStringLiteral("combo ") + combo + (r.bounded(2) ? QStringLiteral(" Down") : QStringLiteral(" Up"));
         }},
        {2, [](QRandomGenerator &r) { return QStringLiteral("scenario ") + monkeyPick(r); }},
        {2,
         [](QRandomGenerator &r) {
             const QString entry = k_MonkeyMenuEntries.at(r.bounded(int(k_MonkeyMenuEntries.size())));
             // Menu entries hold blanks, so they are quoted to stay one word: menu "Project|Land
             // Uses" ok splits into three words, the last of which is the answer for the forms.
             return QStringLiteral("menu \"") + entry + QStringLiteral("\" ") + monkeyAnswer(r);
         }},
    };
    return list;
}

QPoint monkeyAt(const QString &x, const QString &y)
{
    return WalkThrough::at(x.toDouble(), y.toDouble());
}

// The pick-th component of the current scenario, found where its item is drawn.
std::optional<QPoint> monkeyItemPoint(int pick)
{
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return std::nullopt;
    const QList<Data_Component *> components = project->currentScenario()->listComponents();
    if (components.isEmpty())
        return std::nullopt;
    // The remainder keeps the index inside the list whatever the pick: 17 with 5 components takes
    // the one at index 2. The same line can therefore hit another component once some were added
    // or deleted.
    Data_Component *component = components.at(pick % components.size());
    QPointF scenePoint;
    if (component->isConduit()) {
        // The middle of the line between both ends lies on the conduit as a straight line, away
        // from the nodes at its ends, where a click would more likely meet a node.
        scenePoint = component->toConduit()->lineUpstreamToDownstream().center();
    } else if (component->isNode()) {
        scenePoint = component->toNode()->position();
    } else {
        // Components that are neither conduit nor node are found through their drawn item. One
        // without an item cannot be clicked, and the action then does nothing.
        Plan_Component *item = PlanManager::getPlanComponent(component->id());
        if (!item || !item->graphicsItem())
            return std::nullopt;
        scenePoint = item->graphicsItem()->sceneBoundingRect().center();
    }
    // The result is in the viewport's coordinates and may lie outside its visible part when the
    // plan is zoomed or panned away from the component.
    return PlanManager::currentView()->mapFromScene(scenePoint);
}

QWidget *monkeyViewport()
{
    return WalkThrough::viewport();
}

void monkeyClick(const QPoint &point, Qt::KeyboardModifiers modifiers = {})
{
    WalkThrough::click(point, modifiers);
}

void monkeyDrag(const QPoint &from, const QPoint &to, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseMove(monkeyViewport(), from);
    // The pointer is moved in quarters while the button is down, so the plan sees a drag and not a
    // jump. From (10,10) to (30,50) it passes (15,20), (20,30) and (25,40) and reaches the end
    // before the release.
    QTest::mousePress(monkeyViewport(), button, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(monkeyViewport(), from + (to - from) * step / 4);
    QTest::mouseRelease(monkeyViewport(), button, {}, to);
}

// Gathers the widgets a user could reach now. The field inside an editable combo box is left out,
// as it belongs to the combo, which has its own action. The list is built anew for each action
// because panels change with the selection.
template <typename Widget> QList<Widget *> monkeyUsable(QWidget *parent)
{
    QList<Widget *> usable;
    for (Widget *widget : parent->findChildren<Widget *>())
        if (widget->isVisible() && widget->isEnabled() && !qobject_cast<QComboBox *>(widget->parentWidget()))
            usable.append(widget);
    return usable;
}

QMenu *monkeyMenu(const QString &title)
{
    // Titles are compared exactly as the action holds them. The result is null for an unknown
    // title and also for an action of that title without a menu.
    for (QAction *action : GuiManager::mainWindow()->menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

// Opens the menu with a click on the menu bar and clicks the entry, as a user would.
void monkeyMenuEntry(const QString &menuTitle, const QString &entryText)
{
    QMenu *opened = monkeyMenu(menuTitle);
    if (!opened)
        return;
    QMenuBar *bar = GuiManager::mainWindow()->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(opened->menuAction()).center());
    // A click that did not open the menu, for example on a disabled one, ends here: its entries
    // have no place on the screen to click.
    if (!opened->isVisible())
        return;
    for (QAction *action : opened->actions())
        if (action->text() == entryText && action->isEnabled()) {
            // A modal form behind the entry runs inside this click, so its answer must already be
            // scripted. The loop is left at once, since the actions may have changed by then.
            QTest::mouseClick(opened, Qt::LeftButton, {}, opened->actionGeometry(action).center());
            return;
        }
    // Reached when the entry is absent or disabled. Left open, the popup would catch the mouse and
    // keys of the actions that follow.
    opened->hide();
}

// Every form is answered alike: its OK (or its button box's OK) clicked, or the form rejected.
DialogScript::FormScript monkeyFormAnswer(bool ok)
{
    // The answer is captured by value because the script is called after this function has
    // returned.
    return [ok](QDialog *form) {
        if (!ok) {
            form->reject();
            return;
        }
        // Tried in order: a button named as OK or Accept, then the OK of a button box, then
        // accept() itself. The clicks come first because they run the form's own handling of OK,
        // which accept() called from here may pass by. The comparison ignores case, so
        // "pushButton_OK" is found too.
        for (QPushButton *button : form->findChildren<QPushButton *>()) {
            const QString name = button->objectName();
            if ((name.compare(QStringLiteral("pushButton_Ok"), Qt::CaseInsensitive) == 0 ||
                 name.compare(QStringLiteral("pushButton_Accept"), Qt::CaseInsensitive) == 0) &&
                button->isVisible() && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        if (auto *box = form->findChild<QDialogButtonBox *>())
            if (QPushButton *button = box->button(QDialogButtonBox::Ok)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        // With no OK to click, the form is closed directly, so that a modal form does not hold up
        // the run.
        form->accept();
    };
}

Qt::Key monkeyKey(const QString &name)
{
    static const QHash<QString, Qt::Key> keys = {
        {QStringLiteral("Escape"), Qt::Key_Escape}, {QStringLiteral("Delete"), Qt::Key_Delete},
        {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Space"), Qt::Key_Space},   {QStringLiteral("Control"), Qt::Key_Control}};
    if (keys.contains(name))
        return keys.value(name);
    // Qt numbers the letter keys in a row, so the distance from A gives the key: R is 17 after A.
    // Names that are neither in the table nor a single letter give Key_unknown.
    if (name.size() == 1 && name.at(0).isLetter())
        return Qt::Key(Qt::Key_A + (name.at(0).toUpper().unicode() - u'A'));
    return Qt::Key_unknown;
}

// The words of the line; a quoted word keeps its blanks and may be empty.
QStringList monkeyWords(const QString &line)
{
    QStringList words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        if (line.at(i) == QLatin1Char('"')) {
            const qsizetype end = line.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the word takes the rest of the line, and i ends up past the
            // end, which stops the loop. For type 7 "" the quotes stand side by side, the length
            // is 0 and an empty third word is appended.
            const qsizetype stop = end < 0 ? line.size() : end;
            words.append(line.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // A word without a leading quote runs to the next blank; a quote in its middle is kept as
        // an ordinary character.
        qsizetype end = i;
        while (end < line.size() && !line.at(end).isSpace())
            ++end;
        words.append(line.mid(i, end - i));
        i = end;
    }
    return words;
}

} // namespace

// A marker in the list for whoever runs it. perform() has no branch for it and returns false, so
// the caller has to handle it before.
QString MonkeyActions::check()
{
    return QStringLiteral("check");
}

QString MonkeyActions::draw(QRandomGenerator &random)
{
    int total = 0;
    for (const MonkeyWeighted &entry : monkeyRepertoire())
        total += entry.weight;
    // Lies from 0 to total - 1 and is lowered by each weight passed over. A pick of 12 is not
    // below the 10 of "click", becomes 2, is below 14 and so draws a "clickItem". As the pick is
    // below the total, one entry is bound to match.
    int pick = int(random.bounded(total));
    for (const MonkeyWeighted &entry : monkeyRepertoire()) {
        if (pick < entry.weight)
            return entry.draw(random);
        pick -= entry.weight;
    }
    return QString();
}

// Returns the given number of actions with checks put between them and one at the end. Five
// actions with a check every 2 give two actions, check, two actions, check, one action, check.
// Nothing is performed here.
QStringList MonkeyActions::run(quint32 seed, int actions, int checkEvery)
{
    QRandomGenerator random(seed);
    QStringList list;
    for (int i = 1; i <= actions; ++i) {
        list.append(draw(random));
        // A value of 0 or less turns the checks in between off, and testing it first avoids a
        // division by zero in the remainder.
        if (checkEvery > 0 && i % checkEvery == 0)
            list.append(check());
    }
    // Adds the closing check unless the list already ends with one, as with 4 actions and a check
    // every 2. With no actions the list is just one check.
    if (list.isEmpty() || list.last() != check())
        list.append(check());
    return list;
}

// Judges by the verb alone, whether or not the action had any effect. The blank after the verb
// makes it match as a whole word. A new verb of this kind must be added here as well.
bool MonkeyActions::mayChangeOutsideHistory(const QString &action)
{
    // Forms open from the menus and from the properties panel's buttons.
    return action.startsWith(QStringLiteral("menu ")) || action.startsWith(QStringLiteral("propertyButton "));
}

// Returns false for an empty line, an unknown verb or too few words. An action that is known but
// finds nothing to act on, such as a click on an item in an empty scenario, still returns true.
bool MonkeyActions::perform(const QString &action, DialogScript &dialogs)
{
    const QStringList w = monkeyWords(action);
    if (w.isEmpty())
        return false;
    const QString &verb = w.first();
    // Lines without an answer, such as a double click, do not end in "ok", so any form they open
    // is rejected. From the third form on the answer is to reject in any case, which brings a
    // chain of forms to an end.
    const bool ok = w.last() == QStringLiteral("ok");
    // Whatever the action opens: forms answered alike, file dialogs and text inputs cancelled.
    dialogs.forms = {monkeyFormAnswer(ok), monkeyFormAnswer(ok), monkeyFormAnswer(false), monkeyFormAnswer(false)};
    dialogs.fileAnswers = {QString(), QString(), QString()};
    dialogs.textAnswers = {std::nullopt, std::nullopt, std::nullopt};
    bool known = true;
    if (verb == QStringLiteral("click") && w.size() >= 3) {
        monkeyClick(monkeyAt(w.at(1), w.at(2)));
    } else if (verb == QStringLiteral("doubleClick") && w.size() >= 3) {
        const QPoint at = monkeyAt(w.at(1), w.at(2));
        QTest::mouseMove(monkeyViewport(), at);
        QTest::mouseDClick(monkeyViewport(), Qt::LeftButton, {}, at);
    } else if ((verb == QStringLiteral("clickItem") || verb == QStringLiteral("shiftClickItem") ||
                verb == QStringLiteral("doubleClickItem")) &&
               w.size() >= 2) {
        // The place is worked out now and not when the line was drawn, so the click follows a
        // component that was moved in the meantime.
        if (const std::optional<QPoint> at = monkeyItemPoint(w.at(1).toInt())) {
            if (verb == QStringLiteral("doubleClickItem")) {
                QTest::mouseMove(monkeyViewport(), *at);
                QTest::mouseDClick(monkeyViewport(), Qt::LeftButton, {}, *at);
            } else {
                monkeyClick(*at, verb == QStringLiteral("shiftClickItem") ? Qt::ShiftModifier : Qt::NoModifier);
            }
        }
    } else if (verb == QStringLiteral("move") && w.size() >= 3) {
        QTest::mouseMove(monkeyViewport(), monkeyAt(w.at(1), w.at(2)));
    } else if (verb == QStringLiteral("press") && w.size() >= 3) {
        const QPoint at = monkeyAt(w.at(1), w.at(2));
        QTest::mouseMove(monkeyViewport(), at);
        // The button stays down after this action, so a "move" that follows acts as a drag until a
        // "release" comes. The draws are independent, so a release can also come without a press.
        QTest::mousePress(monkeyViewport(), Qt::LeftButton, {}, at);
    } else if (verb == QStringLiteral("release") && w.size() >= 3) {
        const QPoint at = monkeyAt(w.at(1), w.at(2));
        QTest::mouseMove(monkeyViewport(), at);
        QTest::mouseRelease(monkeyViewport(), Qt::LeftButton, {}, at);
    } else if (verb == QStringLiteral("dragItem") && w.size() >= 4) {
        if (const std::optional<QPoint> from = monkeyItemPoint(w.at(1).toInt()))
            monkeyDrag(*from, monkeyAt(w.at(2), w.at(3)));
    } else if (verb == QStringLiteral("drag") && w.size() >= 5) {
        monkeyDrag(monkeyAt(w.at(1), w.at(2)), monkeyAt(w.at(3), w.at(4)));
    } else if (verb == QStringLiteral("wheel") && w.size() >= 4) {
        const QPoint at = monkeyAt(w.at(1), w.at(2));
        // A wheel notch is 120 in Qt's unit of an eighth of a degree, so 1 turns one notch up and
        // -1 one notch down. The event is sent directly and handled before the next line.
        QWheelEvent wheel(at, monkeyViewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * w.at(3).toInt()),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(monkeyViewport(), &wheel);
    } else if (verb == QStringLiteral("pan") && w.size() >= 3) {
        const QPoint middle = monkeyViewport()->rect().center();
        monkeyDrag(middle, monkeyAt(w.at(1), w.at(2)), Qt::MiddleButton);
    } else if (verb == QStringLiteral("panelButton") && w.size() >= 2) {
        const QList<QPushButton *> buttons = monkeyUsable<QPushButton>(GuiManager::componentsPanel());
        if (!buttons.isEmpty())
            QTest::mouseClick(buttons.at(w.at(1).toInt() % buttons.size()), Qt::LeftButton);
    } else if (verb == QStringLiteral("key") && w.size() >= 2) {
        QString name = w.at(1);
        Qt::KeyboardModifiers modifiers;
        if (name.startsWith(QStringLiteral("Ctrl+"))) {
            modifiers = Qt::ControlModifier;
            // Cuts off the five characters of "Ctrl+", so "Ctrl+Z" becomes the letter Z with the
            // modifier. "Control" does not start that way and is looked up as the key itself.
            name = name.mid(5);
        }
        QWidget *focused = QApplication::focusWidget();
        // The key goes where a user's would, to the widget with the focus, and to the plan when no
        // widget has it.
        QTest::keyClick(focused ? focused : static_cast<QWidget *>(PlanManager::currentView()), monkeyKey(name),
                        modifiers);
    } else if (verb == QStringLiteral("planKey") && w.size() >= 2) {
        // A letter straight to the plan, as after a click on it: the node types' hotkeys.
        QTest::keyClick(PlanManager::currentView(), monkeyKey(w.at(1)));
    } else if (verb == QStringLiteral("type") && w.size() >= 3) {
        const QList<QLineEdit *> fields = monkeyUsable<QLineEdit>(GuiManager::propertiesPanel());
        QList<QLineEdit *> editable;
        // Read-only fields are sorted out before the remainder is taken, so each pick leads to a
        // field that takes text.
        for (QLineEdit *field : fields)
            if (!field->isReadOnly())
                editable.append(field);
        if (!editable.isEmpty())
            WalkThrough::typeInto(editable.at(w.at(1).toInt() % editable.size()), w.at(2));
    } else if (verb == QStringLiteral("propertyButton") && w.size() >= 2) {
        // Wider than the components panel's choice of push buttons: tool buttons, check boxes and
        // radio buttons count here too.
        const QList<QAbstractButton *> buttons = monkeyUsable<QAbstractButton>(GuiManager::propertiesPanel());
        if (!buttons.isEmpty())
            QTest::mouseClick(buttons.at(w.at(1).toInt() % buttons.size()), Qt::LeftButton);
    } else if (verb == QStringLiteral("combo") && w.size() >= 3) {
        const QList<QComboBox *> combos = monkeyUsable<QComboBox>(GuiManager::propertiesPanel());
        if (!combos.isEmpty()) {
            QComboBox *combo = combos.at(w.at(1).toInt() % combos.size());
            combo->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(combo, w.at(2) == QStringLiteral("Up") ? Qt::Key_Up : Qt::Key_Down);
        }
    } else if (verb == QStringLiteral("scenario") && w.size() >= 2) {
        // The scenario combo's choice, as its activation makes it.
        if (Data_Project *project = ProgramManager::activeProject())
            GuiManager::propertiesPanel()->comboBox_Scenario_Activated(
                int(w.at(1).toInt() % project->scenarioManager()->listScenarios().size()));
    } else if (verb == QStringLiteral("menu") && w.size() >= 2) {
        // Only a word with exactly one bar names a menu and an entry; with another number of parts
        // nothing is clicked, though the verb counts as known.
        const QStringList entry = w.at(1).split(QLatin1Char('|'));
        if (entry.size() == 2)
            monkeyMenuEntry(entry.at(0), entry.at(1));
    } else {
        known = false;
    }
    // Handles what the action left in the event queue while the answers are still in place, as a
    // form may open only then. Clearing them afterwards keeps unused answers from reaching forms
    // opened outside this action.
    QCoreApplication::processEvents();
    dialogs.forms.clear();
    dialogs.fileAnswers.clear();
    dialogs.textAnswers.clear();
    return known;
}
