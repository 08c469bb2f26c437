/*
 * Shows the result of a battle and then hands control back through the finish callback. Loading
 * binds the nodes and hides both panels, setData picks one panel and fills it, and onEnter sets
 * the touch priorities and starts listening for the close notice. The award and star helpers read
 * the stored record without a null check, so they run from setData after its own check. The finish
 * callback doubles as the open state: close, replay and advice do nothing without it, and close
 * and replay clear it before removing the screen.
 */
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/action/HoldAndExecute.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "Classes/ui/battle/settlement/FightSettlementCell.h"
#include "Classes/ui/battle/settlement/SettlementFrames.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using engine::CCNode;

namespace {

constexpr int kScreenPriority = -16384;
// Added to the screen's own priority this gives the menus -16394. Lower values are served first in
// cocos2d touch dispatch, so the buttons get a touch ahead of the layer.
constexpr int kMenuOffset = -10;
const char* const kCloseNotice = "UINEW_PlayerColseFightResult";

// Children by tag: of the outcome panels, the row container's place; of the victory panel,
// the award row (icons 0 and 1), the level-run row (label 0) and the star row (stars 0 up).
constexpr int kAwardRowTag = 0;
constexpr int kLiudaoRowTag = 1;
constexpr int kStarRowTag = 2;
constexpr int kRowPlaceTag = 3;

constexpr int kWinEffect = 1;
constexpr int kFailEffect = 2;

void show(CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

CCNode* childOf(CCNode* node, int tag) { return node != nullptr ? node->getChildByTag(tag) : nullptr; }

// An award figure beside its icon.
void addAwardLabel(CCNode* icon, const std::string& text, bool arena) {
    if (icon == nullptr) return;
    // Both layouts start from the icon's width, so the icon must have its final frame before this
    // is read. For an icon 60 wide the arena label has its centre at x 100, the other its left
    // edge at x 70.
    const engine::CCSize size = icon->getContentSize();
    engine::CCLabelTTF* label = engine::CCLabelTTF::create(text.c_str(), "Helvetica-Bold", 28);
    if (arena) {
        label->setPosition(engine::CCPoint(size.width + 40, size.height / 2));
        label->enableStroke(engine::ccColor3B{0, 0, 0}, 2);
    } else {
        icon->removeAllChildrenWithCleanup(true);
        label->setAnchorPoint(engine::CCPoint(0, 0.5f));
        label->setPosition(engine::CCPoint(size.width + 10, size.height / 2));
    }
    icon->addChild(label);
}

}  // namespace

FightSettlementLayer* FightSettlementLayer::create() {
    auto* layer = new FightSettlementLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FightSettlementLayer::~FightSettlementLayer() {
    toolkit::releaseMembers(
        {m_finishCallback, m_basicNode, m_winNode, m_failNode, m_cellNode, m_menu, m_failMenu, m_battleResult});
}

bool FightSettlementLayer::init() { return TipLayer::init(0); }

void FightSettlementLayer::setFinishCallback(engine::CCCallFuncO* callback) {
    battle::replaceRetained(m_finishCallback, callback);
}

bool FightSettlementLayer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "winNode", "m_winNode", node, m_winNode) ||
           bindMember(name, "failNode", "m_failNode", node, m_failNode) ||
           bindMember(name, "cellNode", "m_cellNode", node, m_cellNode) ||
           bindMember(name, "basicNode", "m_basicNode", node, m_basicNode) ||
           bindMember(name, "menu", "m_menu", node, m_menu) ||
           bindMember(name, "failMenu", "m_failMenu", node, m_failMenu);
}

engine::SEL_MenuHandler FightSettlementLayer::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onReplay") == 0) return menu_selector(FightSettlementLayer::onReplay);
    if (std::strcmp(name, "onClose") == 0) return menu_selector(FightSettlementLayer::onClose);
    if (std::strcmp(name, "onAdjustTeam") == 0) return menu_selector(FightSettlementLayer::onAdjustTeam);
    if (std::strcmp(name, "onRecruitNpc") == 0) return menu_selector(FightSettlementLayer::onRecruitNpc);
    if (std::strcmp(name, "onUpgrade") == 0) return menu_selector(FightSettlementLayer::onUpgrade);
    return nullptr;
}

engine::extension::SEL_CCControlHandler FightSettlementLayer::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                           const char*) {
    return nullptr;
}

void FightSettlementLayer::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // A screen without one of its members is a fault of our own scene file.
    CC_ASSERT(m_winNode != nullptr, "m_winNode");
    CC_ASSERT(m_failNode != nullptr, "m_failNode");
    CC_ASSERT(m_cellNode != nullptr, "m_cellNode");
    CC_ASSERT(m_basicNode != nullptr, "m_basicNode");
    CC_ASSERT(m_menu != nullptr, "m_menu");
    CC_ASSERT(m_failMenu != nullptr, "m_failMenu");
    // setData shows one panel and does not hide the other, so both have to start hidden here.
    show(m_winNode, false);
    show(m_failNode, false);
}

void FightSettlementLayer::setData(DT_BattleResult* record) {
    // The record is stored before the null check: a null record replaces the old one, and a later
    // close then passes 0.
    battle::replaceRetained(m_battleResult, record);
    if (record == nullptr || m_cellNode == nullptr) return;

    // One row per attacking fighter, as many as the file has rows; the rest hidden.
    DT_BattleGroup* attacker = record->getAttacker();
    engine::CCArray* actors = attacker != nullptr ? attacker->getActors() : nullptr;
    const unsigned count = actors != nullptr ? actors->count() : 0;
    if (count > static_cast<unsigned>(kRowCount)) {
        CCLog("settlement: %u attacking fighters, rows for the first %d", count, kRowCount);
    }
    engine::CCDictionary* stats = record->getFailStat();
    m_shownRows = 0;
    for (int j = 0; j < kRowCount; ++j) {
        auto* row = dynamic_cast<FightSettlementCell*>(m_cellNode->getChildByTag(j));
        // The index is compared with the count before the array is read. With 3 fighters, rows 0
        // to 2 are filled and 3 to 7 hidden; an entry of another class also hides its row.
        auto* actor = static_cast<unsigned>(j) < count ? dynamic_cast<DT_BattleActor*>(actors->objectAtIndex(j)) : nullptr;
        if (row == nullptr) continue;
        row->setVisible(actor != nullptr);
        if (actor == nullptr) continue;
        auto* stat = stats != nullptr
                         ? dynamic_cast<DT_FailStat*>(stats->objectForKey(static_cast<intptr_t>(actor->getId())))
                         : nullptr;
        row->setData(actor, stat);
        ++m_shownRows;
    }

    const bool won = record->getWin();
    CCNode* panel = won ? m_winNode : m_failNode;
    show(panel, true);
    // Both panels share one row container, which moves to the place the chosen panel marks.
    // Without that child it keeps its current position.
    if (CCNode* place = childOf(panel, kRowPlaceTag)) m_cellNode->setPosition(place->getPosition());
    if (!won) {
        SoundManager::getInstance()->playEffect(kFailEffect);
        return;
    }
    const int type = record->getBattleType();
    // Types other than 1 and 2 get the stage awards. Each branch hides the row it does not use, so
    // the award row and the level-run row do not show together.
    if (type == 1) {
        showArenaAwards();
    } else if (type == 2) {
        showLiudao();
    } else {
        showStageAwards();
    }
    showStars();
    SoundManager::getInstance()->playEffect(kWinEffect);
}

void FightSettlementLayer::showArenaAwards() {
    show(childOf(m_winNode, kLiudaoRowTag), false);
    CCNode* row = childOf(m_winNode, kAwardRowTag);
    CCNode* iconA = childOf(row, 0);
    auto* iconB = dynamic_cast<engine::CCSprite*>(childOf(row, 1));
    // The frame changes before the labels are added, because addAwardLabel measures the icon. It
    // also comes ahead of the award check, so the second icon changes even when the record has no
    // award.
    settlement::showFrame(iconB, "ic_zhandou_002.png");
    DT_BattleAward* award = m_battleResult->getAward();
    if (award == nullptr) return;
    addAwardLabel(iconA, "+" + std::to_string(award->getCexp()), true);
    addAwardLabel(iconB, "+" + std::to_string(award->getArenaScore()), true);
}

void FightSettlementLayer::showStageAwards() {
    show(childOf(m_winNode, kLiudaoRowTag), false);
    CCNode* row = childOf(m_winNode, kAwardRowTag);
    DT_BattleAward* award = m_battleResult->getAward();
    if (award == nullptr) return;
    addAwardLabel(childOf(row, 0), "+" + std::to_string(award->getCexp()), false);
    addAwardLabel(childOf(row, 1), "+" + std::to_string(award->getCoin()), false);
}

void FightSettlementLayer::showLiudao() {
    show(childOf(m_winNode, kAwardRowTag), false);
    auto* label = dynamic_cast<engine::CCLabelTTF*>(childOf(childOf(m_winNode, kLiudaoRowTag), 0));
    if (label == nullptr) return;
    // Star 3 with level star 5 reads "3x5"; the product is not worked out.
    const std::string text =
        std::to_string(m_battleResult->getStar()) + "x" + std::to_string(m_battleResult->getLiudaoLevelStar());
    label->setString(text.c_str());
}

void FightSettlementLayer::showStars() {
    CCNode* row = childOf(m_winNode, kStarRowTag);
    // Counts tags 0, 1, 2 and so on until the first one that is missing or no sprite, so a gap
    // ends the row. With no row at all childOf gives null and the count is 0.
    int sprites = 0;
    while (dynamic_cast<engine::CCSprite*>(childOf(row, sprites)) != nullptr) ++sprites;
    const int stars = m_battleResult->getStar();
    if (stars > sprites) CCLog("settlement: %d stars, the screen lights %d", stars, sprites);
    // With 3 sprites, 5 stars light 3 and a negative value lights 0. The upper bound also makes
    // the static_cast below valid, since the count found a sprite under each of those tags.
    m_litStars = std::clamp(stars, 0, sprites);
    for (int k = 0; k < m_litStars; ++k) settlement::showFrame(static_cast<engine::CCSprite*>(childOf(row, k)), "bg_081.png");
}

void FightSettlementLayer::onEnter() {
    TipLayer::onEnter();
    setLayerPriority(kScreenPriority);
    if (m_menu != nullptr) m_menu->setTouchPriority(kScreenPriority + kMenuOffset);
    if (m_failMenu != nullptr) m_failMenu->setTouchPriority(kScreenPriority + kMenuOffset);
    // Paired with the removal in onExit under the same name, so the notice closes the screen only
    // while it is in the scene.
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(FightSettlementLayer::onClose), kCloseNotice, nullptr);
}

void FightSettlementLayer::onExit() {
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kCloseNotice);
    TipLayer::onExit();
}

bool FightSettlementLayer::finish(int value) {
    if (m_finishCallback == nullptr) return false;
    // The value travels as the callback's object, so it must be set before execution. The callback
    // is kept afterwards, which lets an advice button run it a second time through onClose.
    m_finishCallback->setObject(engine::CCInteger::create(value));
    battle::holdAndExecute(m_finishCallback);
    return true;
}

void FightSettlementLayer::onClose(engine::CCObject*) {
    if (m_finishCallback == nullptr) return;
    // The callback or the removal at the end may drop the last outside reference; this one keeps
    // the members usable until the method returns.
    engine::RefPtr<FightSettlementLayer> self(this);
    const bool won = m_battleResult != nullptr && m_battleResult->getWin();
    // A battle of type 2 passes -2; without a record the value is 0.
    finish(m_battleResult != nullptr ? -m_battleResult->getBattleType() : 0);
    SoundManager* sound = SoundManager::getInstance();
    sound->unloadEffect(won ? kWinEffect : kFailEffect);
    sound->unloadCachedEffects();
    sound->playDefaultMusic();
    battle::replaceRetained<engine::CCCallFuncO>(m_finishCallback, nullptr);
    removeFromParentAndCleanup(true);
}

void FightSettlementLayer::onReplay(engine::CCObject*) {
    CCNode* parent = getParent();
    if (m_finishCallback == nullptr || m_battleResult == nullptr || parent == nullptr) return;
    engine::RefPtr<FightSettlementLayer> self(this);
    FightLayer* battle = FightLayer::create();
    if (battle == nullptr) return;
    // The record and the callback are handed over before this screen lets go of its own. Replay
    // does not run the callback; that is left to the new battle.
    battle->setBattleData(m_battleResult);
    battle->setFinishCallback(m_finishCallback);
    // The replay stands where the battle stood: the root layer's quit and its one-battle rule
    // find it by the tag.
    parent->addChild(battle, getZOrder(), kBattleScreenTag);
    SoundManager::getInstance()->unloadEffect(m_battleResult->getWin() ? kWinEffect : kFailEffect);
    battle::replaceRetained<engine::CCCallFuncO>(m_finishCallback, nullptr);
    removeFromParentAndCleanup(true);
}

// An advice button: the screen it advises, then the close.
void FightSettlementLayer::advise(int screen) {
    engine::RefPtr<FightSettlementLayer> self(this);
    // Adjusting the team after a type 2 battle runs the callback with 1, then with -2. If the
    // first run already closed the screen, onClose finds no callback and returns.
    if (finish(screen)) onClose(nullptr);
}

void FightSettlementLayer::onAdjustTeam(engine::CCObject*) { advise(1); }
void FightSettlementLayer::onRecruitNpc(engine::CCObject*) { advise(6); }
void FightSettlementLayer::onUpgrade(engine::CCObject*) { advise(2); }
