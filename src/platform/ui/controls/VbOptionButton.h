#pragma once
// An option button: Value (true = chosen), Caption, and Click, which runs
// when the button becomes chosen, from code or by a touch, at once and only when it really
// changes. Choosing one clears the other option buttons of the same container (no event for
// them); setting Value false raises nothing.
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbControl.h"

#include <QRadioButton>
#include <functional>

class VbOptionButton : public VbControl<QRadioButton> {
    Q_OBJECT
public:
    explicit VbOptionButton(QWidget* parent = nullptr);
    explicit VbOptionButton(const QString& caption, QWidget* parent = nullptr);

    bool Value() const { return m_value; }
    void setValue(bool v);
    QString Caption() const { return controlstyle::captionOf(text()); }
    void setCaption(const QString& c) { setText(controlstyle::shownAsText(c)); }

    std::function<void()> onClick;

signals:
    void Click();

protected:
    void nextCheckState() override;
    void checkStateSet() override;

private:
    void showState(bool v);
    bool m_value = false;
    bool m_updating = false;
};
