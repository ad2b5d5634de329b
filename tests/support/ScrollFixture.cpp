/*
 * Completes CScrollSink's dynamic creation; calling the empty function pulls this object into the
 * link.
 */
#include "support/ScrollFixture.h"

namespace scrolltest {

QIMBA_DYNCREATE_END(CScrollSink)

void LinkScrollTestClasses() {}

}  // namespace scrolltest
