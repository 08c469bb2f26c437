/*
 * Runs the screen where one weapon is fed with others, keeping what it would become (m_nPreLevel,
 * m_nAddExp, m_selectIds) apart from the weapon record itself. Loading blanks the bound nodes and
 * builds the bar and the table; entering then passes an id through setMagicId, which draws the
 * weapon and fills the material rows. Hand-made marks arrive in refreshSelection and the two
 * swallow buttons in previewSwallow; both add up experience and end in previewLevel, which expects
 * m_nPreLevel and m_nExp to hold the weapon's own values. OK only sends a command, and onExpAward
 * redraws from the records when the reply comes.
 */
#include "Classes/ui/panel/wugongs/MagicNewLvUpPanel.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

// Expands to code that uses the local names "name" and "node", so it works only inside a method
// having both. The text must be a string literal, because it is joined to the path at compile
// time.
#define LVUP_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/wugongs/MagicNewLvUpPanel " text, node, member)

namespace {

constexpr const char* kLevelUpSource = "Classes/ui/panel/wugongs/MagicNewLvUpPanel";
// The label's order is one above the bar's, so the figures are drawn over the fill.
constexpr int kLevelUpProgressZ = 100;
constexpr int kLevelUpProgressLabelZ = 101;
constexpr int kLevelUpTableZ = 10;

// An id as the server gives it: an optional '-' and one to twenty decimal digits.
bool isMaterialId(const std::string& id) {
    size_t start = (!id.empty() && id[0] == '-') ? 1 : 0;
    // Catches the empty string (0 <= 0) and a lone "-" (1 <= 1) before a digit is looked at. The
    // upper limit counts the sign as well.
    if (id.size() <= start || id.size() > screenkit::Command::kMaxIdBytes) return false;
    for (size_t i = start; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return false;
    }
    return true;
}

// strtoll never throws: text without a leading number gives 0, reading stops at the first
// character that is not a digit, and a value too large is clamped to the 64-bit limit.
int64_t exp64(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// CCArray::create hands out an autoreleased array, so the retain is what keeps it alive beyond the
// current frame. The destructor holds the matching release.
CCArray* newMaterialList() {
    CCArray* list = CCArray::create();
    list->retain();
    return list;
}

}  // namespace

MagicNewLvUpPanel* MagicNewLvUpPanel::create() { return panelCreate<MagicNewLvUpPanel>(); }

MagicNewLvUpPanel::~MagicNewLvUpPanel() {
    CCLog("MagicLvUpPanel进入析构");
    // Both lists are still null if CCPanel::init failed, since init creates them after that call.
    if (m_pMaterialRows != nullptr) {
        m_pMaterialRows->removeAllObjects();
        m_pMaterialRows->release();
    }
    if (m_pMaterials != nullptr) m_pMaterials->release();
    // Has to name the same members as the chain in onAssignCCBMemberVariable, as each bound node
    // is retained. The table and the progress bar are missing on purpose: they are children, and
    // their parent node holds them.
    toolkit::releaseMembers({m_sQuality, m_pName, m_pPreLvLabel, m_sIconBg, m_sIcon, m_infoNode, m_progressNode,
                             m_s[0], m_s[1], m_s[2], m_vb[0], m_vb[1], m_vb[2], m_va[0], m_va[1], m_va[2], m_backImg,
                             m_pType, m_pType2, c1, c2, m_pLeftFont, m_pRightFont, m_pExitFont, m_sNextSprite,
                             m_pMenuNormal, m_pMenuSelected, nodeHead, m_pSelectAllMenu});
}

bool MagicNewLvUpPanel::init() {
    if (!CCPanel::init()) return false;
    setPanelType(PanelType_MagicLevelUp);
    if (ListHeadLayer* head = getListHead()) head->setOneNodeTitle("ft_064.png");
    // Both lists must exist before the screen is entered, because refreshMaterialList, clearMarks
    // and the counting loops use them without a null check.
    m_pMaterials = newMaterialList();
    m_pMaterialRows = newMaterialList();
    return true;
}

bool MagicNewLvUpPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base layer gets the first try at a name; after that only names aimed at this panel are
    // considered. The chain below stops at the first binder that returns true, and a name nobody
    // takes yields false.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return LVUP_BIND(m_sQuality, "m_sQuality") || LVUP_BIND(m_pName, "m_pName") ||
           LVUP_BIND(m_pPreLvLabel, "m_pPreLvLabel") || LVUP_BIND(m_sIconBg, "m_sIconBg") ||
           LVUP_BIND(m_sIcon, "m_sIcon") || LVUP_BIND(m_infoNode, "infoNode") ||
           LVUP_BIND(m_progressNode, "progressNode") || gear::bindIndexed(name, "s", 1, kLevelUpSource, node, m_s) ||
           gear::bindIndexed(name, "vb", 1, kLevelUpSource, node, m_vb) ||
           gear::bindIndexed(name, "va", 1, kLevelUpSource, node, m_va) || LVUP_BIND(m_backImg, "backImg") ||
           LVUP_BIND(m_pType, "m_pType") || LVUP_BIND(m_pType2, "m_pType2") || LVUP_BIND(c1, "c1") ||
           LVUP_BIND(c2, "c2") || LVUP_BIND(m_pLeftFont, "m_pLeftFont") || LVUP_BIND(m_pRightFont, "m_pRightFont") ||
           LVUP_BIND(m_pExitFont, "m_pExitFont") || LVUP_BIND(m_sNextSprite, "m_sNextSprite") ||
           LVUP_BIND(m_pMenuNormal, "m_pMenuNormal") || LVUP_BIND(m_pMenuSelected, "m_pMenuSelected") ||
           LVUP_BIND(nodeHead, "nodeHead") || LVUP_BIND(m_pSelectAllMenu, "m_pSelectAllMenu");
}

SEL_MenuHandler MagicNewLvUpPanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    // The null test has to come before the std::string is built, since constructing one from a
    // null pointer is undefined.
    if (target != this || name == nullptr) return nullptr;
    const std::string wanted = name;
    if (wanted == "callBackOK") return menu_selector(MagicNewLvUpPanel::callBackOK);
    if (wanted == "callBackCancel") return menu_selector(MagicNewLvUpPanel::callBackCancel);
    if (wanted == "callBackExit") return menu_selector(MagicNewLvUpPanel::callBackExit);
    if (wanted == "swallowAll") return menu_selector(MagicNewLvUpPanel::swallowAll);
    if (wanted == "swallowPart") return menu_selector(MagicNewLvUpPanel::swallowPart);
    return nullptr;
}

void MagicNewLvUpPanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    // The holders carry their row index 0 to 2 as tag. Their designed positions are stored now,
    // because refreshMagicInfo later moves them and measures from the first one.
    for (int row = 0; row < 3; ++row) {
        CCNode* holder = m_infoNode != nullptr ? m_infoNode->getChildByTag(row) : nullptr;
        if (holder == nullptr) continue;
        holder->setVisible(false);
        m_rowPos[row] = holder->getPosition();
    }
    for (CCNode* hidden : {static_cast<CCNode*>(m_va[0]), static_cast<CCNode*>(m_va[1]),
                           static_cast<CCNode*>(m_va[2]), static_cast<CCNode*>(m_sNextSprite),
                           static_cast<CCNode*>(c1), static_cast<CCNode*>(c2)}) {
        gear::setVisible(hidden, false);
    }
    for (int row = 0; row < 3; ++row) {
        gear::setText(m_vb[row], " ");
        gear::setText(m_va[row], " ");
    }
    if (m_progressNode != nullptr) {
        if (auto* label = dynamic_cast<CCLabelTTF*>(m_progressNode->getChildByTag(1))) {
            label->setString(" ");
            // Lifts the label above the progress timer that is added below with a lower order.
            label->setZOrder(kLevelUpProgressLabelZ);
        }
        if (auto* bar = dynamic_cast<CCSprite*>(m_progressNode->getChildByTag(0))) {
            m_pProgress = CCProgressTimer::create(bar);
            if (m_pProgress != nullptr) {
                m_pProgress->setType(kCCProgressTimerTypeBar);
                // A change rate of (1, 0) lets only the width vary, and the midpoint at x 0 pins
                // the left edge, so the bar fills from left to right.
                m_pProgress->setBarChangeRate(CCPoint(1, 0));
                m_pProgress->setMidpoint(CCPoint(0, 0));
                m_pProgress->setPercentage(0);
                m_progressNode->addChild(m_pProgress, kLevelUpProgressZ);
                m_pProgress->setPosition(CCPoint(5, -2));
            }
        }
    }
    // The same extra height goes to the table's view and to the background, so that both grow
    // together on taller screens.
    const float extra = SmartRes::getInstance()->positionOffsetY();
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer != nullptr) {
        m_pTableLayer->setTouchPriority(kListPriority);
        m_pTableLayer->setTableInfo(CCSize(618, 370 + extra), CCPoint(-308, -255), CCSize(618, 120), kCellKind);
        addChild(m_pTableLayer, kLevelUpTableZ);
    }
    for (CCMenu* menu : {m_pMenuSelected, m_pSelectAllMenu, m_pMenuNormal}) {
        // Lower numbers are offered a touch first, so the menus (-256) get it ahead of the table
        // (-129).
        if (menu != nullptr) menu->setTouchPriority(kMenuPriority);
    }
    if (m_backImg != nullptr) {
        CCSize size = m_backImg->getContentSize();
        size.height += extra;
        m_backImg->setPreferredSize(size);
        if (m_pType2 != nullptr) {
            // Computed after the resize, so it uses the stretched height: an extra of 40 puts this
            // sprite 40 higher than the plain background would.
            m_pType2->setPositionY(m_backImg->getPositionY() + m_backImg->getContentSize().height - 35);
        }
    }
}

void MagicNewLvUpPanel::onEnter() {
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(MagicNewLvUpPanel::onExpAward), "UIMagicWeaponExpAward", nullptr);
    // Remembers the registration, so that onExit removes the observer just once for each time it
    // was added.
    m_bObserving = true;
    CCPanel::onEnter();
    ListHeadLayer* head = getListHead();
    if (head != nullptr && getTopNode() != nullptr) {
        getTopNode()->setPosition(head->getPosition() + CCPoint(0, -40));
    }
    // The id is read again at each entry, so whoever opens this screen must have stored it in
    // GameInfo beforehand.
    setMagicId(GameInfo::getInstance()->getMagicLevelUpId());
}

void MagicNewLvUpPanel::onExit() {
    CCPanel::onExit();
    if (m_bObserving) {
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIMagicWeaponExpAward");
        m_bObserving = false;
    }
}

MagicWeapon* MagicNewLvUpPanel::currentMagic() const {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr && !m_magicId.empty() ? person->findMagicById(m_magicId) : nullptr;
}

MagicWeapon* MagicNewLvUpPanel::magicForPress(const char* press) {
    MagicWeapon* magic = currentMagic();
    if (magic == nullptr) CCLog("MagicNewLvUpPanel: %s: the player holds no weapon %s", press, m_magicId.c_str());
    return magic;
}

void MagicNewLvUpPanel::setMagicId(const std::string& id) {
    // Stored before the lookup because currentMagic searches by m_magicId. It stays stored when
    // the lookup fails, and later presses then log this same id.
    m_magicId = id;
    if (currentMagic() == nullptr) {
        CCLog("MagicNewLvUpPanel: the player holds no weapon %s; nothing to level up", id.c_str());
        return;
    }
    refreshMagicInfo();
    refreshMaterialList();
}

CCLabelTTF* MagicNewLvUpPanel::getProgressLabel() const {
    return m_progressNode != nullptr ? dynamic_cast<CCLabelTTF*>(m_progressNode->getChildByTag(1)) : nullptr;
}

void MagicNewLvUpPanel::showLevel(int level) {
    if (m_pPreLvLabel == nullptr) return;
    // Drops the children left by the previous number before the new one is set. Both callers have
    // blanked the label's own text by then.
    m_pPreLvLabel->removeAllChildren();
    screenkit::setDigits(m_pPreLvLabel, std::to_string(level), 1);
}

// Returns the display to the weapon's real state and ends any preview. It also resets m_nPreLevel
// and m_nExp, the starting point for previewLevel, and sets both modes to 0, so a caller wanting
// another mode must set it afterwards.
void MagicNewLvUpPanel::refreshMagicInfo() {
    for (int row = 0; row < 3; ++row) {
        if (m_infoNode != nullptr) gear::setVisible(m_infoNode->getChildByTag(row), false);
        gear::setVisible(m_va[row], false);
    }
    for (CCNode* hidden : {static_cast<CCNode*>(m_sNextSprite), static_cast<CCNode*>(c1), static_cast<CCNode*>(c2)}) {
        gear::setVisible(hidden, false);
    }
    MagicWeapon* magic = currentMagic();
    if (magic == nullptr) return;
    m_nPreLevel = gear::number(magic->level);
    m_nExp = exp64(magic->exp);
    // For the two text fields both "0" and empty mean that there is no such attribute.
    // previewLevel reads these three flags again to choose which values it projects.
    m_bShowPower = magic->power != "0" && !magic->power.empty();
    m_bShowBuff = magic->buffType != 0;
    m_bShowMagicPower = magic->magicPowerType != "0" && !magic->magicPowerType.empty();
    gear::setText(m_pName, magic->name);
    const char* scope = GameHelper::getMagicScopeImage(magic->affectScope);
    gear::setFrame(m_pType, scope != nullptr ? scope : "");
    gear::setFrame(m_pType2, scope != nullptr ? scope : "");
    gear::setText(m_pPreLvLabel, " ");
    showLevel(m_nPreLevel);
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(magic->quality));
    gear::setFrame(m_sIconBg, GameHelper::getQualityBgFromString(magic->quality));
    screenkit::setFrameFirstOf(m_sIcon, gear::iconChain(magic->code, {"magic015_b.png"}));
    setExpProgress(m_nExp, exp64(magic->nextlevelexp));

    struct Row {
        bool shown;
        std::string image;
        std::string text;
    };
    // The image helpers' results are tested for null before use, because Row::image is a
    // std::string and cannot be built from a null pointer.
    const char* buffImage = m_bShowBuff ? GameHelper::getMagicBufferCode(magic->buffType) : "";
    const char* powerImage = m_bShowMagicPower ? GameHelper::getMagicCategoryImage(magic->magicPowerType) : "";
    const Row rows[3] = {
        {m_bShowPower, "ft_004.png", "+" + magic->power + "%"},
        {m_bShowBuff, buffImage != nullptr ? buffImage : "", "+" + magic->buffValue + "%"},
        {m_bShowMagicPower, powerImage != nullptr ? powerImage : "", "+" + magic->magicpower},
    };
    // Counts only the visible rows, so that absent ones leave no gap. Without power but with the
    // other two, the buff row takes the first position and the magic power row sits 28 below it.
    int shown = 0;
    for (int row = 0; row < 3; ++row) {
        CCNode* holder = m_infoNode != nullptr ? m_infoNode->getChildByTag(row) : nullptr;
        if (!rows[row].shown) continue;
        if (holder != nullptr) {
            holder->setVisible(true);
            holder->setPosition(m_rowPos[0] + CCPoint(0, -static_cast<float>(kRowStep * shown)));
        }
        gear::setFrame(m_s[row], rows[row].image);
        gear::setText(m_vb[row], rows[row].text);
        ++shown;
    }
    setSwallowMode(0);
    setButtonMode(0);
}

// What one material is worth: a base by quality plus the experience it has gathered. Quality 1
// with 350 gathered gives 100 + 350 = 450. A quality outside 0 to 2 is logged and adds only its
// gathered experience.
int64_t MagicNewLvUpPanel::materialExp(MagicWeapon* material) {
    int64_t base = 0;
    switch (gear::number(material->quality)) {
        case 0: base = 25; break;
        case 1: base = 100; break;
        case 2: base = 400; break;
        default: CCLog("error,甲级及其以上法宝不能当成升级材料"); break;
    }
    return engine::saturatingAdd(base, exp64(material->exp));
}

void MagicNewLvUpPanel::refreshMaterialList() {
    m_pMaterialRows->removeAllObjects();
    m_pMaterials->removeAllObjects();
    Person* person = PersonManager::getInstance()->getPerson();
    // Without a weapon to feed, both lists stay empty and the table is reloaded with no rows.
    if (person != nullptr && currentMagic() != nullptr) {
        CCArray* materials = person->getLevelUpMaterials(m_magicId);
        std::vector<MagicWeapon*> sorted;
        for (unsigned i = 0; materials != nullptr && i < materials->count(); ++i) {
            if (auto* weapon = dynamic_cast<MagicWeapon*>(materials->objectAtIndex(i))) sorted.push_back(weapon);
        }
        // Highest quality first, while equal ones keep the order they came in: 0, 2, 1, 2 becomes
        // 2, 2, 1, 0. Sorting happens in a vector, which leaves the person's array untouched.
        std::stable_sort(sorted.begin(), sorted.end(), [](MagicWeapon* a, MagicWeapon* b) {
            return gear::number(a->quality) > gear::number(b->quality);
        });
        CCArray* row = nullptr;
        for (MagicWeapon* weapon : sorted) {
            m_pMaterials->addObject(weapon);
            // Starts a row at the beginning and whenever the current one is full, so nine
            // materials make rows of 4, 4 and 1. The row is added to the outer list before it is
            // filled, which also keeps it retained.
            if (row == nullptr || row->count() >= static_cast<unsigned>(kPerRow)) {
                row = CCArray::create();
                m_pMaterialRows->addObject(row);
            }
            row->addObject(weapon);
        }
    }
    reloadKeepingOffset();
    if (m_pTableLayer != nullptr && m_pMaterials->count() <= static_cast<unsigned>(kKeepOffsetAbove)) {
        m_pTableLayer->scrollToEdge(false);
    }
}

void MagicNewLvUpPanel::reloadKeepingOffset() {
    // The table gets the row arrays, not the flat list, so one table entry stands for up to four
    // weapons. Calling this after clearMarks lets the cells pick up the changed marks.
    if (m_pTableLayer != nullptr) m_pTableLayer->reloadTable(m_pMaterialRows, kCellKind, true);
}

void MagicNewLvUpPanel::clearMarks() {
    for (unsigned i = 0; i < m_pMaterials->count(); ++i) {
        // The static_cast holds because refreshMaterialList adds only objects that passed a
        // dynamic_cast to MagicWeapon. The other loops over this list depend on the same rule.
        static_cast<MagicWeapon*>(m_pMaterials->objectAtIndex(i))->setSelected(false);
    }
}

void MagicNewLvUpPanel::setExpProgress(int64_t exp, int64_t threshold) {
    if (CCLabelTTF* label = getProgressLabel()) {
        // Two 64-bit numbers need at most 20 characters each, so with the slash and the terminator
        // 42 bytes are enough.
        char text[48];
        std::snprintf(text, sizeof text, "%" PRId64 "/%" PRId64, exp, threshold);
        label->setString(text);
    }
    if (m_pProgress == nullptr) return;
    // A threshold of 0 or less shows a full bar and avoids the division. The clamps affect the bar
    // alone: 150 of 100 fills it completely while the label still reads "150/100".
    double share = threshold > 0 ? static_cast<double>(exp) / static_cast<double>(threshold) : 1.0;
    if (share > 1) share = 1;
    if (share < 0) share = 0;
    m_pProgress->setPercentage(static_cast<float>(share * 100));
}

void MagicNewLvUpPanel::setValueLabel(CCLabelTTF* label, const std::string& base, const std::string& growth, int level,
                                      bool plus, bool percent) {
    if (label == nullptr) return;
    // Level 1 gives the base itself and each further level adds one growth. Base "10" and growth
    // "2.5" at level 5 give 10 + 4 * 2.5 = 20, written "+20%" with both flags set. Widening the
    // level first keeps the subtraction from overflowing.
    const float value = static_cast<float>(std::atof(base.c_str())) +
                        static_cast<float>(int64_t{level} - 1) * static_cast<float>(std::atof(growth.c_str()));
    std::string text = plus ? "+" : "";
    text += std::to_string(gear::truncated(value));
    if (percent) text += "%";
    label->setString(text.c_str());
    label->setVisible(true);
}

// Raises the shown level while the total experience reaches the next level's threshold, never
// past the table's last level; then shows the level, the bar and the rows' values at it.
void MagicNewLvUpPanel::previewLevel(bool swallowChoice) {
    MagicWeapon* magic = currentMagic();
    if (magic == nullptr) return;
    ItemManager* items = ItemManager::getInstance();
    const int top = items->getMagicMaxLevel();
    const int64_t total = engine::saturatingAdd(m_nExp, m_nAddExp);
    // Stays 0 if the table has no entry for the very first step, which setExpProgress shows as a
    // full bar. If the entries run out later, it keeps the last threshold reached.
    int64_t threshold = 0;
    bool atTop = false;
    // Thresholds are totals: nothing is subtracted on passing one. From level 3 with 450 in total
    // and thresholds of 200, 400 and 700 for levels 4, 5 and 6, the loop stops at level 5 and the
    // bar reads 450/700.
    for (;;) {
        // A top below 1 switches this limit off; the loop then ends at a missing entry or a
        // threshold not reached.
        if (top >= 1 && m_nPreLevel >= top) {
            atTop = true;
            break;
        }
        CCString* next = items->getMagicExp(magic->quality, std::to_string(int64_t{m_nPreLevel} + 1));
        if (next == nullptr) break;  // a quality or level the table does not know: stop here
        threshold = exp64(next->getCString());
        if (total < threshold) break;
        ++m_nPreLevel;
    }
    if (atTop) {
        // There is no next level to aim for, so the bar is measured against the last level's own
        // threshold. The refusal text only informs the player; the preview is still drawn below
        // it.
        CCString* last = items->getMagicExp(magic->quality, std::to_string(top));
        if (last != nullptr) threshold = exp64(last->getCString());
        screenkit::refuse(243);
    }
    gear::setVisible(m_sNextSprite, true);
    gear::setText(m_pPreLvLabel, " ");
    showLevel(m_nPreLevel);
    setExpProgress(total, threshold);
    const int level = m_nPreLevel;
    if (m_bShowPower) setValueLabel(m_va[0], magic->basePower, magic->increment, level, true, true);
    if (m_bShowBuff) {
        // Base and growth are set together or not at all, so one null test covers both. A buffType
        // other than 1 to 4 gets no projected value.
        const std::string* base = nullptr;
        const std::string* growth = nullptr;
        switch (magic->buffType) {
            case 1: base = &magic->baseAttack; growth = &magic->attackGrowth; break;
            case 2: base = &magic->baseDefense; growth = &magic->defenseGrowth; break;
            case 3: base = &magic->baseMagic; growth = &magic->magicGrowth; break;
            case 4: base = &magic->baseHp; growth = &magic->hpGrowth; break;
            default: break;
        }
        if (base != nullptr) setValueLabel(m_va[1], *base, *growth, level, true, true);
    }
    if (m_bShowMagicPower) {
        // Magic power is a plain number without a percent sign. The swallowChoice argument affects
        // nothing but the plus sign here.
        setValueLabel(m_va[2], magic->baseMagicPower, magic->magicPowerIncrement, level, !swallowChoice, false);
    }
}

void MagicNewLvUpPanel::refreshSelection() {
    MagicWeapon* magic = magicForPress("a material's mark");
    if (magic == nullptr) return;
    // Counts again from nothing at each change, which keeps the ids and the experience in step
    // whichever mark was toggled.
    m_selectIds.clear();
    m_nAddExp = 0;
    for (unsigned i = 0; i < m_pMaterials->count(); ++i) {
        auto* material = static_cast<MagicWeapon*>(m_pMaterials->objectAtIndex(i));
        if (!material->isSelected()) continue;
        m_selectIds.push_back(material->id);
        m_nAddExp = engine::saturatingAdd(m_nAddExp, materialExp(material));
    }
    if (m_nAddExp == 0) {
        refreshMagicInfo();
    } else {
        // previewLevel can only raise the level, so it must start from the weapon's own. Without
        // this reset, removing a mark would leave the higher level of the previous preview on
        // display.
        m_nPreLevel = gear::number(magic->level);
        previewLevel(false);
    }
    // A mark set by hand ends a swallow choice. The preview branch above does not touch the mode,
    // so it is cleared here for both branches.
    setSwallowMode(0);
    setButtonMode(m_nAddExp != 0 ? 1 : 0);
}

// Chooses by quality alone and ignores the marks: a limit of 1 takes qualities 0 and 1 and skips
// 2. The caller must have run refreshMagicInfo first, so that the level starts from the weapon's
// own.
void MagicNewLvUpPanel::previewSwallow(int highestQuality) {
    m_selectIds.clear();
    m_nAddExp = 0;
    for (unsigned i = 0; i < m_pMaterials->count(); ++i) {
        auto* material = static_cast<MagicWeapon*>(m_pMaterials->objectAtIndex(i));
        if (gear::number(material->quality) > highestQuality) continue;
        m_selectIds.push_back(material->id);
        m_nAddExp = engine::saturatingAdd(m_nAddExp, materialExp(material));
    }
    if (m_nAddExp == 0) {
        // With nothing to add, this also takes back the mode and the buttons that swallow has just
        // set.
        refreshMagicInfo();
        return;
    }
    previewLevel(true);
}

void MagicNewLvUpPanel::setSwallowMode(int mode) {
    // Mode 0 means marking by hand and matches neither sprite, so both are hidden.
    m_nSwallowMode = mode;
    gear::setVisible(c1, mode == 1);
    gear::setVisible(c2, mode == 2);
}

void MagicNewLvUpPanel::setButtonMode(int mode) {
    // Other values leave the buttons as they are. The select-all menu is not switched here and
    // stays visible in both modes.
    if (mode != 0 && mode != 1) return;
    const bool choosing = mode == 1;
    gear::setVisible(m_pMenuNormal, !choosing);
    gear::setVisible(m_pExitFont, !choosing);
    gear::setVisible(m_pMenuSelected, choosing);
    gear::setVisible(m_pLeftFont, choosing);
    gear::setVisible(m_pRightFont, choosing);
}

void MagicNewLvUpPanel::swallow(int mode, int highestQuality, int noneText) {
    if (magicForPress(mode == 1 ? "swallowAll" : "swallowPart") == nullptr) return;
    // Pressing the button of the active mode again changes nothing; Cancel, a hand-made mark or a
    // reply ends the mode.
    if (m_nSwallowMode == mode) return;
    if (m_pMaterials->count() == 0) {
        screenkit::refuse(460);
        return;
    }
    bool any = false;
    for (unsigned i = 0; i < m_pMaterials->count() && !any; ++i) {
        auto* material = static_cast<MagicWeapon*>(m_pMaterials->objectAtIndex(i));
        // One unworn material within the quality limit is enough, and the loop stops at the first
        // it finds.
        any = gear::number(material->quality) <= highestQuality && material->equiptorid == "0";
    }
    if (!any) {
        screenkit::refuse(noneText);
        return;
    }
    // The order matters: refreshMagicInfo sets both modes to 0 and restores the starting level, so
    // the new mode has to follow it and the preview has to come last.
    clearMarks();
    reloadKeepingOffset();
    refreshMagicInfo();
    setSwallowMode(mode);
    setButtonMode(1);
    previewSwallow(highestQuality);
}

void MagicNewLvUpPanel::swallowAll(CCObject*) { swallow(1, 1, 224); }

void MagicNewLvUpPanel::swallowPart(CCObject*) { swallow(2, 2, 7); }

void MagicNewLvUpPanel::callBackOK(CCObject*) {
    MagicWeapon* magic = magicForPress("OK");
    if (magic == nullptr) return;
    // A fixed limit of its own, separate from the experience table's last level used in the
    // preview.
    if (gear::number(magic->level) == kTopLevel) {
        screenkit::refuse(483);
        return;
    }
    if (m_nSwallowMode == 0) {
        if (m_selectIds.empty()) {
            screenkit::refuse(175);
            return;
        }
        std::string joined;
        for (const std::string& id : m_selectIds) {
            // The ids go into the command as raw text, so each must be a plain number. One bad id
            // drops the whole request, while 12 and 15 are sent as "12,15".
            if (!isMaterialId(id)) {
                CCLog("command LvUpMagic not sent: a material id is not a number");
                return;
            }
            if (!joined.empty()) joined += ",";
            joined += id;
        }
        screenkit::Command("LvUpMagic").id(magic->id).raw(joined.c_str()).send();
        return;
    }
    if (m_pMaterials->count() == 0) return;
    // Carries the mode number in place of a list, so the ids gathered by previewSwallow are not
    // part of this command.
    screenkit::Command("LvUpMagicAll").id(magic->id).num(m_nSwallowMode).send();
}

void MagicNewLvUpPanel::callBackCancel(CCObject*) {
    if (magicForPress("Cancel") == nullptr) return;
    // The marks live on the weapon records, so they are cleared there first and the reload then
    // shows it. refreshMagicInfo at the end takes back the previewed level, bar and values.
    clearMarks();
    reloadKeepingOffset();
    setSwallowMode(0);
    setButtonMode(0);
    refreshMagicInfo();
}

void MagicNewLvUpPanel::callBackExit(CCObject*) {
    // Taken before the notification, because its handler replaces this screen while the method is
    // still running.
    gear::holdToFrameEnd(this);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("uiBackPanel", nullptr);
}

void MagicNewLvUpPanel::onExpAward(CCObject* object) {
    auto* award = dynamic_cast<NpcExpAwardData*>(object);
    if (award == nullptr) {
        CCLog("MagicNewLvUpPanel: an experience award without its record");
        return;
    }
    gear::holdToFrameEnd(this);
    // The reply names the weapon, and from here on the screen follows that id.
    m_magicId = award->id;
    refreshMagicInfo();
    // Needed although refreshMagicInfo ends the same way, since that method returns early when the
    // weapon is not found.
    setSwallowMode(0);
    // Fetches the materials anew, so the rows follow what the player holds after the reply.
    refreshMaterialList();
    MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(17).c_str());
}
