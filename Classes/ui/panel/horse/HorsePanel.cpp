/*
 * Shows the player's mounts from an array of its own and answers the requests of its rows and
 * pop-ups. init fills the array once; after that refreshList drops single mounts and sortCallBack
 * reorders it, and both reload the table from it. A release takes two steps: askSellHorse stores
 * the mount's id and the question code, and msgBoxCallBackOK reads both when the player agrees.
 * The scroll offset is remembered before the command goes out, so that the reload after the reply
 * can restore it.
 */
#include "Classes/ui/panel/horse/HorsePanel.h"

#include <cstdlib>

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"

using namespace engine;

namespace {

// The quality names of mount qualities 0 to 5 (above 5 reads as 5, below 0 as 0).
std::string horseQualityName(const std::string& quality) {
    static const int kTexts[] = {234, 206, 109, 9, 16, 339};
    int code = gear::number(quality);
    // The index must stay within the six entries: quality "7" ends at text 339 and "-2" at text
    // 234.
    if (code < 0) code = 0;
    if (code > 5) code = 5;
    return LangMgr::getInstance()->getText(kTexts[code]);
}

}  // namespace

HorsePanel::HorsePanel() : m_keeper(PanelType_Horse) {}

HorsePanel* HorsePanel::create() { return panelCreate<HorsePanel>(); }

HorsePanel::~HorsePanel() {
    // Covers a panel that is destroyed without having entered the scene, where onExit never ran.
    // The flag prevents a second removal.
    if (m_bObserving) CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIUpdateHorseList");
    if (m_horseArray != nullptr) m_horseArray->release();
}

bool HorsePanel::init() {
    if (!CCPanel::init()) return false;
    m_sellHorseId.clear();
    setPanelType(PanelType_Horse);
    if (ListHeadLayer* head = getListHead()) {
        const std::string title = LangMgr::getInstance()->getText(231);
        head->setSortHead(this, title.c_str(), sort_selector(HorsePanel::sortCallBack), true);
        head->setOneNodeTitle("ft_059.png");
        head->setTitleColor(ccc3(255, 255, 255));
    }
    m_cellSize = CCSize(kCellWidth, kCellHeight);
    m_horseArray = CCArray::create();
    // create returns an autoreleased array, so without this reference it would be gone after the
    // frame.
    m_horseArray->retain();
    m_tableLayer = CCTableViewLayer::create();
    if (m_tableLayer == nullptr) return false;
    const float extra = SmartRes::getInstance()->positionOffsetY();
    // Only the height takes the extra space: an offset of 88 gives a table 618 wide and 648 high,
    // still placed at (-309, -320).
    m_tableLayer->setTableInfo(CCSize(kCellWidth, 560 + extra), CCPoint(-kCellWidth / 2, -320), m_cellSize, kCellKind);
    addChild(m_tableLayer);
    Person* person = PersonManager::getInstance()->getPerson();
    // The mounts are added to the panel's own array, so removing or sorting here leaves the array
    // from getHorseList untouched.
    if (CCArray* horses = person != nullptr ? person->getHorseList(1) : nullptr) m_horseArray->addObjectsFromArray(horses);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(this, callfuncO_selector(HorsePanel::refreshList),
                                                                  "UIUpdateHorseList", nullptr);
    m_bObserving = true;
    return true;
}

void HorsePanel::onEnter() {
    CCPanel::onEnter();
    addReturnButton("ft_normal_111.png");
    // Null means a plain reload with no mount dropped.
    refreshList(nullptr);
}

void HorsePanel::onExit() {
    CCPanel::onExit();
    if (m_bObserving) {
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIUpdateHorseList");
        m_bObserving = false;
    }
}

void HorsePanel::refreshList(CCObject* object) {
    // The cast gives null for a null object or another type, and the call then only reloads.
    if (auto* text = dynamic_cast<CCString*>(object)) {
        // Ids are compared as numbers, so a difference in leading zeros does not matter.
        const long long wanted = engine::c_atol(text->getCString());
        for (unsigned i = 0; i < m_horseArray->count(); ++i) {
            auto* horse = dynamic_cast<HorseOne*>(m_horseArray->objectAtIndex(i));
            if (horse != nullptr && engine::c_atol(horse->id.c_str()) == wanted) {
                m_horseArray->removeObjectAtIndex(i);
                // The removal shifts the later entries, so the loop must not go on with this
                // index.
                break;
            }
        }
    }
    if (m_tableLayer == nullptr) return;
    m_tableLayer->reloadTable(m_horseArray, kCellKind, true);
    // Goes to the list's edge only when the keeper restored no offset.
    if (!m_keeper.restore(m_tableLayer)) m_tableLayer->scrollToEdge(false);
}

void HorsePanel::saveListOffset() { m_keeper.remember(m_tableLayer); }

void HorsePanel::sortCallBack(CCObject*, CCString* order) {
    // A missing order or "0" gives 0, and any other number gives 1.
    const int value = (order != nullptr && order->intValue() != 0) ? 1 : 0;
    Person::sortCollections(1, m_horseArray, value);
    if (m_tableLayer != nullptr) m_tableLayer->reloadTable(m_horseArray, kCellKind, false);
}

void HorsePanel::showHorseInfo(HorseOne* horse) {
    if (horse == nullptr) return;
    // The open pop-up goes first, so two never share the tag.
    TipManager::getInstance()->removeTipByTag(HorseInfo::kTag);
    CCPanel* self = this;
    screenkit::openPopup<HorseInfo>(
        "HorseInfo", HorseInfoLoader::loader(),
        [self, horse](HorseInfo& info) {
            info.setShowType(1);
            info.setPanel(self);
            info.setHorseOne(horse);
        },
        HorseInfo::kTag);
}

// Neither argument is read. The talent pop-up finds its mount through GameInfo's talent horse id,
// which has to be set before this call.
void HorsePanel::cellCallBack(int, void*) {
    CCNode* self = this;
    if (screenkit::openPopup<HorseTalentInfo>("HorseTalentInfo", HorseTalentInfoLoader::loader(),
                                              [self](HorseTalentInfo& info) { info.setOwnerPanel(self); }) == nullptr) {
        CCLog("HorsePanel: no talent pop-up opened");
    }
}

void HorsePanel::askSellHorse(HorseOne* horse) {
    if (horse == nullptr) return;
    const std::string name = horseQualityName(horse->quality);
    const std::string text = LangMgr::getInstance()->formatText(123, "s", kQuestionBytes, name.c_str());
    // Copied as text because the mount object may be gone by the time the player answers.
    m_sellHorseId = horse->id;
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    boxes->show(text.c_str(), 1, this, true, false);
    boxes->setMsgLabel("ft_xitong_201.png", "ft_normal_128.png", "ft_normal_127.png");
    // This code is what lets msgBoxCallBackOK tell the release question from the top-up one.
    setMsgType(kSellQuestion);
}

void HorsePanel::msgBoxCallBackOK(CCObject*) {
    switch (getMsgType()) {
        case 0:
            // The notification may replace this panel while its own handler is still running.
            gear::holdToFrameEnd(this);
            CCNotificationCenter::sharedNotificationCenter()->postNotification("UIChangeToRecharge", nullptr);
            break;
        case kSellQuestion:
            // Must come before the command, because the reply reloads the list and the restore
            // there needs this offset.
            saveListOffset();
            screenkit::Command("SellHorse").id(m_sellHorseId).send();
            break;
        default:
            break;
    }
}

void HorsePanel::callBackReturn(CCObject*) { screenkit::Command("GetCurrentTempleTask").send(); }
