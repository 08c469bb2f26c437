/*
 * Offers one horse for capture, payable in coin or in dollar. setHorseData creates the horse,
 * fills the display and stores both prices as text; a quality outside the table, or an unknown
 * horse, withdraws the offer. Non-empty price strings are the sign of a valid offer, and the
 * buttons and sendCapture all test them. The coin button sends at once, while the dollar button
 * normally asks first and continues in the handlers registered in init. A sent capture closes the
 * pop-up.
 */
#include "Classes/ui/panel/shenmiao/TempleCatchHorse.h"

#include <cstdio>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/shenmiao/TempleAssets.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Yields the bare member name and the name behind the class path, as two arguments for bindMember;
// text has to be a literal.
#define CATCH_MEMBER(text) text, "Classes/ui/panel/shenmiao/TempleCatchHorse " text

const char* const kCatchPlate = "image/ui/common/disable/bg_007.png";

// Prices stay text because they are shown and put into the question as they are; amount turns them
// into numbers only for comparison.
struct Price {
    const char* coin;
    const char* dollar;
};
// The row index is the quality digit: quality "2" costs 160000 coin or 640 dollar. Row 0 holds "0"
// and not an empty text, so such a horse is still on offer.
constexpr Price kPrices[] = {{"0", "0"},           {"40000", "80"},     {"160000", "640"},
                             {"640000", "6400"},   {"1280000", "12800"}, {"2560000", "25600"}};

// Whether `quality` names a row of the price table: one decimal digit 0 to 5.
bool priced(const std::string& quality, int* row) {
    // The size is tested first, so "", "12" and "6" all fail and the caller's row stays untouched.
    if (quality.size() != 1 || quality[0] < '0' || quality[0] > '5') return false;
    *row = quality[0] - '0';
    return true;
}

int64_t amount(const std::string& text) { return engine::c_atol(text.c_str()); }

}  // namespace

TempleCatchHorse* TempleCatchHorse::create() { return panelCreate<TempleCatchHorse>(); }

TempleCatchHorse::~TempleCatchHorse() {
    if (m_pHorse != nullptr) m_pHorse->release();
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    textures->removeTextureForKey(kCatchPlate);
    // Must come before releaseMembers, since the texture is reached through m_sIcon.
    if (m_sIcon != nullptr && m_sIcon->getTexture() != nullptr) textures->removeTexture(m_sIcon->getTexture());
    toolkit::releaseMembers({m_pInfo, m_pMenu, m_pLeftBtn, m_pRightBtn, m_sIconBG, m_sIcon, m_lTalentLabel, m_sQuality,
                             m_lName, m_lLeftLabel, m_lRightLabel});
}

std::string TempleCatchHorse::getCapturePrice(int kind, const std::string& quality) {
    int row = 0;
    // An empty text means no price, the same sign the buttons read as no offer. Any kind other
    // than 0 gives the dollar price.
    if (!priced(quality, &row)) return std::string();
    return kind == 0 ? kPrices[row].coin : kPrices[row].dollar;
}

bool TempleCatchHorse::init() {
    if (!TipLayer::init(0)) return false;
    temple::loadSheet();
    setTouchEnabled(true);
    // Both entries are addresses of members that are still null; the nodes are bound later and
    // looked up when the priority is applied.
    m_chain.add(&m_pInfo, -1);
    m_chain.add(&m_pMenu, -2);
    // The handlers are in place before any button can ask. Each is found again by the id that
    // callBackRightBtn passes to ask.
    m_questions.on(kAskTopUp, [] {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIChangeToRecharge");
    });
    m_questions.on(kAskConfirm, [this] { sendCapture(true); });
    return true;
}

bool TempleCatchHorse::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, CATCH_MEMBER("m_pInfo"), node, m_pInfo) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_pMenu"), node, m_pMenu) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_pLeftBtn"), node, m_pLeftBtn) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_pRightBtn"), node, m_pRightBtn) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_sIconBG"), node, m_sIconBG) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_sIcon"), node, m_sIcon) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_lTalentLabel"), node, m_lTalentLabel) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_sQuality"), node, m_sQuality) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_lName"), node, m_lName) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_lLeftLabel"), node, m_lLeftLabel) ||
           toolkit::bindMember(name, CATCH_MEMBER("m_lRightLabel"), node, m_lRightLabel);
}

engine::SEL_MenuHandler TempleCatchHorse::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    // Tested before the name is read, so items meant for another owner are declined. Closing is
    // not resolved here; it comes from the frame set up in onNodeLoaded.
    if (target != this) return nullptr;
    const std::string selector = name;
    if (selector == "callBackLeftBtn") return menu_selector(TempleCatchHorse::callBackLeftBtn);
    if (selector == "callBackRightBtn") return menu_selector(TempleCatchHorse::callBackRightBtn);
    if (selector == "callBackInfo") return menu_selector(TempleCatchHorse::callBackInfo);
    return nullptr;
}

void TempleCatchHorse::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(562, 552);
    frame.buttonMode = 0;
    frame.titleFrame = "ft_shendian_013.png";
    // Only the close action is given to the frame, because the two pay buttons belong to the
    // pop-up's own layout.
    frame.close = {this, menu_selector(TempleCatchHorse::close)};
    screenkit::applyFrame(m_pInfo, frame);
}

void TempleCatchHorse::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    m_chain.apply(priority);
}

void TempleCatchHorse::offerNothing(const char* why) {
    CCLog("temple: no capture offered: %s", why);
    // Clearing the texts matters more than disabling the buttons: sendCapture can also be reached
    // from a question that is already open, and there the empty price stops it.
    m_coinPrice.clear();
    m_dollarPrice.clear();
    if (m_pLeftBtn != nullptr) m_pLeftBtn->setEnabled(false);
    if (m_pRightBtn != nullptr) m_pRightBtn->setEnabled(false);
}

void TempleCatchHorse::setHorseData(int horseTemplateId, int) {
    char id[16];
    std::snprintf(id, sizeof id, "%d", horseTemplateId);
    // The pop-up owns the reference createHorse returns, so the previous horse is released here
    // and the last one in the destructor. After a failed creation m_pHorse is null, which
    // callBackInfo allows for.
    if (m_pHorse != nullptr) m_pHorse->release();
    m_pHorse = HorseManager::getInstance()->createHorse(id, 0);
    if (m_pHorse == nullptr) {
        offerNothing("the horse table has no such horse");
        return;
    }
    if (m_lName != nullptr) m_lName->setString(m_pHorse->name.c_str());
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    const std::string picture = GameHelper::getCharacterImage(1, m_pHorse->code, "image/element/character/renwu/");
    // A picture that is not loaded leaves the sprite as it is; the horse can still be offered.
    if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(picture.c_str())) {
        if (m_sIcon != nullptr) m_sIcon->initWithSpriteFrame(frame);
    }
    const std::string quality = m_pHorse->quality;
    if (m_sIconBG != nullptr) {
        if (engine::CCSprite* ground = engine::CCSprite::createWithSpriteFrameName(
                GameHelper::getQualityBgFromString(quality).c_str())) {
            m_sIconBG->setNormalImage(ground);
        }
    }
    int talents = 0;
    for (const std::string& genius : m_pHorse->geniusids) {
        // Only ids above 0 count as talents, so "12", "0" and "7" with a maximum of "4" show
        // "2/4".
        if (engine::c_atoi(genius.c_str()) > 0) ++talents;
    }
    if (m_lTalentLabel != nullptr) {
        m_lTalentLabel->setString((std::to_string(talents) + "/" + m_pHorse->geniusMaxNumber).c_str());
    }
    if (m_sQuality != nullptr) {
        if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(GameHelper::getQualityBg27(quality).c_str())) {
            m_sQuality->initWithSpriteFrame(frame);
        }
    }
    int row = 0;
    // By now the name, picture and talents are filled in, so a horse without a price is still
    // shown, only with both buttons off.
    if (!priced(quality, &row)) {
        offerNothing("the horse's quality has no price");
        return;
    }
    m_coinPrice = getCapturePrice(0, quality);
    m_dollarPrice = getCapturePrice(1, quality);
    // Needed when the pop-up is filled again, since an earlier horse without a price may have
    // switched the buttons off.
    if (m_pLeftBtn != nullptr) m_pLeftBtn->setEnabled(true);
    if (m_pRightBtn != nullptr) m_pRightBtn->setEnabled(true);
    GameHelper::setBigNumberText(m_lLeftLabel, m_coinPrice, 1);
    GameHelper::setBigNumberText(m_lRightLabel, m_dollarPrice, 1);
}

void TempleCatchHorse::sendCapture(bool dollar) {
    // One price is enough to test even for a dollar payment, because the two are set and cleared
    // together.
    if (m_coinPrice.empty()) return;  // nothing offered
    // close may drop the last reference, so the pop-up holds itself until the end. The release
    // must stay last.
    retain();
    screenkit::Command("CaptureDefeatedHorse").flag(dollar).send(false);
    close();
    release();
}

void TempleCatchHorse::callBackLeftBtn(CCObject*) {
    if (m_coinPrice.empty()) return;
    Person* person = PersonManager::getInstance()->getPerson();
    // A balance equal to the price is enough: 40000 coin buys at 40000. No player counts as too
    // little, and the pop-up stays open behind the notice.
    if (person == nullptr || amount(person->coin) < amount(m_coinPrice)) {
        MessageBoxManager::getInstance()->show(LangMgr::getInstance()->getText(380).c_str(), 0, nullptr, true, false);
        return;
    }
    sendCapture(false);
}

void TempleCatchHorse::callBackRightBtn(CCObject*) {
    if (m_dollarPrice.empty()) return;
    Person* person = PersonManager::getInstance()->getPerson();
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    // The shortage is settled before anything else, so neither guide mode nor the confirmation is
    // reached with too little dollar; the player is offered the top-up instead.
    if (person == nullptr || amount(person->dollar) < amount(m_dollarPrice)) {
        m_questions.ask(kAskTopUp, LangMgr::getInstance()->getText(270).c_str(), 1, true, false);
        boxes->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png", "ft_normal_078.png");
        return;
    }
    // In guide mode the capture goes out without the confirming question.
    if (GameInfo::getInstance()->isGuideMode()) {
        sendCapture(true);
        return;
    }
    LangMgr* lang = LangMgr::getInstance();
    // m_pHorse cannot be null here: a non-empty dollar price is stored only after the horse was
    // created, and a failed creation clears it.
    const std::string question = lang->getText(632) + m_dollarPrice + lang->getText(634) + m_pHorse->name + "?";
    m_questions.ask(kAskConfirm, question.c_str(), 1, true, false);
    boxes->setMsgLabel("ft_xitong_204.png", "ft_normal_128.png", "ft_normal_078.png");
}

void TempleCatchHorse::callBackInfo(CCObject*) {
    // Null until setHorseData has succeeded in creating a horse, and again after a failed attempt.
    if (m_pHorse == nullptr) return;
    GameHelper::showTemplateInfo(8, m_pHorse->typeID, 2);
}

// Sends nothing, so leaving through the frame gives up the offer. Removal can destroy the pop-up,
// hence the retain in sendCapture.
void TempleCatchHorse::close(CCObject*) { removeFromParentAndCleanup(true); }
