/*
 * Carries a list's scroll offset across a rebuild by way of the shared GameInfo record; the keeper
 * itself holds only its panel type. remember writes the record, and both reload and restore read
 * it through take, so the panel-type check sits in one place.
 */
#include "Classes/ui/kit/ListOffsetKeeper.h"

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/support/CCLog.h"

namespace screenkit {

void ListOffsetKeeper::remember(CCTableViewLayer* host) const {
    if (host == nullptr) {
        CCLog("list offset of panel %d: no list to remember", m_nPanelType);
        return;
    }
    GameInfo* info = GameInfo::getInstance();
    info->setLastPanelOffset(m_nPanelType, host->getContentOffset());
    info->setOffsetRemembered(true);
}

bool ListOffsetKeeper::take(engine::CCPoint& offset) const {
    GameInfo* info = GameInfo::getInstance();
    if (!info->isOffsetRemembered()) return false;
    if (info->lastPanelType != m_nPanelType) {
        CCLog("list offset of panel %d: the remembered one is panel %d's, forgotten", m_nPanelType,
              info->lastPanelType);
        // Cleared by hand, because this path leaves without reading the offset.
        info->setOffsetRemembered(false);
        return false;
    }
    offset = info->getLastPanelOffset(m_nPanelType);
    return true;
}

bool ListOffsetKeeper::reload(CCTableViewLayer* host, engine::CCArray* data, int kind) const {
    if (host == nullptr) {
        CCLog("list offset of panel %d: no list to reload", m_nPanelType);
        return false;
    }
    // The table is filled first, since the clamp below has to work on the new rows.
    host->reloadTable(data, kind, false);
    engine::CCPoint offset;
    if (!take(offset)) return false;
    host->setOffsetClamped(offset);
    return true;
}

bool ListOffsetKeeper::restore(CCTableViewLayer* host, float shiftY) const {
    engine::CCPoint offset;
    // The null test comes first, so a call without a host does not use up the remembered offset.
    if (host == nullptr || !take(offset)) return false;
    // Shifted before the clamp, so the final position stays within the list.
    offset.y += shiftY;
    host->setOffsetClamped(offset);
    return true;
}

bool ListOffsetKeeper::isRemembered() {
    return GameInfo::getInstance()->isOffsetRemembered();
}

void ListOffsetKeeper::forget() {
    GameInfo::getInstance()->setOffsetRemembered(false);
}

}  // namespace screenkit
