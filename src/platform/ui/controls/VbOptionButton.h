#pragma once
// An option button: Value (true = chosen), Caption, and Click, which runs
// when the button becomes chosen, from code or by a touch, at once and only when it really
// changes. Choosing one clears the other option buttons of the same container (no event for
// them); setting Value false raises nothing.
#include "platform/ui/controls/VbToggle.h"

#include <QRadioButton>

class VbOptionButton : public VbToggle<VbOptionButton, QRadioButton, bool> {
    Q_OBJECT
public:
    explicit VbOptionButton(QWidget* parent = nullptr);
    explicit VbOptionButton(const QString& caption, QWidget* parent = nullptr);

    void setValue(bool v);

signals:
    void Click();

protected:
    void nextCheckState() override;

private:
    friend class VbToggle<VbOptionButton, QRadioButton, bool>;
    void display(bool v) { setChecked(v); }
    bool displayed() const { return isChecked(); }
};
