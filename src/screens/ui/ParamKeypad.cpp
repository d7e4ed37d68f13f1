/*
 * Looks up the parameter editor's keys and fields by object name at each call and changes their
 * visibility or background. The lookups share one piece of state, the widget registered through
 * setEditor. While none is registered, or once it is destroyed, they give null and the layout and
 * colour calls change nothing.
 */
#include "screens/ui/ParamKeypad.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace {

QPointer<QWidget> g_editor;

QWidget* control(const QString& name, int index = -1)
{
    QWidget* ed = g_editor.data();
    // The search is recursive, so controls nested in the editor's panels are found too.
    return ed ? ed->findChild<QWidget*>(keypad::controlName(name, index)) : nullptr;
}

void showKey(QWidget* key, bool on)
{
    if (!key)
        return;
    key->setVisible(on);
    key->setEnabled(on);
}

// Digit keys and Img_eng shown (digits true) or letter keys and Img_num shown.
void setLayout(bool digits)
{
    // Both key sets are written at every call, so the result does not depend on the layout shown
    // before.
    for (int d = 0; d <= 9; ++d)
        showKey(control(QStringLiteral("Img_%1").arg(d)), digits);
    showKey(control(QStringLiteral("Img_eng")), digits);
    for (char c = 'A'; c <= 'Z'; ++c)
        showKey(control(QStringLiteral("Img_") + QChar(c)), !digits);
    showKey(control(QStringLiteral("Img_num")), !digits);
}

bool hasBackColorProperty(const QWidget* w)
{
    // Finds declared properties only: setProperty on a widget without one would just add a dynamic
    // property and leave its colour unchanged.
    return w->metaObject()->indexOfProperty("BackColor") >= 0;
}

} // namespace

void Param_Color_Reset()
{
    struct Field {
        const char* name;
        int index;
    };
    static const Field fields[] = {
        {"txtname", -1},        {"txt_site_name", -1},   {"txt_site", -1},
        {"txt_sector", 0},      {"txt_feed", -1},        {"txt_user", 1},
        {"txt_info", -1},       {"CWeditfreq", 1},       {"CWeditfreq", 2},
        {"CWeditpower", 1},     {"CWeditpower", 2},      {"CWeditimfreq", -1},
        {"txt_Cable_data", 0},  {"txt_Cable_data", 1},   {"txt_Cable_data", 2},
        {"TxtOff", 1},          {"TxtOff", 2},
    };
    for (const Field& f : fields)
        if (QWidget* w = control(QString::fromLatin1(f.name), f.index))
            keypad::setBackColor(w, QColor(255, 255, 255));
}

void Keypad_Digits() { setLayout(true); }

void Keypad_Letters() { setLayout(false); }

namespace keypad {

void setEditor(QWidget* editor) { g_editor = editor; }

QWidget* editor() { return g_editor.data(); }

QString controlName(const QString& name, int index)
{
    // Index 0 is a real element: "txt_sector" with 0 gives "txt_sector(0)", with -1 the bare name.
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

void setBackColor(QWidget* field, const QColor& colour)
{
    if (!field)
        return;
    if (hasBackColorProperty(field)) {
        field->setProperty("BackColor", colour);
        return;
    }
    // Changing a copy keeps the field's other palette roles.
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
}

void showKey(const QString& name, bool on) { ::showKey(control(name), on); }

QColor backColor(const QWidget* field)
{
    // A null field gives an invalid QColor.
    if (!field)
        return {};
    if (hasBackColorProperty(field))
        return field->property("BackColor").value<QColor>();
    return field->palette().color(QPalette::Base);
}

} // namespace keypad
