// The parameter editor's fields and the keyboard: a field with the focus turns amber and chooses
// the keyboard's layout, leaving it makes every field white again; the key filter of the
// frequency and level edits; a level typed by the user.
#include "screens/ui/frmParameter.h"

#include "platform/ui/controls/NumEditFormat.h"
#include "screens/CarrierRules.h"
#include "screens/ui/ParamKeypad.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

namespace {

const QColor kAmber(255, 192, 0);

// The edit's text as it stays when a key is typed: its selection goes.
QString textLeft(const QLineEdit& edit)
{
    QString t = edit.text();
    if (edit.hasSelectedText())
        t.remove(edit.selectionStart(), edit.selectedText().size());
    return t;
}

// Selects the field's text once the touch that focused it has placed the caret.
void selectAllLater(QLineEdit* field)
{
    QPointer<QLineEdit> f(field);
    QTimer::singleShot(0, field, [f] {
        if (f && f->hasFocus())
            f->selectAll();
    });
}

bool userFocus(Qt::FocusReason r)
{
    return r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
           r == Qt::ShortcutFocusReason;
}

} // namespace

void frmParameter::numberFieldFocused(QWidget* field, bool lockDigits)
{
    keypad::setBackColor(field, kAmber);
    Keypad_Digits();
    if (lockDigits)
        keypad::showKey(QStringLiteral("Img_eng"), false);
}

void frmParameter::textFieldFocused(QWidget* field, bool digits)
{
    keypad::setBackColor(field, kAmber);
    if (digits)
        Keypad_Digits();
    else
        Keypad_Letters();
}

void frmParameter::CWeditfreq_GotFocus(int index)
{
    numberFieldFocused(&CWeditfreq(index), true);
    // Only the user's own touch (or Tab) opens the Auto IM search, not a focus that code or the
    // window system gives; a touch, and a key typed into the edit, open it as well.
    if (userFocus(m_focusReason))
        Search.Im_Search_Lock = 0;
}

void frmParameter::CWeditfreq_LostFocus(int) { Param_Color_Reset(); }

void frmParameter::CWeditfreq_KeyPress(int index, int& keyAscii)
{
    keyAscii = carrier::numericKey(keyAscii, textLeft(CWeditfreq(index)));
    if (keyAscii != 0)
        Search.Im_Search_Lock = 0;  // the user types a frequency
}

void frmParameter::CWeditpower_GotFocus(int index)
{
    if (TxtOff(index).Visible()) {
        TxtOff(index).setFocus(m_focusReason);
        return;
    }
    numberFieldFocused(&CWeditpower(index), true);
}

void frmParameter::CWeditpower_LostFocus(int) { Param_Color_Reset(); }

void frmParameter::CWeditpower_KeyPress(int index, int& keyAscii)
{
    keyAscii = carrier::numericKey(keyAscii, textLeft(CWeditpower(index)));
    if (keyAscii == 13)
        commitTypedLevel(index);
}

// A level typed into its edit is the user's change: taken here before the edit takes it itself
// (which then finds nothing new), so that the other level follows it.
void frmParameter::commitTypedLevel(int index)
{
    CWNumEdit& edit = CWeditpower(index);
    if (edit.text() == NumEditFormat(edit.FormatString()).format(edit.Value()))
        return;
    if (const auto typed = NumEditFormat::parse(edit.text()))
        setLevelByUser(index, *typed);
}

void frmParameter::CWeditimfreq_Click()
{
    keypad::setBackColor(CWeditimfreq, kAmber);
    Keypad_Digits();
}

void frmParameter::CWeditimfreq_LostFocus() { Param_Color_Reset(); }

void frmParameter::TxtOff_GotFocus(int index)
{
    numberFieldFocused(&TxtOff(index), true);
    selectAllLater(&TxtOff(index));  // the first key replaces "OFF"
}

bool frmParameter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A touch of a field that already has the focus (the window gave it, or it kept it) is
        // taken as its focus by the user: amber, the digit layout, and for a frequency the search.
        auto* field = qobject_cast<QLineEdit*>(watched);
        for (int i = 1; i <= 2; ++i) {
            if (watched == &CWeditfreq(i))
                Search.Im_Search_Lock = 0;
            if (!field || !field->hasFocus())
                continue;
            if (watched == &CWeditfreq(i))
                CWeditfreq_GotFocus(i);
            else if (watched == &CWeditpower(i))
                CWeditpower_GotFocus(i);
            else if (watched == &TxtOff(i))
                numberFieldFocused(&TxtOff(i), true);
            else
                continue;
            selectAllLater(field);  // as at a focus: the first key replaces the value
        }
    } else if (event->type() == QEvent::FocusIn) {
        m_focusReason = static_cast<QFocusEvent*>(event)->reason();
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        const bool formFocusChange = r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
        for (int i = 1; i <= 2; ++i)
            if (formFocusChange && watched == &CWeditpower(i))
                commitTypedLevel(i);
    }
    return Form::eventFilter(watched, event);
}
