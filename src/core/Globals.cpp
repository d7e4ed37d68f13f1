/*
 * Defines the one shared instance; members start at their declared defaults.
 */
#include "core/Globals.h"

Globals G;
