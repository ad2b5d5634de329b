#include "inner/MVStyleOwner.h"

static const MvStyleOwnerOps* s_pStyleOwnerOps = NULL;

void MvSetStyleOwnerOps(const MvStyleOwnerOps* pOps) { s_pStyleOwnerOps = pOps; }

const MvStyleOwnerOps* MvGetStyleOwnerOps() { return s_pStyleOwnerOps; }
