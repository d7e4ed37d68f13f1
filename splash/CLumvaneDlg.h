#pragma once
// The splash window: a white 1024 x 600 borderless window on top of the others with the logo,
// a status line that changes at 1, 3 and 7 seconds, and a progress bar that fills in about
// ten seconds. It closes itself after eleven seconds; Escape and close requests are ignored,
// Enter closes it early.
#include <QDialog>
#include <QIcon>

class QLabel;
class QProgressBar;
class PTimer;

class CLumvaneDlg : public QDialog {
public:
    explicit CLumvaneDlg(QWidget* parent = nullptr);

    // Timer identifiers.
    static constexpr int kSecondsTimer = 1;  // every 1000 ms: the status line and the end
    static constexpr int kTickTimer = 2;     // every 100 ms: the progress bar

    // The status texts; each begins with one blank.
    static const QString kTextConnection;
    static const QString kTextInitializing;
    static const QString kTextLoading;

    const QLabel* logo() const { return m_logo; }
    const QLabel* statusLine() const { return m_status; }
    const QProgressBar* progressBar() const { return m_progress; }

    void reject() override;  // the cancel action: does nothing

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OnInitDialog();
    void OnTimer(int nIDEvent);
    void OnCtlColor();
    QFont statusFont() const;

    QLabel* m_logo = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QIcon m_hIcon;
    PTimer* m_timer1 = nullptr;
    PTimer* m_timer2 = nullptr;
    int m_seconds = 0;  // ticks of timer 1
    int m_ticks = 0;    // ticks of timer 2
};
