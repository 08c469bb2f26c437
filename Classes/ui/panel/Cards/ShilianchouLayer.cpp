/*
 * Runs the pop-up that sells single and ten-fold high draws. The layout loader binds the labels
 * and buttons, onNodeLoaded fills in placeholders and the frame, and refresh then writes the real
 * state from the player's model on entering and on each update notice. The token count and the
 * remaining seconds stored by refresh are shared by the labels, the one-second timer and the price
 * checks. The two buttons check locally whether the player can pay, then either send a command or
 * ask the parent shop to show its gold prompt.
 */
#include "Classes/ui/panel/Cards/ShilianchouLayer.h"

#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameClock.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

const char* const kTenDrawCardsUpdate = "UICardsUpdate";
constexpr size_t kTenDrawTextBytes = 100;
constexpr int kTenDrawDimOpacity = 160;

// Uses the name and node parameters of the function it stands in, and joins the expected name to a
// path at compile time, so that name must be a string literal.
#define TEN_BIND(member, expected) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/Cards/ShilianchouLayer " expected, node, member)

}  // namespace

ShilianchouLayer* ShilianchouLayer::create() {
    auto* layer = new ShilianchouLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ShilianchouLayer::~ShilianchouLayer() {
    CCLog("ShilianchouLayer进入析构");
    if (m_bTimerRunning) unschedule(schedule_selector(ShilianchouLayer::tick));
    // The parent panel is released along with the bound members to balance the retain in
    // setParentPanel. The dim is left out because it is owned as a child.
    toolkit::releaseMembers({m_pMenu, m_pLeftBtn, m_pRightBtn, m_lExplainFont, m_lCountLabel, m_pFontOne, m_pFontTen,
                             m_lXunxianlingCount, m_sGoalSpriteOne, m_sGoalSpriteTen, m_pInfo, m_pExplainNode,
                             m_sCountBg, m_pParentPanel});
}

bool ShilianchouLayer::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    m_fHighTime = 0;
    m_bTimerRunning = false;
    m_nOnePrice = kOnePrice;
    m_nItemCount = 0;
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    m_pDim = CCLayerColor::create(ccc4(0, 0, 0, kTenDrawDimOpacity), window.width, window.height);
    addChild(m_pDim, -3);
    // The chain takes the addresses of the pointers, not their values: both are still null during
    // init and are bound later by the loader.
    m_chain.add(&m_pInfo, -1);
    m_chain.add(&m_pMenu, -2);
    return true;
}

void ShilianchouLayer::onEnter() {
    TipLayer::onEnter();
    // The dim covers the window from its lower-left corner wherever the pop-up stands.
    if (m_pDim != nullptr) m_pDim->setPosition(convertToNodeSpace(CCPointZero));
    // Added on each entry and removed in onExit, so the layer is not notified while it is out of
    // the scene. The refresh that follows picks up changes missed in between.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(this, callfuncO_selector(ShilianchouLayer::refresh),
                                                                  kTenDrawCardsUpdate, nullptr);
    refresh();
}

void ShilianchouLayer::onExit() {
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kTenDrawCardsUpdate);
    TipLayer::onExit();
}

bool ShilianchouLayer::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void ShilianchouLayer::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        touches->addTargetedDelegate(this, getTouchPriority(), true);
    }
}

void ShilianchouLayer::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    m_chain.apply(priority);
}

bool ShilianchouLayer::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    // The chain stops at the first member that reports a match. A name that matches none gives
    // false, as does a foreign target above.
    return TEN_BIND(m_pMenu, "m_pMenu") || TEN_BIND(m_pLeftBtn, "m_pLeftBtn") || TEN_BIND(m_pRightBtn, "m_pRightBtn") ||
           TEN_BIND(m_lExplainFont, "m_lExplainFont") || TEN_BIND(m_lCountLabel, "m_lCountLabel") ||
           TEN_BIND(m_pFontOne, "m_pFontOne") || TEN_BIND(m_pFontTen, "m_pFontTen") ||
           TEN_BIND(m_lXunxianlingCount, "m_lXunxianlingCount") || TEN_BIND(m_sGoalSpriteOne, "m_sGoalSpriteOne") ||
           TEN_BIND(m_sGoalSpriteTen, "m_sGoalSpriteTen") || TEN_BIND(m_pInfo, "m_pInfo") ||
           TEN_BIND(m_pExplainNode, "m_pExplainNode") || TEN_BIND(m_sCountBg, "m_sCountBg");
}

SEL_MenuHandler ShilianchouLayer::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    // The null check must come before the comparisons, since building a std::string from a null
    // pointer is undefined.
    if (target != this || name == nullptr) return nullptr;
    if (std::string(name) == "callBackLeftBtn") return menu_selector(ShilianchouLayer::callBackLeftBtn);
    if (std::string(name) == "callBackRightBtn") return menu_selector(ShilianchouLayer::callBackRightBtn);
    return nullptr;
}

extension::SEL_CCControlHandler ShilianchouLayer::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void ShilianchouLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(-2049);
    // These values are placeholders until refresh runs on entering the scene: 7 is what a draw
    // count of 0 gives, and the two prices are the fixed button texts.
    screenkit::setDigits(m_lExplainFont, "7", 1);
    if (m_lXunxianlingCount != nullptr) m_lXunxianlingCount->setString(" ");
    if (m_pFontOne != nullptr) m_pFontOne->setString("300");
    if (m_pFontTen != nullptr) m_pFontTen->setString("3000");
    screenkit::FrameSpec frame;
    frame.size = CCSize(588, 720);
    frame.titleFrame = "ft_shangcheng_020.png";
    frame.buttonMode = 0;
    frame.close = {this, menu_selector(ShilianchouLayer::close)};
    screenkit::applyFrame(m_pInfo, frame);
    if (m_pInfo != nullptr) m_pInfo->setPanelName("ShilianchouLayer");
}

void ShilianchouLayer::setParentPanel(CCPanel* panel) {
    if (panel == m_pParentPanel) return;
    // The new panel is retained before the old one is released, so it survives even if the old one
    // was all that kept it alive. Passing null just drops the old panel.
    if (panel != nullptr) panel->retain();
    if (m_pParentPanel != nullptr) m_pParentPanel->release();
    m_pParentPanel = panel;
}

void ShilianchouLayer::close(CCObject*) { shopui::closeNode(this); }

void ShilianchouLayer::refresh(CCObject*) {
    Person* person = shopui::player();
    const int highDraws = person != nullptr ? person->gethighrecruititemcount() : 0;
    // A count from the server that is negative still gives a number of 1 to 7.
    const int n = ((highDraws % 7) + 7) % 7;
    screenkit::setDigits(m_lExplainFont, std::to_string(7 - n), 1);
    sClient::Item* token = person != nullptr ? person->findItemByTemplateId(kToken) : nullptr;
    // Stored before refreshTimer runs, because showTime and showPrice choose their text and
    // visibility by this count.
    m_nItemCount = token != nullptr ? shopui::smallNumber(token->count) : 0;
    if (m_pFontTen != nullptr) {
        if (m_nItemCount < kTenDraws) {
            if (m_sGoalSpriteTen != nullptr) m_sGoalSpriteTen->setVisible(true);
            m_pFontTen->setString("3000");
            m_pFontTen->setPosition(CCPoint(126, -226));
            m_pFontTen->setColor(ccc3(255, 236, 20));
        } else {
            if (m_sGoalSpriteTen != nullptr) m_sGoalSpriteTen->setVisible(false);
            m_pFontTen->setString(LangMgr::getInstance()->getText(389).c_str());
            // The offset needs the width of the new text, so the position is set after the string.
            // A text 80 wide goes to x = 86.
            m_pFontTen->setPosition(CCPoint(126 - m_pFontTen->getContentSize().width / 2, -226));
            m_pFontTen->setColor(ccc3(255, 238, 215));
        }
    }
    refreshTimer();
    if (m_lXunxianlingCount != nullptr) m_lXunxianlingCount->setString(std::to_string(m_nItemCount).c_str());
}

void ShilianchouLayer::refreshTimer() {
    Person* person = shopui::player();
    if (person == nullptr) return;
    // The model's value is a number of seconds left as of the moment it was set, not a clock time,
    // so the time since then is taken off. 600 s set at 1000 and read at 1250 leaves 350.
    const int64_t remaining = engine::saturatingSub(
        person->getnextrecruithightime(), engine::saturatingSub(gameclock::now(), person->getHighRecruitTimeSetAt()));
    LangMgr* lang = LangMgr::getInstance();
    if (remaining > 0) {
        if (m_lCountLabel != nullptr) m_lCountLabel->setString(lang->formatText(227, "", kTenDrawTextBytes).c_str());
        m_fHighTime = static_cast<float>(remaining);
    } else if (m_lCountLabel != nullptr) {
        m_lCountLabel->setString(lang->formatText(28, "", kTenDrawTextBytes).c_str());
    }
    if (m_fHighTime > 0) {
        showTime(m_fHighTime);
        m_bTimerRunning = true;
        scheduleWithInterval(schedule_selector(ShilianchouLayer::tick), 1.0f);
        // The gold price shows only while the countdown runs and no token is held, since a token
        // would pay for the draw instead.
        showPrice(m_nItemCount < 1);
    } else {
        if (m_bTimerRunning) {
            m_bTimerRunning = false;
            unschedule(schedule_selector(ShilianchouLayer::tick));
        }
        showPrice(false);
    }
}

void ShilianchouLayer::showTime(float seconds) {
    if (m_lCountLabel == nullptr) return;
    LangMgr* lang = LangMgr::getInstance();
    // Negative means the countdown is over; exactly 0 still counts as running here. Otherwise a
    // held token replaces the time with a fixed text.
    if (seconds < 0) {
        m_lCountLabel->setString(lang->formatText(28, "", kTenDrawTextBytes).c_str());
        showPrice(false);
    } else if (m_nItemCount < 1) {
        const int whole = engine::truncToInt(seconds);
        // Splits whole seconds into hours, minutes and seconds for the three numbers of the
        // format: 3725 gives 1, 2 and 5.
        m_lCountLabel->setString(
            lang->formatText(96, "ddd", kTenDrawTextBytes, whole / 3600, (whole % 3600) / 60, whole % 60).c_str());
    } else {
        m_lCountLabel->setString(lang->getText(514).c_str());
    }
}

void ShilianchouLayer::showPrice(bool shown) {
    if (m_pFontOne != nullptr) m_pFontOne->setVisible(shown);
    if (m_sGoalSpriteOne != nullptr) m_sGoalSpriteOne->setVisible(shown);
    // The price and the count label exclude each other: showing one hides the other.
    if (m_lCountLabel != nullptr) m_lCountLabel->setVisible(!shown);
}

void ShilianchouLayer::tick(float dt) {
    if (m_fHighTime >= 0) {
        // Subtracts the time that really passed, not a fixed second, so late ticks do not slow the
        // countdown. From 1 s, ticks of 1 s give 0 and then -1, which shows the end text; the tick
        // after that takes the other branch and stops the timer.
        m_fHighTime -= dt;
        showTime(m_fHighTime);
    } else {
        showTime(-1);
        unschedule(schedule_selector(ShilianchouLayer::tick));
        m_bTimerRunning = false;
    }
}

void ShilianchouLayer::askForGold() {
    // The cast gives null for a missing parent or one that is not the shop, and then nothing is
    // shown.
    if (auto* shop = dynamic_cast<CardsPanel*>(m_pParentPanel)) shop->showLackOfMoney(0);
}

void ShilianchouLayer::callBackLeftBtn(CCObject*) {
    Person* person = shopui::player();
    if (person == nullptr) return;
    const int64_t gold = shopui::number(person->dollar);
    bool send = false;
    bool free = false;
    // The draw is free once the countdown is at 0 or below. Before that a token is looked for
    // first, and gold matters only when none is held. The command tells only whether the draw is
    // free, not whether a token or gold pays.
    if (m_fHighTime > 0) {
        sClient::Item* token = person->findItemByTemplateId(kToken);
        if (token != nullptr && shopui::number(token->count) > 0) {
            send = true;
        } else if (gold >= m_nOnePrice) {
            send = true;
        }
    } else {
        send = true;
        free = true;
    }
    if (!send) {
        askForGold();
        return;
    }
    screenkit::Command("RecruitNpc").num(2).flag(free).send();
}

int64_t ShilianchouLayer::tenDrawPrice() const {
    // With 3 tokens and the countdown over, 4 draws are covered and 6 x 270 = 1620 is due; with
    // nothing covered it is 2700. More than ten covered gives a negative price, so 12 tokens
    // during the countdown give -540, which a balance of 0 already meets.
    const int covered = m_nItemCount + (m_fHighTime <= 0 ? 1 : 0);
    return static_cast<int64_t>(kTenDraws - covered) * kTenDrawUnit;
}

void ShilianchouLayer::callBackRightBtn(CCObject*) {
    Person* person = shopui::player();
    if (person == nullptr) return;
    // Relies on the token count and time held by this layer, while the gold is read from the model
    // at the click.
    if (shopui::number(person->dollar) >= tenDrawPrice()) {
        screenkit::Command("RecruitNpcInBatch").num(2).send();
    } else {
        askForGold();
    }
}
