#pragma once
// Paints a window at most once every `intervalMs` while it is attached. A measurement run on the
// analyzer screen writes its read-outs several hundred times a second; the screen shows them at
// a rate the eye can follow (as the graphs already limit their redraws), and the loop keeps its
// time for the exchanges. What changed in between is painted at the next slot; nothing is lost.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

class RepaintLimiter : public QObject {
public:
    RepaintLimiter(QWidget* window, int intervalMs);
    ~RepaintLimiter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    QPointer<QWidget> m_window;
    int m_interval;
    QElapsedTimer m_sincePaint;
    bool m_held = false;
    bool m_releasing = false;
};
