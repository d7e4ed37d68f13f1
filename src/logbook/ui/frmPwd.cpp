/*
 * Draws a numeric keypad and collects its digits in the global Pwd_Entry. The constructor builds
 * the digit keys, OK and Cancel as picture labels whose press and release call back into the form.
 * A digit press appends to Pwd_Entry and puts a star into the box. OK, Cancel and the close box
 * all end in Unload, which ends the event loop in ShowModal, and the caller then reads Pwd_Entry.
 * Form_Load empties the box and the digits together, so both start level.
 */
#include "logbook/ui/frmPwd.h"

#include "core/state/Globals.h"
#include "logbook/ui/LogbookStyle.h"
#include "platform/EventPasses.h"
#include "platform/ui/controls/Accessibility.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

namespace {

constexpr int kKeyW = 1005, kKeyWideW = 1605, kKeyH = 870;  // twips
constexpr int kGap = 90;

// The picture of a key: its text in black on a light key.
QPixmap keyPicture(const QString& text, int widthPx, int heightPx)
{
    QPixmap pm(widthPx, heightPx);
    // A new pixmap has undefined contents; this fill keeps the corners outside the rounded outline
    // see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, heightPx);
    g.setColorAt(0, QColor(250, 250, 250));
    g.setColorAt(1, QColor(206, 212, 220));
    p.setBrush(g);
    p.setPen(QPen(QColor(120, 126, 136), 1.5));
    p.drawRoundedRect(QRectF(1.5, 1.5, widthPx - 3, heightPx - 3), 7, 7);
    p.setPen(Qt::black);
    p.setFont(controlstyle::controlFont(text.size() == 1 ? 20 : 14, true));
    p.drawText(QRect(0, 0, widthPx, heightPx), Qt::AlignCenter, text);
    return pm;
}

} // namespace

KeyPicture::KeyPicture(const QString& caption, QWidget* parent) : QLabel(parent)
{
    accessibility::attachTouch(this);  // described by its name, pressed as a touch
    setAccessibleName(caption);
    setFocusPolicy(Qt::NoFocus);  // the box keeps the keyboard focus
    setScaledContents(true);
}

// A quick second tap arrives here too: Qt delivers it as a double click, and QWidget's default
// handler for that calls mousePressEvent. Tapping 2 twice quickly therefore enters 22.
void KeyPicture::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && onMouseDown)
        onMouseDown();
}

void KeyPicture::mouseReleaseEvent(QMouseEvent* e)
{
    // OK and Cancel set no onMouseUp, and calling an empty std::function would throw, so the check
    // is needed. Qt sends the release to the key that took the press even when the finger has slid
    // off it, so a digit key loses its pressed frame.
    if (e->button() == Qt::LeftButton && onMouseUp)
        onMouseUp();
}

frmPwd::frmPwd()
{
    setObjectName("frmPwd");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setCaption("Password");
    setFixedSize(twips::toPx(5700), twips::toPx(4500));
    logbookstyle::paintBackground(this);

    Label1 = new VbLabel("Please Input Password.", this);
    Label1->setObjectName("Label1");
    Label1->setFont(controlstyle::controlFont(13, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->Move(120, 90, 5460, 420);

    txtPwd = new VbTextBox(this);
    txtPwd->setObjectName("txtPwd");
    txtPwd->setAlignment(Qt::AlignCenter);
    txtPwd->setFrame(false);
    txtPwd->setFont(controlstyle::controlFont(22, true));
    txtPwd->Move(420, 570, 4860, 600);

    // Three rows of four keys: 1 2 3 0 / 4 5 6 OK / 7 8 9 Cancel.
    const int rows[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Centres the four columns in the form's 5700 twips: 3 * 1005 + 1605 + 3 * 90 = 4890 leaves
    // 810, so the keys start at 405 and the wide column at 405 + 3 * 1095 = 3690.
    const int left0 = (5700 - (3 * kKeyW + kKeyWideW + 3 * kGap)) / 2;
    auto place = [this](KeyPicture* k, const QString& caption, int left, int top, int width) {
        k->setGeometry(twips::toPx(left), twips::toPx(top), twips::toPx(width), twips::toPx(kKeyH));
        k->setPixmap(keyPicture(caption, twips::toPx(width), twips::toPx(kKeyH)));
    };
    auto digitKey = [&](int digit, int left, int top, int width) {
        auto* k = new KeyPicture(QString::number(digit), this);
        k->setObjectName(QStringLiteral("Img_%1").arg(digit));
        place(k, QString::number(digit), left, top, width);
        k->onMouseDown = [this, digit] { Img_MouseDown(digit); };
        k->onMouseUp = [this, digit] { Img_MouseUp(digit); };
        // Img_MouseDown and Img_MouseUp look the key up with [], which yields a null pointer for a
        // digit that was not entered here; all of 0 to 9 must pass through digitKey.
        Img_digit[digit] = k;
    };
    for (int r = 0; r < 3; ++r) {
        const int top = 1320 + r * (kKeyH + kGap);
        for (int c = 0; c < 3; ++c)
            digitKey(rows[r][c], left0 + c * (kKeyW + kGap), top, kKeyW);
    }
    const int wideLeft = left0 + 3 * (kKeyW + kGap);
    digitKey(0, wideLeft, 1320, kKeyWideW);
    Img_Ok = new KeyPicture("OK", this);
    Img_Ok->setObjectName("Img_Ok");
    place(Img_Ok, "OK", wideLeft, 1320 + kKeyH + kGap, kKeyWideW);
    Img_Ok->onMouseDown = [this] { Img_Ok_MouseDown(); };
    Img_can = new KeyPicture("Cancel", this);
    Img_can->setObjectName("Img_can");
    place(Img_can, "Cancel", wideLeft, 1320 + 2 * (kKeyH + kGap), kKeyWideW);
    Img_can->onMouseDown = [this] { Img_can_MouseDown(); };
}

void frmPwd::Form_Load()
{
    txtPwd->clear();
    G.Pwd_Entry.clear();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// The close box acts as OK: the digits stay.
void frmPwd::Form_QueryUnload(int& cancel, int unloadMode)
{
    cancel = 1;  // the window is not just closed: the form unloads
    Unload();
}

// Acts on the press, not the release. The digit goes to the end of Pwd_Entry wherever the caret
// stands in the box.
void frmPwd::Img_MouseDown(int digit)
{
    Img_digit[digit]->setFrameShape(QFrame::Box);
    G.Pwd_Entry += QString::number(digit);
    // One "*" into the box, at its caret, as a typed key would put it.
    txtPwd->insert("*");
    txtPwd->setFocus();
}

void frmPwd::Img_MouseUp(int digit) { Img_digit[digit]->setFrameShape(QFrame::NoFrame); }

void frmPwd::Img_Ok_MouseDown() { Unload(); }

// Empties the digits before unloading, since the caller reads them once ShowModal returns. To the
// caller, Cancel looks the same as OK without digits.
void frmPwd::Img_can_MouseDown()
{
    G.Pwd_Entry.clear();
    Unload();
}

void frmPwd::ShowModal()
{
    QPointer<frmPwd> f = forms::get<frmPwd>();
    if (!f)
        return;
    f->Show();
    f->txtPwd->setFocus();
    // OK, Cancel and the close box unload it; the wait is the caller's.
    passes::Pass pass(passes::Wait::Person);
    // WaitForMoreEvents sleeps until an event arrives, so the loop does not spin while the keypad
    // is idle.
    while (forms::loaded<frmPwd>())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
