#pragma once
// Installs what the sites subsystem serves through the hook registry: the equipment manager's
// list, loading, unloading and pages; the carrier/site list and the selection; the settings
// screen's texts for the data log; the parameter editor's cable panel for the fault-location
// screens.
void installSiteHooks();
