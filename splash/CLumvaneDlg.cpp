#include "splash/CLumvaneDlg.h"

#include "platform/Clock.h"
#include "splash/LumvaneArt.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

const QString CLumvaneDlg::kTextConnection = " Check Connection........";
const QString CLumvaneDlg::kTextInitializing = " Initializing Equipment.....";
const QString CLumvaneDlg::kTextLoading = " Loading Operation Software.....";

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kStatusCellHeight = 30;  // pixels from the top of the tallest letter to the bottom of the lowest

} // namespace

CLumvaneDlg::CLumvaneDlg(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    m_hIcon = LumvaneArt::programIcon();
    m_logo = new QLabel(this);
    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_timer1 = new PTimer(this);
    m_timer2 = new PTimer(this);
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_timer1->onTimer = [this] { OnTimer(kSecondsTimer); };
    m_timer2->onTimer = [this] { OnTimer(kTickTimer); };
    OnInitDialog();
}

void CLumvaneDlg::OnInitDialog()
{
    setWindowTitle(QString());
    setWindowIcon(m_hIcon);
    setWindowModality(Qt::ApplicationModal);

    // Topmost at the top-left corner of the screen, 1024 x 600.
    QPoint topLeft(0, 0);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        topLeft = screen->geometry().topLeft();
    setFixedSize(kWidth, kHeight);
    move(topLeft);

    m_logo->setPixmap(QPixmap::fromImage(LumvaneArt::logoImage()));
    m_logo->setGeometry(100, 70, LumvaneArt::kLogoWidth, LumvaneArt::kLogoHeight);

    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_status->setGeometry(12, 370, 1000, 31);

    m_progress->setGeometry(100, 520, 824, 30);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_status->setFont(statusFont());
    OnCtlColor();

    m_timer1->setInterval(1000);
    m_timer2->setInterval(100);
    m_timer1->setEnabled(true);
    m_timer2->setEnabled(true);
}

// The dialog's font, heavy, as large as fits a 30-pixel character cell.
QFont CLumvaneDlg::statusFont() const
{
    QFont f = font();
    f.setWeight(QFont::Black);
    int px = kStatusCellHeight;
    for (; px > 1; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).height() <= kStatusCellHeight)
            break;
    }
    return f;
}

// The status line: black letters straight on the window's white background.
void CLumvaneDlg::OnCtlColor()
{
    QPalette p = m_status->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(p);
    m_status->setAutoFillBackground(false);
}

void CLumvaneDlg::OnTimer(int nIDEvent)
{
    if (nIDEvent == kTickTimer) {
        // Keeps counting after the bar is full; positions past the range leave it full.
        ++m_ticks;
        m_progress->setValue(std::min(m_ticks, m_progress->maximum()));
        return;
    }
    if (nIDEvent != kSecondsTimer)
        return;
    ++m_seconds;
    update(m_status->geometry());
    switch (m_seconds) {
    case 1:
        m_status->setText(kTextConnection);
        break;
    case 3:
        m_status->setText(kTextInitializing);
        break;
    case 7:
        m_status->setText(kTextLoading);
        break;
    case 11:
        m_timer1->setEnabled(false);
        accept();
        break;
    default:
        break;
    }
}

// White with a thin black frame.
void CLumvaneDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CLumvaneDlg::reject()
{
    // The window cannot be cancelled: Escape and close requests leave it open.
}

void CLumvaneDlg::keyPressEvent(QKeyEvent* e)
{
    // Enter is the dialog's OK: it ends the window early.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void CLumvaneDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    raise();
    activateWindow();
}
