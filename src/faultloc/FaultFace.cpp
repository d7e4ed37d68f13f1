/*
 * Forwards a screen's messages and waits to the shared message box and delay functions.
 */
#include "faultloc/FaultFace.h"

#include "core/util/Delay.h"
#include "core/util/MessageBox.h"

Answer FaultFace::message(const QString& text, int style, const QString& title)
{
    return Message_Box(text, style, title);
}

// The answer arrives through the awaited task, whereas message returns it directly.
coro::Task<Answer> FaultFace::ask(QString text, int style, QString title)
{
    return messagebox::asked(text, style, title);
}

coro::Task<> FaultFace::pauseMs(float ms) { return delayMs(ms); }

coro::Task<> FaultFace::pauseSec(float s) { return delaySec(s); }
