#pragma once
// Installs what the equipment manager serves through the hook registry: its equipment list for
// the band plan, its loading and unloading, and its settings and self-test pages.
void installSiteHooks();
