/*
 * Converts between the internal value of a quantity and the text the user sees and types. setValue
 * converts, rounds and appends the ending from suffix; value() reads the text back through
 * NumberDomains, which refuses text that still carries a unit or the marker. Entering the field
 * therefore strips a shown unit, and a marker goes when typing replaces the selected text. The
 * modified flag of QLineEdit separates typed text from text set by code, and reportRefusal depends
 * on it. The lock is a flag with an icon; it does not make the field read-only.
 */
#include "QLineEditWithUnits.h"

#include "CallTraceGuard.h"
#include "GUI/GuiManager.h"
#include "General/Rounding.h"

#include <QFocusEvent>
#include <QIcon>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Ends the text of a field that shows no unit: invisible, and it keeps the text from reading as a
// number until the user has entered the field.
const QChar k_LineEditWithUnitsMarker(0x200B);
// resizeEvent places the button 20 pixels from the right edge, so this margin and the numbers
// there have to change together.
const int k_LineEditWithUnitsLockButtonSpace = 20;

} // namespace

QLineEditWithUnits::QLineEditWithUnits(UnitRole unitRole, RoundingMode roundingMode, bool showUnits,
                                       bool withLockButton, QWidget *parent)
    : QLineEdit(CALL_TRACE_INIT(parent)), m_UnitRole(unitRole), m_RoundingMode(roundingMode),
      m_ShowUnits(showUnits), m_LockButton(nullptr), m_Locked(false)
{
    // Connected first, so that it runs before the sub-panel's own slot refreshes the text.
    connect(this, &QLineEdit::editingFinished, this, &QLineEditWithUnits::reportRefusal);
    // Without a lock button the pointer stays null, which setLocked, focusInEvent and resizeEvent
    // check before using it.
    if (!withLockButton)
        return;
    m_LockButton = new QToolButton(this);
    m_LockButton->setObjectName(QStringLiteral("lockButton"));
    m_LockButton->setIcon(lockIcon(false));
    m_LockButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    m_LockButton->setCursor(Qt::ArrowCursor);
    // The number never runs under the button.
    setTextMargins(0, 0, k_LineEditWithUnitsLockButtonSpace, 0);
    connect(m_LockButton, &QToolButton::clicked, this, &QLineEditWithUnits::lockButton_Clicked);
}

QIcon QLineEditWithUnits::lockIcon(bool locked)
{
    CALL_TRACE_GUARD();
    return QIcon(locked ? QStringLiteral(":/GUI/Resources/Images/Locked.png")
                        : QStringLiteral(":/GUI/Resources/Images/Unlocked.png"));
}

QLineEditWithUnits::~QLineEditWithUnits()
{
    CALL_TRACE_GUARD();
}

// The ending that setValue appends and that focusInEvent and textIgnoringUnits remove; they must
// all use this one form. A unit "m" gives " m" with its leading space, and a role without unit
// text gives an empty string, which callers test before cutting.
QString QLineEditWithUnits::suffix() const
{
    CALL_TRACE_GUARD();
    if (!m_ShowUnits)
        return QString(k_LineEditWithUnitsMarker);
    const QString unit = UnitsManager::unitString(m_UnitRole);
    return unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
}

// Reads without passing the unit role, so the number stays in user units, and any finite number
// passes: the field's own domain is not applied here.
Maybe<double> QLineEditWithUnits::parseUserValue(const QString &text) const
{
    CALL_TRACE_GUARD();
    using SaveLoadManager::NumberDomains;
    double number = 0.0;
    if (NumberDomains::read(text, NumberDomains::Domain::Finite, &number,
                            int(UnitsManager::unitPrecision(m_UnitRole))) != NumberDomains::Refusal::None)
        return Maybe<double>();
    return Maybe<double>(number);
}

// Passing the unit role makes the reader return internal units, and domain() adds the limits of
// this field.
Maybe<double> QLineEditWithUnits::parseInternalValue(const QString &text) const
{
    CALL_TRACE_GUARD();
    using SaveLoadManager::NumberDomains;
    double number = 0.0;
    if (NumberDomains::read(text, domain(), &number, int(UnitsManager::unitPrecision(m_UnitRole)),
                            m_UnitRole) != NumberDomains::Refusal::None)
        return Maybe<double>();
    return Maybe<double>(number);
}

// Walks up from the parent to the nearest ancestor whose object name starts with
// "PropertiesPanel_" and looks up that name with the field's own. Both names are keys: after
// renaming either one without its row, domain() falls back to the unit role and the message loses
// its label.
const SaveLoadManager::NumberDomains::FieldRow *QLineEditWithUnits::fieldRow() const
{
    CALL_TRACE_GUARD();
    for (const QObject *panel = parent(); panel; panel = panel->parent())
        if (panel->objectName().startsWith(QStringLiteral("PropertiesPanel_")))
            return SaveLoadManager::NumberDomains::field(panel->objectName(), objectName());
    return nullptr;
}

SaveLoadManager::NumberDomains::Domain QLineEditWithUnits::domain() const
{
    CALL_TRACE_GUARD();
    const SaveLoadManager::NumberDomains::FieldRow *row = fieldRow();
    return row ? row->domain : SaveLoadManager::NumberDomains::ofUnitRole(m_UnitRole);
}

void QLineEditWithUnits::reportRefusal()
{
    CALL_TRACE_GUARD();
    using SaveLoadManager::NumberDomains;
    // setText clears the modified flag, so neither a refresh nor the stripping of the unit on
    // focus counts as typing. Leaving a field untouched thus reports nothing.
    if (!isModified() || isReadOnly())
        return;
    const NumberDomains::Refusal refusal = refusalIgnoringUnits();
    if (refusal == NumberDomains::Refusal::None)
        return;
    const NumberDomains::FieldRow *row = fieldRow();
    const QString label = row ? QLatin1String(row->label) : objectName();
    GuiManager::showStatusMessage(NumberDomains::refusalText(refusal, domain(), label, textIgnoringUnits()));
}

// Removes one ending at most: with the unit "m", "12.50 m" becomes "12.50", while text without the
// ending comes back unchanged. This lets a value be read whether or not the field has been
// entered.
QString QLineEditWithUnits::textIgnoringUnits() const
{
    CALL_TRACE_GUARD();
    QString shown = text();
    const QString ending = suffix();
    if (!ending.isEmpty() && shown.endsWith(ending))
        shown.chop(ending.size());
    return shown;
}

SaveLoadManager::NumberDomains::Refusal QLineEditWithUnits::refusalIgnoringUnits() const
{
    CALL_TRACE_GUARD();
    using SaveLoadManager::NumberDomains;
    double number = 0.0;
    return NumberDomains::read(textIgnoringUnits(), domain(), &number, int(UnitsManager::unitPrecision(m_UnitRole)),
                               m_UnitRole);
}

Maybe<double> QLineEditWithUnits::userValue() const
{
    CALL_TRACE_GUARD();
    return parseUserValue(text());
}

Maybe<double> QLineEditWithUnits::value() const
{
    CALL_TRACE_GUARD();
    return parseInternalValue(text());
}

Maybe<double> QLineEditWithUnits::valueIgnoringUnits() const
{
    CALL_TRACE_GUARD();
    return parseInternalValue(textIgnoringUnits());
}

// Compares what is shown, not what is stored. With two decimals and rounding to nearest, a stored
// 1.234 shows as 1.23, so the text "1.23" counts as unchanged and the caller can keep the finer
// stored value. Text that still has its unit or marker is no number and gives false.
bool QLineEditWithUnits::showsAsIs(double storedInternalValue) const
{
    CALL_TRACE_GUARD();
    Maybe<double> typed = userValue();
    return typed.hasValue() && typed.value() == displayedUserValue(storedInternalValue);
}

double QLineEditWithUnits::displayedUserValue(double internalValue) const
{
    CALL_TRACE_GUARD();
    // Conversion comes before rounding, because the decimals belong to the user's unit.
    const double user = UnitsManager::convertUnitsFromInternalToUser(internalValue, m_UnitRole);
    const int decimals = int(UnitsManager::unitPrecision(m_UnitRole));
    // Snapped as the conduit's own elevations are: a stored 1.1000000000000001 rounded up shows
    // 1.10, not 1.11.
    switch (m_RoundingMode) {
    case RoundingModes::Up:
        return Round::floatUp(user, decimals, Round::k_SnapTolerance);
    case RoundingModes::Down:
        return Round::floatDown(user, decimals, Round::k_SnapTolerance);
    default:
        return Round::floatNearest(user, decimals);
    }
}

void QLineEditWithUnits::setValue(double internalValue)
{
    CALL_TRACE_GUARD();
    const int decimals = int(UnitsManager::unitPrecision(m_UnitRole));
    // Fixed notation keeps trailing zeros: 1.5 with two decimals and the unit "m" becomes "1.50
    // m".
    setText(QString::number(displayedUserValue(internalValue), 'f', decimals) + suffix());
}

// With emitSignal false the flag and icon change silently, so a sub-panel can show a stored lock
// without starting the command that a user's click leads to.
void QLineEditWithUnits::setLocked(bool locked, bool emitSignal)
{
    CALL_TRACE_GUARD();
    if (!m_LockButton)
        return;
    m_Locked = locked;
    m_LockButton->setIcon(lockIcon(locked));
    if (emitSignal)
        Q_EMIT lockButtonClicked(locked);
}

bool QLineEditWithUnits::isLocked() const
{
    CALL_TRACE_GUARD();
    return m_Locked;
}

QToolButton *QLineEditWithUnits::lockButton() const
{
    CALL_TRACE_GUARD();
    return m_LockButton;
}

void QLineEditWithUnits::lockButton_Clicked()
{
    CALL_TRACE_GUARD();
    // On unlocking, a plain number left in the field is first put back into its rounded form with
    // its ending. Text that already has an ending gives no value and stays as it is.
    if (m_Locked) {
        Maybe<double> typed = value();
        if (typed.hasValue())
            setValue(typed.value());
    }
    setLocked(!m_Locked, true);
    clearFocus();
}

void QLineEditWithUnits::focusInEvent(QFocusEvent *event)
{
    CALL_TRACE_GUARD();
    // A click on the lock button gives the field the focus first: its text stays as it is.
    if (!isEnabled() || isReadOnly() || (m_LockButton && m_LockButton->underMouse()))
        return;
    // With the unit gone, value() can read the text again. A marker is left in place, since the
    // selection made below lets the first key replace it.
    if (m_ShowUnits) {
        const QString ending = suffix();
        if (!ending.isEmpty() && text().endsWith(ending))
            setText(text().chopped(ending.size()));
    }
    QLineEdit::focusInEvent(event);
    // After the click that gave the focus, which would place the cursor and drop a selection.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void QLineEditWithUnits::resizeEvent(QResizeEvent *event)
{
    CALL_TRACE_GUARD();
    QLineEdit::resizeEvent(event);
    // Keeps the button at the right end and centred in height: a field of 100 by 24 puts it at x
    // 80 and y 24 - 19 - 2 = 3.
    if (m_LockButton)
        m_LockButton->move(width() - 20, height() - 19 - (height() - 20) / 2);
}
