// The pack password while no settings object holds one: none is set.
#include "QimbaSetup.h"

const WCHAR* QimbaGetPackPassword(void) { return NULL; }
