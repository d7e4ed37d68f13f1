/*
 * Builds the reverse-alarm label hidden and unplaced; its parent owns it, and the caller positions
 * and shows it.
 */
#include "screens/ui/ReverseLabel.h"

#include "platform/ui/controls/Accessibility.h"

#include <QLabel>

QLabel* makeReverseLabel(QWidget* parent)
{
    auto* l = new QLabel("Port open", parent);
    l->setObjectName("lbl_Reverse");
    accessibility::attach(l);
    QFont f("Arial");
    f.setPointSizeF(27.75);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet("color: rgb(255, 0, 0);");
    // Comes after the font, which decides the size.
    l->adjustSize();
    l->hide();
    return l;
}
