/*
 * Registers the test layer classes that dialog files create by name.
 */
#include "support/ControlFixture.h"

namespace controltest {

QIMBA_DYNCREATE_END(CNotifyLayer)
QIMBA_DYNCREATE_END(CSelfButton)
QIMBA_DYNCREATE_END(CSelfStatic)

void LinkControlTestClasses() {}

}  // namespace controltest
