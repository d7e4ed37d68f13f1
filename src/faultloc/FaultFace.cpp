#include "faultloc/FaultFace.h"

#include "core/util/Delay.h"
#include "core/util/MessageBox.h"

Answer FaultFace::message(const QString& text, int style, const QString& title)
{
    return Message_Box(text, style, title);
}

void FaultFace::waitMs(float ms) { Delay_ms(ms); }

void FaultFace::waitSec(float s) { Delay_Sec(s); }
