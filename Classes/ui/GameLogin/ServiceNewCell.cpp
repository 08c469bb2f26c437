/*
 * Shows one row of up to two servers and turns a press on a half into a choice. The scene file
 * binds the two halves first; updateCell then hands each half its server or null, and
 * showServiceConfig fills or hides it. The row stays remembered so that callBackBtn can find the
 * pressed server by the button's tag. Storing the choice and testing for it are left to
 * ServiceNewLayer.
 */
#include "Classes/ui/GameLogin/ServiceNewCell.h"

#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/GameLogin/BindRetained.h"
#include "Classes/ui/GameLogin/ServerConfig.h"
#include "Classes/ui/GameLogin/ServiceNewLayer.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"

using namespace engine;

namespace {

// The status picture: open servers by recommendation, every other status closed.
const char* statusFrame(const ServerConfig& server) {
    if (!server.status.empty() && server.status[0] == '1') {
        return server.recommended ? "bg_denglu_04.png" : "bg_denglu_05.png";
    }
    return "bg_denglu_06.png";
}

}  // namespace

ServiceNewCell* ServiceNewCell::create() {
    return loginui::createAutoreleased<ServiceNewCell>();
}

ServiceNewCell::~ServiceNewCell() {
    loginui::releaseMember(m_pCell0);
    loginui::releaseMember(m_pCell1);
    loginui::releaseMember(m_pHalves);
}

bool ServiceNewCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    if (loginui::bindRetained(name, "m_pCell0", node, m_pCell0)) return true;
    return loginui::bindRetained(name, "m_pCell1", node, m_pCell1);
}

SEL_MenuHandler ServiceNewCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target == this && name != nullptr && std::string(name) == "callBackBtn") {
        return menu_selector(ServiceNewCell::callBackBtn);
    }
    return nullptr;
}

engine::extension::SEL_CCControlHandler ServiceNewCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void ServiceNewCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    loginui::releaseMember(m_pHalves);
    m_pHalves = CCArray::create();
    // create returns an autoreleased array, so this retain keeps it until the destructor or the
    // next load releases it.
    m_pHalves->retain();
    if (m_pCell0 != nullptr) m_pHalves->addObject(m_pCell0);
    if (m_pCell1 != nullptr) m_pHalves->addObject(m_pCell1);
}

// A row with a single server, as the last one is when the number of servers is odd, leaves half 1
// with null, which hides it. A record that is not an array hides both halves. Cells are refilled
// with other rows, so both halves are set on each call.
void ServiceNewCell::updateCell(CCObject* record) {
    m_pRow = dynamic_cast<CCArray*>(record);
    for (int half = 0; half < 2; ++half) {
        ServerConfig* server = nullptr;
        if (m_pRow != nullptr && static_cast<unsigned int>(half) < m_pRow->count()) {
            server = dynamic_cast<ServerConfig*>(m_pRow->objectAtIndex(static_cast<unsigned int>(half)));
        }
        showServiceConfig(getHalf(half), server);
    }
}

void ServiceNewCell::showServiceConfig(CCNode* node, ServerConfig* server) {
    if (node == nullptr) return;
    if (server == nullptr) {
        node->setVisible(false);
        return;
    }
    // A half hidden for an earlier short row has to be made visible again here.
    node->setVisible(true);
    if (auto* zone = dynamic_cast<CCLabelTTF*>(node->getChildByTag(1))) {
        zone->setString((server->listKey + "区").c_str());
    }
    if (auto* name = dynamic_cast<CCLabelTTF*>(node->getChildByTag(2)))
        GameHelper::setServerText(name, server->name);
    if (auto* status = dynamic_cast<CCSprite*>(node->getChildByTag(6))) {
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(statusFrame(*server))) {
            status->setDisplayFrame(frame);
        }
    }
    // The marker reflects the stored choice at the moment of filling; a later choice shows only
    // once the half is filled again.
    if (CCNode* marker = node->getChildByTag(0)) marker->setVisible(ServiceNewLayer::isChosen(server));
}

void ServiceNewCell::callBackBtn(CCObject* sender) {
    CCLog("图标按钮callBackIconBtn");
    if (getScrollView() != nullptr && isClickValid()) return;
    auto* button = dynamic_cast<CCNode*>(sender);
    if (button == nullptr || m_pRow == nullptr) return;
    const unsigned int index = button->getTag() == 0 ? 0 : 1;
    // Guards the second half of a one-server row: index 1 is not below a count of 1, so nothing is
    // chosen.
    if (index >= m_pRow->count()) return;
    ServiceNewLayer::chooseServer(dynamic_cast<ServerConfig*>(m_pRow->objectAtIndex(index)));
}
