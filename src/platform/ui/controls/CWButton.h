#pragma once
// The instrument's two-state button: Value (true = on/pressed),
// OnText/OffText, OnColor/OffColor. Setting Value from code or by a touch runs ValueChanged at
// once, nested in the caller, and only when the value really changes.
//
// Modes: Latching switches at each press and stays (the two-state switches); Momentary is on
// while held and goes off at the release (push buttons, up/down buttons). A touch raises, in
// this order: Press, the value change of the press; at the release: Release, the value change of
// a momentary button, Click (when released over the button). Auto-repeat is the handlers' own:
// they loop on Press/Release, processing window events. A modal dialog that opens during a press
// ends it (Release, the value change of a momentary button, no Click): the finger's release
// goes to the dialog.
#include "platform/ui/controls/VbControl.h"

#include <QString>
#include <QWidget>
#include <functional>

class CWButton : public VbControl<QWidget> {
    Q_OBJECT
public:
    enum class Mode { Latching, Momentary };

    explicit CWButton(QWidget* parent = nullptr);

    bool Value() const { return m_value; }
    void setValue(bool v);
    // The value shown as setValue shows it (face, accessibility), with no handler and no
    // ValueChanged: the program's own change whose work its caller does, or a touch undone.
    void showValue(bool v);

    Mode ButtonMode() const { return m_mode; }
    void setMode(Mode m) { m_mode = m; }

    QString OnText() const { return m_onText; }
    QString OffText() const { return m_offText; }
    void setOnText(const QString& t);
    void setOffText(const QString& t);
    // The text shown now; setting it sets both the on and the off text.
    QString Caption() const { return m_value ? m_onText : m_offText; }
    void setCaption(const QString& t);

    QColor OnColor() const { return m_onColor; }
    QColor OffColor() const { return m_offColor; }
    void setOnColor(const QColor& c);
    void setOffColor(const QColor& c);

    // True while a finger or the mouse holds the button down.
    bool isDown() const { return m_down; }
    // A tap from outside the screen (assistive technology): the focus, the press and the release
    // of a finger, queued as its events would be, so the same handlers run in the same order.
    // A hidden, disabled or already held button ignores it, as it ignores a finger.
    void tap();

    std::function<void(bool value)> onValueChanged;
    std::function<void()> onClick;
    std::function<void()> onPress;
    std::function<void()> onRelease;

    QSize sizeHint() const override { return {120, 56}; }

signals:
    void ValueChanged(bool value);
    void Click();
    void Press();
    void Release();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void beginPress();
    void endPress(bool overButton);

    bool m_value = false;
    bool m_down = false;
    bool m_pressing = false;        // the press's value change is running
    bool m_blockedInPress = false;  // a modal dialog opened during it
    Mode m_mode = Mode::Latching;
    QString m_onText, m_offText;
    QColor m_onColor, m_offColor;
};
