/*
 * Shows the player being worshipped, the worship button and the time left until the duel hall's
 * status is asked for again. The scene loader binds the nodes, then onEnter registers for the
 * worship reply and updateView draws the status held by LundaoManager. A one-second timer counts
 * that status's end time down and sends "GetLundaoStatus" at zero; the hub's handler then swaps
 * this page or calls updateView again. Pressing the button changes the shared status at once, and
 * its look follows with the reply.
 */
#include "Classes/ui/panel/lilan/NewPVP/PVPCanbaiPanel.h"

#include <cstring>
#include <ctime>
#include <string>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouch.h"

using engine::CCNode;
using engine::CCObject;

// Yields two arguments from one literal, the bare member name and the same name behind the class
// path: "m_pMenu" gives "m_pMenu" and "Classes/ui/panel/lilan/NewPVP/PVPCanbaiPanel m_pMenu".
#define CANBAI_MEMBER(text) text, "Classes/ui/panel/lilan/NewPVP/PVPCanbaiPanel " text

namespace {

const char* const kWorshipFigureFolder = "image/element/character/renwu/";
const char* const kWorshipFallbackCode = "friend010";
const char* const kWorshipAdmired = "UIUpdateAdmireLundao";
constexpr size_t kWorshipTimeBytes = 100;

}  // namespace

PVPCanbaiPanel* PVPCanbaiPanel::create() {
    return panelCreate<PVPCanbaiPanel>();
}

PVPCanbaiPanel::~PVPCanbaiPanel() {
    CCLog("PVPCanbaiPanel进入西沟");
    // The status belongs to LundaoManager, so the pointer is cleared and not released, unlike the
    // bound nodes below.
    m_pStatusData = nullptr;
    m_figure.releaseAll();
    toolkit::releaseMembers({m_pMenu, m_pIconBtn, m_pAdmireBtn, m_sIconSprite, m_lHourLabel, nameNode, m_sBtnFont});
    if (m_bCountdown) unschedule(schedule_selector(PVPCanbaiPanel::countDown));
}

bool PVPCanbaiPanel::init() {
    if (!CCPanel::init()) return false;
    setPageType(kPageType);
    setPanelTouchPriority(-512);
    return true;
}

void PVPCanbaiPanel::onEnter() {
    PanelCell::onEnter();
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(PVPCanbaiPanel::onAdmireUpdated), kWorshipAdmired, nullptr);
    // Drawing on entry picks up whatever changed in the status while the page was off stage.
    updateView();
}

void PVPCanbaiPanel::onExit() {
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kWorshipAdmired);
    PanelCell::onExit();
}

bool PVPCanbaiPanel::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    beginTouchAt(touch->getLocation());
    return true;
}

bool PVPCanbaiPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base class gets the first try at a name. After that the chain stops at the first member
    // that accepts it, and false reports a name nobody here took.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, CANBAI_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(name, CANBAI_MEMBER("m_pIconBtn"), node, m_pIconBtn) ||
           bindMember(name, CANBAI_MEMBER("m_pAdmireBtn"), node, m_pAdmireBtn) ||
           bindMember(name, CANBAI_MEMBER("m_sIconSprite"), node, m_sIconSprite) ||
           bindMember(name, CANBAI_MEMBER("m_lHourLabel"), node, m_lHourLabel) ||
           bindMember(name, CANBAI_MEMBER("nameNode"), node, nameNode) ||
           bindMember(name, CANBAI_MEMBER("m_sBtnFont"), node, m_sBtnFont);
}

engine::SEL_MenuHandler PVPCanbaiPanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(PVPCanbaiPanel::callBackIconBtn);
    if (std::strcmp(name, "callBackCanbaiBtn") == 0) return menu_selector(PVPCanbaiPanel::callBackCanbaiBtn);
    return nullptr;
}

void PVPCanbaiPanel::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // Puts a zero time in the label for the start; updateView does not write the time, so it stays
    // until the first tick of countDown.
    showTime(0);
}

// Gives null while nameNode is unbound or when the tagged child is not a label, so callers must
// check the result.
engine::CCLabelTTF* PVPCanbaiPanel::getNameLabel() const {
    return nameNode != nullptr ? dynamic_cast<engine::CCLabelTTF*>(nameNode->getChildByTag(kNameTag)) : nullptr;
}

engine::CCLabelTTF* PVPCanbaiPanel::getLevelLabel() const {
    return nameNode != nullptr ? dynamic_cast<engine::CCLabelTTF*>(nameNode->getChildByTag(kLevelTag)) : nullptr;
}

// Treats a duration as seconds since the epoch and lets gmtime_r split it, which no local time
// zone can shift: 3725 becomes 1 hour, 2 minutes, 5 seconds. Negative input counts as 0.
std::string PVPCanbaiPanel::timeText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&when, &parts);
    return LangMgr::getInstance()->formatText(kTimeText, "ddd", kWorshipTimeBytes, parts.tm_hour, parts.tm_min,
                                              parts.tm_sec);
}

void PVPCanbaiPanel::showTime(int64_t seconds) {
    if (m_lHourLabel != nullptr) m_lHourLabel->setString(timeText(seconds).c_str());
}

void PVPCanbaiPanel::updateView() {
    LundaoStatusData* status = LundaoManager::getInstance()->getStatusData();
    // countDown works on this pointer, so it is renewed on each update, a null included; with null
    // the ticks do nothing. Without a player the old name and figure stay, but button and timer
    // are still brought up to date.
    m_pStatusData = status;
    if (status == nullptr) return;
    OtherPlayerData* player = status->getOtherPlayer();
    if (player != nullptr) {
        // The name comes from the server: shown as text only.
        showName(player->getName(), std::to_string(player->getLevel()));
        showFigure(player->getActortypeid());
    }
    setAdmireState(status->getCanadmire());
    // The end time is a number of seconds remaining, not a moment on the clock; 0 or less starts
    // no timer.
    if (status->getEndtime() > 0) {
        scheduleWithInterval(schedule_selector(PVPCanbaiPanel::countDown), 1.0f);
        m_bCountdown = true;
    }
}

void PVPCanbaiPanel::showName(const std::string& name, const std::string& level) {
    engine::CCLabelTTF* nameLabel = getNameLabel();
    engine::CCLabelTTF* levelLabel = getLevelLabel();
    float width = 0;
    if (nameLabel != nullptr) {
        // The text must be set before the width is read, because the level label is placed where
        // the name ends.
        GameHelper::setServerText(nameLabel, name);
        nameLabel->setPosition(engine::CCPoint(0, 23));
        width += nameLabel->getContentSize().width;
    }
    if (levelLabel != nullptr) {
        levelLabel->setString((" Lv." + level).c_str());
        // A name 80 wide puts the level at x 80; with a level text 40 wide, nameNode becomes 120
        // wide below. Without a name label the level starts at 0.
        levelLabel->setPosition(engine::CCPoint(nameLabel != nullptr ? nameLabel->getContentSize().width : 0, 23));
        width += levelLabel->getContentSize().width;
    }
    if (nameNode != nullptr) nameNode->setContentSize(engine::CCSize(static_cast<float>(static_cast<int>(width)), 46));
}

void PVPCanbaiPanel::showFigure(int64_t actorTemplateId) {
    if (m_sIconSprite == nullptr) return;
    Character* figure = PersonManager::getInstance()->createNpc(std::to_string(actorTemplateId), 0);
    if (figure == nullptr) return;
    // A code from the tables could name a path outside the figures: isFileExist refuses such a
    // name, and the fallback figure shows.
    std::string file = GameHelper::getCharacterImage(0, figure->code, kWorshipFigureFolder);
    // This method has to release the character it created, and does so only after its code has
    // been used to build the file name.
    figure->release();
    if (!GameHelper::isFileExist(file)) file = GameHelper::getCharacterImage(0, kWorshipFallbackCode, kWorshipFigureFolder);
    m_figure.replace(file);
    // initWithFile sets the sprite up afresh, its anchor included, so the placement from the scene
    // file is saved first and put back afterwards.
    const engine::CCPoint position = m_sIconSprite->getPosition();
    const engine::CCPoint anchor = m_sIconSprite->getAnchorPoint();
    m_sIconSprite->initWithFile(file.c_str());
    m_sIconSprite->setAnchorPoint(anchor);
    m_sIconSprite->setPosition(position);
    m_sFigureFile = file;
}

// Changes the pictures only. The button can still be pressed when worship is not allowed, and
// callBackCanbaiBtn then answers with the refusal. In that state both button pictures are the
// same, so a press shows no change; a frame that is not found leaves the old picture.
void PVPCanbaiPanel::setAdmireState(bool mayWorship) {
    const char* normal = mayWorship ? "bt_normal_020.png" : "bt_disable_020.png";
    const char* pressed = mayWorship ? "bt_down_020.png" : "bt_disable_020.png";
    const char* caption = mayWorship ? "ft_normal_071.png" : "ft_shenbei_006.png";
    if (m_pAdmireBtn != nullptr) {
        if (engine::CCSpriteFrame* frame = screenkit::firstFrameOf({normal})) m_pAdmireBtn->setNormalSpriteFrame(frame);
        if (engine::CCSpriteFrame* frame = screenkit::firstFrameOf({pressed})) {
            m_pAdmireBtn->setSelectedSpriteFrame(frame);
        }
    }
    screenkit::setFrameFirstOf(m_sBtnFont, {caption});
}

// With 2 seconds left, the first tick shows 2 and stores 1; the second shows 1, stores 0, then
// shows 0, stops the timer and asks for the new status. The remainder is written back to the
// manager's record, so it is not lost when this page is replaced.
void PVPCanbaiPanel::countDown(float) {
    if (m_pStatusData == nullptr) return;
    const int64_t left = m_pStatusData->getEndtime();
    showTime(left);
    // A status that came meanwhile may hold any time, the lowest included: it is over then.
    const int64_t next = left > 0 ? left - 1 : 0;
    m_pStatusData->setEndtime(next);
    if (next > 0) return;
    showTime(0);
    // The timer ends before the query is sent, so one countdown asks once. If the answer brings a
    // new end time, updateView starts the timer again.
    unschedule(schedule_selector(PVPCanbaiPanel::countDown));
    m_bCountdown = false;
    screenkit::Command("GetLundaoStatus").send();
}

void PVPCanbaiPanel::callBackCanbaiBtn(CCObject*) {
    if (isTouchForPanel()) return;
    LundaoStatusData* status = LundaoManager::getInstance()->getStatusData();
    if (status != nullptr && status->getCanadmire()) {
        screenkit::Command("AdmireLundao").send();
        // Cleared without waiting for the reply, so a second press in the meantime is refused and
        // sends no second command.
        status->setCanadmire(false);
        return;
    }
    screenkit::refuse(kRefusedText);
}

// Reads the flag anew and does not assume the outcome, so the button follows whatever the status
// says by now; without a status it looks disabled.
void PVPCanbaiPanel::onAdmireUpdated(CCObject*) {
    LundaoStatusData* status = LundaoManager::getInstance()->getStatusData();
    setAdmireState(status != nullptr && status->getCanadmire());
}
