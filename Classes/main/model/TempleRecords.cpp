/*
 * Manages the counted ghost reference of KickGhosts.
 */
#include "Classes/main/model/TempleRecords.h"

#include "engine/support/CCMacros.h"

KickGhosts::~KickGhosts() {
    CC_SAFE_RELEASE(m_ghost);
}

void KickGhosts::setGhost(TempleGhostInMy* ghost) {
    // Setting the held ghost again leaves its count unchanged.
    if (ghost == m_ghost) return;
    CC_SAFE_RETAIN(ghost);
    CC_SAFE_RELEASE(m_ghost);
    m_ghost = ghost;
}
