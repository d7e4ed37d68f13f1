#include "screens/ui/ParamKeyboard.h"

#include "core/ui/Keys.h"
#include "platform/ui/controls/Accessibility.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/Twips.h"
#include "screens/ui/ParamKeypad.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Places in twips of the editor: three rows, ten columns and the wide keys at the right.
constexpr int kTop = 4440;                       // the keyboard's own top
constexpr int kRowTop[] = {4560, 5640, 6720};
constexpr int kColumnLeft = 240;
constexpr int kColumnPitch = 1320;
constexpr int kWideLeft = 13560;
constexpr int kKeyWidth = 1005;
constexpr int kWideWidth = 1440;
constexpr int kKeyHeight = 870;

constexpr uint8_t kShiftKey = 16;

const char kTopRow[] = "QWERTYUIOP";
const char kMiddleRow[] = "ASDFGHJKL";
const char kBottomRow[] = "ZXCVBNM";

} // namespace

KeyImage::KeyImage(const QString& name, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setFont(controlstyle::controlFont(16, true));
    accessibility::attachTouch(this);  // described by its name, pressed as a touch
}

void KeyImage::setBorderStyle(int style)
{
    if (style == m_border)
        return;
    m_border = style;
    update();
}

void KeyImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    e->accept();
    if (onMouseDown)
        onMouseDown();
}

void KeyImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    e->accept();
    if (onMouseUp)
        onMouseUp();
}

void KeyImage::hideEvent(QHideEvent* e)
{
    QLabel::hideEvent(e);
    m_border = 0;
}

void KeyImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(r, 7, 7);
    const bool pressed = m_border == 1;
    QColor fill = lit ? controlstyle::buttonOnColor() : QColor(250, 251, 252);
    if (pressed)
        fill = fill.darker(118);
    p.fillPath(path, fill);
    p.setPen(QPen(pressed ? QColor(30, 90, 200) : QColor(120, 128, 140), pressed ? 3.0 : 1.2));
    p.drawPath(path);
    p.setPen(controlstyle::buttonTextColor());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, glyph ? glyph() : text());
}

ParamKeyboard::ParamKeyboard(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    setGeometry(0, twips::toPx(kTop), twips::toPx(kWideLeft + kWideWidth + 240), twips::toPx(7740 - kTop));

    for (int c = 0; kTopRow[c]; ++c)
        addCharacterKey(QStringLiteral("Img_") + QChar(kTopRow[c]), c, 0, uint8_t(kTopRow[c]), true,
                        QString(QChar(kTopRow[c]).toLower()), QString(QChar(kTopRow[c])));
    for (int c = 0; kMiddleRow[c]; ++c)
        addCharacterKey(QStringLiteral("Img_") + QChar(kMiddleRow[c]), c, 1, uint8_t(kMiddleRow[c]), true,
                        QString(QChar(kMiddleRow[c]).toLower()), QString(QChar(kMiddleRow[c])));
    for (int c = 0; kBottomRow[c]; ++c)
        addCharacterKey(QStringLiteral("Img_") + QChar(kBottomRow[c]), c, 2, uint8_t(kBottomRow[c]), true,
                        QString(QChar(kBottomRow[c]).toLower()), QString(QChar(kBottomRow[c])));
    // Digits over the letters: 1 2 3 at Q W E, 4 5 6 at A S D, 7 8 9 at Z X C, 0 at V.
    for (int d = 1; d <= 9; ++d)
        addCharacterKey(QStringLiteral("Img_%1").arg(d), (d - 1) % 3, (d - 1) / 3, uint8_t('0' + d), false,
                        QString::number(d));
    addCharacterKey(QStringLiteral("Img_0"), 3, 2, uint8_t('0'), false, QStringLiteral("0"));
    addCharacterKey(QStringLiteral("Img_underl"), 9, 1, 189, true, QStringLiteral("-"), QStringLiteral("_"));
    addCharacterKey(QStringLiteral("Img_dot"), 7, 2, 190, false, QStringLiteral("."));
    addCharacterKey(QStringLiteral("Img_space"), 8, 2, 32, false, QStringLiteral("Space"));
    addCharacterKey(QStringLiteral("Img_backs"), 0, 1, 8, false, QStringLiteral("\u2190 BS"));
    addCharacterKey(QStringLiteral("Img_ent"), 0, 2, 9, false, QStringLiteral("Enter"));
    addLayoutKeys();

    // Letter layout, shift off.
    for (int d = 0; d <= 9; ++d)
        key(QStringLiteral("Img_%1").arg(d))->hide();
    for (const char* k : {"Img_eng", "Img_upon"})
        key(QString::fromLatin1(k))->hide();
    for (const char* k : {"Img_0", "Img_1", "Img_2", "Img_3", "Img_4", "Img_5", "Img_6", "Img_7",
                          "Img_8", "Img_9", "Img_eng"})
        key(QString::fromLatin1(k))->setEnabled(false);
}

KeyImage* ParamKeyboard::key(const QString& name) const { return findChild<KeyImage*>(name); }

// Columns 0..9 of the three rows; a wide key (column ignored) sits at the right end of its row.
KeyImage* ParamKeyboard::addKey(const QString& name, int column, int row, bool wide)
{
    auto* k = new KeyImage(name, this);
    const int left = wide ? kWideLeft : kColumnLeft + column * kColumnPitch;
    const int width = wide ? kWideWidth : kKeyWidth;
    k->setGeometry(twips::toPx(left), twips::toPx(kRowTop[row] - kTop), twips::toPx(width),
                   twips::toPx(kKeyHeight));
    return k;
}

// A key that types: its virtual key at the press, with Shift when `shifted` and Shift_On is 1.
// Backspace and Enter are the wide keys of rows 1 and 2.
void ParamKeyboard::addCharacterKey(const QString& name, int column, int row, uint8_t vk, bool shifted,
                                    const QString& plain, const QString& withShift)
{
    const bool wide = vk == 8 || vk == 9;
    KeyImage* k = addKey(name, column, row, wide);
    if (wide || vk == 32)
        k->setFont(controlstyle::controlFont(13, true));
    k->glyph = [this, plain, withShift] { return Shift_On == 1 && !withShift.isEmpty() ? withShift : plain; };
    k->onMouseDown = [this, k, vk, shifted] {
        k->setBorderStyle(1);
        FKeyStatus(vk, shifted ? Shift_On : short(0));
    };
    k->onMouseUp = [k] { k->setBorderStyle(0); };
}

// The layout keys (letters / digits) and the shift keys; they send no stroke.
void ParamKeyboard::addLayoutKeys()
{
    KeyImage* eng = addKey(QStringLiteral("Img_eng"), 0, 0, true);
    eng->setFont(controlstyle::controlFont(13, true));
    eng->glyph = [] { return QStringLiteral("ABC"); };
    eng->onMouseDown = [eng] {
        eng->setBorderStyle(1);
        Keypad_Letters();
    };
    eng->onMouseUp = [eng] { eng->setBorderStyle(0); };

    KeyImage* num = addKey(QStringLiteral("Img_num"), 0, 0, true);
    num->setFont(controlstyle::controlFont(13, true));
    num->glyph = [] { return QStringLiteral("123"); };
    num->onMouseDown = [num] {
        num->setBorderStyle(1);
        Keypad_Digits();
    };
    num->onMouseUp = [num] { num->setBorderStyle(0); };

    KeyImage* up = addKey(QStringLiteral("Img_up"), 9, 2);
    up->setFont(controlstyle::controlFont(12, true));
    up->glyph = [] { return QStringLiteral("Shift"); };
    KeyImage* upon = addKey(QStringLiteral("Img_upon"), 9, 2);
    upon->setFont(controlstyle::controlFont(12, true));
    upon->glyph = [] { return QStringLiteral("SHIFT"); };
    upon->lit = true;
    // Both shift keys frame Img_up, the key that shows after the press of either.
    up->onMouseDown = [this, up] {
        up->setBorderStyle(1);
        setShift(1);
    };
    upon->onMouseDown = [this, up] {
        up->setBorderStyle(1);
        setShift(0);
    };
    up->onMouseUp = [up] { up->setBorderStyle(0); };
    upon->onMouseUp = [up] { up->setBorderStyle(0); };
}

// A press on a key makes Qt look from the key up to its window for a widget that takes a click's
// focus; the editor's child window in the main window does, and would take it from the field
// being typed into, which then takes its half-typed number. The search stops at a widget whose
// focus proxy has the focus: the keyboard's proxy is the widget of its window that has it.
void ParamKeyboard::followFocus(QWidget* now)
{
    const bool ours = now && now->window() == window() && now != this && !isAncestorOf(now);
    setFocusProxy(ours ? now : nullptr);
}

void ParamKeyboard::setShift(short on)
{
    Shift_On = on;
    key(QStringLiteral("Img_up"))->setVisible(on == 0);
    key(QStringLiteral("Img_upon"))->setVisible(on == 1);
    for (KeyImage* k : findChildren<KeyImage*>())
        k->update();
}

void ParamKeyboard::FKeyStatus(uint8_t FsVKeyCode, short FsShitFlag)
{
    if (FsShitFlag == 1) {
        Key_Down(kShiftKey);
        Key_Down(FsVKeyCode);
        Key_Up(FsVKeyCode);
        Key_Up(kShiftKey);
    } else {
        Key_Down(FsVKeyCode);
        Key_Up(FsVKeyCode);
    }
}
