/*
 * Drives one row of the recruiting list, from the tier it is given to the draw command it sends.
 * updateCell reads the tier and the player's state, and refreshTimer works out the wait for a free
 * draw and starts or stops a one-second tick. The tick lowers the tier's time field and showTime
 * prints it. The button reads those same fields, so the row's own countdown decides whether a draw
 * is requested as free. Nodes bound from the layout may be null and are checked before use.
 */
#include "Classes/ui/panel/Cards/CardsCell.h"

#include <string>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/Singleton.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameClock.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/Saturate.h"

using namespace engine;

namespace {

constexpr size_t kRecruitTextBytes = 100;
// The token line's text is kept to 49 bytes.
constexpr size_t kRecruitTokenBytes = 50;
// Indexed by tier. The prices here are the text shown; the numbers compared with the player's gold
// are set in init, so a price change has to touch both.
const char* const kRecruitTokens[CardsCell::kTiers] = {"40021", "40022", "40023"};
const char* const kRecruitPrices[CardsCell::kTiers] = {"50", "100", "300"};

// Uses name and node from the function around it, so it works only where both are in scope.
#define CARDS_BIND(member, expected, text) \
    toolkit::bindMember(name, expected, "Classes/ui/panel/Cards/CardsCell " text, node, member)

// The seconds to the tier's next free draw, as received minus the seconds since.
int64_t remainingFreeSeconds(const Person* person, int tier) {
    const int64_t now = gameclock::now();
    auto left = [now](int64_t countdown, int64_t setAt) {
        // A countdown of 600 received 45 seconds ago leaves 555. The result goes negative once the
        // time has passed, and saturating arithmetic keeps extreme values from wrapping round.
        return engine::saturatingSub(countdown, engine::saturatingSub(now, setAt));
    };
    switch (tier) {
        case 0: return left(person->getnextrecruitlowtime(), person->getLowRecruitTimeSetAt());
        case 1: return left(person->getnextrecruitmiddletime(), person->getMiddleRecruitTimeSetAt());
        default: return left(person->getnextrecruithightime(), person->getHighRecruitTimeSetAt());
    }
}

// startTick and stopTick both take the selector from here, so what is unscheduled is what was
// scheduled.
SEL_SCHEDULE tickOf(int tier) {
    switch (tier) {
        case 0: return schedule_selector(CardsCell::tickLow);
        case 1: return schedule_selector(CardsCell::tickMiddle);
        default: return schedule_selector(CardsCell::tickHigh);
    }
}

}  // namespace

CardsCell* CardsCell::create() {
    auto* cell = new CardsCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

CardsCell::~CardsCell() {
    // Lists the members bound in onAssignCCBMemberVariable; a newly bound member belongs in both
    // places.
    toolkit::releaseMembers({m_pSpriteBg, m_pCountLabel, m_pGoldNeed, m_sGoalSprite, m_lItemLabel, btnNode});
}

CCSize CardsCell::getCellSize() {
    // A third of the extra height goes to a row, because the panel shows three: an offset of 90
    // gives 266 a row and 798 in all.
    return CCSize(640, 236 + SmartRes::getInstance()->positionOffsetY() / 3.0f);
}

bool CardsCell::init() {
    if (!TableCell::init()) return false;
    // -1 stands for no tier yet, and the button does nothing while it holds.
    m_nTier = -1;
    m_nLowPrice = 50;
    m_nMiddlePrice = 100;
    m_nHighPrice = 300;
    Person* person = shopui::player();
    m_nFreeLowCount = person != nullptr ? person->getFreeLowRecruitsLeft() : 0;
    return true;
}

bool CardsCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The answer is true for another target or an unknown name as well, so it does not tell
    // whether something was bound.
    if (target != this) return true;
    (void)(CARDS_BIND(m_pSpriteBg, "m_pSpriteBg", "m_pSpriteBg") ||
           CARDS_BIND(m_pCountLabel, "m_pCountLabel", "m_pCountLabel") ||
           CARDS_BIND(m_pGoldNeed, "m_pGoldNeed", "m_pGoldNeed") ||
           CARDS_BIND(m_sGoalSprite, "m_sGoalSprite", "m_sGoalSprite") ||
           CARDS_BIND(m_lItemLabel, "m_lItemLabel", "m_lItemLabel") || CARDS_BIND(btnNode, "btnNode", "m_btnNode"));
    return true;
}

SEL_MenuHandler CardsCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target == this && name != nullptr && std::string(name) == "callBackBtn") {
        return menu_selector(CardsCell::callBackBtn);
    }
    return nullptr;
}

extension::SEL_CCControlHandler CardsCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void CardsCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    // Stays hidden until updateCell finds a token for the tier.
    if (m_lItemLabel != nullptr) m_lItemLabel->setVisible(false);
}

// updateCell clears the three counts and then fills the one for its own tier, so asking for
// another tier gives 0.
int CardsCell::tokenCount(int tier) const {
    switch (tier) {
        case 0: return m_nLowItemCount;
        case 1: return m_nMiddleItemCount;
        case 2: return m_nHighItemCount;
        default: return 0;
    }
}

bool CardsCell::isTicking(int tier) const {
    // The range is tested before the array is read, so an unset tier of -1 is simply not ticking.
    return tier >= 0 && tier < kTiers && m_bTicking[tier];
}

void CardsCell::updateCell(CCObject* record) {
    Person* person = shopui::player();
    // Read before refreshTimer runs, which chooses the low row's text and price from it.
    m_nFreeLowCount = person != nullptr ? person->getFreeLowRecruitsLeft() : 0;
    auto* text = dynamic_cast<CCString*>(record);
    m_nTier = text != nullptr ? text->intValue() : -1;
    m_nLowItemCount = 0;
    m_nMiddleItemCount = 0;
    m_nHighItemCount = 0;
    // A record that is not a string gives -1 and ends here, as does a missing player: the counts
    // are zero and the labels keep what they had.
    if (m_nTier < 0 || m_nTier >= kTiers || person == nullptr) return;
    if (m_pGoldNeed != nullptr) m_pGoldNeed->setString(kRecruitPrices[m_nTier]);
    refreshTimer(m_nTier);
    // Tier 0 loads no image and leaves the sprite as it is.
    if (m_pSpriteBg != nullptr && m_nTier > 0) {
        m_pSpriteBg->initWithFile(m_nTier == 1 ? "image/ui/shop/bg_shangcheng_022.jpg"
                                               : "image/ui/shop/bg_shangcheng_023.jpg");
    }
    sClient::Item* token = person->findItemByTemplateId(kRecruitTokens[m_nTier]);
    // Without a token the held count stays at the zero set above.
    if (token == nullptr) return;
    if (m_lItemLabel != nullptr) {
        m_lItemLabel->setString(LangMgr::getInstance()->formatText(493, "s", kRecruitTokenBytes, token->count.c_str()).c_str());
        m_lItemLabel->setVisible(true);
    }
    const int held = shopui::smallNumber(token->count);
    if (m_nTier == 0) m_nLowItemCount = held;
    if (m_nTier == 1) m_nMiddleItemCount = held;
    if (m_nTier == 2) m_nHighItemCount = held;
}

void CardsCell::startTick(int tier) {
    // The flag mirrors the schedule for isTicking, so the two have to change together here and in
    // stopTick.
    m_bTicking[tier] = true;
    scheduleWithInterval(tickOf(tier), 1.0f);
}

void CardsCell::stopTick(int tier) {
    m_bTicking[tier] = false;
    unschedule(tickOf(tier));
}

void CardsCell::refreshTimer(int tier) {
    Person* person = shopui::player();
    if (person == nullptr) return;
    const int64_t remaining = remainingFreeSeconds(person, tier);
    LangMgr* lang = LangMgr::getInstance();
    if (tier == 0) {
        // Only a positive remainder replaces the field. A new row whose wait is over therefore
        // keeps 0, which counts as ready.
        if (remaining > 0) m_fLowTime = static_cast<float>(remaining);
        if (m_pCountLabel != nullptr) {
            m_pCountLabel->setString(m_nFreeLowCount >= 1
                                         ? lang->formatText(541, "d", kRecruitTextBytes, m_nFreeLowCount).c_str()
                                         : lang->getText(419).c_str());
        }
        // A free low draw needs both an elapsed wait and a draw left. With no wait and 2 left the
        // price is hidden; with no wait and none left it is shown. With 300 seconds and none left
        // the price is shown without a clock, as there is no free draw to wait for; with 300 and 2
        // left the clock runs.
        if (m_fLowTime <= 0) {
            stopTick(0);
            showPrice(m_nFreeLowCount < 1);
        } else if (m_nFreeLowCount < 1) {
            showPrice(true);
        } else {
            showTime(0, m_fLowTime);
            startTick(0);
        }
        return;
    }
    // A reference, so the code below serves both the middle and the high tier.
    float& field = tier == 1 ? m_fMiddleTime : m_fHighTime;
    if (remaining > 0) {
        field = static_cast<float>(remaining);
        if (tier == 2 && m_pCountLabel != nullptr) {
            m_pCountLabel->setString(lang->formatText(227, "", kRecruitTextBytes).c_str());
        }
    } else if (m_pCountLabel != nullptr) {
        m_pCountLabel->setString(lang->getText(133).c_str());
    }
    // These tiers have no daily count: the price is hidden when the wait is over and stands beside
    // the clock otherwise.
    if (field <= 0) {
        stopTick(tier);
        showPrice(false);
    } else {
        showTime(tier, field);
        startTick(tier);
        showPrice(true);
    }
}

void CardsCell::showPrice(bool shown) {
    if (m_sGoalSprite != nullptr) m_sGoalSprite->setVisible(shown);
    if (m_pGoldNeed != nullptr) m_pGoldNeed->setVisible(shown);
    // With the price hidden the count label drops by 12.
    if (m_pCountLabel != nullptr) m_pCountLabel->setPosition(shown ? CCPoint(-89, 0) : CCPoint(-89, -12));
}

void CardsCell::showTime(int tier, float seconds) {
    if (m_pCountLabel == nullptr) return;
    LangMgr* lang = LangMgr::getInstance();
    if (seconds >= 0) {
        // A server's countdown may be past the int range (2^31 - 1 reads as the float 2^31).
        const int whole = engine::truncToInt(seconds);
        // 3725 seconds give 1, 2 and 5: 3725 / 3600 is 1, the remaining 125 / 60 is 2, and 3725 %
        // 60 is 5.
        m_pCountLabel->setString(
            lang->formatText(96, "ddd", kRecruitTextBytes, whole / 3600, (whole % 3600) / 60, whole % 60).c_str());
        return;
    }
    // A negative time means the wait is over. The middle and high tiers then hide the price; the
    // low tier does so only while it has free draws left.
    if (tier != 0) {
        m_pCountLabel->setString(lang->getText(134).c_str());
        showPrice(false);
    } else if (m_nFreeLowCount >= 1) {
        m_pCountLabel->setString(lang->formatText(541, "d", kRecruitTextBytes, m_nFreeLowCount).c_str());
        showPrice(false);
    } else {
        m_pCountLabel->setString(lang->getText(419).c_str());
        showPrice(true);
    }
}

void CardsCell::tick(int tier, float dt) {
    float& field = tier == 0 ? m_fLowTime : tier == 1 ? m_fMiddleTime : m_fHighTime;
    // The step that crosses zero already shows the ready text, and the next one stops the tick.
    // From 0.5 a step of 1 gives -0.5, which showTime treats as over and callBackBtn as free.
    if (field >= 0) {
        field -= dt;
        showTime(tier, field);
    } else {
        showTime(tier, -1);
        stopTick(tier);
    }
}

void CardsCell::tickLow(float dt) { tick(0, dt); }

void CardsCell::tickMiddle(float dt) { tick(1, dt); }

void CardsCell::tickHigh(float dt) { tick(2, dt); }

void CardsCell::callBackBtn(CCObject*) {
    // Going by the code, a true result means the tap is dropped, whatever the name suggests.
    if (isClickValid()) return;
    Person* person = shopui::player();
    auto* shop = dynamic_cast<CardsPanel*>(getPanel());
    if (person == nullptr || m_nTier < 0 || m_nTier >= kTiers) return;
    // The high tier sends nothing from here; the draw is left to the pop-up.
    if (m_nTier == 2) {
        if (shop != nullptr) shop->showShilianchou();
        return;
    }
    const int64_t gold = shopui::number(person->dollar);
    bool free = false;
    bool send = false;
    int goldPrice = 0;
    if (m_nTier == 0) {
        if (m_nFreeLowCount >= 1 && m_fLowTime <= 0) {
            free = true;
            send = true;
        } else if (gold >= m_nLowPrice) {
            send = true;
            goldPrice = m_nLowPrice;
        }
        // A held token lets the command go when gold is short: 20 gold and one token send with
        // goldPrice still 0.
        if (m_nLowItemCount > 0) send = true;
    } else {
        if (m_fMiddleTime <= 0) {
            free = true;
            send = true;
        } else {
            // The token is looked up again at the tap and comes before gold, so a draw with a
            // token leaves goldPrice at 0.
            sClient::Item* token = person->findItemByTemplateId(kRecruitTokens[1]);
            if (token != nullptr && shopui::number(token->count) > 0) {
                send = true;
            } else if (gold >= m_nMiddlePrice) {
                send = true;
                goldPrice = m_nMiddlePrice;
            }
        }
        if (m_nMiddleItemCount > 0) send = true;
    }
    if (!send) {
        if (shop != nullptr) shop->showLackOfMoney(0);
        return;
    }
    // The price is noted for analytics before the command leaves. Free draws keep goldPrice at 0
    // and skip this.
    if (goldPrice > 0) {
        Kelvoran_Analytics* analytics = Singleton<Kelvoran_Analytics>::getInstance();
        analytics->m_nPendingDraw = 1;
        analytics->m_nPendingDrawPrice = goldPrice;
    }
    if (btnNode != nullptr) UIEffectsManager::getInstance()->playEffect(kDrawEffect, btnNode, false);
    screenkit::Command("RecruitNpc").num(m_nTier).flag(free).send();
}
