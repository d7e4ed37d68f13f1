#pragma once
// The history subsystem's forms over a main window built without its start-up (menus, status
// bar) on the simulated unit, the virtual clock at 2024-12-31 23:59:59, a recording dialog
// responder, the build's report files, and the other subsystems' readings from the fixture.
#include "core/ui/FrameFixture.h"
#include "logbook/LogbookFixture.h"
#include "platform/Clock.h"

#include <QLabel>

class LogbookUiFixture : public FrameFixture, public LogbookSources {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        forms::slot<frmMDI>() = frame.get();
        clk::setVirtual(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
        reportfiles::setShippedDir(shippedDir());
        install();
    }
    void TearDown() override
    {
        reportfiles::setShippedDir(QString());
        FrameFixture::TearDown();
    }

    QString panel4() const { return frame->panel(4)->text(); }
    // The requests of one kind the dialogs got.
    QList<dialogs::Request> requests(dialogs::Kind kind) const
    {
        QList<dialogs::Request> out;
        for (const auto& r : box.responder.seen)
            if (r.kind == kind)
                out << r;
        return out;
    }
};
