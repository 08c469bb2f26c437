/*
 * Builds the server selection screen from two blocks, the recently chosen servers and the list of
 * all servers, and records a new choice. Loading the scene file saves the top node's position,
 * creates the list and calls refresh, which fills both blocks; onEnter then needs the saved
 * position and the recent block's height to place the full list below it. The recent list lives in
 * the user defaults as list keys under "s1" to "s4" with its length in "lastCount", and "s1" is at
 * once the newest entry and the current choice. Presses on recent slots and on list cells both end
 * in chooseServer.
 */
#include "Classes/ui/GameLogin/ServiceNewLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/ui/GameLogin/BindRetained.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/ServiceNewCell.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;
using engine::extension::CCScale9Sprite;

namespace {

constexpr int kMaxRecent = 4;
constexpr float kBlockWidth = 604;
constexpr int kListTouchPriority = -129;
constexpr int kListZ = 10;

// Slots count from 1 here, while the child tags of the recent slots count from 0, so callers add
// one to a tag.
std::string recentKey(int slot) {
    return "s" + std::to_string(slot);
}

// Gives null for an empty key and for a key the current list lacks; callers rely on this to hide a
// slot or ignore a press.
ServerConfig* serverUnder(const std::string& key) {
    if (key.empty()) return nullptr;
    return dynamic_cast<ServerConfig*>(Singleton<ServerManager>::getInstance()->getServerDict()->objectForKey(key));
}

void setPreferredHeight(CCNode* parent, float height) {
    if (parent == nullptr) return;
    if (auto* back = dynamic_cast<CCScale9Sprite*>(parent->getChildByTag(0))) {
        back->setPreferredSize(CCSize(kBlockWidth, height));
    }
}

}  // namespace

ServiceNewLayer* ServiceNewLayer::create() {
    return loginui::createAutoreleased<ServiceNewLayer>();
}

ServiceNewLayer::ServiceNewLayer() : m_nRowHeight(kRowHeight) {}

ServiceNewLayer::~ServiceNewLayer() {
    loginui::releaseMember(m_pLastestNode);
    loginui::releaseMember(m_pAllNode);
    loginui::releaseMember(m_pRows);
}

bool ServiceNewLayer::init() {
    if (!CCLayer::init()) return false;
    // Darkens everything behind the screen.
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    CCLayerColor* dim = CCLayerColor::create(ccc4(0, 0, 0, 120), window.width, window.height);
    if (dim != nullptr) {
        dim->setPosition(CCPoint(-320, -480));
        addChild(dim);
    }
    m_pRows = CCArray::create();
    m_pRows->retain();
    return true;
}

bool ServiceNewLayer::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base class gets the name first, and only names it does not take are matched against the
    // two blocks.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    if (loginui::bindRetained(name, "m_pLastestNode", node, m_pLastestNode)) return true;
    return loginui::bindRetained(name, "m_pAllNode", node, m_pAllNode);
}

SEL_MenuHandler ServiceNewLayer::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target == this && name != nullptr && std::string(name) == "callBackBtn") {
        return menu_selector(ServiceNewLayer::callBackBtn);
    }
    return nullptr;
}

engine::extension::SEL_CCControlHandler ServiceNewLayer::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void ServiceNewLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_topNode != nullptr) {
        m_topBase = m_topNode->getPosition();
        m_topBaseSaved = true;
    }
    m_pListHost = CCTableViewLayer::create();
    if (m_pListHost != nullptr) {
        m_pListHost->setTouchPriority(kListTouchPriority);
        m_pListHost->setTableInfo(CCSize(kBlockWidth, 65), CCPoint(-320, -195), CCSize(kBlockWidth, 65), kCellKind);
        if (m_pAllNode != nullptr) {
            m_pAllNode->addChild(m_pListHost, kListZ);
        } else {
            // Without the block there is no parent to keep the list alive, so the pointer is
            // cleared; showAll tests it before use.
            m_pListHost = nullptr;
        }
    }
    refresh();
}

void ServiceNewLayer::refresh() {
    const int count = CCUserDefault::sharedUserDefault()->getIntegerForKey("lastCount");
    // The height is kept for onEnter, the only place that positions the full list; a refresh on
    // its own does not move that block.
    m_nLastestHeight = showLastest(count);
    showAll();
}

int ServiceNewLayer::showLastest(int count) {
    if (m_pLastestNode == nullptr) return 0;
    m_pLastestNode->setVisible(count > 0);
    CCNode* holder = m_pLastestNode->getChildByTag(1);
    if (holder != nullptr) {
        const int slots = static_cast<int>(holder->getChildrenCount());
        // Hides the slots past the stored count: with a count of 2 and four slots, tags 2 and 3
        // disappear. The lower bound of 0 keeps a negative stored count from producing negative
        // tags.
        for (int tag = std::max(count, 0); tag < slots; ++tag) {
            if (CCNode* slot = holder->getChildByTag(tag)) slot->setVisible(false);
        }
    }
    if (count <= 0) return 0;
    // Rounds up to whole rows of two, so 3 recent servers take (3 + 1) / 2 = 2 rows.
    const int rows = (count + 1) / 2;
    const int height = rows * m_nRowHeight + 100;
    setPreferredHeight(m_pLastestNode, static_cast<float>(height));
    for (int slot = 0; slot < count; ++slot) {
        // A stored key that is no longer in the list yields null, and its slot is hidden while
        // still counting towards the height.
        ServerConfig* server = serverUnder(CCUserDefault::sharedUserDefault()->getStringForKey(recentKey(slot + 1).c_str()));
        if (holder != nullptr) showLastestConfig(holder->getChildByTag(slot), server);
    }
    return height;
}

void ServiceNewLayer::showLastestConfig(CCNode* slot, ServerConfig* server) {
    ServiceNewCell::showServiceConfig(slot, server);
}

void ServiceNewLayer::showAll() {
    CCDictionary* servers = Singleton<ServerManager>::getInstance()->getServerDict();
    std::vector<long> keys;
    if (CCArray* all = servers->allKeys()) {
        for (unsigned int i = 0; i < all->count(); ++i) {
            if (auto* key = dynamic_cast<CCString*>(all->objectAtIndex(i))) {
                keys.push_back(std::strtol(key->getCString(), nullptr, 10));
            }
        }
    }
    // The keys are sorted as numbers because as text "10" would come before "2".
    std::sort(keys.begin(), keys.end());

    const int count = static_cast<int>(servers->count());
    const int rows = (count + 1) / 2;
    int height = rows * m_nRowHeight + 90;
    const float limit = 650 + SmartRes::getInstance()->positionOffsetY();
    // Past the limit the block stops growing, and the remaining rows are reached by scrolling the
    // list inside it.
    if (static_cast<float>(height) > limit) height = static_cast<int>(limit);
    if (m_pAllNode != nullptr) setPreferredHeight(m_pAllNode, static_cast<float>(height));

    // Highest keys first, two to a row.
    m_pRows->removeAllObjects();
    CCArray* row = nullptr;
    // Servers 1 to 5 give the rows 5 and 4, 3 and 2, then 1 alone.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        auto* server = serverUnder(std::to_string(*key));
        if (server == nullptr) continue;
        if (row == nullptr || row->count() == 2) {
            row = CCArray::create();
            m_pRows->addObject(row);
        }
        row->addObject(server);
    }

    if (m_pAllNode == nullptr) return;
    const float h = static_cast<float>(height);
    m_pAllNode->setContentSize(CCSize(kBlockWidth, h));
    // 302 is half the block width of 604, so the background and the caption are centred; both hang
    // from the top edge and move with the height.
    if (CCNode* back = m_pAllNode->getChildByTag(0)) back->setPosition(CCPoint(302, h));
    if (CCNode* caption = m_pAllNode->getChildByTag(1)) caption->setPosition(CCPoint(302, h - 35));
    if (m_pListHost != nullptr) {
        // Replaces the provisional size set at loading. The 90 taken off is the same 90 added to
        // the rows above, so an uncapped block shows its rows exactly.
        m_pListHost->setTableInfo(CCSize(kBlockWidth, h - 90), CCPoint(0, 10), CCSize(kBlockWidth, static_cast<float>(m_nRowHeight)),
                                  kCellKind);
        // Cells hold their row without retaining it, so the reload has to follow each rebuild of
        // m_pRows.
        m_pListHost->reloadTable(m_pRows, kCellKind, true);
    }
}

void ServiceNewLayer::onEnter() {
    CCLayer::onEnter();
    // Lifted from where the scene file put it, so entering again does not move it further.
    float topY = 0;
    if (m_topNode != nullptr && m_topBaseSaved) {
        topY = m_topBase.y + SmartRes::getInstance()->positionOffsetY();
        m_topNode->setPosition(CCPoint(m_topBase.x, topY));
    } else {
        CCLog("ServiceNewLayer: no top node, the blocks stay where they are");
        if (m_topNode != nullptr) topY = m_topNode->getPositionY();
    }
    if (m_pAllNode != nullptr) {
        // With the top at 400 and a recent block of 300, the full list is placed at 400 - 300 - 20
        // = 80. Without recent servers the height is 0 and the list moves up to 20 below the top.
        m_pAllNode->setPosition(CCPoint(0, topY - static_cast<float>(m_nLastestHeight) - 20));
    }
}

void ServiceNewLayer::onExit() {
    CCLayer::onExit();
}

void ServiceNewLayer::callBackBtn(CCObject* sender) {
    auto* button = dynamic_cast<CCNode*>(sender);
    if (button == nullptr) return;
    const std::string key = CCUserDefault::sharedUserDefault()->getStringForKey(recentKey(button->getTag() + 1).c_str());
    chooseServer(serverUnder(key));
}

bool ServiceNewLayer::isChosen(ServerConfig* server) {
    if (server == nullptr) return false;
    ServerConfig* chosen = serverUnder(CCUserDefault::sharedUserDefault()->getStringForKey("s1"));
    // Ids are compared rather than pointers, so an entry object from an earlier list still matches
    // the same server.
    return chosen != nullptr && chosen->id == server->id;
}

// Moves the server to the front of the recent list, makes it the current choice and announces it.
// Null is ignored, so callers may pass a failed lookup straight in.
void ServiceNewLayer::chooseServer(ServerConfig* server) {
    if (server == nullptr) return;
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    const std::string& chosenKey = server->listKey;
    const int count = defaults->getIntegerForKey("lastCount");

    // The entries above the chosen one move down one place, over it.
    int found = 0;
    // Runs from the oldest entry up, so each value is read before it is overwritten. With 3, 5, 2,
    // 7 stored and 2 chosen, it is found at place 3, then 5 moves to place 3 and 3 to place 2;
    // writing "s1" below gives 2, 3, 5, 7 and the count stays the same.
    for (int i = count; i >= 1; --i) {
        const std::string value = defaults->getStringForKey(recentKey(i).c_str());
        if (value == chosenKey) found = i;
        if (found != 0 && i < found) defaults->setStringForKey(recentKey(i + 1).c_str(), value);
    }
    // A new one: every entry moves down (the one past the fourth stays as a copy nobody reads).
    if (found == 0) {
        // Also from the bottom up, since the other direction would copy the first entry into every
        // place. Choosing 9 with 3, 5, 2, 7 stored leaves 9, 3, 5, 2 as the four entries, and the
        // count stays at 4.
        for (int i = count; i >= 1; --i) {
            defaults->setStringForKey(recentKey(i + 1).c_str(), defaults->getStringForKey(recentKey(i).c_str()));
        }
        defaults->setIntegerForKey("lastCount", std::min(count + 1, kMaxRecent));
    }
    defaults->setStringForKey("s1", chosenKey);
    // The id goes in beside the key so that ServerManager::followChosenServer can find this server
    // again when a new list gives it another key.
    defaults->setStringForKey("s1id", server->id);
    defaults->flush();
    // Posted last, so observers that read the user defaults already see the new choice.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UI_SERVICE_CHECKED", nullptr);
}
