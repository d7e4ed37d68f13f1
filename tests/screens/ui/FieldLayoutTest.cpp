// The main field screen's face at 1024 x 600: every visible control inside the frame's document
// area, no two overlapping, every caption fitting its control. The test also leaves pictures
// of the screen (RF off, RF on with a measurement, dBm big, remote panel) in the build folder.
#include "FieldFixture.h"
#include "common/LayoutCheck.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWSlide.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop_places.h"

#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>

namespace {

using layoutcheck::shownChildren;

// The two read-outs have the places their unit switch gives them, which meet at a corner of the
// big one: there its text, centred in its height, must begin below the small one.
bool readoutsMeetClear(const QWidget* a, const QWidget* b)
{
    const QStringList pair{a->objectName(), b->objectName()};
    if (!pair.contains("lblimdbc(0)") || !pair.contains("lblimdbm(0)"))
        return false;
    const QWidget* big = a->height() > b->height() ? a : b;
    const QWidget* small = big == a ? b : a;
    const QFontMetrics fm(big->font());
    const int top = big->y() + (big->height() - fm.height()) / 2 + fm.ascent() +
                    fm.tightBoundingRect(layoutcheck::shownText(big)).top();
    return top > small->geometry().bottom();
}

} // namespace

class FieldLayout : public FieldFixture {
protected:
    // The shown controls of the screen that overlap.
    QStringList overlaps() const { return layoutcheck::overlapsIn(field(), readoutsMeetClear); }

    // Shown controls whose text is wider or taller than the control.
    QStringList clipped() const
    {
        QStringList out;
        QList<QWidget*> all = shownChildren(field(), field());
        all += shownChildren(field()->Pic_remote, field()->Pic_remote);
        for (QWidget* w : all) {
            const QString text = layoutcheck::shownText(w);
            if (text.isEmpty())
                continue;
            // The width the text advances, the height of its ink.
            const QFontMetrics fm(w->font());
            const QSize need(fm.horizontalAdvance(text), fm.tightBoundingRect(text).height());
            const int pad = qobject_cast<CWButton*>(w) ? 8 : 0;
            if (need.width() + pad > w->width() || need.height() > w->height())
                out << QString("%1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(w->objectName(), text)
                           .arg(need.width())
                           .arg(need.height())
                           .arg(w->width())
                           .arg(w->height());
        }
        return out;
    }

    // Shown controls that lie outside the frame's document area (cut off at 1024 x 600).
    QStringList outside() const
    {
        QStringList out;
        const QRect area(QPoint(0, 0), frame()->mdi()->viewport()->size());
        for (QWidget* w : shownChildren(field(), field()))
            if (!area.contains(w->geometry()))
                out << w->objectName();
        return out;
    }

    void check(const char* state)
    {
        SCOPED_TRACE(state);
        EXPECT_TRUE(overlaps().isEmpty()) << overlaps().join("\n").toStdString();
        EXPECT_TRUE(clipped().isEmpty()) << clipped().join("\n").toStdString();
        EXPECT_TRUE(outside().isEmpty()) << outside().join("\n").toStdString();
    }
};

TEST_F(FieldLayout, EveryControlShownFitsTheScreenWithoutOverlap)
{
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->size(), QSize(1024, 600));
    frmMainTop* f = field();
    quiet();
    check("start");
    layoutcheck::save(frame(), "field-start");

    // A start on a band that cannot carry the carrier chosen on the band before: the note.
    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    G.Car_List = {{"car", "A carrier with a name of twenty-four", " 1930.0", " 43", " 1990.0", " 43", " 1870.0",
                   "True", "C1", "0"}};
    G.Car_Index = 1;
    G.Car_Band = "PCS1900";
    frmMDI::Start();
    settle(2);
    engineStandIn();
    quiet();
    f = field();
    ASSERT_TRUE(f->lblnote->isVisible());
    check("carrier note");
    layoutcheck::save(frame(), "field-carrier-note");
    // A selected carrier and site.
    G.Car_List = {
        {"car", "Carrier A", " 2112.0", " 43", " 2122.0", " 43", " 2102.0", "True", "C1", "0"}};
    G.Car_Site_List = {{"site", "Seoul Tower", "Feed 12", "Alpha", "Kim", "C1_S1", "", "", "", ""}};
    G.Car_Index = 1;
    G.Site_Index = 1;
    activate(f);
    f->Timer_rssi->setEnabled(false);
    f->lblrssi->setCaption("-118.4");
    check("RF off");
    layoutcheck::save(frame(), "field-rf-off");

    // RF on with a measurement shown.
    f->CWbtnRF_Click();
    f->lblimdbc(0).setEnabled(true);
    f->lblimdbm(0).setEnabled(true);
    for (int i : {0, 1, 4})
        f->Label2(i).setEnabled(true);
    G.Avg_Carrier_dBm = 43.0f;
    f->lblimdbc(0).setCaption("-152.3");
    f->CWSlide1->Pointers(1).setValue(-152.3);
    G.Top_Max_dBc = -150.1f;
    G.Top_Min_dBc = -158.9f;
    f->CWbtnselect(7).setEnabled(true);
    f->lblRFOn->show();
    check("RF on");
    layoutcheck::save(frame(), "field-rf-on");

    short unit = 0;
    f->Unit_Toggle(unit);
    check("dBm big");
    layoutcheck::save(frame(), "field-dbm");
    f->Unit_Toggle(unit);
    fieldRf(false);

    f->showRemotePanel(true);
    EXPECT_TRUE(clipped().isEmpty()) << clipped().join("\n").toStdString();
    layoutcheck::save(frame(), "field-remote");
}

// Every control and timer of the screen carries its program name ("CWbtnselect(7)" for an
// element of a control array).
TEST_F(FieldLayout, EveryControlIsNamed)
{
    frmMainTop* f = field();
    QStringList unnamed;
    for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName().isEmpty())
            unnamed << w->metaObject()->className();
    for (PTimer* t : f->findChildren<PTimer*>(Qt::FindDirectChildrenOnly))
        if (t->objectName().isEmpty())
            unnamed << "PTimer";
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    EXPECT_EQ(f->CWbtnselect(7).objectName(), "CWbtnselect(7)");
    EXPECT_EQ(f->lbl_Time_field->objectName(), "lbl_Time");
    EXPECT_EQ(f->Timer_rf_field->objectName(), "Timer_rf");
    EXPECT_EQ(f->CWButton1->objectName(), "CWButton1");
}

// The read-outs' fonts are the size a walk down from the point size named, a point at a time,
// stops at: the first that lets the sample fit (the fonts installed may be wider than the family
// named). The search starts near that size instead of walking; the size is the same.
TEST(FieldReadoutFont, FittedSizeIsTheFirstThatFitsWalkingDown)
{
    auto walked = [](const QString& family, double points, const QString& sample, int w, int h) {
        QFont f;
        f.setFamilies({family, "Arial", "Liberation Sans", "DejaVu Sans"});
        f.setBold(true);
        for (double p = points; p > 6; p -= 1) {
            f.setPointSizeF(p);
            const QFontMetrics fm(f);
            if (fm.horizontalAdvance(sample) <= w && fm.height() <= h)
                break;
        }
        return f;
    };
    struct Case {
        const char* family;
        double points;
        const char* sample;
        int w, h;
    };
    const Case cases[] = {
        {"Arial", 120, "-888.8", twips::toPx(7980) - 4, twips::toPx(2745) + 8},  // big read-out
        {"Arial Rounded MT Bold", 28, "-188.8", twips::toPx(1770) - 2, twips::toPx(645)},  // small
        {"Arial", 48, "dBm", twips::toPx(2070), twips::toPx(1170)},  // unit caption
        {"Arial", 20, "x", 400, 400},                                 // fits at once
        {"Arial", 40, "-888.8", 5, 5},                                // never fits: 7 points
        {"Arial", 6.5, "-888.8", 5, 5},                               // no size to try
        {"Arial", 30.5, "-888.8", 90, 40},
        {"Arial", 72, "WWWWWWWWWWWW", 300, 200},
    };
    for (const Case& c : cases) {
        const QFont want = walked(c.family, c.points, c.sample, c.w, c.h);
        const QFont got = readoutplace::fitted(c.family, c.points, c.sample, c.w, c.h);
        EXPECT_EQ(got.pointSizeF(), want.pointSizeF()) << c.family << " " << c.points << " " << c.sample;
        EXPECT_EQ(got, want) << c.family << " " << c.points;
    }
}
