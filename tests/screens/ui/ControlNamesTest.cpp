// Every control of the measurement screens carries its program name (its accessible description),
// so desktop test tools can find and press it.
#include "FieldFixture.h"

#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbOptionButton.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QAccessible>

class ControlNames : public FieldFixture {};

TEST_F(ControlNames, EveryControlOfTheMeasurementScreensHasItsName)
{
    forms::get<frmMain>();
    forms::frmswppara_();
    forms::frmParameter_();
    for (Form* form : {static_cast<Form*>(forms::get<frmMain>()), static_cast<Form*>(forms::frmswppara_()),
                       static_cast<Form*>(forms::frmParameter_()), static_cast<Form*>(field())}) {
        SCOPED_TRACE(form->metaObject()->className());
        int controls = 0;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const bool control = qobject_cast<CWButton*>(w) || qobject_cast<CWNumEdit*>(w) ||
                                 qobject_cast<CWSlide*>(w) || qobject_cast<CWGraph*>(w) ||
                                 qobject_cast<VbComboBox*>(w) || qobject_cast<VbTextBox*>(w) ||
                                 qobject_cast<VbOptionButton*>(w) || qobject_cast<VbCheckBox*>(w);
            if (!control)
                continue;
            ++controls;
            EXPECT_FALSE(w->objectName().isEmpty())
                << w->metaObject()->className() << " at " << w->x() << "," << w->y();
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w))
                EXPECT_EQ(a->text(QAccessible::Description), w->objectName());
        }
        EXPECT_GT(controls, 5);
    }
}
