#include "core/util/DiskSpace.h"

#include "core/state/Globals.h"
#include "platform/Paths.h"

#include <QStorageInfo>

namespace {

// Bytes to KB, to the nearest whole KB; an unknown (negative) size counts as 0.
int64_t toKB(qint64 bytes) { return bytes > 0 ? (bytes + 512) / 1024 : 0; }

} // namespace

void Get_Disk_Space()
{
    const QStorageInfo volume(paths::driveC());
    if (!volume.isValid() || !volume.isReady()) {
        G.Disk_Total_KB = 0;
        G.Disk_Free_KB = 0;
        return;
    }
    G.Disk_Total_KB = toKB(volume.bytesTotal());
    G.Disk_Free_KB = toKB(volume.bytesAvailable());
}
