/*
 * Runs the player-info pop-up from loading to closing. Reading the layout binds the labels and
 * sprites, then onNodeLoaded sets up the common frame and its buttons. On entering the stage the
 * pop-up starts listening for name changes and fills itself once from the player model; after that
 * a one-second timer renews the clock, while the other fields wait for the notification or the
 * next enter. Numbers reach the labels mostly through showLabelFont, as plain text or as digit
 * nodes. Each member is tested for null before use, so a layout that lacks one just leaves that
 * field out.
 */
#include "Classes/ui/panel/homePage/BaseInfo.h"

#include <ctime>
#include <map>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/homePage/SystemSetting.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

const char* const kPortraitFolder = "image/element/character/renwu/";
constexpr int kEnterMenuPriority = -2048;
constexpr size_t kTextBytes = 100;
constexpr int kFull = 30;

int readInt(const std::string& text) { return c_atoi(text.c_str()); }

// A figure the snapshot did not carry (an empty text) or that is not a number shows as 0, as it
// reads everywhere else, never as a blank before its "/" and maximum.
std::string figure(const std::string& text) {
    // A leading minus is skipped and must be followed by digits: "-5" stays "-5", while "-", ""
    // and "12a" all become "0".
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (at == text.size()) return "0";
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return "0";
    }
    return text;
}

std::string twoDigits(int value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

}  // namespace

// Uses `name` and `node` of the function it stands in, so it works only where both exist under
// those names.
#define BASEINFO_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/homePage/BaseInfo " text, node, member)

void showLabelFont(CCLabelTTF* pLabel, const std::string& value, int font, const std::string& maximum,
                   bool digits) {
    CC_ASSERT(pLabel != nullptr, "pLabel != NULL");
    // The maximum decides the form: value "12" with maximum "30" gives "12/30", with "0" just
    // "12".
    const bool fraction = readInt(maximum) != 0;
    if (digits) {
        // The digit node is a child of the label, so the former one must go first or both numbers
        // would be drawn over each other. The label's own text is not touched here.
        pLabel->removeAllChildrenWithCleanup(true);
        pLabel->addChild(fraction ? GameHelper::createFractionNode(value, maximum, font, false, 0)
                                  : GameHelper::createNumberNode(value, font, 0, false, 0));
        return;
    }
    pLabel->setString((fraction ? value + "/" + maximum : value).c_str());
}

BaseInfo* BaseInfo::create() {
    auto* layer = new BaseInfo();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The sheet is loaded on construction, before the layout's nodes are bound and before refreshInfo
// asks for frames by name; the destructor unloads it again.
BaseInfo::BaseInfo() { CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet); }

BaseInfo::~BaseInfo() {
    toolkit::releaseMembers({m_pInfo, m_menu, m_teamTTF, m_levelTTF, m_expTTF, m_vipTTF, m_meritTTF,
                             m_staminaTTF, m_magicTTF, m_energyTTF, m_nameTTF, m_timeTTF, m_staminaDes,
                             m_magicDes, m_energyDes, idTTF, believerTTF, m_pIconBG, m_pIcon});
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kTexture);
}

bool BaseInfo::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    // The timer calls update once a second rather than once a frame, which is enough for a clock
    // that shows seconds.
    scheduleWithInterval(schedule_selector(BaseInfo::update), 1.0f);
    return true;
}

// The elapsed time is ignored: the clock is read afresh at each step, so late or skipped steps add
// up to no error.
void BaseInfo::update(float) { refreshTime(); }

bool BaseInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return BASEINFO_BIND(m_pInfo, "m_pInfo") || BASEINFO_BIND(m_menu, "menu") ||
           BASEINFO_BIND(m_teamTTF, "teamTTF") || BASEINFO_BIND(m_levelTTF, "levelTTF") ||
           BASEINFO_BIND(m_expTTF, "expTTF") || BASEINFO_BIND(m_vipTTF, "vipTTF") ||
           BASEINFO_BIND(m_meritTTF, "meritTTF") || BASEINFO_BIND(m_staminaTTF, "staminaTTF") ||
           BASEINFO_BIND(m_magicTTF, "magicTTF") || BASEINFO_BIND(m_energyTTF, "energyTTF") ||
           BASEINFO_BIND(m_nameTTF, "nameTTF") || BASEINFO_BIND(m_timeTTF, "timeTTF") ||
           BASEINFO_BIND(m_staminaDes, "staminaDes") || BASEINFO_BIND(m_magicDes, "magicDes") ||
           BASEINFO_BIND(m_energyDes, "energyDes") || BASEINFO_BIND(idTTF, "idTTF") ||
           BASEINFO_BIND(believerTTF, "believerTTF") || BASEINFO_BIND(m_pIconBG, "m_pIconBG") ||
           BASEINFO_BIND(m_pIcon, "m_pIcon");
}

SEL_MenuHandler BaseInfo::onResolveCCBCCMenuItemSelector(CCObject*, const char* name) {
    // Only the rename button is resolved by name; the frame's buttons get their handlers in
    // onNodeLoaded.
    if (name != nullptr && std::string(name) == "onTurnName") return menu_selector(BaseInfo::onTurnName);
    return nullptr;
}

engine::extension::SEL_CCControlHandler BaseInfo::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void BaseInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pInfo != nullptr) {
        m_pInfo->setPopupSize(CCSize(586, 792));
        m_pInfo->setBtnMode(2);
        m_pInfo->setTitle("ft_xitong_103.png", true);
        m_pInfo->setSubTitle("", false);
        m_pInfo->setBtnFontFrame(0, "ft_normal_012.png");
        m_pInfo->setBtnFontFrame(2, "ft_normal_086.png");
        // Buttons 0 and 3 both close the pop-up, and button 2 opens the settings.
        m_pInfo->setBtnCallBack(0, this, menu_selector(BaseInfo::onClose));
        m_pInfo->setBtnCallBack(2, this, menu_selector(BaseInfo::onSetting));
        m_pInfo->setBtnCallBack(3, this, menu_selector(BaseInfo::onClose));
        m_pInfo->showDownBg(true);
    }
    // The VIP level is drawn as a digit node under this label, so the label's own text is blanked
    // once here.
    if (m_vipTTF != nullptr) m_vipTTF->setString(" ");
}

void BaseInfo::onEnter() {
    // The centre keeps a plain pointer to its observer, so onExit must remove this entry under the
    // same name. Changes missed while off the stage are made good by the refreshInfo call below.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(BaseInfo::refreshInfo), "UIUpdateChangeName", nullptr);
    CCLayer::onEnter();
    // Applied on each enter, so it replaces a menu priority that setLayerPriority gave earlier.
    if (m_menu != nullptr) m_menu->setTouchPriority(kEnterMenuPriority);
    // Drawn at once, because the timer's first step comes a full second later.
    refreshTime();
    refreshInfo();
}

void BaseInfo::onExit() {
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIUpdateChangeName");
    CCLayer::onExit();
}

void BaseInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    // A lower number is served first, so the pop-up's menu comes before the frame, and the frame
    // before the layer itself. With priority -2048 the layer gets -2048, the frame -2049 and the
    // menu -2051.
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority - 1, false);
    if (m_menu != nullptr) m_menu->setTouchPriority(priority - 3);
}

CCLabelTTF* BaseInfo::label(const std::string& editorName) const {
    const std::map<std::string, CCLabelTTF*> labels = {
        {"teamTTF", m_teamTTF},       {"levelTTF", m_levelTTF},
        {"expTTF", m_expTTF},         {"vipTTF", m_vipTTF},
        {"meritTTF", m_meritTTF},     {"staminaTTF", m_staminaTTF},
        {"magicTTF", m_magicTTF},     {"energyTTF", m_energyTTF},
        {"nameTTF", m_nameTTF},       {"timeTTF", m_timeTTF},
        {"staminaDes", m_staminaDes}, {"magicDes", m_magicDes},
        {"energyDes", m_energyDes},   {"idTTF", idTTF},
        {"believerTTF", believerTTF}};
    auto it = labels.find(editorName);
    // Null means either an unknown name or a label the layout did not bind.
    return it == labels.end() ? nullptr : it->second;
}

void BaseInfo::refreshInfo(CCObject*) {
    Person* person = PersonManager::getInstance()->getPerson();
    // Without a player model everything stays as last shown.
    if (person == nullptr) return;
    LangMgr* lang = LangMgr::getInstance();

    NPC* own = person->getPlayerNpc();
    // Without a player character, quality "0" and an empty code go into the frame lookups, and the
    // other fields are still filled.
    const std::string quality = own != nullptr ? own->quality : std::string("0");
    const std::string code = own != nullptr ? own->code : std::string();
    if (m_pIconBG != nullptr) {
        const std::string frame = GameHelper::getQualityBgFromString(quality);
        // The bound sprite is set up again in place, so it keeps its spot in the node tree; a
        // failure is only logged.
        if (!m_pIconBG->initWithSpriteFrameName(frame.c_str())) CCLog("BaseInfo: no frame %s", frame.c_str());
    }
    if (m_pIcon != nullptr) {
        const std::string frame = GameHelper::getCharacterImage(3, code, kPortraitFolder);
        if (!m_pIcon->initWithSpriteFrameName(frame.c_str())) CCLog("BaseInfo: no frame %s", frame.c_str());
    }
    if (m_nameTTF != nullptr) GameHelper::setServerText(m_nameTTF, person->name);
    if (idTTF != nullptr) idTTF->setString(person->id.c_str());

    if (believerTTF != nullptr) {
        // The requirement shown is that of the next temple level: at level "3" the row "4" is
        // looked up. The sum is done in 64 bits, so the largest int cannot overflow. Without such
        // a row nothing follows the slash, as in "120/".
        const std::string next = std::to_string(int64_t{readInt(person->templelevel)} + 1);
        TempleLevelData* row = TempleManager::getInstance()->getTempleLevelData(next);
        const std::string required = row != nullptr ? row->believerRequirement : std::string();
        believerTTF->setString((figure(person->believernumber) + "/" + required).c_str());
    }

    if (m_vipTTF != nullptr) {
        // The maximum "0" asks for a single number without a slash.
        showLabelFont(m_vipTTF, person->vip, 1, "0", true);
        m_vipTTF->setScale(0.85f);
    }
    if (m_levelTTF != nullptr) {
        m_levelTTF->setString(" ");
        // Same order as in showLabelFont: the old digits go before the new node is added. The
        // level is built here directly because its node is also aligned within the label.
        m_levelTTF->removeAllChildrenWithCleanup(true);
        CCNode* digits = GameHelper::createNumberNode(person->level, 1, 0, false, -4);
        m_levelTTF->addChild(digits);
        GameHelper::placeLeftMiddle(m_levelTTF, digits);
    }
    // When the next level's experience reads as zero, the current figure stands alone.
    if (m_expTTF != nullptr) showLabelFont(m_expTTF, figure(person->exp), 4, person->nextlevelexp, false);
    if (m_teamTTF != nullptr) {
        CCArray* lineup = person->getLineup(false, 0);
        // A missing line-up counts as zero members. The maximum is the number of positions open at
        // the player's level.
        const unsigned int count = lineup != nullptr ? lineup->count() : 0;
        showLabelFont(m_teamTTF, std::to_string(count), 4,
                      std::to_string(GameHelper::getOpenPositionCount(readInt(person->level))), false);
    }
    if (m_meritTTF != nullptr) showLabelFont(m_meritTTF, figure(person->merit), 4, "0", false);

    const std::string full = std::to_string(kFull);
    if (m_staminaTTF != nullptr) showLabelFont(m_staminaTTF, figure(person->stamina), 4, full, false);
    if (m_staminaDes != nullptr) {
        // Half of the missing points is the number put into the text: at 23 of 30, 7 are missing
        // and 7 / 2.0 gives 3.5. Dividing by 2.0 keeps the half that an integer division would
        // drop. At 30 or above nothing is missing, so the fixed text is used, although the label
        // may then read "35/30".
        const int missing = kFull - readInt(person->stamina);
        m_staminaDes->setString(
            (missing > 0 ? lang->formatText(532, "f", kTextBytes, missing / 2.0) : lang->getText(156))
                .c_str());
    }
    if (m_magicTTF != nullptr) showLabelFont(m_magicTTF, figure(person->qi), 4, full, false);
    if (m_magicDes != nullptr) {
        // Qi follows the stamina rule with its own two texts: at 10, 20 points are missing and the
        // number is 10.0.
        const int missing = kFull - readInt(person->qi);
        m_magicDes->setString(
            (missing > 0 ? lang->formatText(448, "f", kTextBytes, missing / 2.0) : lang->getText(78))
                .c_str());
    }
    if (m_energyTTF != nullptr) showLabelFont(m_energyTTF, figure(person->godstamina), 4, full, false);
    if (m_energyDes != nullptr) {
        // God stamina works the same way: at 29 a single point is missing and the number is 0.5.
        const int missing = kFull - readInt(person->godstamina);
        m_energyDes->setString(
            (missing > 0 ? lang->formatText(521, "f", kTextBytes, missing / 2.0) : lang->getText(457))
                .c_str());
    }
}

std::string BaseInfo::clockText(int64_t seconds) {
    const time_t at = static_cast<time_t>(seconds);
    struct tm local {};
    // localtime_r fills the caller's own struct instead of a shared one and returns null for a
    // time it cannot convert, which then shows as midnight.
    if (localtime_r(&at, &local) == nullptr) return "00:00:00";
    return twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec);
}

void BaseInfo::refreshTime() {
    if (m_timeTTF != nullptr) m_timeTTF->setString(clockText(GameHelper::getCurrentTime()).c_str());
}

void BaseInfo::onTurnName(CCObject*) {
    // Only posts the request; this pop-up stays open and takes up the new name when
    // "UIUpdateChangeName" arrives.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowChangeNameInfo");
}

void BaseInfo::onSetting(CCObject*) {
    CCNode* node = GameHelper::createNodeFromCCB("ccb/", "SystemSetting", SystemSettingLoader::loader(),
                                                 nullptr, "CommonInfo", CommonInfoLoader::loader());
    // The cast yields null both for a failed read and for a root node of another class, and either
    // case ends here with a log entry.
    auto* setting = dynamic_cast<SystemSetting*>(node);
    if (setting == nullptr) {
        CCLog("BaseInfo: ccb/SystemSetting read no settings pop-up; nothing opens");
        return;
    }
    setting->setPosition(SmartRes::getInstance()->getCenter());
    TipManager::getInstance()->addTip(setting);
}

// Cleanup also stops the one-second timer. The parent may hold the last reference, so nothing of
// this object may be used after the call.
void BaseInfo::onClose(CCObject*) { removeFromParentAndCleanup(true); }
