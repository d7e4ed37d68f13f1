// The three Data Mng pages as instrument faces on the 1024 x 600 screen: every visible control
// named, inside the main window's client area and its panel, clear of its visible siblings, its
// text fitting. The pictures are left in the build folder (datamng_*.png) for a look.
#include "DataMngFixture.h"
#include "common/LayoutCheck.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QLineEdit>
#include <QMdiArea>

namespace {

// Measures the pages as they are really shown, with the longest read-out texts loaded. The test
// sets options on a page and hands it to check, which brings it to the front, saves a picture and
// has faults go through its child controls. Faults come back as sentences in one list, so a
// failing face reports them all together, and the non-fatal expectations let the later faces run
// too.
class DataMngLayoutTest : public DataMngFixture {
protected:
    // Layout faults of the visible controls of a page.
    static QStringList faults(QWidget* page)
    {
        QStringList out;
        // Taken from the origin, so a page is measured as if it sat at the top left of its parent.
        const QRect client(QPoint(0, 0), page->parentWidget() ? page->parentWidget()->size() : page->size());
        for (QWidget* w : page->findChildren<QWidget*>()) {
            // Visibility is asked relative to the page; names starting with qt_ are left to Qt's
            // own helper widgets.
            if (!w->isVisibleTo(page) || w->objectName().startsWith("qt_"))
                continue;
            const QString name = w->objectName();
            if (name.isEmpty()) {
                out << QString("a control without a name: ") + w->metaObject()->className();
                continue;
            }
            const QRect inPage(w->mapTo(page, QPoint(0, 0)), w->size());
            if (!client.contains(inPage) || !QRect(QPoint(0, 0), page->size()).contains(inPage))
                out << name + " outside the client area";
            // Only nested controls need this: their geometry is in the coordinates of their direct
            // parent, not of the page.
            if (w->parentWidget() != page && !w->parentWidget()->rect().contains(w->geometry()))
                out << name + " clipped by " + w->parentWidget()->objectName();
            const QFontMetrics fm(w->font());
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                text = e->text();
            else if (auto* b = qobject_cast<CWButton*>(w))
                text = b->OffText().size() > b->OnText().size() ? b->OffText() : b->OnText();
            // Eight pixels stay free: a control 100 wide takes lines of up to 92.
            for (const QString& line : text.split('\n'))
                if (fm.horizontalAdvance(line) > w->width() - 8)
                    out << name + " text \"" + line + "\" does not fit";
            if (!text.isEmpty() && fm.height() * (text.count('\n') + 1) > w->height())
                out << name + " text \"" + text + "\" is too high";
        }
        out << layoutcheck::siblingOverlaps(page);
        return out;
    }

    void check(Form* page, const char* face)
    {
        page->Show();
        page->raise();
        page->Form_Activate();
        // Pending layout and paint events must run before the grab and the measuring.
        QCoreApplication::processEvents();
        frame->grab().save(QStringLiteral(PIM_BINARY_DIR "/datamng_%1.png").arg(face));
        EXPECT_GE(frame->mdi()->viewport()->height(), page->height()) << face;
        const QStringList f = faults(page);
        EXPECT_TRUE(f.isEmpty()) << face << ":\n" << f.join("\n").toStdString();
    }
};

TEST_F(DataMngLayoutTest, ThePagesFitTheScreen)
{
    // The longest texts the read-outs show.
    store->database("car\tVodafone Central West\t 2112.5\t 43.25\t 2167.5\t 43\t 2057.5\tTrue\tV1\t0\r\n"
                    "site\tBirmingham North-7\tFeeder A\tSector 120\tengineer\tV1_B1\t\t\t\t\r\n");
    StoreSetup::select("V1", "V1_B1");

    frmDatacpy* copy = forms::get<frmDatacpy>();
    check(copy, "copy");
    // Date brings up its single box, a second face of the same page.
    touch(copy->Pic_chk3.squares(3));
    check(copy, "copy_date");

    frmDatadel* del = forms::get<frmDatadel>();
    touch(del->Pic_chk1.squares(2));
    touch(del->Pic_chk2.squares(2));
    // Period shows both the From and the To box.
    touch(del->Pic_chk3.squares(4));
    check(del, "delete");

    frmCardel* cardel = forms::get<frmCardel>();
    touch(cardel->Pic_chk1.squares(2));
    // Site All keeps the erase group enabled, which Specific would switch off.
    touch(cardel->Pic_chk2.squares(3));
    check(cardel, "cardel");
}

} // namespace
