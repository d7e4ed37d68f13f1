#include "screens/ui/RepaintLimiter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

RepaintLimiter::RepaintLimiter(QWidget* window, int intervalMs)
    : m_window(window), m_interval(intervalMs)
{
    if (m_window)
        m_window->installEventFilter(this);
}

RepaintLimiter::~RepaintLimiter()
{
    if (!m_window)
        return;
    m_window->removeEventFilter(this);
    // A paint held back goes out now.
    if (m_held)
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

// The window's paint request: let through once the interval has passed since the last paint,
// else held back and asked for again when it has. Qt asks for no further paint until the held
// one is delivered, so the changes meanwhile gather into it.
bool RepaintLimiter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_releasing)
        return false;
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : m_interval;
    if (since >= m_interval) {
        m_sincePaint.restart();
        return false;
    }
    if (!m_held) {
        m_held = true;
        QTimer::singleShot(static_cast<int>(m_interval - since), this, [this] { release(); });
    }
    return true;
}

void RepaintLimiter::release()
{
    m_held = false;
    if (!m_window)
        return;
    m_sincePaint.restart();
    m_releasing = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_releasing = false;
}
