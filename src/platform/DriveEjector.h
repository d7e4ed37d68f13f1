#pragma once
// Safe removal of the removable medium that holds a path: what RemoveDriveByLetter.exe did for a
// drive letter. The program asks through ejector::current(); tests put a fake in its place.
#include <QString>

struct EjectResult {
    bool ok = false;
    QString error;  // why the medium could not be removed (empty on success)
};

class DriveEjector {
public:
    virtual ~DriveEjector() = default;
    // Unmounts and powers off the removable medium under `path`; waits for it while window
    // events go on.
    virtual EjectResult eject(const QString& path) = 0;
};

// The real one: finds the medium's block device (media::mediumOf) and runs
// "udisksctl unmount -b DEV", then "udisksctl power-off -b DEV" (Debian package udisks2), each
// with an argument list and no shell. No udisksctl, no removable medium under the path, or a
// step that fails is a failure that says so.
class UdisksEjector : public DriveEjector {
public:
    EjectResult eject(const QString& path) override;
    // How long one udisksctl step may take.
    static constexpr int kStepTimeoutMs = 60000;
};

namespace ejector {

// The ejector in use: the one set, else the real one.
DriveEjector& current();
// Puts `e` in place (not owned); nullptr gives the real one back.
void set(DriveEjector* e);

} // namespace ejector
