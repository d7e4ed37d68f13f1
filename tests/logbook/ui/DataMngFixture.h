#pragma once
// The three Data Mng pages over a main window built without its start-up, shown 1024 x 600 on
// the simulated unit, with the store of StoreFixture.h (database loaded, records written by
// the tests), the virtual clock on 7 March 2025 at 12:00 and a recording dialog responder.
#include "core/ui/FrameFixture.h"
#include "logbook/StoreFixture.h"
#include "logbook/ui/frmCardel.h"
#include "logbook/ui/frmDatacpy.h"
#include "logbook/ui/frmDatadel.h"
#include "logbook/ui/frmPwd.h"
#include "platform/Clock.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbLabel.h"

#include <QTest>
#include <QTimer>
#include <memory>

// A message the program showed: text, style, title.
struct Shown {
    QString text;
    int style = 0;
    QString title;
    bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Shown& m)
{
    QString t = m.text;
    t.replace("\r", "\\r").replace("\n", "\\n");
    return os << '"' << t.toStdString() << "\" (" << m.style << ", \"" << m.title.toStdString() << "\")";
}

class DataMngFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        forms::slot<frmMDI>() = frame.get();
        frame->resize(1024, 600);
        frame->show();
        clk::setVirtual(QDateTime(QDate(2025, 3, 7), QTime(12, 0)));
        store = std::make_unique<StoreSetup>(box);
        store->database();
        box.responder.seen.clear();
    }
    void TearDown() override
    {
        store.reset();
        FrameFixture::TearDown();
    }

    // A page shown and activated as when it comes to the front.
    template <class T>
    T* show()
    {
        T* page = forms::get<T>();
        page->Show();
        page->Form_Activate();
        return page;
    }
    // A push button pressed and released.
    static void press(CWButton* b)
    {
        b->setValue(true);
        b->setValue(false);
        QCoreApplication::processEvents();
    }
    // A square (or any label) touched.
    static void touch(VbLabel& l) { QTest::mouseClick(&l, Qt::LeftButton); }

    // The messages shown since the last call, with style and title.
    QList<Shown> shown()
    {
        QList<Shown> out;
        for (const auto& r : box.responder.seen)
            if (r.kind == dialogs::Kind::Message)
                out << Shown{r.text, r.style, r.title};
        box.responder.seen.clear();
        return out;
    }

    // The keypad, when it shows, gets these digits and then OK (or Cancel).
    void keypad(const QString& digits, bool ok = true)
    {
        QTimer::singleShot(0, [this, digits, ok] {
            if (!forms::loaded<frmPwd>())
                return;
            ++keypadShown;
            frmPwd* f = forms::get<frmPwd>();
            for (const QChar d : digits) {
                QTest::mousePress(f->Img_digit.at(d.digitValue()), Qt::LeftButton);
                QTest::mouseRelease(f->Img_digit.at(d.digitValue()), Qt::LeftButton);
            }
            QTest::mousePress(ok ? f->Img_Ok : f->Img_can, Qt::LeftButton);
        });
    }

    std::unique_ptr<StoreSetup> store;
    int keypadShown = 0;
};
