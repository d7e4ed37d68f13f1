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
    // Only the user's own touch (or Tab) opens the Auto IM search, not a focus code gives.
    if (userFocus(m_focusReason))
        Search.Im_Search_Lock = 0;
}

void frmParameter::CWeditfreq_LostFocus(int) { Param_Color_Reset(); }

void frmParameter::CWeditfreq_KeyPress(int index, int& keyAscii)
{
    keyAscii = carrier::numericKey(keyAscii, textLeft(CWeditfreq(index)));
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
    // The first key replaces "OFF" (after a touch has placed the caret).
    QPointer<VbTextBox> box(&TxtOff(index));
    QTimer::singleShot(0, box, [box] {
        if (box && box->hasFocus())
            box->selectAll();
    });
}

bool frmParameter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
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
