/*
 * Hosts the hub's pop-ups in one layer and opens the shared info, top-up and change-name pop-ups
 * when their notifications arrive. A handler turns the posted id into a record, gets the pop-up
 * from the registry, fills it through its port and passes it to the manager. The manager adds it
 * to the host as a child and then hands out touch priorities afresh. The handlers run only between
 * the host's enter and exit, and nothing is added until getTipLayer has made the host.
 */
#include "Classes/main/manager/TipManager.h"

#include <new>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitPorts.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

namespace {

// The horse template shown when the table yields nothing for the posted id.
const char* const kHorseFallback = "60001";

// The first four notifications carry the template id as a CCString; the handlers of the last two
// ignore the posted object.
const char* const kShowHorse = "UIShowTemplateHorseInfo";
const char* const kShowItem = "UIShowTemplateItemInfo";
const char* const kShowEquip = "UIShowTemplateEquipeInfo";
const char* const kShowMagic = "UIShowTemplateMagicInfo";
const char* const kShowRecharge = "UIShowRechargeInActivity";
const char* const kShowChangeName = "UIShowChangeNameInfo";

// The template id a template row was posted with, or null for any other object.
const char* templateId(CCObject* object) {
    // A null object casts to null too. The returned text belongs to the posted string, so it is
    // good only while that object lives; the handlers use it before they return.
    auto* id = dynamic_cast<CCString*>(object);
    return id != nullptr ? id->getCString() : nullptr;
}

// The position is set before addTip, which keeps the node's own position, z-order and tag.
void showOnHost(CCNode* popup) {
    popup->setPosition(SmartRes::getInstance()->getCenter());
    TipManager::getInstance()->addTip(popup);
}

// Reads the pop-up of `kind` and casts it to its port; null (logged once per kind) when the
// class does not offer the port.
template <class Port>
Port* readPopup(ToolkitPopup kind, CCNode** node) {
    *node = ToolkitRegistry::makePopup(kind);
    if (*node == nullptr) return nullptr;
    auto* port = dynamic_cast<Port*>(*node);
    // The port is tested first, so a pop-up that casts properly does not use up its one log entry.
    if (port == nullptr && ToolkitRegistry::firstTime(std::string("port ") + ToolkitRegistry::popupFile(kind))) {
        CCLog("tip host: pop-up %s cannot show a template", ToolkitRegistry::popupFile(kind));
    }
    // On success the port and *node are two views of the same object: the port fills it, the node
    // is placed on the host.
    return port;
}

// Opens an item-like template pop-up: the template from `make`, read, filled, shown, released.
template <class Port, class Record>
void openTemplate(ToolkitPopup kind, Record* record) {
    if (record == nullptr) return;
    CCNode* node = nullptr;
    if (Port* port = readPopup<Port>(kind, &node)) {
        port->showTemplate(record);
        showOnHost(node);
    }
    // The record arrives with a reference held for this function. It is given up whether or not
    // the pop-up opened, so a pop-up that keeps the record needs its own reference.
    record->release();
}

}  // namespace

// ---- AllInfoLayer ----

AllInfoLayer* AllInfoLayer::create() {
    auto* layer = new (std::nothrow) AllInfoLayer();
    if (layer == nullptr) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The caller gets no lasting reference; getTipLayer retains the layer at once for that reason.
    layer->autorelease();
    return layer;
}

AllInfoLayer::~AllInfoLayer() {
    CCLog("AllInfoLayer进入析构函数");
}

bool AllInfoLayer::init() {
    return CCLayer::init();
}

void AllInfoLayer::onEnter() {
    CommonLayer::onEnter();
    // The observers pass a null sender filter because the posted object is the payload and differs
    // from one post to the next.
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(AllInfoLayer::showHorseInfo), kShowHorse, nullptr);
    center->addObserver(this, callfuncO_selector(AllInfoLayer::showItemInfo), kShowItem, nullptr);
    center->addObserver(this, callfuncO_selector(AllInfoLayer::showEquipInfo), kShowEquip, nullptr);
    center->addObserver(this, callfuncO_selector(AllInfoLayer::showMagicInfo), kShowMagic, nullptr);
    center->addObserver(this, callfuncO_selector(AllInfoLayer::showRecharge), kShowRecharge, nullptr);
    center->addObserver(this, callfuncO_selector(AllInfoLayer::showChangeName), kShowChangeName, nullptr);
}

void AllInfoLayer::onExit() {
    // The centre does not keep its targets alive, so the layer must leave it before it can be
    // destroyed. Removing by target covers all six names, and a later enter registers them again
    // without duplicates.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CommonLayer::onExit();
}

void AllInfoLayer::showHorseInfo(CCObject* object) {
    const char* id = templateId(object);
    if (id == nullptr) return;
    HorseData* horse = HorseManager::getInstance()->createHorse(id, 0);
    // An id the table does not know still opens a pop-up, with the fallback horse; only when that
    // is missing as well does nothing open.
    if (horse == nullptr) horse = HorseManager::getInstance()->createHorse(kHorseFallback, 0);
    if (horse == nullptr) return;
    CCNode* node = nullptr;
    if (HorseInfoPort* port = readPopup<HorseInfoPort>(ToolkitPopup::HorseInfo, &node)) {
        port->setShowType(1);
        port->setHorseData(horse);
        showOnHost(node);
    }
    // Balances createHorse, on the path without a port too.
    horse->release();
}

void AllInfoLayer::showItemInfo(CCObject* object) {
    const char* id = templateId(object);
    if (id != nullptr) openTemplate<ItemInfoPort>(ToolkitPopup::ItemInfo, ItemManager::getInstance()->createItem(id));
}

void AllInfoLayer::showEquipInfo(CCObject* object) {
    const char* id = templateId(object);
    if (id != nullptr) {
        openTemplate<EquipInfoPort>(ToolkitPopup::EquipInfoPanel, ItemManager::getInstance()->createEquipe(id));
    }
}

void AllInfoLayer::showMagicInfo(CCObject* object) {
    const char* id = templateId(object);
    if (id != nullptr) {
        openTemplate<MagicInfoPort>(ToolkitPopup::MagicInfoPanel, ItemManager::getInstance()->createMagicWeapon(id));
    }
}

void AllInfoLayer::showRecharge(CCObject*) {
    // The flag first: the hub's next panel switch removes the pop-up by it.
    GameInfo::getInstance()->setRechargeOpen(true);
    CCNode* popup = ToolkitRegistry::makePopup(ToolkitPopup::RechargeInfo);
    if (popup == nullptr) return;
    // The tag must be on the node before showOnHost, since addTip passes the node's current tag to
    // addChild.
    popup->setTag(kRechargeTag);
    showOnHost(popup);
}

void AllInfoLayer::showChangeName(CCObject*) {
    if (CCNode* popup = ToolkitRegistry::makePopup(ToolkitPopup::BaseInfoChangeName)) showOnHost(popup);
}

// ---- TipManager ----

AllInfoLayer* TipManager::getTipLayer() {
    if (m_pHost == nullptr) {
        m_pHost = AllInfoLayer::create();
        m_pHost->retain();
    }
    return m_pHost;
}

void TipManager::addTip(CCNode* tip) {
    if (tip == nullptr) return;
    if (m_pHost == nullptr) {
        CCLog("tip manager: no host layer, pop-up not added");
        return;
    }
    m_pHost->addChild(tip, tip->getZOrder(), tip->getTag());
    // Runs on each successful add, so the new pop-up takes its place below the ones already
    // hosted.
    resetPriorities();
}

void TipManager::addTip(CCNode* tip, int tag) {
    // A null tip goes on to the other overload, which ignores it.
    if (tip != nullptr) tip->setTag(tag);
    addTip(tip);
}

// Walks the children with a falling floor. A pop-up above the floor is set to it; one at or below
// it keeps its priority and becomes the floor; then the floor drops by 100. For example,
// priorities 0, -3000, 0 become -2048, -3000, -3100. A second run changes nothing, because each
// pop-up then sits at or below the floor it meets.
void TipManager::resetPriorities() {
    m_fFloor = kFirstPriority;
    if (m_pHost == nullptr) return;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pHost->getChildren(), child) {
        auto* popup = dynamic_cast<TipLayer*>(child);
        // Children that are not TipLayers take no priority and use up no step.
        if (popup == nullptr) continue;
        const int priority = popup->getLayerPriority();
        if (m_fFloor < priority) {
            popup->setLayerPriority(static_cast<int>(m_fFloor));
        } else {
            m_fFloor = static_cast<float>(priority);
        }
        m_fFloor -= kPriorityStep;
    }
}

CCNode* TipManager::getTipByTag(int tag) {
    return m_pHost != nullptr ? m_pHost->getChildByTag(tag) : nullptr;
}

void TipManager::removeTipByTag(int tag) {
    // Removal leaves the other priorities alone. With -2048, -2148 and -2248 hosted, removing the
    // middle one and adding another gives the new one -2348.
    if (m_pHost != nullptr && m_pHost->getChildByTag(tag) != nullptr) m_pHost->removeChildByTag(tag, true);
}

void TipManager::removeAllTips() {
    if (m_pHost != nullptr) m_pHost->removeAllChildrenWithCleanup(true);
}

void TipManager::releaseTipLayer() {
    if (m_pHost == nullptr) return;
    // The children go first because the hub may still hold the host after this release; the
    // pop-ups vanish even then. The next getTipLayer makes a new host, which has to be added to a
    // parent again.
    m_pHost->removeAllChildrenWithCleanup(true);
    m_pHost->release();
    m_pHost = nullptr;
}

CCNode* TipManager::getTipLayerParent() {
    return m_pHost != nullptr ? m_pHost->getParent() : nullptr;
}
