/*
 * Builds a captioned group box whose caption goes through controlstyle::shownAsText before Qt
 * stores it.
 */
#include "platform/ui/controls/VbFrame.h"

#include "platform/ui/controls/ControlStyle.h"

VbFrame::VbFrame(QWidget* parent) : VbFrame(QString(), parent) {}

VbFrame::VbFrame(const QString& caption, QWidget* parent) : VbControl<QGroupBox>(controlstyle::shownAsText(caption), parent)
{
    setFont(controlstyle::controlFont(12, true));
}
