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

void ListOffsetKeeper::reload(CCTableViewLayer* host, engine::CCArray* data, int kind) const {
    if (host == nullptr) {
        CCLog("list offset of panel %d: no list to reload", m_nPanelType);
        return;
    }
    host->reloadTable(data, kind, false);
    GameInfo* info = GameInfo::getInstance();
    if (!info->isOffsetRemembered()) return;
    engine::CCPoint offset = info->getLastPanelOffset(m_nPanelType);
    host->setOffsetClamped(offset);
}

bool ListOffsetKeeper::restore(CCTableViewLayer* host, float shiftY) const {
    GameInfo* info = GameInfo::getInstance();
    if (host == nullptr || !info->isOffsetRemembered()) return false;
    engine::CCPoint offset = info->getLastPanelOffset(m_nPanelType);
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
