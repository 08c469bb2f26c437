/*
 * Fills a pop-up, laid out by a CCB file, with the facts and awards of one level-up. The nodes are
 * bound by name first and onNodeLoaded blanks the two VIP labels; setLevel must come after that,
 * since it writes into the bound nodes and skips those that are null. It fills the VIP line and
 * the fact lines, then parses the level's awards into m_pAwardArray. Slot number and array index
 * are the same number throughout, which is how a pressed button finds its award again. Closing
 * posts two notifications and then takes the panel off its parent.
 */
#include "Classes/ui/guide/LvUpAwardPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/Singleton.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

const char* const kLvUpSheet = "image/ui/guide/shengjiPlist.plist";
const char* const kTexture = "image/ui/guide/shengjiPlist.png";
const char* const kIconFolder = "image/element/character/renwu/";
// The award whose count the VIP level raises.
const char* const kVipBonusAward = "40002";
constexpr size_t kTextBytes = 100;

Person* person() {
    return PersonManager::getInstance()->getPerson();
}

int readInt(const std::string& text) {
    return c_atoi(text.c_str());
}


}  // namespace

// Uses the `name` and `node` of the function it is expanded in, so it only works inside
// onAssignCCBMemberVariable. `text` must be a string literal, because it is joined to the path at
// compile time: "vip" gives "Classes/ui/guide/LvUpAwardPanel vip".
#define LVUP_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/guide/LvUpAwardPanel " text, node, member)

// A panel whose init fails is deleted at once, since nobody else holds it yet. Otherwise the
// caller gets an autoreleased panel and must retain it or add it to a parent to keep it.
LvUpAwardPanel* LvUpAwardPanel::create() {
    auto* panel = new LvUpAwardPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

LvUpAwardPanel::~LvUpAwardPanel() {
    CCLog("LvUpAwardPanel进入析构");
    toolkit::releaseMembers({awardNode, m1, explainNode, vip, jiangli, m2, node1, node2});
    for (int i = 0; i < kSlots; ++i) toolkit::releaseMembers({itemBg[i], itemIcon[i], names[i]});
    // Null when the base init failed, because init then returns before it makes the array.
    if (m_pAwardArray != nullptr) m_pAwardArray->release();
    // Dropping the frames does not drop the texture they were cut from, which the texture cache
    // holds under its own key, so both calls are needed.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kLvUpSheet);
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kTexture);
}

bool LvUpAwardPanel::init() {
    if (!TipLayer::init(155)) return false;
    setTouchEnabled(true);
    // Holds the one reference that `new` gives, returned in the destructor. Each setLevel empties
    // and refills this same array rather than replacing it.
    m_pAwardArray = new CCArray();
    return true;
}

bool LvUpAwardPanel::ccTouchBegan(CCTouch*, CCEvent*) {
    CCLog("LvUpAwardPanel gettouchpriority == %d", getTouchPriority());
    return true;
}

// A lower number is served first, so at -200 the menus listen at -201 and see a touch before the
// layer, which claims every touch it gets. With equal priorities the buttons could lose their
// presses to the layer. A menu not bound yet is skipped, so call this after the layout has been
// read.
void LvUpAwardPanel::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    if (m1 != nullptr) m1->setTouchPriority(priority - 1);
    if (m2 != nullptr) m2->setTouchPriority(priority - 1);
}

// Tries the twelve slot names first, then the eight single members, and stops at the first match.
// False means the name was not bound here, either because it is unknown or because it is meant for
// another target.
bool LvUpAwardPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    static const char* const kBgNames[kSlots] = {"itemBg0", "itemBg1", "itemBg2", "itemBg3"};
    static const char* const kIconNames[kSlots] = {"itemIcon0", "itemIcon1", "itemIcon2", "itemIcon3"};
    static const char* const kTextNames[kSlots] = {"name0", "name1", "name2", "name3"};
    for (int i = 0; i < kSlots; ++i) {
        const std::string bg = std::string("Classes/ui/guide/LvUpAwardPanel ") + kBgNames[i];
        const std::string icon = std::string("Classes/ui/guide/LvUpAwardPanel ") + kIconNames[i];
        const std::string text = std::string("Classes/ui/guide/LvUpAwardPanel ") + kTextNames[i];
        if (toolkit::bindMember(name, kBgNames[i], bg.c_str(), node, itemBg[i])) return true;
        if (toolkit::bindMember(name, kIconNames[i], icon.c_str(), node, itemIcon[i])) return true;
        if (toolkit::bindMember(name, kTextNames[i], text.c_str(), node, names[i])) return true;
    }
    return LVUP_BIND(awardNode, "awardNode") || LVUP_BIND(explainNode, "explainNode") || LVUP_BIND(node1, "node1") ||
           LVUP_BIND(node2, "node2") || LVUP_BIND(vip, "vip") || LVUP_BIND(jiangli, "jiangli") ||
           LVUP_BIND(m1, "m1") || LVUP_BIND(m2, "m2");
}

SEL_MenuHandler LvUpAwardPanel::onResolveCCBCCMenuItemSelector(CCObject*, const char* name) {
    if (name == nullptr) return nullptr;
    if (std::string(name) == "close") return menu_selector(LvUpAwardPanel::close);
    if (std::string(name) == "callBackIcon") return menu_selector(LvUpAwardPanel::callBackIcon);
    return nullptr;
}

engine::extension::SEL_CCControlHandler LvUpAwardPanel::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

// The blank in `vip` stays for good, as its number is added later as a child node; the one in
// `jiangli` lasts until initExplain writes the percentage.
void LvUpAwardPanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (jiangli != nullptr) jiangli->setString(" ");
    if (vip != nullptr) vip->setString(" ");
}

// Null has two meanings in these three getters: a slot outside 0 to 3, or a slot whose node was
// not bound.
CCMenuItemImage* LvUpAwardPanel::getItemBg(int slot) const {
    return slot >= 0 && slot < kSlots ? itemBg[slot] : nullptr;
}

CCSprite* LvUpAwardPanel::getItemIcon(int slot) const {
    return slot >= 0 && slot < kSlots ? itemIcon[slot] : nullptr;
}

CCLabelTTF* LvUpAwardPanel::getItemName(int slot) const {
    return slot >= 0 && slot < kSlots ? names[slot] : nullptr;
}

// Offers at least VIP 3, and from VIP 3 on the next level, with 10 per cent per offered level: VIP
// 0 gives 3 and 30, VIP 3 gives 4 and 40.
void LvUpAwardPanel::vipOffer(int vipLevel, int* level, int* bonus) {
    // In 64 bits, shown clamped to the largest int: a VIP text near the int limit must not
    // overflow.
    const int64_t offered = vipLevel < 3 ? 3 : static_cast<int64_t>(vipLevel) + 1;
    // The largest product, 2147483648 x 10, still fits 64 bits, so the clamp sees the true value
    // before the cast to int.
    const int64_t largest = std::numeric_limits<int>::max();
    *level = static_cast<int>(std::min(offered, largest));
    *bonus = static_cast<int>(std::min(offered * 10, largest));
}

// Each VIP level adds a tenth of the count: 15 at VIP 3 is 15 + 4.5 = 19.5, cut to 19.
int LvUpAwardPanel::bonusCount(int count, int vipLevel) {
    // The product in double too: count x VIP level can leave the int range.
    const double raised = count + static_cast<double>(count) * vipLevel * 0.1;
    // The limits are checked before the cast, because converting a double outside the int range is
    // undefined behaviour.
    if (!(raised < 2147483647.0)) return 2147483647;
    if (!(raised > -2147483648.0)) return -2147483647 - 1;
    return static_cast<int>(std::trunc(raised));
}

// May be called again: the digits of the earlier call are removed, and the awards are emptied and
// parsed anew.
void LvUpAwardPanel::setLevel(int kind) {
    m_nLvUpType = kind;
    initExplain(kind);
    initAwards(kind);
}

// The VIP line is the same for every kind and is filled before the switch, so even an unknown kind
// shows it. The player's record must be loaded by now, as its fields are read straight away.
void LvUpAwardPanel::initExplain(int kind) {
    Person* player = person();
    int level = 0;
    int bonus = 0;
    vipOffer(readInt(player->vip), &level, &bonus);
    if (vip != nullptr) {
        vip->removeAllChildrenWithCleanup(true);
        CCNode* digits = GameHelper::createNumberNode(std::to_string(level), 1, 0, false, 0);
        vip->addChild(digits);
        GameHelper::placeLeftMiddle(vip, digits);
    }
    if (jiangli != nullptr) jiangli->setString((std::to_string(bonus) + "%").c_str());
    // Must follow the digits and the percentage, since it measures the widths they have just been
    // given.
    layoutExplain();

    LangMgr* lang = LangMgr::getInstance();
    switch (kind) {
        case 1: {
            const int playerLevel = readInt(player->level);
            const int positions = GameHelper::getOpenPositionCount(playerLevel);
            setInfoLine(node1, lang->formatText(644, "d", kTextBytes, playerLevel), std::to_string(playerLevel), true);
            setInfoLine(node2, lang->formatText(645, "d", kTextBytes, positions), std::to_string(positions), true);
            break;
        }
        case 2: {
            const int templeLevel = readInt(player->templelevel);
            TempleLevelData* row = TempleManager::getInstance()->getTempleLevelData(player->templelevel);
            // Without a table row the name is empty, and the line is still formatted and shown.
            const std::string rowName = row != nullptr ? row->name : std::string();
            setInfoLine(node1, lang->formatText(336, "d", kTextBytes, templeLevel), std::to_string(templeLevel), true);
            // The name is part of the sentence itself, so this line hides its separate number.
            setInfoLine(node2, lang->formatText(529, "s", kTextBytes, rowName.c_str()), "", false);
            break;
        }
        case 3: {
            const int alchemyLevel = Singleton<AlchemyManager>::getInstance()->getAlchemyLevel();
            setInfoLine(node1, lang->formatText(643, "d", kTextBytes, alchemyLevel), std::to_string(alchemyLevel), true);
            setInfoLine(node2, lang->getText(1), "", false);
            break;
        }
        default: CCLog("LvUpAwardPanel: no level-up of kind %d", kind); break;
    }
}

// Sets the children tagged 0 to 6 side by side in tag order, each starting where the last one
// ended: widths of 50 and 30 put the third at 80. A missing tag takes no room. The running
// position is cut to a whole number after each child.
void LvUpAwardPanel::layoutExplain() {
    if (explainNode == nullptr) return;
    int x = 0;
    for (int tag = 0; tag <= 6; ++tag) {
        CCNode* child = explainNode->getChildByTag(tag);
        if (child == nullptr) continue;
        child->setPositionX(static_cast<float>(x));
        float width = child->getContentSize().width;
        // The VIP level's own text is blank: its digits are its first child.
        if (tag == 2) {
            CCArray* children = child->getChildren();
            width = (children != nullptr && children->count() > 0)
                        ? static_cast<CCNode*>(children->objectAtIndex(0))->getContentSize().width
                        : 0;
        }
        x = static_cast<int>(x + width);
    }
    explainNode->setContentSize(CCSize(static_cast<float>(x), 26));
}

// A line is a title (child 0) followed by an optional number (child 1). The title's text and size
// are set before its width is read, because the number starts where the title ends: a title 120
// wide and digits 30 wide make a line of 150.
void LvUpAwardPanel::setInfoLine(CCNode* line, const std::string& title, const std::string& value, bool showValue) {
    if (line == nullptr) return;
    int x = 0;
    if (auto* label = dynamic_cast<CCLabelTTF*>(line->getChildByTag(0))) {
        label->setColor(ccc3(255, 238, 215));
        label->setFontSize(22);
        label->setString(title.c_str());
        label->setPositionX(0);
        x = static_cast<int>(label->getContentSize().width);
    }
    if (CCNode* holder = line->getChildByTag(1)) {
        holder->setVisible(showValue);
        if (showValue) {
            // The digits are drawn by a child node, so the label's own text is blanked to keep it
            // from showing along with them.
            if (auto* blank = dynamic_cast<CCLabelTTF*>(holder)) blank->setString(" ");
            holder->setPositionX(static_cast<float>(x));
            holder->removeAllChildrenWithCleanup(true);
            CCNode* digits = GameHelper::createNumberNode(value, 1, 0, false, 0);
            holder->addChild(digits);
            GameHelper::placeLeftMiddle(holder, digits);
            x = static_cast<int>(x + digits->getContentSize().width);
        }
    }
    line->setContentSize(CCSize(static_cast<float>(x), line->getContentSize().height));
}

// Takes the award list from the table row that fits the kind, applies the VIP bonus, then fills
// the slots. The bonus has to come before the slots, as they print the count stored in the award.
void LvUpAwardPanel::initAwards(int kind) {
    Person* player = person();
    std::string list;
    bool hasRow = false;
    if (kind == 1) {
        if (XPlayerData* row = PersonManager::getInstance()->getRewardLevelData(player->level)) {
            list = row->rewardStr;
            hasRow = true;
        }
    } else if (kind == 2) {
        if (TempleLevelData* row = TempleManager::getInstance()->getTempleLevelData(player->templelevel)) {
            list = row->rewardStr;
            hasRow = true;
        }
    } else if (kind == 3) {
        AlchemyManager* alchemy = Singleton<AlchemyManager>::getInstance();
        if (AlchemyLevelData* row = alchemy->getLevelData(alchemy->getAlchemyLevel())) {
            list = row->rewardStr;
            hasRow = true;
        }
    }
    if (!hasRow) CCLog("LvUpAwardPanel: level-up of kind %d has no table row; no awards", kind);
    CCLog("awardToString==%s", list.c_str());
    // Without this, a second setLevel could leave the earlier level's awards in the array.
    m_pAwardArray->removeAllObjects();
    GameHelper::parseAwardList(m_pAwardArray, list);

    const int vipLevel = readInt(player->vip);
    for (unsigned int i = 0; i < m_pAwardArray->count(); ++i) {
        auto* award = dynamic_cast<AwardData*>(m_pAwardArray->objectAtIndex(i));
        if (award == nullptr || award->id != kVipBonusAward) continue;
        award->count = std::to_string(bonusCount(readInt(award->count), vipLevel));
        // Only the first matching award is raised: at VIP 3 a count of 100 becomes 130, and a
        // second "40002" entry would keep its own count.
        break;
    }
    // An entry that is not an AwardData hides its own slot instead of moving the later ones up,
    // which keeps slot and index equal. Entries past the fourth stay in the array without a slot.
    for (int slot = 0; slot < kSlots; ++slot) {
        AwardData* award = static_cast<unsigned int>(slot) < m_pAwardArray->count()
                               ? dynamic_cast<AwardData*>(m_pAwardArray->objectAtIndex(slot))
                               : nullptr;
        if (award != nullptr) {
            setAwardItem(slot, award);
        } else {
            hideSlot(slot);
        }
    }
}

// Switches visibility and the button back on, because an earlier setLevel may have hidden this
// slot.
void LvUpAwardPanel::setAwardItem(int slot, AwardData* award) {
    if (itemBg[slot] != nullptr) {
        itemBg[slot]->setVisible(true);
        itemBg[slot]->setEnabled(true);
        itemBg[slot]->setNormalImage(
            CCSprite::createWithSpriteFrameName(GameHelper::getQualityBgFromString(award->quality).c_str()));
    }
    if (names[slot] != nullptr) {
        names[slot]->setVisible(true);
        names[slot]->setString((award->name + "X" + GameHelper::formatBigNumber(award->count, 0)).c_str());
    }
    if (itemIcon[slot] != nullptr) {
        itemIcon[slot]->setVisible(true);
        // The bound sprite is given a new image in place, so it remains the same node under the
        // same parent.
        itemIcon[slot]->initWithSpriteFrameName(GameHelper::getCharacterImage(1, award->code, kIconFolder).c_str());
    }
}

void LvUpAwardPanel::hideSlot(int slot) {
    if (itemBg[slot] != nullptr) {
        itemBg[slot]->setVisible(false);
        itemBg[slot]->setEnabled(false);
    }
    if (itemIcon[slot] != nullptr) itemIcon[slot]->setVisible(false);
    if (names[slot] != nullptr) names[slot]->setVisible(false);
}

void LvUpAwardPanel::close(CCObject*) {
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->postNotification("UIShowNewFunAfterLvUp");
    centre->postNotification("VIPLING_DATA_REQUEST");
    // Comes last: the observers above run at once, while the panel is still in place, and the
    // removal may free the panel, so no member may be touched after it.
    removeFromParentAndCleanup(true);
}

// Relies on the layout tagging each award button with its slot number.
void LvUpAwardPanel::callBackIcon(CCObject* sender) {
    auto* button = dynamic_cast<CCNode*>(sender);
    if (button == nullptr) return;
    const int index = button->getTag();
    // Turns away an untagged node, whose tag is -1, and a slot beyond the list, such as tag 2 with
    // two awards.
    if (index < 0 || static_cast<unsigned int>(index) >= m_pAwardArray->count()) return;
    auto* award = dynamic_cast<AwardData*>(m_pAwardArray->objectAtIndex(static_cast<unsigned int>(index)));
    if (award == nullptr) return;
    GameHelper::showTemplateInfo(award->type, award->id, 2);
}
