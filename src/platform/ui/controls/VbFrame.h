#pragma once
// A frame: a captioned container of other controls (option buttons in one
// frame form one group).
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbControl.h"

#include <QGroupBox>

class VbFrame : public VbControl<QGroupBox> {
    Q_OBJECT
public:
    explicit VbFrame(QWidget* parent = nullptr);
    explicit VbFrame(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return controlstyle::captionOf(title()); }
    void setCaption(const QString& c) { setTitle(controlstyle::shownAsText(c)); }
};
