/*
 * Drives a held button from one timer in two phases: tick first ends the long wait, then runs the
 * stored step on each later tick. Calling start again replaces the step and begins a new wait.
 */
#include "sites/HoldRepeat.h"

#include "platform/Clock.h"

#include <utility>

HoldRepeat::HoldRepeat(QObject* parent) : QObject(parent), m_timer(new PTimer(this))
{
    m_timer->setEnabled(false);
    m_timer->onTimer = [this] { tick(); };
}

void HoldRepeat::start(std::function<void()> holdStep)
{
    m_step = std::move(holdStep);
    m_holding = false;
    m_timer->setInterval(kHoldMs);
    m_timer->setEnabled(true);
}

void HoldRepeat::stop()
{
    m_timer->setEnabled(false);
    m_holding = false;
    m_step = nullptr;
}

bool HoldRepeat::running() const { return m_timer->Enabled(); }

void HoldRepeat::tick()
{
    // The tick that ends the wait takes no step itself; it just shortens the interval, so the
    // first step follows one kRepeatMs later.
    if (!m_holding) {
        m_holding = true;
        m_timer->setInterval(kRepeatMs);
        return;
    }
    // The step may stop the repeat (a handler that hides or disables the button).
    const std::function<void()> step = m_step;
    if (step)
        step();
}
