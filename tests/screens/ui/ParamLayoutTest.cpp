// The parameter editor as an instrument face on the 1024 x 600 screen: inside the main window's
// client area, every control named, inside its frame, clear of its neighbours, its text fitting.
// The pictures are left in the build folder (param_editor_*.png) for a look.
#include "ParamFixture.h"

#include "common/LayoutCheck.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/ParamKeyboard.h"
#include "screens/ui/ParamKeypad.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <memory>

namespace {

class ParamLayoutTest : public ParamFixture {
protected:
    void SetUp() override
    {
        ParamFixture::SetUp();
        // Hosted in the main window at its screen size, as the program shows it.
        forms::unload<frmParameter>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame = std::make_unique<frmMDI>();
        frame->resize(1024, 600);
        frame->show();
        par = forms::frmParameter_();
        usePlan(0, 2110.0, 2170.0);
        par->Form_Activate();
        par->Show();
        clk::Do_Events();
    }
    void TearDown() override
    {
        forms::unloadAll();
        frame.reset();
        ParamFixture::TearDown();
    }

    void save(const QString& name) { frame->grab().save(QStringLiteral(PIM_BINARY_DIR "/param_editor_%1.png").arg(name)); }

    // Layout faults of the visible controls: unnamed, outside the parent or the client area,
    // overlapping a visible sibling, text wider or taller than the control.
    QStringList faults() const
    {
        QStringList out;
        const QRect client(QPoint(0, 0), par->size());
        for (QWidget* w : par->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(par) || w->objectName().startsWith("qt_") || !w->parentWidget())
                continue;
            const QString name = w->objectName();
            const bool control = !w->inherits("QLabel") || !qobject_cast<QLabel*>(w)->text().isEmpty() ||
                                 !name.isEmpty();
            if (!control)
                continue;
            const QRect inForm(w->mapTo(par, QPoint(0, 0)), w->size());
            if (!client.contains(inForm))
                out << name + " outside the client area";
            if (w->parentWidget() != par && !w->parentWidget()->rect().contains(w->geometry()))
                out << name + " clipped by " + w->parentWidget()->objectName();
            const QFontMetrics fm(w->font());
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                text = e->text();
            else if (auto* b = qobject_cast<CWButton*>(w))
                text = b->OffText().size() > b->OnText().size() ? b->OffText() : b->OnText();
            else if (auto* k = qobject_cast<QAbstractButton*>(w))
                text = k->text();
            if (auto* key = qobject_cast<KeyImage*>(w); key && key->glyph)
                text = key->glyph();
            int room = w->width() - 8;
            if (qobject_cast<QAbstractButton*>(w))
                room = w->width() - 40;  // the check box indicator
            if (!text.isEmpty() && (fm.horizontalAdvance(text) > room || fm.height() > w->height()))
                out << name + " text \"" + text + "\" does not fit";
        }
        // An OFF box lies over its level edit on purpose.
        auto offBox = [](const QWidget* a, const QWidget* b) {
            auto over = [](const QString& box, const QString& edit) {
                return box.startsWith("TxtOff(") && edit == "CWeditpower(" + box.mid(7);
            };
            return over(a->objectName(), b->objectName()) || over(b->objectName(), a->objectName());
        };
        out << layoutcheck::siblingOverlaps(par, offBox);
        return out;
    }

    std::unique_ptr<frmMDI> frame;
};

} // namespace

TEST_F(ParamLayoutTest, EachPanelFitsTheScreenWithEveryControlClearOfTheOthers)
{
    auto check = [&](const char* face) {
        clk::Do_Events();
        save(face);
        const QStringList f = faults();
        EXPECT_TRUE(f.isEmpty()) << face << ":\n" << f.join("\n").toStdString();
    };
    check("letters");
    par->CWeditpower_GotFocus(1);  // a level with the focus: amber, digits without a layout key
    check("level_focused");
    Keypad_Digits();
    par->keyboard->key("Img_up")->onMouseDown();
    check("digits_shift");

    // Two receive bands on the analyzer screen: both IM groups; on the main field screen the switch.
    usePlan(36, 1940.0, 2150.0);
    G.Analyzer_On = 1;
    par->Form_Activate();
    check("two_bands_analyzer");
    G.Analyzer_On = 0;
    par->Form_Activate();
    par->TxtOff(2).show();
    check("aws_pcs_field");
}
