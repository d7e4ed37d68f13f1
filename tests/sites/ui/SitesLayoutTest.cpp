// The carrier/site list, the editor's carrier, site and cable panels and the settings screen as
// instrument faces on the 1024 x 600 screen: inside the main window's client area, every visible control named, inside
// its parent, clear of its visible siblings, its text fitting. The pictures are left in the build
// folder (sites_*.png) for a look.
#include "SitesFixture.h"

#include "common/LayoutCheck.h"
#include "core/state/Hooks.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMainTop.h"
#include "sites/ui/CableEditor.h"
#include "sites/ui/frmsysinfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

namespace {

const QByteArray kDb =
    "car\tVodafone Central West\t 2112.5\t 43\t 2167.5\t 43\t 2057.5\tTrue\tV1\t0\r\n"
    "site\tBirmingham North-7\tFeeder A\tSector 120\tengineer\tV1_B1\tRoof mast\tRack 2\tJumper 3 m\tChecked\r\n"
    "site\tCoventry\tFeeder B\tSector 240\tengineer\tV1_C2\t\t\t\t\r\n"
    "car\tThree UK\t 2110\t 43\t 2170\t0\t 2050\tFalse\tT2\t0\r\n"
    "car\tO2 London\t 2120.1\t 40.25\t 2165\t 40.25\t 2075.1\tTrue\tO3\t0\r\n"
    "car\tEE Band 1\t 2130\t 44\t 2160\t 44\t 2100\tTrue\tE4\t0\r\n"
    "car\tAirspan\t 2140\t 15\t 2150\t 15\t 2130\tFalse\tA5\t0\r\n"
    "car\tZone 9\t 2111\t 30\t 2169\t 30\t 2053\tTrue\tZ6\t0\r\n"
    "car\tlast page\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tl7\t0\r\n";

class SitesLayoutTest : public SitesFixture {
protected:
    void SetUp() override
    {
        SitesFixture::SetUp();
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame = std::make_unique<frmMDI>();
        frame->resize(1024, 600);
        frame->show();
        par = forms::frmParameter_();
        usePlan(0, 2110.0, 2170.0);
        writeDb(kDb);
    }
    void TearDown() override
    {
        forms::unloadAll();
        frame.reset();
        SitesFixture::TearDown();
    }

    void save(const QString& name)
    {
        frame->grab().save(QStringLiteral(PIM_BINARY_DIR "/sites_%1.png").arg(name));
    }

    // A panel that lies over another whole on purpose, in front of it: the list's site panel over
    // the carrier table, the editor's site frame over the carrier panels.
    static bool coversOnPurpose(const QWidget* a, const QWidget* b)
    {
        auto covers = [](const QWidget* top, const QWidget* under) {
            const QString t = top->objectName();
            const QString u = under->objectName();
            // The cable panel covers the whole upper part of the editor; a value of the settings
            // screen's information panel lies in its white frame.
            const bool pair = (t == "Picture1" && u == "CarrierTable") ||
                              (t == "Picture1(1)" && u.startsWith("Picture6(")) || t == "Frame_cable(0)" ||
                              (t.startsWith("lbl") && u.startsWith("Shape"));
            const QWidgetList order = top->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            return pair && order.indexOf(const_cast<QWidget*>(top)) > order.indexOf(const_cast<QWidget*>(under));
        };
        return covers(a, b) || covers(b, a);
    }

    // Layout faults of the visible controls of `form`.
    static QStringList faults(QWidget* form)
    {
        QStringList out;
        const QRect client(QPoint(0, 0), form->parentWidget() ? form->parentWidget()->size() : form->size());
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(form) || w->objectName().startsWith("qt_") || !w->parentWidget() ||
                w->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
            const QString name = w->objectName();
            if (name.isEmpty() && !qobject_cast<QLabel*>(w))
                continue;  // a container without a name of its own
            if (name.isEmpty())
                out << "a label without a name: " + qobject_cast<QLabel*>(w)->text();
            const QRect inForm(w->mapTo(form, QPoint(0, 0)), w->size());
            // The cable panel lies 8 px left of the editor's edge, where its activation places
            // it: only its frame line is off the screen.
            const QRect allowed = name == "Frame_cable(0)" ? client.adjusted(-8, 0, 0, 0) : client;
            if (!allowed.contains(inForm))
                out << name + " outside the client area";
            if (w->parentWidget() != form && !w->parentWidget()->rect().contains(w->geometry()))
                out << name + " clipped by " + w->parentWidget()->objectName();
            const QFontMetrics fm(w->font());
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                text = e->text().isEmpty() ? e->placeholderText() : e->text();
            else if (auto* b = qobject_cast<CWButton*>(w))
                text = b->OffText().size() > b->OnText().size() ? b->OffText() : b->OnText();
            if (!text.isEmpty() && (fm.horizontalAdvance(text) > w->width() - 8 || fm.height() > w->height()))
                out << name + " text \"" + text + "\" does not fit";
            if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
                const int lines = t->toPlainText().count('\n') + 1;
                if (QFontMetrics(t->font()).lineSpacing() * lines + 8 > t->viewport()->height())
                    out << name + " does not show its " + QString::number(lines) + " lines";
            }
        }
        out << layoutcheck::siblingOverlaps(form, coversOnPurpose);
        return out;
    }

    void check(QWidget* form, const char* face)
    {
        settle();
        save(face);
        const QStringList f = faults(form);
        EXPECT_TRUE(f.isEmpty()) << face << ":\n" << f.join("\n").toStdString();
    }

    std::unique_ptr<frmMDI> frame;
};

TEST_F(SitesLayoutTest, ListAndRecordPanelsFitTheScreen)
{
    G.Car_Index = 3;
    openList(SelectKind::Carriers);
    check(list(), "carriers");
    push(list()->CWBtn_pagedown(1));
    check(list(), "carriers_last_page");

    // The site list of the first carrier (sorted: "Airspan", "EE Band 1", "O2 London", "Three UK",
    // "Vodafone Central West", ...).
    push(*list()->CWbtnclose);
    G.Car_Index = 5;
    openList(SelectKind::Sites);
    EXPECT_EQ(list()->txt_site(0).Text(), "Birmingham North-7");
    check(list(), "sites");

    pushEdit();
    check(par, "site_face");
    par->CWbtcomment->setValue(true);
    check(par, "site_face_comment");

    par->Hide();
    push(*list()->CWbtnclose);
    openList(SelectKind::Carriers);
    pushEdit();
    check(par, "carrier_face");
    par->Hide();
    openList(SelectKind::Carriers);
    list()->Hide();
    list()->Show();
    settle();
    pushNew();
    check(par, "new_carrier_face");
}

} // namespace

namespace {

TEST_F(SitesLayoutTest, CableEditorFitsTheScreen)
{
    G.Cable_Edit_From = 1;
    CableEditor::of(*par)->openCableEditor();
    par->txt_Cable_data(0).setText("Heliax LDF4-50A 1/2\" foam");
    par->txt_Cable_data(1).setText("88.5");
    par->txt_Cable_data(2).setText("0.0687");
    check(par, "cable_face");
}

TEST_F(SitesLayoutTest, SettingsScreenFitsTheScreen)
{
    // The longest texts: the AWS/PCS unit with both second lines, a full disk query.
    Band_Plan_Set(0);
    G.Tx_Start = {0, 1930, 1930};
    G.Tx_Stop = {0, 2155, 2155};
    G.Dual_Rx = 1;
    G.Dual_Tx = 1;
    G.Cal_Date = "20240315";
    G.Hw_Version = "V00000150";
    G.Serial_No = "12345678";
    G.Model_Code = "Z7Q";
    G.Band_Width = 2;
    G.Rf_On_Time = 9;
    G.Rec_Interval = 17;
    G.Bar_Ref = -153;
    frmsysinfo* sys = forms::get<frmsysinfo>();
    sys->diskQuery = [] {
        G.Disk_Total_KB = 1000;
        G.Disk_Free_KB = 1000;
    };
    sys->Show();
    check(sys, "settings_basic");
    push(*sys->CWButton7);
    check(sys, "settings_advanced");
}

// The main field screen's right column, which the aging switch re-lays: in both states its
// shown buttons lie apart and inside the screen.
TEST_F(SitesLayoutTest, FieldScreenRightColumnInBothAgingStates)
{
    frmMainTop* field = forms::get<frmMainTop>();
    field->Show();
    for (const bool on : {true, false}) {
        forms::get<frmsysinfo>()->CWBtAging2->setValue(on);
        settle();
        save(on ? "field_aging_on" : "field_aging_off");
        QWidget* const column[] = {field->CWbtnRF,          field->CWBtAging,        &field->CWbtnselect(5),
                                   &field->CWbtnselect(2),  &field->CWbtnselect(1),  &field->CWbtCaputure(8),
                                   &field->CWbtnselect(3)};
        const QRect client(QPoint(0, 0), field->size());
        QList<QWidget*> shown;
        for (QWidget* b : column) {
            if (!b->isVisibleTo(field))
                continue;
            EXPECT_TRUE(client.contains(b->geometry())) << b->objectName().toStdString();
            shown << b;
        }
        const QStringList overlaps = layoutcheck::overlapsAmong(shown, field);
        EXPECT_TRUE(overlaps.isEmpty()) << on << "\n" << overlaps.join("\n").toStdString();
    }
}

} // namespace
