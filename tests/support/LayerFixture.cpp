/*
 * The empty function gives fixtures a symbol to call, which links the class registrations beside
 * it.
 */
#include "support/LayerFixture.h"

namespace layertest {

QIMBA_DYNCREATE_END(CLayerTestDlg)
QIMBA_DYNCREATE_END(CLayerTestProbe)

void LinkLayerTestClasses() {}

}  // namespace layertest
