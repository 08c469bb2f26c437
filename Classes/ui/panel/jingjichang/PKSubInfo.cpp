/*
 * Wraps one arena row in an ArenaDataSource so that the common player pop-up can show it, and
 * passes a pressed button back to the panel that opened it. open gives the pop-up its panel and
 * row; onAction later reads both.
 */
#include "Classes/ui/panel/jingjichang/PKSubInfo.h"

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/jingjichang/ArenaPlayers.h"
#include "engine/support/CCLog.h"

using engine::CCObject;

PKSubInfo* PKSubInfo::open(CCPanel* owner, ArenaData* row) {
    return screenkit::openPopup<PKSubInfo>("FriendSubInfo", PKSubInfoLoader::loader(), [&](PKSubInfo& popup) {
        popup.setPanel(owner);
        popup.setData(row);
    });
}

PKSubInfo* PKSubInfo::create() {
    return panelCreate<PKSubInfo>();
}

PKSubInfo::~PKSubInfo() {
    CCLog("PKSubInfo进入析构");
}

void PKSubInfo::onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) {
    PlayerActionPopup::onNodeLoaded(node, loader);
    arena::applyPlayerPopupFrame(*this, this, menu_selector(PKSubInfo::closeInfo));
}

void PKSubInfo::setData(CCObject* record) {
    auto* row = dynamic_cast<ArenaData*>(record);
    if (row == nullptr) {
        CCLog("PKSubInfo setdata 参数不匹配!");
        m_bAccepted = false;
    } else {
        m_bAccepted = PlayerActionPopup::setData(arena::ArenaDataSource::create(row));
    }
    arena::captionPlayerPopup(*this);
}

// A refused record leaves the earlier source in the base class, so the flag is checked too;
// otherwise the old row would still be acted on.
ArenaData* PKSubInfo::getRow() const {
    auto* source = dynamic_cast<arena::ArenaDataSource*>(getSource());
    return m_bAccepted && source != nullptr ? source->row() : nullptr;
}

void PKSubInfo::onAction(int tag) {
    ArenaData* row = getRow();
    if (tag < 3 && row != nullptr && m_pPanel != nullptr) {
        // The row stays while the panel acts on it, whatever the panel does to its list.
        row->retain();
        // The cast matters: the panel turns the void* back into a CCObject*, so it must be one
        // here.
        m_pPanel->subInfoCallBack(tag, static_cast<CCObject*>(row));
        row->release();
    }
    close();
}

void PKSubInfo::closeInfo(CCObject*) {
    close();
}
