// Both pages of the equipment manager as the operator sees them on the 1024 x 600 screen: every
// shown text fits its control, no two shown controls cover each other, and all of them lie
// inside the main window's document area.
#include "EqpFixture.h"
#include "common/LayoutCheck.h"
#include "platform/ui/controls/VbFrame.h"

#include <QAbstractButton>
#include <QFontMetrics>

namespace {

// The document area of the 1024 x 600 main window below its menu bar and above its status bar.
const QRect kDocumentArea(0, 0, 1024, 540);

// The text a control shows, or empty for one without text.
QString shownText(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* b = qobject_cast<CWButton*>(w))
        return b->Caption();
    if (auto* o = qobject_cast<QAbstractButton*>(w))
        return o->text();
    return {};
}

// Shown controls of a page (the page's own children and the buttons below it), in form pixels.
std::vector<std::pair<QWidget*, QRect>> shownControls(frmEQPmanager* eqp, VbFrame* page)
{
    std::vector<std::pair<QWidget*, QRect>> out;
    QList<QWidget*> all = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    all << eqp->CWbtnselftest << eqp->CWbtnclose;
    for (QWidget* w : all)
        if (w->isVisibleTo(eqp) && !w->objectName().startsWith("CWButton2"))
            out.emplace_back(w, QRect(w->mapTo(eqp, QPoint(0, 0)), w->size()));
    return out;
}

void checkPage(frmEQPmanager* eqp, VbFrame* page, int extra)
{
    const auto controls = shownControls(eqp, page);
    for (const auto& [w, r] : controls) {
        const QString name = w->objectName();
        EXPECT_TRUE(kDocumentArea.contains(r)) << name.toStdString();
        const QFontMetrics m(w->font());
        const QString text = shownText(w);
        if (text.isEmpty())
            continue;
        const int room = w->width() - (qobject_cast<QLabel*>(w) ? 0 : extra);
        EXPECT_LE(m.horizontalAdvance(text), room) << name.toStdString() << " " << text.toStdString();
        EXPECT_LE(m.height(), w->height()) << name.toStdString();
    }
    QList<QWidget*> shown;
    for (const auto& [w, r] : controls)
        shown << w;
    const QStringList overlaps = layoutcheck::overlapsAmong(shown, eqp);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join("\n").toStdString();
}

} // namespace

TEST_F(EqpFixture, BothPagesFitTheScreen)
{
    G.Eqp_Band = "Dual:WCDMA-Wibro";  // the longest range text
    G.Band_Set = "BAND1";
    G.Dual_Rx = 1;
    G.Model_Type = 4;                 // seven fans
    frmEQPmanager* eqp = show(0);
    eqp->pan232Status->setCaption("COM PORT ACTIVATED!");
    eqp->cmbAging->setListIndex(6);   // "30 min."
    checkPage(eqp, eqp->Frame1, 30);  // lists leave room for their arrow

    show(1);
    // The longest result of each row: "UNLOCK", and "NONE" of the fans (else "PASS" or "FAIL").
    for (int k : eqp->lblrequest.indexes())
        eqp->lblrequest(k).setCaption(k >= 17 ? "NONE" : "UNLOCK");
    checkPage(eqp, eqp->Frame2, 0);
    EXPECT_TRUE(eqp->lblrequest(10).isVisibleTo(eqp));
    EXPECT_TRUE(eqp->lblrequest(23).isVisibleTo(eqp));
}
