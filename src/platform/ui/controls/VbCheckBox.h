#pragma once
// A check box: Value 0 (unchecked), 1 (checked) or 2 (grey), Caption, and
// Click, which runs whenever Value changes, from code or by a touch, at once and only when it
// really changes. A touch toggles between 0 and 1.
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbControl.h"

#include <QCheckBox>
#include <functional>

class VbCheckBox : public VbControl<QCheckBox> {
    Q_OBJECT
public:
    explicit VbCheckBox(QWidget* parent = nullptr);

    int Value() const { return m_value; }
    void setValue(int v);
    QString Caption() const { return controlstyle::captionOf(text()); }
    void setCaption(const QString& c) { setText(controlstyle::shownAsText(c)); }

    std::function<void()> onClick;

signals:
    void Click();

protected:
    void nextCheckState() override;
    void checkStateSet() override;

private:
    void showState(int v);
    int m_value = 0;
    bool m_updating = false;
};
