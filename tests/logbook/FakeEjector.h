#pragma once
// A drive ejector that removes nothing: it records the paths it was asked for and succeeds or
// fails as told. In place from construction to destruction.
#include "platform/DriveEjector.h"

#include <QStringList>

class FakeEjector : public DriveEjector {
public:
    FakeEjector() { ejector::set(this); }
    ~FakeEjector() override { ejector::set(nullptr); }
    FakeEjector(const FakeEjector&) = delete;
    FakeEjector& operator=(const FakeEjector&) = delete;

    EjectResult eject(const QString& path) override
    {
        asked << path;
        if (succeed)
            return {true, {}};
        return {false, "The USB device cannot be removed: the fake medium is busy."};
    }

    bool succeed = true;
    QStringList asked;
};
