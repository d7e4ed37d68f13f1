#include "platform/ui/controls/CWButton.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

CWButton::CWButton(QWidget* parent)
    : VbControl<QWidget>(parent), m_onColor(controlstyle::buttonOnColor()),
      m_offColor(controlstyle::buttonOffColor())
{
    setFont(controlstyle::controlFont(13, true));
    setForeColor(controlstyle::buttonTextColor());
    // Taking the focus at a touch lets a numeric edit being typed into commit first.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_Hover, false);
}

void CWButton::setValue(bool v)
{
    if (v == m_value)
        return;
    showValue(v);
    QPointer<CWButton> self(this);
    if (onValueChanged)
        onValueChanged(v);
    if (self)
        emit ValueChanged(v);
}

void CWButton::showValue(bool v)
{
    if (v == m_value)
        return;
    m_value = v;
    update();
    if (m_mode == Mode::Latching) {
        accessibility::checkedChanged(this);
        accessibility::valueChanged(this, int(v));
    }
    if (m_onText != m_offText)
        accessibility::nameChanged(this);
}

void CWButton::setOnText(const QString& t)
{
    m_onText = t;
    update();
    accessibility::nameChanged(this);
}

void CWButton::setOffText(const QString& t)
{
    m_offText = t;
    update();
    accessibility::nameChanged(this);
}

void CWButton::setCaption(const QString& t)
{
    m_onText = t;
    m_offText = t;
    update();
    accessibility::nameChanged(this);
}

void CWButton::setOnColor(const QColor& c)
{
    m_onColor = c;
    update();
}

void CWButton::setOffColor(const QColor& c)
{
    m_offColor = c;
    update();
}

void CWButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_down) {
        e->ignore();
        return;
    }
    e->accept();
    beginPress();
}

void CWButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A quick second touch is one more press, not a different event.
    mousePressEvent(e);
}

void CWButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_down) {
        e->ignore();
        return;
    }
    e->accept();
    endPress(rect().contains(e->position().toPoint()));
}

void CWButton::tap()
{
    QTimer::singleShot(0, this, [this] {
        if (!isEnabled() || !isVisible() || m_down)
            return;
        // The release is queued before the press runs: a hold-repeat handler loops inside the
        // press, processing events, until it sees the release.
        QTimer::singleShot(0, this, [this] {
            if (m_down)
                endPress(true);
        });
        QPointer<CWButton> self(this);
        setFocus(Qt::MouseFocusReason);
        if (self)
            beginPress();
    });
}

void CWButton::beginPress()
{
    m_down = true;
    update();
    QPointer<CWButton> self(this);
    if (onPress)
        onPress();
    if (!self)
        return;
    emit Press();
    if (!self || !m_down)
        return;
    m_pressing = true;
    m_blockedInPress = false;
    setValue(m_mode == Mode::Latching ? !m_value : true);
    if (!self)
        return;
    m_pressing = false;
    if (m_blockedInPress && m_down)
        endPress(false);
}

void CWButton::endPress(bool overButton)
{
    m_down = false;
    update();
    QPointer<CWButton> self(this);
    if (onRelease)
        onRelease();
    if (self)
        emit Release();
    if (!self)
        return;
    if (m_mode == Mode::Momentary)
        setValue(false);
    if (!self || !overButton)
        return;
    if (onClick)
        onClick();
    if (self)
        emit Click();
}

void CWButton::changeEvent(QEvent* e)
{
    VbControl<QWidget>::changeEvent(e);
    // A button disabled while held never sees its release; end the press here, so that a
    // handler waiting for the Release (a hold repeat) does not wait for ever.
    if (e->type() == QEvent::EnabledChange && !isEnabled() && m_down)
        endPress(false);
}

bool CWButton::event(QEvent* e)
{
    // A dialog that opens while the button is held takes the pointer: the release goes to the
    // dialog or is blocked, so the press ends here and the button is up again once the dialog
    // has closed. The next touch is a press of its own.
    // A dialog raised by the press's own handler ends the press once that handler has returned.
    if (e->type() == QEvent::WindowBlocked && m_down) {
        if (m_pressing)
            m_blockedInPress = true;
        else
            endPress(false);
    }
    return VbControl<QWidget>::event(e);
}

void CWButton::hideEvent(QHideEvent* e)
{
    VbControl<QWidget>::hideEvent(e);
    if (m_down)
        endPress(false);
}

void CWButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor face = m_value ? m_onColor : m_offColor;
    QColor text = palette().color(QPalette::Active, QPalette::ButtonText);
    if (!isEnabled()) {
        const QColor grey(170, 170, 170);
        face = QColor((face.red() + grey.red()) / 2, (face.green() + grey.green()) / 2,
                      (face.blue() + grey.blue()) / 2);
        text = QColor(120, 120, 120);
    }
    if (m_down)
        face = face.darker(125);

    QPainterPath path;
    const qreal radius = qMin(8.0, qMin(r.width(), r.height()) / 4);
    path.addRoundedRect(r, radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, face.lighter(m_down ? 100 : 112));
    g.setColorAt(1, face.darker(m_down ? 100 : 108));
    p.fillPath(path, g);
    p.setPen(QPen(controlstyle::frameColor(), m_value ? 2.0 : 1.2));
    p.drawPath(path);

    p.setPen(text);
    p.setFont(font());
    const QRectF tr = r.adjusted(4, 2, -4, -2).translated(m_down ? 1 : 0, m_down ? 1 : 0);
    p.drawText(tr, Qt::AlignCenter | Qt::TextWordWrap, Caption());
}
