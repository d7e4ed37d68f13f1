#include "screens/ui/AnalyzerLoopFace.h"

#include "core/state/Hooks.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QLabel>

namespace analyzerloop {

double referenceLine(const frmMain& analyzer) { return analyzer.CWeditref->Value(); }

// The settings screen is a form of the sites subsystem, above this one: its values come through
// the hooks it installs.
double passFailLimit() { return hook::read(hooks().passFailLimit, 0.0); }

int alarmVolume() { return hook::read(hooks().alarmVolume, 0); }

void publishReadings(frmMain& analyzer) { analyzer.Publish_Readings(); }

void fieldRfButtonEnabled(bool on) { forms::get<frmMainTop>()->CWbtnRF->setEnabled(on); }

void showHpaTemperatures(const QString& text)
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->panel(2)->setText(text);
}

} // namespace analyzerloop
