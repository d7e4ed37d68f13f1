#pragma once
// A local touch during remote control: the one guard of the screens' controls and the question
// it asks. While a client is in control the screens take no touch; the operator is asked whether
// remote control ends instead.
#include <functional>

// Asks the operator who touched the screen during remote control whether to leave it. The
// question stays open while everything goes on; YES ends remote control when it is pressed.
void Remote_Exit_Ask();

// The one guard of a control's touch during remote control (the program's own changes do not
// pass through the handlers): a local touch is not acted on: `undo` shows the control as it
// was at once (a run switch shows the run as the owner has it), and the operator is asked whether
// remote control ends (Remote_Exit_Ask). True when the touch is refused.
bool Local_Touch_Refused(const std::function<void()>& undo = {});
