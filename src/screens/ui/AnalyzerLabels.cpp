/*
 * Makes the analyzer screen's text labels in one call, with font, colour and alignment set; the
 * parent widget owns each label.
 */
#include "screens/ui/AnalyzerLabels.h"

#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbLabel.h"

namespace analyzerlabels {

QFont font(double points, bool bold)
{
    // The 10 is only a starting size, replaced next by points, which may be fractional.
    QFont f = controlstyle::controlFont(10, bold);
    f.setPointSizeF(points);
    return f;
}

VbLabel* label(QWidget* parent, const QString& text, double points, const QColor& color,
               Qt::Alignment align, bool bold)
{
    auto* l = new VbLabel(text, parent);
    l->setFont(font(points, bold));
    l->setForeColor(color);
    l->setAlignment(align);
    return l;
}

} // namespace analyzerlabels
