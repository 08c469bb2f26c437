/*
 * Shows the talents of one mount and lets the player refresh a chosen talent or activate the next
 * open slot. onEnter takes the mount's id from GameInfo; the pop-up keeps just that id and looks
 * the mount up again for each update and press. A press goes through its checks, may raise a
 * question through m_questions, and ends in sendRefresh or sendActivation; a notification later
 * redraws the rows. Two numberings meet here: talent slots run from 0 to 4, while buttons and the
 * selection use rows 0 to 3, where row is slot minus 1.
 */
#include "Classes/ui/panel/horse/HorseTalentInfo.h"

#include <cstring>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/GearHosts.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

#define TALENT_MEMBER(text) text, "Classes/ui/panel/horse/HorseTalentInfo " text
#define TALENT_BIND(member, text) toolkit::bindMember(name, TALENT_MEMBER(text), node, member)

namespace {

const char* const kTalentInfoSource = "Classes/ui/panel/horse/HorseTalentInfo";
// Adding and removing the observer must use the same name, so both take it from here.
const char* const kTalentsUpdated = "UIUpdateActiveHorseGenius";
// The size limit given to formatText for the two counter captions.
constexpr size_t kTalentTextBytes = 100;
// An empty open slot's text colour in this pop-up.
constexpr ccColor3B kTalentEmptyColour = {40, 36, 35};
// The quality a talent needs before its refresh is asked about.
constexpr int kPreciousQuality = 4;

}  // namespace

HorseTalentInfo* HorseTalentInfo::create() {
    auto* info = new HorseTalentInfo();
    // Nothing else holds the object yet, so a failed init deletes it directly. On success it is
    // autoreleased, and the caller must add it to a parent or retain it.
    if (!info->init()) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

HorseTalentInfo::HorseTalentInfo() {
    // Each question code is tied here to the action its OK runs, so the press handlers only have
    // to name the question.
    m_questions.on(TopUp, [] {
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UIChangeToRecharge", nullptr);
    });
    m_questions.on(Activate, [this] { sendActivation(); });
    // The send methods look up the mount again, since it may have changed hands while the question
    // was open.
    m_questions.on(FreeRefresh, [this] { sendRefresh(false); });
    m_questions.on(PaidRefresh, [this] { sendRefresh(true); });
}

HorseTalentInfo::~HorseTalentInfo() {
    toolkit::releaseMembers({m_sIconBG, m_sIcon, m_lName, m_lLvFont, m_lTalentLabel, m_lAddType, m_lMagicFont,
                             m_lTimesLabel, m_pMenu, m_pLeftBtn, m_pRightBtn, m_pMidBtn, m_lSpecialCost, m_sQuality,
                             m_lInterfereCount, m_pInfo, m_pBottonMenu, m_sSelectSprite});
    // Two loops because the arrays differ in size: four rows have buttons, while five slots have a
    // text and a quality picture.
    for (int i = 0; i < 4; ++i) {
        toolkit::releaseMembers({m_sTalentSelected[i], m_pTalentSelectBtn[i], m_pActiveBtn[i], m_lBtnFont[i]});
    }
    for (int i = 0; i < 5; ++i) toolkit::releaseMembers({m_lTalentDes[i], m_start[i]});
}

bool HorseTalentInfo::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    // -1 means no row is chosen yet; both refresh buttons refuse on a negative value.
    m_nSelectedTalent = -1;
    m_owner.set(nullptr);
    return true;
}

void HorseTalentInfo::onEnter() {
    // Registered on entering and removed in onExit, so the pair stays balanced if the pop-up
    // enters again.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(HorseTalentInfo::onTalentsUpdated), kTalentsUpdated, nullptr);
    CCLayer::onEnter();
    Person* person = PersonManager::getInstance()->getPerson();
    const std::string& id = GameInfo::getInstance()->getTalentHorseId();
    HorseOne* horse = person != nullptr ? person->findHorseById(id) : nullptr;
    if (horse != nullptr) {
        setHorseOne(horse);
    } else {
        // The pop-up keeps the blanks of its file; only its close buttons act.
        m_horseId = id;
        CCLog("HorseTalentInfo: the player holds no mount %s", id.c_str());
        // Keeps later updates and presses from logging the same missing mount again.
        m_bNoHorseLogged = true;
    }
}

void HorseTalentInfo::onExit() {
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kTalentsUpdated);
    CCLayer::onExit();
}

void HorseTalentInfo::registerWithTouchDispatcher() {
    // The last argument makes the layer swallow the touches it claims, and ccTouchBegan claims
    // every one, so nothing served after this layer reacts while the pop-up is open.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    CCLog("registerWithTouchDispatcher touchPRO==%d", getTouchPriority());
}

bool HorseTalentInfo::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

bool HorseTalentInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The chain stops at the first binding that accepts the name. Among the indexed groups m_start
    // passes 1 where the others pass 0.
    return TALENT_BIND(m_sIconBG, "m_sIconBG") || TALENT_BIND(m_sIcon, "m_sIcon") || TALENT_BIND(m_lName, "m_lName") ||
           TALENT_BIND(m_lLvFont, "m_lLvFont") || TALENT_BIND(m_lTalentLabel, "m_lTalentLabel") ||
           TALENT_BIND(m_lAddType, "m_lAddType") || TALENT_BIND(m_lMagicFont, "m_lMagicFont") ||
           TALENT_BIND(m_lTimesLabel, "m_lTimesLabel") || TALENT_BIND(m_pMenu, "m_pMenu") ||
           TALENT_BIND(m_pLeftBtn, "m_pLeftBtn") || TALENT_BIND(m_pRightBtn, "m_pRightBtn") ||
           TALENT_BIND(m_pMidBtn, "m_pMidBtn") || TALENT_BIND(m_lSpecialCost, "m_lSpecialCost") ||
           TALENT_BIND(m_sQuality, "m_sQuality") || TALENT_BIND(m_lInterfereCount, "m_lInterfereCount") ||
           TALENT_BIND(m_pInfo, "m_pInfo") || TALENT_BIND(m_pBottonMenu, "m_pBottonMenu") ||
           TALENT_BIND(m_sSelectSprite, "m_sSelectSprite") ||
           gear::bindIndexed(name, "m_lTalentDes", 0, kTalentInfoSource, node, m_lTalentDes) ||
           gear::bindIndexed(name, "m_sTalentSelected", 0, kTalentInfoSource, node, m_sTalentSelected) ||
           gear::bindIndexed(name, "m_pTalentSelectBtn", 0, kTalentInfoSource, node, m_pTalentSelectBtn) ||
           gear::bindIndexed(name, "m_pActiveBtn", 0, kTalentInfoSource, node, m_pActiveBtn) ||
           gear::bindIndexed(name, "m_lBtnFont", 0, kTalentInfoSource, node, m_lBtnFont) ||
           gear::bindIndexed(name, "m_start", 1, kTalentInfoSource, node, m_start);
}

// Only names used by the layout file are resolved here. callBackClose is missing because
// onNodeLoaded attaches it to the frame directly.
SEL_MenuHandler HorseTalentInfo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackLeftBtn") == 0) return menu_selector(HorseTalentInfo::callBackLeftBtn);
    if (std::strcmp(name, "callBackRightBtn") == 0) return menu_selector(HorseTalentInfo::callBackRightBtn);
    if (std::strcmp(name, "callBackMinBtn") == 0) return menu_selector(HorseTalentInfo::callBackMinBtn);
    if (std::strcmp(name, "callBackActive") == 0) return menu_selector(HorseTalentInfo::callBackActive);
    if (std::strcmp(name, "callBackTalentSelect") == 0) return menu_selector(HorseTalentInfo::callBackTalentSelect);
    return nullptr;
}

extension::SEL_CCControlHandler HorseTalentInfo::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void HorseTalentInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    // Both menus must be served before the layer itself, which would otherwise swallow the touches
    // meant for their buttons.
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(kMenuPriority);
    if (m_pBottonMenu != nullptr) m_pBottonMenu->setTouchPriority(kMenuPriority);
    // The label takes the same constant that callBackRightBtn checks, so the price shown and the
    // price tested cannot drift apart.
    gear::setText(m_lSpecialCost, std::to_string(kPaidRefreshPrice));
    // The marker stays hidden until setSelectedTalent places it on a row.
    gear::setVisible(m_sSelectSprite, false);
    if (m_pInfo != nullptr) {
        m_pInfo->setTitle("ft_060.png", true);
        m_pInfo->setBtnMode(0);
        m_pInfo->setPopupSize(CCSize(586, 850));
        // A text names no frame: the title image above stays.
        const std::string title = LangMgr::getInstance()->getText(277);
        m_pInfo->setTitle(title.c_str(), true);
        m_pInfo->setSubTitle("", false);
        m_pInfo->setBtnCallBack(3, this, menu_selector(HorseTalentInfo::callBackClose));
    }
}

// A node that is not a CCPanel is stored as null, just like a null argument.
void HorseTalentInfo::setOwnerPanel(CCNode* panel) { m_owner.set(dynamic_cast<CCPanel*>(panel)); }

// Looks the mount up by id on each call instead of keeping a pointer, because the player's list
// may drop the mount while the pop-up is open. Use the result only within the current call.
HorseOne* HorseTalentInfo::currentHorse() {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr && !m_horseId.empty() ? person->findHorseById(m_horseId) : nullptr;
}

void HorseTalentInfo::setHorseOne(HorseOne* horse) {
    if (horse == nullptr) return;
    // Must be set before updateTalents, which finds the mount through this id.
    m_horseId = horse->id;
    gear::setText(m_lName, horse->name);
    gear::setFrame(m_sIconBG, GameHelper::getQualityBgFromString(horse->quality));
    screenkit::setFrameFirstOf(m_sIcon, gear::iconChain(horse->code, {}));
    screenkit::setDigits(m_lLvFont, horse->level, 1);
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(horse->quality));
    gear::setText(m_lMagicFont, "+" + horse->magic);
    updateTalents();
}

void HorseTalentInfo::onTalentsUpdated(CCObject*) { updateTalents(); }

void HorseTalentInfo::updateTalents() {
    HorseOne* horse = currentHorse();
    if (horse == nullptr) {
        if (!m_bNoHorseLogged) CCLog("HorseTalentInfo: the player holds no mount %s", m_horseId.c_str());
        m_bNoHorseLogged = true;
        return;
    }
    const int filled = gear::filledTalentCount(horse->geniusids);
    // With two talents filled and a maximum of "4" the label reads "2/4".
    gear::setText(m_lTalentLabel, std::to_string(filled) + "/" + horse->geniusMaxNumber);
    const int open = gear::number(horse->geniusMaxNumber);
    // All five slots are visited, even those beyond the open count, because locked rows must have
    // their buttons hidden.
    for (int slot = 0; slot < 5; ++slot) {
        fillTalentRow(slot, horse->geniusids[static_cast<size_t>(slot)], filled, open);
    }
    // The two counters belong to the player and not to the mount, so they are read separately.
    Person* person = PersonManager::getInstance()->getPerson();
    LangMgr* lang = LangMgr::getInstance();
    if (person != nullptr) {
        gear::setText(m_lTimesLabel, lang->formatText(25, "d", kTalentTextBytes, person->gettodayrefreshhorsegeniuscount()));
        gear::setText(m_lInterfereCount,
                      lang->formatText(249, "d", kTalentTextBytes, person->gethorsegeniusinterferecount()));
    }
}

void HorseTalentInfo::fillTalentRow(int slot, const std::string& talentId, int filled, int open) {
    // Slot 0, the innate talent, has no buttons, selection frame or caption.
    const int row = slot - 1;
    // Slot 3 uses row 2 and slot 4 uses row 3. Slot 0 gives row -1, which must not index these
    // four-entry arrays, so its pointers are null.
    CCMenuItemImage* select = valid(row) ? m_pTalentSelectBtn[row] : nullptr;
    CCSprite* frame = valid(row) ? m_sTalentSelected[row] : nullptr;
    CCMenuItemImage* activate = valid(row) ? m_pActiveBtn[row] : nullptr;
    CCSprite* caption = valid(row) ? m_lBtnFont[row] : nullptr;
    // These two arrays have five entries and are indexed by the slot itself.
    CCSprite* quality = m_start[slot];
    CCLabelTTF* text = m_lTalentDes[slot];

    const gear::TalentSlot look = gear::describeTalentSlot(talentId, slot, open, kTalentEmptyColour, true);
    switch (look.state) {
        case gear::SlotState::Unknown:
            // Leaves before the text is written, so the row keeps all it showed before.
            return;
        case gear::SlotState::Locked:
            // The casts give the braced list one common element type, which the loop needs.
            for (CCNode* node : {static_cast<CCNode*>(select), static_cast<CCNode*>(frame),
                                 static_cast<CCNode*>(activate), static_cast<CCNode*>(caption),
                                 static_cast<CCNode*>(quality)}) {
                gear::setVisible(node, false);
            }
            break;
        case gear::SlotState::Empty:
            gear::setVisible(select, false);
            gear::setVisible(frame, false);
            // Only the first empty slot offers activation. With slots 0 and 1 filled the count is
            // 2, so slot 2 shows the button and slot 3 does not.
            gear::setVisible(activate, slot == filled);
            gear::setVisible(caption, slot == filled);
            gear::setVisible(quality, false);
            break;
        case gear::SlotState::Filled: {
            gear::setVisible(select, true);
            gear::setVisible(frame, true);
            gear::setVisible(activate, false);
            gear::setVisible(caption, false);
            // The talent pointer is read in this state only.
            const int q = gear::number(look.talent->quality);
            if (quality != nullptr) {
                // Quality 4 gives "bg_045.png". The sum is done in 64 bits so that adding 1 to the
                // largest int cannot overflow.
                gear::setFrame(quality, "bg_04" + std::to_string(static_cast<int64_t>(q) + 1) + ".png");
                quality->setVisible(true);
                // Anchored at the bottom centre, so pictures of different sizes stand on the same
                // spot.
                quality->setAnchorPoint(CCPoint(0.5f, 0));
            }
            break;
        }
    }
    if (text != nullptr) {
        text->setString(look.text.c_str());
        text->setColor(look.colour);
    }
}

// Despite its name the argument is a row from 0 to 3, the numbering of the selection frames.
void HorseTalentInfo::setSelectedTalent(int slot) {
    m_nSelectedTalent = slot;
    // The marker falls back to the origin when the row is out of range or its frame was not bound.
    // Positions are relative to the parent, so marker and frames need the same parent space to
    // line up.
    CCPoint position(0, 0);
    if (valid(slot) && m_sTalentSelected[slot] != nullptr) position = m_sTalentSelected[slot]->getPosition();
    if (m_sSelectSprite != nullptr) {
        m_sSelectSprite->setVisible(true);
        m_sSelectSprite->setPosition(position);
    }
}

// The common first step of the press handlers and send methods. It shares its log flag with
// updateTalents, so a missing mount is not reported by both.
HorseOne* HorseTalentInfo::horseForPress() {
    HorseOne* horse = currentHorse();
    if (horse == nullptr) {
        if (!m_bNoHorseLogged) CCLog("HorseTalentInfo: the player holds no mount %s", m_horseId.c_str());
        m_bNoHorseLogged = true;
    }
    return horse;
}

// Writes the quality only when it returns true. It fails without a chosen row or when the talent
// table does not know the slot's id.
bool HorseTalentInfo::selectedTalentQuality(HorseOne* horse, int* quality) {
    if (!valid(m_nSelectedTalent)) {
        CCLog("HorseTalentInfo: no talent slot %d", m_nSelectedTalent);
        return false;
    }
    // Row 2 reads entry 3. Because of the added 1, the innate talent in entry 0 cannot be picked.
    const std::string& id = horse->geniusids[static_cast<size_t>(m_nSelectedTalent) + 1];
    Talent* talent = TalentManager::getInstance()->getTalentData(id);
    if (talent == nullptr) {
        CCLog("HorseTalentInfo: the talent table has no talent %s; nothing refreshed", id.c_str());
        return false;
    }
    *quality = gear::number(talent->quality);
    return true;
}

// The captions are set after the question is up, the same order as in HorsePanel::askSellHorse.
void HorseTalentInfo::ask(Question question, int textId, const char* head, const char* first) {
    const std::string text = LangMgr::getInstance()->getText(textId);
    m_questions.ask(question, text.c_str(), 1, true, false);
    MessageBoxManager::getInstance()->setMsgLabel(head, first, "ft_normal_078.png");
}

// The free refresh. It needs a mount, a chosen row and a free try, in that order, and the first
// check that fails ends the press with nothing sent.
void HorseTalentInfo::callBackLeftBtn(CCObject*) {
    HorseOne* horse = horseForPress();
    if (horse == nullptr) return;
    if (m_nSelectedTalent < 0) {
        screenkit::refuse(180);
        return;
    }
    Person* person = PersonManager::getInstance()->getPerson();
    // The count is what is left for today and not what was used, so 0 refuses.
    if (person == nullptr || person->gettodayrefreshhorsegeniuscount() < 1) {
        screenkit::refuse(567);
        return;
    }
    int quality = 0;
    if (!selectedTalentQuality(horse, &quality)) return;
    // Quality 4 and above asks first, because a refresh puts the present talent at stake; quality
    // 3 is sent at once.
    if (quality >= kPreciousQuality) {
        ask(FreeRefresh, 576, "ft_xitong_201.png", "ft_normal_128.png");
        return;
    }
    sendRefresh(false);
}

void HorseTalentInfo::callBackRightBtn(CCObject*) {
    HorseOne* horse = horseForPress();
    if (horse == nullptr) return;
    if (m_nSelectedTalent < 0) {
        screenkit::refuse(180);
        return;
    }
    // Money is checked before the talent's quality, so a player who cannot pay gets the top-up
    // question and not the one about a precious talent.
    if (!screenkit::Gate().canAfford(screenkit::Currency::Dollar, kPaidRefreshPrice)) {
        ask(TopUp, 270, "ft_xitong_202.png", "ft_normal_079.png");
        return;
    }
    int quality = 0;
    if (!selectedTalentQuality(horse, &quality)) return;
    if (quality >= kPreciousQuality) {
        ask(PaidRefresh, 576, "ft_xitong_201.png", "ft_normal_128.png");
        return;
    }
    sendRefresh(true);
}

void HorseTalentInfo::callBackActive(CCObject* sender) {
    if (horseForPress() == nullptr) return;
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    if (!screenkit::Gate().canAfford(screenkit::Currency::Dollar, kActivationPrice)) {
        ask(TopUp, 270, "ft_xitong_202.png", "ft_normal_079.png");
        return;
    }
    // The tag is the button's row, so tag 2 stores slot 3. It is stored before the question
    // because sendActivation reads it only after OK.
    setActivateIndex(item->getTag() + 1);
    ask(Activate, 267, "ft_xitong_206.png", "ft_normal_128.png");
}

void HorseTalentInfo::callBackTalentSelect(CCObject* sender) {
    if (horseForPress() == nullptr) return;
    // A sender that is not a node leaves the selection as it was.
    if (auto* item = dynamic_cast<CCNode*>(sender)) setSelectedTalent(item->getTag());
}

// The message box reports OK here, and m_questions runs the action registered for the question
// that was asked.
void HorseTalentInfo::msgBoxCallBackOK(CCObject*) { m_questions.answerOk(); }

void HorseTalentInfo::sendRefresh(bool paid) {
    HorseOne* horse = horseForPress();
    if (horse == nullptr) return;
    // Checked again here because a row of -1 would otherwise be sent as slot 0, the innate talent.
    if (!valid(m_nSelectedTalent)) {
        CCLog("HorseTalentInfo: no talent slot %d to refresh", m_nSelectedTalent);
        return;
    }
    // The row becomes a talent slot again: a paid refresh of row 0 sends the mount's id, 1 and a
    // true flag.
    screenkit::Command("RefreshHorseGenius").id(horse->id).num(m_nSelectedTalent + 1).flag(paid).send();
}

void HorseTalentInfo::sendActivation() {
    HorseOne* horse = horseForPress();
    if (horse == nullptr) return;
    // The mount list reloads after an activation, so its offset is saved before the command goes
    // out. An owner that is gone or is not a HorseListHost is skipped, and the command is still
    // sent.
    if (CCPanel* owner = m_owner.reachable()) {
        if (auto* host = dynamic_cast<HorseListHost*>(owner)) host->saveListOffset();
    }
    screenkit::Command("ActivateHorseGenius").id(horse->id).num(m_nActivateIndex).send();
}

void HorseTalentInfo::close() {
    // Removing the pop-up may drop its last reference while the button's callback is still running
    // on it.
    gear::holdToFrameEnd(this);
    removeFromParentAndCleanup(true);
}

void HorseTalentInfo::callBackMinBtn(CCObject*) { close(); }

void HorseTalentInfo::callBackClose(CCObject*) { close(); }
