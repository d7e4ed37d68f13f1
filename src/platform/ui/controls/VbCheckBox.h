#pragma once
// A check box: Value 0 (unchecked), 1 (checked) or 2 (grey), Caption, and
// Click, which runs whenever Value changes, from code or by a touch, at once and only when it
// really changes. A touch toggles between 0 and 1.
#include "platform/ui/controls/VbToggle.h"

#include <QCheckBox>

class VbCheckBox : public VbToggle<VbCheckBox, QCheckBox, int> {
    Q_OBJECT
public:
    explicit VbCheckBox(QWidget* parent = nullptr);

    void setValue(int v);

signals:
    void Click();

protected:
    void nextCheckState() override;

private:
    friend class VbToggle<VbCheckBox, QCheckBox, int>;
    void display(int v);
    int displayed() const;
};
