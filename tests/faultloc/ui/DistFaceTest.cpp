// The distance-to-PIM screen's face at 1024 x 600: every shown control inside the screen and
// inside its panel, no two siblings overlapping, every text fitting its control. Pictures of the
// screen after a measurement (metres and feet, the band button shown) go to the build folder.
#include "DistFixture.h"
#include "core/band/BandPlan.h"
#include "faultloc/ui/CablePanel.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbComboBox.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

namespace {

QString shownText(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<CWButton*>(w))
        return b->Caption();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return {};
}

void save(QWidget* w, const QString& name)
{
    const QString dir = QStringLiteral(PIM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + "/" + name + ".png");
}

// Problems of the shown controls under `parent`, its panels searched too.
QStringList faults(QWidget* parent)
{
    QStringList out;
    QList<QWidget*> shown;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(parent) && !w->objectName().startsWith("qt_"))
            shown << w;
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* a = shown[i];
        if (!parent->rect().contains(a->geometry()))
            out << a->objectName() + " outside " + parent->objectName();
        for (int j = i + 1; j < shown.size(); ++j)
            if (a->geometry().intersects(shown[j]->geometry()))
                out << a->objectName() + " / " + shown[j]->objectName();
        const QString text = shownText(a);
        if (!text.isEmpty()) {
            const QFontMetrics fm(a->font());
            if (fm.horizontalAdvance(text) > a->width() - 4 || fm.height() > a->height())
                out << a->objectName() + " clips \"" + text + "\"";
        }
        if (qobject_cast<QLabel*>(a) == nullptr && qobject_cast<CWButton*>(a) == nullptr &&
            qobject_cast<QLineEdit*>(a) == nullptr)
            out << faults(a);
    }
    return out;
}

} // namespace

using DistFaceTest = DistFixture;

TEST_F(DistFaceTest, ScreenFitsTheFrameAfterAMeasurement)
{
    frmDist* d = openDist();
    ASSERT_EQ(frame()->size(), QSize(1024, 600));
    QWidget* area = frame()->mdi()->viewport();
    placeFault(50, 0.88);
    d->cable->Cmb_cable->setListIndex(1);
    press(d->CWBtstart);
    EXPECT_EQ(d->lbl_dist->Caption(), "50.0");

    // The screen fills the document area; its content lies inside it.
    const QRect onFrame(d->mapTo(frame(), QPoint(0, 0)), area->size());
    EXPECT_TRUE(frame()->rect().contains(onFrame));
    QStringList problems = faults(d);
    for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(d) && (w->geometry().bottom() >= area->height() || w->geometry().right() >= area->width()))
            problems << w->objectName() + " below or right of the document area";
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    save(frame(), "frmDist_metres");

    QTest::mouseClick(d->lbl_unit, Qt::LeftButton);
    EXPECT_EQ(d->lbl_unit->Caption(), "ft.");
    EXPECT_TRUE(faults(d).isEmpty()) << faults(d).join("\n").toStdString();
    save(frame(), "frmDist_feet");
}

TEST_F(DistFaceTest, BandButtonShownOnTwoTransmitBands)
{
    G.Eqp_Band = "AWS/PCS";
    Band_Plan_Set(36);
    frmDist* d = openDist();
    EXPECT_TRUE(d->CWbtBand->isVisibleTo(d));
    EXPECT_TRUE(faults(d).isEmpty()) << faults(d).join("\n").toStdString();
    save(frame(), "frmDist_aws_pcs");
}
