/*
 * Turns virtual-key codes into Qt key events. A stroke is looked up in a 256-entry table, combined
 * with the shared Shift, Ctrl and Alt state, and posted as a private event to a single delivery
 * object. When the event loop hands it over, that object builds the real QKeyEvent and sends it to
 * the widget focused at that moment. Text and modifiers are therefore fixed when the call is made,
 * the receiver only at delivery.
 */
#include "core/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <array>

namespace {

// One virtual key: the Qt key, the text without and with Shift (US layout), the scan code, and
// whether it is a key of the numeric keypad. A printable key's Qt key follows from its text.
struct KeyDef {
    int key = 0;            // Qt::Key for keys without text, else 0
    char text = 0;          // character without Shift (0 = none)
    char shifted = 0;       // character with Shift
    unsigned scan = 0;
    bool keypad = false;
};

using KeyTable = std::array<KeyDef, 256>;

KeyTable buildTable()
{
    // Zero-filled, so a code without an entry below has neither key nor text; postKey ignores such
    // a code and scanCode gives 0 for it.
    KeyTable t{};
    auto special = [&t](int vk, int key, unsigned scan) { t[vk] = {key, 0, 0, scan, false}; };
    auto printable = [&t](int vk, char text, char shifted, unsigned scan, bool keypad = false) {
        t[vk] = {0, text, shifted, scan, keypad};
    };
    // To add a key: one line with its virtual-key code, its characters and its scan code.
    special(8, Qt::Key_Backspace, 0x0E);
    special(9, Qt::Key_Tab, 0x0F);
    special(13, Qt::Key_Return, 0x1C);
    special(16, Qt::Key_Shift, 0x2A);
    special(17, Qt::Key_Control, 0x1D);
    special(18, Qt::Key_Alt, 0x38);
    special(27, Qt::Key_Escape, 0x01);
    special(33, Qt::Key_PageUp, 0x49);
    special(34, Qt::Key_PageDown, 0x51);
    special(35, Qt::Key_End, 0x4F);
    special(36, Qt::Key_Home, 0x47);
    special(37, Qt::Key_Left, 0x4B);
    special(38, Qt::Key_Up, 0x48);
    special(39, Qt::Key_Right, 0x4D);
    special(40, Qt::Key_Down, 0x50);
    special(45, Qt::Key_Insert, 0x52);
    special(46, Qt::Key_Delete, 0x53);
    printable(32, ' ', ' ', 0x39);
    // Indexed by the digit itself, so it begins with the character over 0, not the one over 1.
    const char* digitShifted = ")!@#$%^&*(";
    for (int d = 0; d <= 9; ++d)
        printable(48 + d, char('0' + d), digitShifted[d], d == 0 ? 0x0B : 0x01 + d);
    // In alphabetical order A to Z, while the codes follow the rows of the keyboard: Q, at index
    // 16, has 0x10 and W has 0x11.
    const unsigned letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int l = 0; l < 26; ++l)
        printable(65 + l, char('a' + l), char('A' + l), letterScan[l]);
    const unsigned padScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    // Both characters are the digit, so a held Shift does not change what a keypad key types.
    for (int d = 0; d <= 9; ++d)
        printable(96 + d, char('0' + d), char('0' + d), padScan[d], true);
    printable(106, '*', '*', 0x37, true);
    printable(107, '+', '+', 0x4E, true);
    printable(109, '-', '-', 0x4A, true);
    printable(110, '.', '.', 0x53, true);
    printable(111, '/', '/', 0x35, true);
    const unsigned fScan[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58};
    for (int f = 0; f < 12; ++f)
        special(112 + f, Qt::Key_F1 + f, fScan[f]);
    printable(186, ';', ':', 0x27);
    printable(187, '=', '+', 0x0D);
    printable(188, ',', '<', 0x33);
    printable(189, '-', '_', 0x0C);
    printable(190, '.', '>', 0x34);
    printable(191, '/', '?', 0x35);
    printable(192, '`', '~', 0x29);
    printable(219, '[', '{', 0x1A);
    printable(220, '\\', '|', 0x2B);
    printable(221, ']', '}', 0x1B);
    printable(222, '\'', '"', 0x28);
    return t;
}

const KeyTable& table()
{
    // Built on first use and kept, so later look-ups only index it.
    static const KeyTable t = buildTable();
    return t;
}

// The modifier keys held down through Key_Down.
struct Held {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
} g_held;

Qt::KeyboardModifiers heldModifiers()
{
    Qt::KeyboardModifiers m;
    if (g_held.shift)
        m |= Qt::ShiftModifier;
    if (g_held.ctrl)
        m |= Qt::ControlModifier;
    if (g_held.alt)
        m |= Qt::AltModifier;
    return m;
}

// A key stroke on its way: delivered in order, to whatever widget has the focus by then.
class SyntheticKey : public QEvent {
public:
    static QEvent::Type kind()
    {
        // Registered once and remembered: a fresh number on each call would keep
        // KeyDelivery::event from recognising the strokes.
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    SyntheticKey(QEvent::Type keyType, int key, Qt::KeyboardModifiers mods, unsigned scan,
                 unsigned vk, QString text)
        : QEvent(kind()), keyType(keyType), key(key), mods(mods), scan(scan), vk(vk),
          text(std::move(text))
    {
    }
    QEvent::Type keyType;
    int key;
    Qt::KeyboardModifiers mods;
    unsigned scan;
    unsigned vk;
    QString text;
};

class KeyDelivery : public QObject {
public:
    using QObject::QObject;
    bool event(QEvent* e) override
    {
        // Everything but the strokes keeps QObject's normal handling.
        if (e->type() != SyntheticKey::kind())
            return QObject::event(e);
        const auto* k = static_cast<SyntheticKey*>(e);
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        // With neither a focused widget nor an active window the stroke is dropped, yet still
        // counts as handled.
        if (target) {
            QKeyEvent keyEvent(k->keyType, k->key, k->mods, k->scan, k->vk, 0, k->text);
            QCoreApplication::sendEvent(target, &keyEvent);
        }
        return true;
    }
};

QObject* delivery()
{
    // The object belongs to the application and dies with it; the guarded pointer then turns null
    // instead of dangling. Without an application the result is null.
    static QPointer<KeyDelivery> d;
    if (!d && QCoreApplication::instance())
        d = new KeyDelivery(QCoreApplication::instance());
    return d.data();
}

void postKey(uint8_t vk, bool down)
{
    const KeyDef& def = table()[vk];
    if (def.key == 0 && def.text == 0)
        return;  // a key this keyboard does not have
    // Updated before the text and modifiers are worked out, so the press of Shift already carries
    // ShiftModifier and its release no longer does.
    if (def.key == Qt::Key_Shift)
        g_held.shift = down;
    else if (def.key == Qt::Key_Control)
        g_held.ctrl = down;
    else if (def.key == Qt::Key_Alt)
        g_held.alt = down;

    int key = def.key;
    QString text;
    if (def.text) {
        const char c = g_held.shift ? def.shifted : def.text;
        // Letters use their upper-case code as the Qt key: code 65 without Shift gives text "a"
        // and key 0x41. Code 49 with Shift gives "!" for both.
        key = QChar(c).toUpper().unicode();
        // With Ctrl or Alt held the event carries no text, so a shortcut does not also type its
        // character.
        if (!g_held.ctrl && !g_held.alt)
            text = QString(QChar(c));
    } else if (key == Qt::Key_Tab && g_held.shift) {
        // Qt reports Shift+Tab as a key of its own, which moves the focus backwards.
        key = Qt::Key_Backtab;
    } else if (key == Qt::Key_Backspace) {
        text = QStringLiteral("\b");
    } else if (key == Qt::Key_Tab) {
        text = QStringLiteral("\t");
    } else if (key == Qt::Key_Return) {
        text = QStringLiteral("\r");
    } else if (key == Qt::Key_Escape) {
        text = QStringLiteral("\x1b");
    }
    Qt::KeyboardModifiers mods = heldModifiers();
    if (def.keypad)
        mods |= Qt::KeypadModifier;
    // The event queue takes ownership of the posted event. Without an application nothing is
    // posted, though the held state above has already changed.
    if (QObject* to = delivery())
        QCoreApplication::postEvent(to, new SyntheticKey(down ? QEvent::KeyPress : QEvent::KeyRelease,
                                                         key, mods, def.scan, vk, text));
}

} // namespace

void Key_Down(uint8_t vk) { postKey(vk, true); }

void Key_Up(uint8_t vk) { postKey(vk, false); }

namespace keys {

unsigned scanCode(uint8_t vk) { return table()[vk].scan; }

} // namespace keys
