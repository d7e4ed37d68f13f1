/*
 * Creates buttons under the given parent. Two of the operators scale the form's units to twips and
 * set the bold font; the last sets only name and texts, leaving place and font to the form.
 */
#include "platform/ui/FormKit.h"

#include "platform/ui/controls/ControlStyle.h"

namespace formkit {

CWButton* ButtonKit::operator()(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                                CWButton::Mode mode) const
{
    auto* b = new CWButton(parent);
    b->setCaption(caption);
    b->setMode(mode);
    b->setFont(controlstyle::controlFont(points, true));
    // With twipsPerUnit 15, a left of 10 becomes 150 twips; with 1 the numbers pass unchanged.
    b->Move(left * twipsPerUnit, top * twipsPerUnit, width * twipsPerUnit, height * twipsPerUnit);
    return b;
}

CWButton* ButtonKit::operator()(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                                int width, int height) const
{
    CWButton* b = (*this)(parent, caption, left, top, width, height);
    b->setObjectName(name);
    return b;
}

CWButton* ButtonKit::operator()(QWidget* parent, const char* name, const QString& off, const QString& on) const
{
    auto* b = new CWButton(parent);
    b->setObjectName(name);
    b->setOffText(off);
    b->setOnText(on.isEmpty() ? off : on);
    return b;
}

} // namespace formkit
