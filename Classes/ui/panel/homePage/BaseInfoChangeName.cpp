/*
 * Takes a new name for the player, checks it and asks the server for the change. Loading the scene
 * file binds the members; onNodeLoaded then fills the frame, adds the edit box and reads the
 * player's sex and item count. Confirm runs the typed text through nameRefusal and either sends
 * the command or offers the top-up. Sending does not close the pop-up: it stays until
 * UIUpdateChangeName arrives. The tip state set with the top-up box is what msgBoxCallBackOK tests
 * later.
 */
#include "Classes/ui/panel/homePage/BaseInfoChangeName.h"

#include <cstdio>
#include <memory>

#include "Classes/framework/uiControl/EditBoxMaker.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Utf8.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/editbox/CCEditBox.h"

using namespace engine;
using engine::extension::CCEditBox;
using engine::extension::CCScale9Sprite;

namespace {

const char* const kRenameItem = "40043";
// Exactly 100 is enough, since onSure compares with >=.
constexpr int kRenameDollars = 100;
// Priorities on entering; the host then assigns its own through setLayerPriority.
constexpr int kEnterBoxPriority = -2150;
// The lower number is asked for a touch first: the box at -2150, then the menu at -2149, then the
// frame at -2148.
constexpr int kEnterFramePriority = -2148;
constexpr int kEnterMenuPriority = -2149;

void toastText(int id) {
    MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(id).c_str());
}

}  // namespace

// Takes name and node from the calling function. The text must be a string literal, because it is
// joined to the path by literal concatenation.
#define RENAME_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/homePage/BaseInfo " text, node, member)

BaseInfoChangeName* BaseInfoChangeName::create() {
    auto* layer = new BaseInfoChangeName();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BaseInfoChangeName::~BaseInfoChangeName() {
    // The same five members that onAssignCCBMemberVariable binds; a newly bound member belongs in
    // both lists.
    toolkit::releaseMembers({m_pInfo, m_menu, m_editBack, nameNode, itemCount});
}

bool BaseInfoChangeName::init() {
    return TipLayer::init(0);
}

bool BaseInfoChangeName::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return RENAME_BIND(m_pInfo, "m_pInfo") || RENAME_BIND(m_menu, "menu") || RENAME_BIND(m_editBack, "editBack") ||
           RENAME_BIND(nameNode, "nameNode") || RENAME_BIND(itemCount, "itemCount");
}

SEL_MenuHandler BaseInfoChangeName::onResolveCCBCCMenuItemSelector(CCObject*, const char* name) {
    // The null test must come first: building a std::string from a null pointer is undefined.
    if (name != nullptr && std::string(name) == "onFresh") return menu_selector(BaseInfoChangeName::onFresh);
    return nullptr;
}

engine::extension::SEL_CCControlHandler BaseInfoChangeName::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void BaseInfoChangeName::onNodeLoaded(CCNode*, CCNodeLoader*) {
    LangMgr* lang = LangMgr::getInstance();
    if (m_pInfo != nullptr) {
        m_pInfo->setTitle("ft_xitong_102.png", true);
        m_pInfo->setPopupSize(CCSize(560, 540));
        m_pInfo->setBtnMode(2);
        m_pInfo->setSubTitle("", false);
        m_pInfo->setBtnFontFrame(0, "ft_normal_003.png");
        m_pInfo->setBtnFontFrame(2, "ft_normal_002.png");
        m_pInfo->setBtnCallBack(0, this, menu_selector(BaseInfoChangeName::onCancel));
        m_pInfo->setBtnCallBack(2, this, menu_selector(BaseInfoChangeName::onSure));
        // With button 3 hidden, the frame offers cancel on button 0 and confirm on button 2.
        if (CCMenuItemImage* close = m_pInfo->getButton(3)) close->setVisible(false);
        m_pInfo->setPanelName("BaseInfoChangeName");
    }

    // Without a nameNode the box is placed at (0, 0).
    const CCPoint at = nameNode != nullptr ? convertToNodeSpace(nameNode->getPosition()) : CCPoint(0, 0);
    const std::string placeholder = lang->getText(551);
    if (CCEditBox* box = EditBoxMaker().createEditBox(placeholder.c_str(), at, CCSize(228, 36), 20)) {
        box->setFontColor(ccc3(255, 255, 255));
        box->setFontSize(24);
        box->setFontName("Helvetica-Bold");
        box->setPlaceholderFontColor(ccc3(255, 255, 255));
        box->setPlaceholderFontSize(24);
        box->setPlaceholderFontName("Helvetica-Bold");
        // No member points to the box: getEditBox finds it again by this tag, so the tag must stay
        // unique among the layer's children.
        addChild(box, kEditBoxZ, kEditBoxTag);
    }

    Person* person = PersonManager::getInstance()->getPerson();
    NPC* own = person != nullptr ? person->getPlayerNpc() : nullptr;
    // Becomes 1 only when the gender equals language text 502; another gender, or no player, gives
    // 0. getRandomName uses it to choose the list.
    m_nSex = (own != nullptr && own->gender == lang->getText(502)) ? 1 : 0;
    sClient::Item* item = person != nullptr ? person->findItemByTemplateId(kRenameItem) : nullptr;
    // The count is kept as text, so it is parsed here; a player without the item gets 0 and needs
    // the currency instead.
    m_nItemCount = item != nullptr ? c_atoi(item->count.c_str()) : 0;
    if (itemCount != nullptr) itemCount->setString(std::to_string(m_nItemCount).c_str());
}

void BaseInfoChangeName::onEnter() {
    // Added here and removed in onExit, so a reply reaches the pop-up only while it is on stage.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(BaseInfoChangeName::onNameChanged), "UIUpdateChangeName", nullptr);
    CCLayer::onEnter();
    if (CCEditBox* box = getEditBox()) box->setTouchPriority(kEnterBoxPriority);
    if (m_pInfo != nullptr) m_pInfo->setPriority(kEnterFramePriority, false);
    if (m_menu != nullptr) m_menu->setTouchPriority(kEnterMenuPriority);
}

void BaseInfoChangeName::onExit() {
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIUpdateChangeName");
    CCLayer::onExit();
}

// With a priority of -2000 the menu lands at -2003 and the frame at -2001, so the menu is asked
// for a touch before the frame, and the layer itself last.
void BaseInfoChangeName::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority - 1, false);
    if (m_menu != nullptr) m_menu->setTouchPriority(priority - 3);
}

CCEditBox* BaseInfoChangeName::getEditBox() {
    // Null before onNodeLoaded has added the box, or if the child is of another class; callers
    // test for it.
    return dynamic_cast<CCEditBox*>(getChildByTag(kEditBoxTag));
}

void BaseInfoChangeName::onFresh(CCObject*) {
    // Replaces whatever was typed, and empties the box when no random name is available.
    if (CCEditBox* box = getEditBox()) box->setText(getRandomName().c_str());
}

std::string BaseInfoChangeName::getRandomName() {
    CCString* name = PersonManager::getInstance()->getRandomName(m_nSex);
    return name != nullptr ? std::string(name->getCString()) : std::string();
}

int BaseInfoChangeName::nameRefusal(const std::string& text) {
    // Must precede the conversion, which sees only a C string and would stop at an embedded zero,
    // leaving the rest unchecked.
    if (text.find('\0') != std::string::npos) return 399;
    int length = 0;
    std::unique_ptr<Utf16Unit[]> units(utf8ToUtf16(text.c_str(), &length));
    if (!units) return 399;
    // Characters are checked before length, so a 19-byte text with a space in it is refused with
    // 399, not 384.
    for (int i = 0; i < length; ++i) {
        const Utf16Unit unit = units[i];
        if (unit <= 0x20 || (unit >= 0x7F && unit <= 0x9F) || isUnicodeSpace(unit)) return 399;
    }
    if (text.empty()) return 265;
    CCLog("nameSize==%d", static_cast<int>(text.size()));
    // Counts UTF-8 bytes, not characters: six Chinese characters of 3 bytes make 18 and pass, a
    // seventh makes 21 and is refused.
    if (text.size() > kMaxNameBytes) return 384;
    return 0;
}

void BaseInfoChangeName::onSure(CCObject*) {
    CCEditBox* box = getEditBox();
    const std::string text = box != nullptr ? std::string(box->getText()) : std::string();
    if (const int refusal = nameRefusal(text)) {
        toastText(refusal);
        return;
    }
    Person* person = PersonManager::getInstance()->getPerson();
    const int dollars = person != nullptr ? c_atoi(person->dollar.c_str()) : 0;
    if (m_nItemCount > 0 || dollars >= kRenameDollars) {
        // nameRefusal has already limited the text to 18 bytes, so the command takes at most 11 +
        // 18 + 1 = 30 of the 100 bytes and is not cut.
        char command[100] = {};
        std::snprintf(command, sizeof(command), "ChangeName %s", text.c_str());
        GameManager::getInstance()->sendCommand(command, false);
        return;
    }
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    boxes->show(LangMgr::getInstance()->getString(283), 1, this, true, false);
    boxes->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png", "ft_normal_078.png");
    // Marks the open box as the top-up offer for msgBoxCallBackOK.
    setTipState(0);
}

void BaseInfoChangeName::onCancel(CCObject*) {
    removeFromParentAndCleanup(true);
}

void BaseInfoChangeName::msgBoxCallBackOK(CCObject*) {
    if (getTipState() == 0) CCNotificationCenter::sharedNotificationCenter()->postNotification("UIChangeToRecharge");
}

// Declining the top-up changes nothing here: the rename pop-up and the typed name stay.
void BaseInfoChangeName::msgBoxCallBackCancel(CCObject*) {}

void BaseInfoChangeName::msgBoxCallBackClose(CCObject*) {}

void BaseInfoChangeName::onNameChanged(CCObject*) {
    // The post runs this inside the pop-up's own observer: keep it alive until the call returns.
    retain();
    removeFromParentAndCleanup(true);
    // Gives back the retain above only when the autorelease pool drains, after the post has
    // finished with this object.
    autorelease();
}
