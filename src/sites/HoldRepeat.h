#pragma once
// The repeat of a press-and-hold button on the program clock: started after the press's own
// step, it waits 2 s and then takes one hold step every 0.1 s until it is stopped (the release,
// or the button hidden or disabled). It counts on the clock's elapsed time, so a hold across
// midnight goes on as any other.
#include <QObject>
#include <functional>

class PTimer;

class HoldRepeat : public QObject {
public:
    static constexpr int kHoldMs = 2000;
    static constexpr int kRepeatMs = 100;

    explicit HoldRepeat(QObject* parent = nullptr);

    void start(std::function<void()> holdStep);
    void stop();
    bool running() const;

private:
    void tick();

    PTimer* m_timer = nullptr;
    std::function<void()> m_step;
    bool m_holding = false;  // the 2 s have passed
};
