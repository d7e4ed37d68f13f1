/*
 * Defines the shared state; member initializers supply its start values.
 */
#include "core/state/Globals.h"

Globals G;
