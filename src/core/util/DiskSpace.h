#pragma once
// Size and free space of drive C (the volume holding paths::driveC) in KB, into
// G.Disk_Total_KB and G.Disk_Free_KB as 64-bit counts; both 0 when the volume cannot be read.
void Get_Disk_Space();
