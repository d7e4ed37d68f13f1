#pragma once
// Installs the configuration's apply step and the reading of the controls that KTRN.CFG saves.
void installConfigHooks();
