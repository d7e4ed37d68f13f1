#pragma once
// The File menu's history file: "Start History Save" asks for the file and writes its header,
// "Stop History Save" ends it, and Write_History adds the measurement engine's lines.
#include <QString>

namespace historymenu {

// frmMDI.mnuhistorystart.Click and frmMDI.mnuhistorystop.Click.
void start();
void stop();

// Write_History: state 1 the header, state 2 one measurement line. A write that fails ends the
// history as a cancelled Start does and is reported once (style 48); the caller sees nothing.
void Write_History(short order, const QString& imFreq, float level);

} // namespace historymenu
