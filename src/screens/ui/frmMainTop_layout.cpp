// The main field screen's layout at 1024 x 600, one function per panel; places in twips (15 to a
// pixel). Every control carries its program name as object name ("CWbtnselect(7)" for an
// element of a control array).
#include "screens/ui/frmMainTop.h"

#include "platform/ui/FormKit.h"
#include "platform/ui/controls/Accessibility.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/Twips.h"
#include "screens/LevelBar.h"
#include "screens/ui/ReverseLabel.h"
#include "screens/ui/frmMainTop_places.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The value beside it packs blue, green, red from the high byte down, so EF ED DA turns into
// QColor(0xDA, 0xED, 0xEF). The form's palette and the text boxes share this constant, which makes
// the boxes blend into the screen.
const QColor kBackground(0xDA, 0xED, 0xEF);  // &H00EFEDDA&
const QColor kGrey(192, 192, 192);           // an inactive status word
const QColor kReadoutBlue(47, 47, 151);

// The families after the asked one are fallbacks, tried in order where a system lacks Arial, so
// text measured and placed here may be drawn in another face there.
QFont faceFont(double points, bool bold = false, const QString& family = QStringLiteral("Arial"))
{
    QFont f;
    f.setFamilies({family, "Arial", "Liberation Sans", "DejaVu Sans"});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

template <class T>
T* named(T* w, const QString& name)
{
    // The name goes in before attach, which relies on it for the description. The same pointer
    // comes back, so a control can be created, named and stored in one expression.
    w->setObjectName(name);
    accessibility::attach(w);  // plain Qt widgets too carry their name as description
    return w;
}

// A label of the screen: one line, never wrapped.
VbLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
               int width, int height, const QFont& f,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // The parent widget owns the label. Elements of control arrays pass an empty name here and get
    // theirs from addTo. Left, top, width and height are twips, which Move takes directly.
    auto* l = named(new VbLabel(caption, parent), name);
    l->setWordWrap(false);
    l->setFont(f);
    l->setAlignment(align);
    l->Move(left, top, width, height);
    return l;
}

template <class T>
void addTo(ControlArray<T>& array, const QString& name, int index, T* c)
{
    // Gives names such as "lblunit(9)". An element can be reached as array(index) only after this
    // call, so each one is added before its colour or state is set. Indexes may have gaps.
    c->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    array.add(index, c);
}

constexpr formkit::ButtonKit button{12};

// The warning shown while RF is on: a yellow triangle with a lightning bolt.
QPixmap rfWarning(int size)
{
    QPixmap pm(size, size);
    // A new pixmap's content is undefined; without this fill the corners around the triangle would
    // show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Held as a double so that the halves and fractions below are not cut to whole pixels. At 32
    // pixels the bolt's upper tip lies at x 17.92, y 9.6. The 1.5 pixel inset of the triangle
    // leaves room for the outer half of its 2 pixel outline.
    const double s = size;
    QPainterPath tri;
    tri.moveTo(s / 2, 1.5);
    tri.lineTo(s - 1.5, s - 1.5);
    tri.lineTo(1.5, s - 1.5);
    tri.closeSubpath();
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 214, 0));
    p.drawPath(tri);
    QPainterPath bolt;
    bolt.moveTo(s * 0.56, s * 0.30);
    bolt.lineTo(s * 0.40, s * 0.62);
    bolt.lineTo(s * 0.52, s * 0.62);
    bolt.lineTo(s * 0.44, s * 0.90);
    bolt.lineTo(s * 0.64, s * 0.54);
    bolt.lineTo(s * 0.52, s * 0.54);
    bolt.closeSubpath();
    // The bolt is filled without an outline; the pen still set from the triangle would thicken it
    // by a pixel on every side.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(bolt);
    return pm;
}

} // namespace

void frmMainTop::buildControls()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    // Without this the palette's Window colour would not be painted for a form that is a child
    // widget.
    setAutoFillBackground(true);
    // The order of creation is also the stacking order among siblings, later ones on top. The
    // remote panel has to come last, because it is meant to cover the RSSI read-out while it
    // shows.
    buildCarrierPanel();
    buildReadoutPanel();
    buildLevelBar();
    buildSitePanel();
    buildButtons();
    buildRemotePanel();
}

// Top left: the two carriers; top middle: the IM order and frequency and the status words;
// top right: the RF indicators.
void frmMainTop::buildCarrierPanel()
{
    for (int i = 1; i <= 2; ++i) {
        // The rows are 480 twips (32 pixels) apart, exactly the height of a label, so they touch
        // without overlapping. The unit labels start 45 lower and are 90 shorter, which keeps them
        // centred on their row.
        const int top = i == 1 ? 90 : 570;
        addTo(Label1, "Label1", i,
              label(this, {}, i == 1 ? "F1" : "F2", 195, top, 480, 480, faceFont(16, true)));
        addTo(lblfreq, "lblfreq", i,
              label(this, {}, "0.0", 690, top, 1740, 480, faceFont(20, true),
                    Qt::AlignRight | Qt::AlignVCenter));
        lblfreq(i).setForeColor(kReadoutBlue);
        addTo(lblunit, "lblunit", i,
              label(this, {}, "MHz", 2475, top + 45, 690, 390, faceFont(12)));
        addTo(lblpower, "lblpower", i,
              label(this, {}, "OFF", 3195, top, 1110, 480, faceFont(20, true),
                    Qt::AlignRight | Qt::AlignVCenter));
        lblpower(i).setForeColor(kReadoutBlue);
        // Units 1 and 2 are the MHz labels and 3 and 4 the dBm labels of the same carriers:
        // carrier 2 has lblunit(2) and lblunit(4).
        addTo(lblunit, "lblunit", i + 2,
              label(this, {}, "dBm", 4350, top + 45, 690, 390, faceFont(12)));
    }

    // Elements 1 and 2 are the fixed-position texts before the number; element 0 is the frequency
    // itself.
    addTo(lblimfreq, "lblimfreq", 1, label(this, {}, "IM", 5250, 90, 630, 480, faceFont(20, true)));
    addTo(lblimfreq, "lblimfreq", 2, label(this, {}, "R:", 5880, 90, 780, 480, faceFont(20, true)));
    addTo(lblimfreq, "lblimfreq", 0,
          label(this, {}, "____._", 6660, 90, 1740, 480, faceFont(20, true),
                Qt::AlignRight | Qt::AlignVCenter));
    lblimfreq(0).setForeColor(kReadoutBlue);
    addTo(lblunit, "lblunit", 9, label(this, {}, "MHz", 8445, 135, 690, 390, faceFont(12)));

    const QFont status = faceFont(12, true);
    lbalc = label(this, "lbalc", "ALC", 5250, 600, 780, 390, status, Qt::AlignCenter);
    lbrec = label(this, "lbrec", "REC", 6060, 600, 780, 390, status, Qt::AlignCenter);
    lbspu = label(this, "lbspu", "SPU", 6870, 600, 780, 390, status, Qt::AlignCenter);
    lbaud = label(this, "lbaud", "AUD", 7680, 600, 780, 390, status, Qt::AlignCenter);
    // Only these two start grey here. The colours of ALC and AUD follow settings and are set again
    // by each activation that gets past the selection.
    for (VbLabel* l : {lbrec, lbspu})
        l->setForeColor(kGrey);
    lbhpa = label(this, "lbhpa", "HPA OFF", 8490, 600, 1290, 390, status, Qt::AlignCenter);
    lbhpa->setForeColor(QColor(255, 0, 0));

    Image1 = named(new QLabel(this), "Image1");
    // Drawn at the label's own size, 480 twips or 32 pixels, since a QLabel does not scale its
    // pixmap by default.
    Image1->setPixmap(rfWarning(twips::toPx(480)));
    Image1->setGeometry(twips::toPx(9990), twips::toPx(75), twips::toPx(480), twips::toPx(480));
    Image1->hide();
    lblRFOn = label(this, "lblRFOn", "RF ON", 10500, 75, 1290, 480, faceFont(18, true));
    lblRFOn->setForeColor(QColor(255, 0, 0));
    lblRFOn->hide();
    // The object name differs from the member's: a lookup by name has to ask for "lbl_Time".
    lbl_Time_field = label(this, "lbl_Time", "00:00:00", 11790, 75, 1890, 480, faceFont(18, true));
    lbl_Time_field->hide();

    // Below the carriers, above the big read-out: a note that needs no answer.
    lblnote = label(this, "lblnote", {}, 195, 1080, 9780, 360, faceFont(10, true));
    // applySelection hides the note on each pass, and carrierLeftByBandChange sets its text and a
    // font fitted to this width and height before showing it. A change of the place therefore
    // changes how much of a carrier's name fits.
    lblnote->setForeColor(QColor(200, 0, 0));
    lblnote->hide();
}

// The big PIM read-out with its units, the small one in the other unit, and the ramp and
// reverse-alarm indicators beside them.
void frmMainTop::buildReadoutPanel()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Both read-outs are created with an empty rectangle; the readoutplace calls are what lay them
    // out, dBm as the small one and dBc as the big one.
    addTo(lblimdbm, "lblimdbm", 0, label(this, {}, "-103.6", 0, 0, 0, 0, faceFont(12), right));
    readoutplace::small(lblimdbm(0));
    addTo(lblimdbc, "lblimdbc", 0, label(this, {}, "_ _ _._ ", 0, 0, 0, 0, faceFont(12), right));
    readoutplace::big(lblimdbc(0));

    // A row's position is its Label2 index: 0 and 1 are the units of the big and small read-outs,
    // 2 and 3 belong to the RSSI, 4 is the PIM caption. The analyzer button's handler enables 0, 1
    // and 4 by number, so rows must not be reordered. Row 0 is fitted to "dBm", the wider unit, so
    // that either text fits.
    const struct {
        const char* caption;
        int left, top, width, height;
        QFont f;
        Qt::Alignment align;
    } units[] = {
        {"dBc", 11310, 2850, 2070, 1170,
         readoutplace::fitted("Arial", 48, "dBm", twips::toPx(2070), twips::toPx(1170)),
         Qt::AlignLeft | Qt::AlignVCenter},
        {"dBm", 11910, 1170, 1200, 480, faceFont(16, true), Qt::AlignLeft | Qt::AlignVCenter},
        {"RSSI :", 6810, 5955, 1530, 540, faceFont(18, true), Qt::AlignRight | Qt::AlignVCenter},
        {"dBm", 10260, 6015, 900, 480, faceFont(14, true), Qt::AlignLeft | Qt::AlignVCenter},
        {"PIM :", 360, 2400, 2880, 900, faceFont(32, true), Qt::AlignLeft | Qt::AlignVCenter},
    };
    // The bound is written out, so a row added to the table needs it raised too.
    for (int i = 0; i <= 4; ++i) {
        const auto& u = units[i];
        addTo(Label2, "Label2", i,
              label(this, {}, u.caption, u.left, u.top, u.width, u.height, u.f, u.align));
    }
    lblrssi = label(this, "lblrssi", "0.0", 8370, 5955, 1860, 540, faceFont(18, true),
                    Qt::AlignRight | Qt::AlignVCenter);
    lblrssi->setForeColor(kReadoutBlue);

    lbltimespu = label(this, "lbltimespu", "SPU", 360, 3360, 2880, 720, faceFont(28, true));
    lbltimespu->setForeColor(QColor(255, 0, 0));
    lbltimespu->hide();
    lbl_Reverse = makeReverseLabel(this);
    lbl_Reverse->setObjectName("lbl_Reverse");
    lbl_Reverse->move(twips::toPx(360), twips::toPx(1560));

    Picture1 = named(new QWidget(this), "Picture1");
    Picture1->setAutoFillBackground(true);
    // A strip 5 pixels high that ends at 4185 + 75 = 4260, exactly where the level bar begins.
    // Plain widgets take pixels, hence the conversions.
    Picture1->setGeometry(twips::toPx(3300), twips::toPx(4185), twips::toPx(7980), twips::toPx(75));
    Picture1->hide();
}

// The level bar: green up to the reference level, red above it; the live level as a line,
// the run's maximum and minimum as marks with their values below the bar.
void frmMainTop::buildLevelBar()
{
    CWSlide1 = named(new CWSlide(this), "CWSlide1");
    CWSlide1->Move(135, 4260, 11490, 840);
    CWSlide1->setTrackColor(QColor(60, 64, 72));
    // The same range that resetLevelBar sets on activation; the two places have to agree.
    CWSlide1->SetMinMax(-200, -60);
    CWPointer& level = CWSlide1->Pointers(1);
    level.setStyle(CWPointer::Style::Line);
    level.setColor(QColor(20, 20, 20));
    level.setValue(-200);
    // resetLevelBar moves pointers 2 and 3 to one shared reference, so the two fills meet there.
    // With the reference at -150, green covers -200 to -150 and red -150 to -60.
    CWPointer& green = CWSlide1->Pointers(2);
    green.setFillMode(2);
    green.setFillColor(QColor(60, 180, 75));
    green.setColor(QColor(30, 110, 40));
    CWPointer& red = CWSlide1->Pointers(3);
    red.setFillMode(1);
    red.setFillColor(QColor(220, 60, 50));
    red.setColor(QColor(150, 30, 25));
    red.setStyle(CWPointer::Style::Line);
    // The colours of marks 4 and 5 are repeated in txt_max and txt_min below, which is how a value
    // is matched to its mark; change them in pairs.
    CWSlide1->Pointers(4).setColor(QColor(200, 0, 0));
    CWSlide1->Pointers(5).setColor(QColor(0, 90, 200));
    // With the reference at the low end too, no green shows until an activation sets the real one.
    for (int n = 2; n <= 5; ++n)
        CWSlide1->Pointers(n).setValue(-200);

    // Makes a text box that only displays: locked, frameless and unable to take the focus. At 330
    // twips high, the maximum's box ends at 5460, where the minimum's starts.
    auto text = [this](const char* name, const QString& t, int left, int top, int width) {
        auto* box = named(new VbTextBox(this), name);
        box->setText(t);
        box->setLocked(true);
        box->setFrame(false);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFont(faceFont(10, true));
        box->setBackColor(kBackground);
        box->Move(left, top, width, 330);
        return box;
    };
    txt_max = text("txt_max", "-200.0", levelbar::kStartLeft, 5130, 900);
    txt_max->setForeColor(QColor(200, 0, 0));
    txt_min = text("txt_min", "-200.0", levelbar::kStartLeft, 5460, 900);
    txt_min->setForeColor(QColor(0, 90, 200));
    txt_slide_unit = text("txt_slide_unit", "dBc", 11730, 4395, 900);
    txt_slide_unit->setFont(faceFont(12, true));
    txt_Delta = text("txt_Delta", "0.0", 11730, 5295, 900);
}

// Below the bar: the selected site on the left, the received level on the right.
void frmMainTop::buildSitePanel()
{
    const QFont caption = faceFont(12, true);
    const QFont value = faceFont(12);
    addTo(Label3, "Label3", 0, label(this, {}, "Site:", 195, 5880, 1050, 390, caption));
    // Ends at 6660, as the sector's value does, which keeps the site panel clear of the RSSI
    // caption and the remote panel, both starting at 6810.
    lblsite = label(this, "lblsite", {}, 1260, 5880, 5400, 390, value);
    addTo(Label3, "Label3", 1, label(this, {}, "Feeder:", 195, 6300, 1050, 390, caption));
    lblfeeder = label(this, "lblfeeder", {}, 1260, 6300, 2220, 390, value);
    addTo(Label3, "Label3", 2, label(this, {}, "Sector:", 3540, 6300, 1050, 390, caption));
    lblsector = label(this, "lblsector", {}, 4605, 6300, 2055, 390, value);
}

// The bottom row (REC, lists, history, data, fault location, exit) and the right column (RF,
// aging, settings, sound, analyzer screen, capture).
void frmMainTop::buildButtons()
{
    using Mode = CWButton::Mode;
    // The index picks the case in CWbtnselect_ValueChanged. Its default branch ends the program,
    // which is how EXIT (3) works, so a button added with a new index needs its own case there.
    auto select = [this](int index, const QString& caption, int left, int top, int width,
                         int height, Mode mode = Mode::Momentary) {
        addTo(CWbtnselect, "CWbtnselect", index,
              button(this, caption, left, top, width, height, mode));
    };
    // Latching, because recording on an interval lasts while the button stays in: the release
    // stops the clock.
    select(7, "REC", 195, 6900, 915, 765, Mode::Latching);
    CWbtnselect(7).setOnColor(QColor(255, 90, 80));
    // The activation enables elements 4, 5 and 6 but not this one.
    CWbtnselect(7).setEnabled(false);
    select(0, "CARRIER", 1320, 6900, 1755, 765);
    select(4, "SITE", 3180, 6900, 1755, 765);
    select(6, "HISTORY", 5040, 6900, 1755, 765);
    CWbtdata = named(button(this, "DATA", 6900, 6900, 1755, 765), "CWbtdata");
    CWbtpfd = named(button(this, "DTP", 8760, 6900, 1755, 765), "CWbtpfd");
    CWButton2 = named(button(this, "VSWR", 10635, 6900, 1755, 765), "CWButton2");
    select(3, "EXIT", 13440, 6900, 1635, 765);

    // RF and the aging button where the settings screen's aging switch places them when off
    // (the aging button hidden) and on.
    CWbtnRF = named(button(this, "RF", 13440, 1200, 1635, 1185), "CWbtnRF");
    CWbtnRF->setFont(controlstyle::controlFont(22, true));
    CWbtnRF->setOffColor(QColor(255, 214, 0));
    CWbtnRF->setOnColor(QColor(255, 170, 0));
    CWBtAging = named(button(this, "AGING", 13440, 2040, 1635, 600, Mode::Latching), "CWBtAging");
    // AGING starts at 2040, inside RF's place, which reaches 1200 + 1185 = 2385; it must stay
    // hidden while RF has this size.
    CWBtAging->hide();
    select(5, "SETTING", 13440, 2520, 1635, 690);
    select(2, "AUD", 13440, 3300, 1635, 690);
    select(1, "ANALYZER", 13440, 4140, 1635, 870);
    // The only element of its array; the handler ignores the index.
    addTo(CWbtCaputure, "CWbtCaputure", 8, button(this, "CAPTURE", 13440, 5160, 1635, 765));
}

// The remote-control panel: shown while a client is connected, with its blinking title and the
// button that ends remote control.
void frmMainTop::buildRemotePanel()
{
    Pic_remote = named(new QWidget(this), "Pic_remote");
    Pic_remote->setGeometry(twips::toPx(6810), twips::toPx(5790), twips::toPx(6510),
                            twips::toPx(930));
    Pic_remote->setAutoFillBackground(true);
    QPalette pal = Pic_remote->palette();
    pal.setColor(QPalette::Window, QColor(255, 236, 200));
    Pic_remote->setPalette(pal);
    // The title and the button are children of the panel: their places count from its corner, and
    // hiding or showing the panel takes them along.
    lblremote =
        label(Pic_remote, "lblremote", "REMOTE CONTROL", 120, 0, 4200, 930, faceFont(16, true));
    lblremote->setForeColor(QColor(200, 0, 0));
    CWButton1 = named(button(Pic_remote, "END REMOTE", 4440, 120, 1950, 690), "CWButton1");
    Pic_remote->hide();
}
