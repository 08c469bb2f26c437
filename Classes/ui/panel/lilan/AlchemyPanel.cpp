/*
 * Lays out the page once in init and then redraws its changing parts from AlchemyManager. init
 * builds the plate, the header and an empty table; the level digits, experience text, bar fill and
 * rows come from refresh. That runs when setAlchemyKind stores a recipe kind, and again on the
 * update notification while the page is on stage. Missing pictures are left out, so refresh checks
 * its nodes before it touches them.
 */
#include "Classes/ui/panel/lilan/AlchemyPanel.h"

#include <cmath>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/ui/kit/Views.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/touch/CCTouch.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCNode;
using engine::CCPoint;

namespace {

const char* const kSheet = "image/ui/risk/riskRes.plist";
const char* const kTitleFrame = "ft_lianjin_001.png";
const char* const kUpdated = "UIUpdateMakeAlchemist";
constexpr float kHeaderY = -50;
// The bar's frame, its fill and the experience text share this x, so they stack in the order they
// are added.
constexpr float kBarX = 110;

}  // namespace

AlchemyPanel* AlchemyPanel::create() {
    return panelCreate<AlchemyPanel>();
}

// Pairs with the retain in createHeader. The level holder, bar and label belong to the header as
// its children, so they are not released here.
AlchemyPanel::~AlchemyPanel() {
    CCLog("AlchemyPanel进入西沟");
    if (m_topNode != nullptr) {
        m_topNode->release();
        m_topNode = nullptr;
    }
}

bool AlchemyPanel::init() {
    setPanelTouchPriority(-513);
    // The plate is anchored at its bottom edge, so extra height grows upwards: an extra of 100
    // makes it 760 high, from y -378 to 382. The table gets the same extra to stay in step with
    // it.
    const float extra = SmartRes::getInstance()->positionOffsetY();
    if (auto* plate = engine::extension::CCScale9Sprite::create("image/ui/common/disable/bg_012.png")) {
        plate->setPreferredSize(engine::CCSize(610, 660 + extra));
        plate->setAnchorPoint(CCPoint(0.5f, 0));
        plate->setPosition(CCPoint(0, -378));
        addChild(plate);
    }
    createHeader();
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer != nullptr) {
        // At no extra height the 560 high view holds three rows of 186, which take 558.
        m_pTableLayer->setTableInfo(engine::CCSize(640, 560 + extra), CCPoint(-320, -368), engine::CCSize(640, 186),
                                    kCellKind);
        addChild(m_pTableLayer, 10000);
        m_pTableLayer->setTouchPriority(-512);
    }
    return true;
}

void AlchemyPanel::createHeader() {
    CCNode* header = CCNode::create();
    // This second reference, besides the parent's, keeps m_topNode valid until the destructor
    // gives it back.
    header->retain();
    m_topNode = header;
    addChild(header);

    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The sheet is loaded when its title frame is not cached, which is the case again after
    // LilianPanel's destructor has dropped it.
    if (frames->spriteFrameByName(kTitleFrame) == nullptr) frames->addSpriteFramesWithFile(kSheet);
    float levelX = -160;
    if (engine::CCSpriteFrame* title = screenkit::firstFrameOf({kTitleFrame})) {
        engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrame(title);
        sprite->setPosition(CCPoint(-160, kHeaderY));
        header->addChild(sprite);
        // The digits start 2 to the right of the title's edge: a title 100 wide, centred at -160,
        // puts them at -108. Without the title they take its place at -160.
        levelX = sprite->getPositionX() + sprite->getContentSize().width / 2 + 2;
    }
    m_pLevelHolder = CCNode::create();
    m_pLevelHolder->setPosition(CCPoint(levelX, kHeaderY));
    header->addChild(m_pLevelHolder);

    if (engine::CCSpriteFrame* frame = screenkit::firstFrameOf({"bg_103.png"})) {
        engine::CCSprite* barFrame = engine::CCSprite::createWithSpriteFrame(frame);
        barFrame->setPosition(CCPoint(kBarX, kHeaderY));
        header->addChild(barFrame);
    }
    if (engine::CCSpriteFrame* fill = screenkit::firstFrameOf({"bg_104.png"})) {
        m_pExpBar = engine::CCProgressTimer::create(engine::CCSprite::createWithSpriteFrame(fill));
        m_pExpBar->setType(engine::kCCProgressTimerTypeBar);
        // Midpoint x 0 with a change rate of (1, 0) makes the fill grow from the left edge at full
        // height.
        m_pExpBar->setMidpoint(CCPoint(0, 0));
        m_pExpBar->setBarChangeRate(CCPoint(1, 0));
        m_pExpBar->setPercentage(0);
        m_pExpBar->setPosition(CCPoint(kBarX, kHeaderY));
        header->addChild(m_pExpBar);
    }
    m_pExpLabel = engine::CCLabelTTF::create("0/0", "Helvetica", 20);
    m_pExpLabel->setColor(engine::ccc3(255, 255, 255));
    m_pExpLabel->enableStroke(engine::ccc3(0, 0, 0), 2);
    m_pExpLabel->setPosition(CCPoint(kBarX, kHeaderY));
    header->addChild(m_pExpLabel);
}

void AlchemyPanel::onEnter() {
    PanelCell::onEnter();
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(AlchemyPanel::refresh), kUpdated, nullptr);
}

void AlchemyPanel::onExit() {
    // The notification centre does not retain its observers, so the registration made in onEnter
    // has to end here.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kUpdated);
    PanelCell::onExit();
}

bool AlchemyPanel::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    beginTouchAt(touch->getLocation());
    return true;
}

void AlchemyPanel::setAlchemyKind(int kind) {
    m_nAlchemyKind = kind;
    refresh(nullptr);
}

// 30 against "120" gives 25. Text that does not begin with a number leaves end at the start of the
// string and so counts as no requirement, as do zero, negative and non-finite values; this keeps
// the division below from meeting a zero.
float AlchemyPanel::fillPercent(int exp, bool nextRow, const std::string& upgradeExp) {
    if (!nextRow) return 100;
    char* end = nullptr;
    const double needed = engine::c_strtod(upgradeExp.c_str(), &end);
    const bool number = end != upgradeExp.c_str() && std::isfinite(needed);
    if (!number || needed <= 0) {
        CCLog("AlchemyPanel: level requirement \"%s\" is not a positive number; the bar shows full",
              upgradeExp.c_str());
        return 100;
    }
    const double percent = static_cast<double>(exp) / needed * 100;
    // Experience may exceed the requirement or be negative: 150 against 120 is 125 percent and is
    // cut to 100, while -5 becomes 0.
    return static_cast<float>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

void AlchemyPanel::refresh(engine::CCObject*) {
    AlchemyManager* alchemy = Singleton<AlchemyManager>::getInstance();
    const int level = alchemy->getAlchemyLevel();
    const int exp = alchemy->getAlchemyExp();
    if (m_pLevelHolder != nullptr) {
        // The old digits go first, or the new number would be drawn over them.
        m_pLevelHolder->removeAllChildrenWithCleanup(true);
        if (CCNode* digits = GameHelper::createNumberNode(std::to_string(level), 1, 0, false, 0)) {
            digits->setPositionY(-digits->getContentSize().height / 2);
            m_pLevelHolder->addChild(digits);
        }
    }
    // The level after the last has no row; a level at the int limit has none either.
    AlchemyLevelData* next = level < INT32_MAX ? alchemy->getLevelData(level + 1) : nullptr;
    // The requirement is joined on as the text it is stored as, for example "35/120", so it is
    // displayed even when fillPercent cannot read it as a number.
    const std::string text = next != nullptr ? std::to_string(exp) + "/" + next->upgradeExp : std::string("max");
    if (m_pExpLabel != nullptr) m_pExpLabel->setString(text.c_str());
    if (m_pExpBar != nullptr) {
        m_pExpBar->setPercentage(fillPercent(exp, next != nullptr, next != nullptr ? next->upgradeExp : ""));
    }
    engine::CCArray* recipes = alchemy->getRecipeList(m_nAlchemyKind);
    // A null list leaves the rows as they were, although level, text and bar have already been
    // updated.
    if (recipes != nullptr && m_pTableLayer != nullptr) m_pTableLayer->reloadTable(recipes, kCellKind, true);
}
