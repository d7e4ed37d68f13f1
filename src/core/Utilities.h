#pragma once
// The shared small routines in one include: waits, system version, paths and folders, disk
// space, INI values, the folder dialog, synthetic keys, the parameter editor's keypad helpers,
// the frame's window style and the taskbar.
#include "core/BrowseFolder.h"
#include "core/Delay.h"
#include "core/DiskSpace.h"
#include "core/Folders.h"
#include "core/Keys.h"
#include "core/OsVersion.h"
#include "core/ParamKeypad.h"
#include "core/ReadIni.h"
#include "core/Taskbar.h"
#include "core/WindowStyle.h"
