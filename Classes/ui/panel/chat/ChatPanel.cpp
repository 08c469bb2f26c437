/*
 * Builds the chat screen and keeps its table in step with the player's message list. The layout is
 * made once in init; after that, entering the screen, a tab tap and a new message end in showTab,
 * which picks the rows and reloads the table. Speaking goes from onSpeakBtn to an input alert,
 * whose request number onAlertText matches before anything is sent. A tap on a head opens a
 * ChatSubInfo, which hands its button tag back to cellCallBack. Observers last from onEnter to
 * onExit, and closePopup has to detach the pop-up before the panel goes.
 */
#include "Classes/ui/panel/chat/ChatPanel.h"

#include <string>

#include "Classes/AlertText.h"
#include "Classes/PanelFactory.h"
#include "Classes/PlatformBridge.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/chat/ChatSubInfo.h"
#include "Classes/ui/panel/mail/SocialAssets.h"
#include "Classes/ui/panel/mail/SocialCommands.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"

using engine::CCArray;
using engine::CCObject;

namespace {

const char* const kChatBackdrop = "image/ui/friendAndMail/bg_liaotian_001.png";
const char* const kChatTabImages[ChatPanel::kTabCount] = {"ft_liaotian_001.png", "ft_liaotian_002.png"};
constexpr float kChatRowWidth = 630;
constexpr float kChatRowHeight = 108;
const engine::CCPoint kChatSpeakAt(0, -350);
constexpr int kChatButtonMenuZ = 3;
constexpr int kChatButtonLabelZ = 4;
// Orders the table among the panel's own children, while the two values above order the menu and
// its label inside m_pBtnNode. That node is added without a z-order, so the table draws over it.
constexpr int kChatTableZ = 2;
// 102 of 255, a black layer at 40%.
constexpr int kChatDimOpacity = 102;
// Who may speak, and the box of those who may not.
constexpr int kChatSpeakLevel = 45;
constexpr int kChatSpeakVip = 3;

// The void pointer must have been made from a CCObject*, as ChatSubInfo::onAction does: the
// static_cast back is only valid for that exact type. Null, or an object that is no Speaks, comes
// out as null.
Speaks* chatSpeaksOf(void* record) {
    return dynamic_cast<Speaks*>(static_cast<CCObject*>(record));
}

}  // namespace

ChatPanel* ChatPanel::create() {
    return panelCreate<ChatPanel>();
}

// The array's release answers the retain in init. Observers go first, so no notification reaches a
// panel that is half torn down.
ChatPanel::~ChatPanel() {
    CCLog("ChatPanel进入析构");
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    closePopup();
    if (m_pSpeakArray != nullptr) m_pSpeakArray->release();
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kChatBackdrop);
}

bool ChatPanel::init() {
    if (!CCPanel::init()) return false;
    setPanelType(PanelType_Chat);
    // showTab tests its index against getPanelMode(), so the mode has to be set before the first
    // tab is shown.
    setPanelMode(kTabCount);
    m_nTabIndex = -1;
    m_pBtnNode = nullptr;
    social::loadSheet();
    engine::CCTextureCache::sharedTextureCache()->addImage(kChatBackdrop);

    SmartRes* screen = SmartRes::getInstance();
    const float offsetY = screen->positionOffsetY();
    if (engine::CCLayerColor* dim = engine::CCLayerColor::create(engine::ccc4(0, 0, 0, kChatDimOpacity))) {
        dim->setContentSize(engine::CCSize(640, 960 + offsetY));
        dim->setPosition(engine::CCPoint(-screen->getCenter().x, toolkit::bottomBarHeight() / 2 - 480));
        addChild(dim);
    }
    setClaimsTouches(true);
    if (ListHeadLayer* head = getListHead()) {
        head->setTabs(kChatTabImages, kTabCount, this, menu_selector(ChatPanel::onTab), true);
    }

    m_pBtnNode = engine::CCNode::create();
    m_pBtnNode->setPosition(engine::CCPoint(0, 0));
    addChild(m_pBtnNode);
    engine::CCSprite* normal = engine::CCSprite::createWithSpriteFrameName("bt_normal_020.png");
    engine::CCSprite* down = engine::CCSprite::createWithSpriteFrameName("bt_down_020.png");
    if (normal != nullptr && down != nullptr) {
        m_pSpeakButton = engine::CCMenuItemSprite::create(normal, down, this, menu_selector(ChatPanel::onSpeakBtn));
        // Button and label are separate sprites placed at the same point; the label's higher z
        // keeps it in front of the button picture.
        m_pSpeakButton->setPosition(kChatSpeakAt);
        engine::CCMenu* menu = engine::CCMenu::createWithItem(m_pSpeakButton);
        menu->setPosition(engine::CCPoint(0, 0));
        menu->setTouchPriority(touchprio::kChatSpeak);
        m_pBtnNode->addChild(menu, kChatButtonMenuZ, 0);
    } else {
        CCLog("chat: no speak button frames");
    }
    if (engine::CCSprite* label = engine::CCSprite::createWithSpriteFrameName("ft_normal_063.png")) {
        label->setPosition(kChatSpeakAt);
        m_pBtnNode->addChild(label, kChatButtonLabelZ);
    }

    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer != nullptr) {
        m_pTableLayer->setTouchPriority(touchprio::kListHost);
        // The x of -315 centres the 630-wide rows on the panel's origin. This size of five rows,
        // 540 plus the offset, is provisional: showTab sets its own size and position on each
        // reload.
        m_pTableLayer->setTableInfo(engine::CCSize(kChatRowWidth, kChatRowHeight * 5 + offsetY),
                                    engine::CCPoint(-kChatRowWidth / 2, -320), engine::CCSize(kChatRowWidth, kChatRowHeight),
                                    kCellKind);
        m_pTableLayer->setPosition(engine::CCPoint(0, 0));
        addChild(m_pTableLayer, kChatTableZ);
    }
    m_pSpeakArray = CCArray::create();
    // create() returns an autoreleased array, so without this retain it would be gone after the
    // current frame. It must exist before a tab is shown, since tab 1 fills it.
    m_pSpeakArray->retain();
    m_questions.on(kTopUpQuestion, [] { controllers::post("UIChangeToRecharge", nullptr); });
    if (ListHeadLayer* head = getListHead()) {
        head->selectTab(0, true);
    } else {
        showTab(0);
    }
    return true;
}

void ChatPanel::onEnter() {
    auto* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(ChatPanel::onSpeakUpdate), "uiSpeak", nullptr);
    centre->addObserver(this, callfuncO_selector(ChatPanel::onAlertText), "Data_FromUIAlertView", nullptr);
    // The observers are in place before the base class enters, and showTab(0) then reloads the
    // list, picking up messages that came while the panel was off screen and not observing.
    CCPanel::onEnter();
    showTab(0);
}

void ChatPanel::onExit() {
    CCPanel::onExit();
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    // The pop-up reports to this panel: it goes with it.
    closePopup();
}

// The member is cleared before close() runs, so a nested call returns at once. Clearing the
// pop-up's panel stops its buttons from calling back here. A pop-up that has closed itself has no
// parent any more and only needs the release, which answers the retain in subInfoCallBack.
void ChatPanel::closePopup() {
    if (m_pSubInfo == nullptr) return;
    ChatSubInfo* popup = m_pSubInfo;
    m_pSubInfo = nullptr;
    popup->setPanel(nullptr);
    if (popup->getParent() != nullptr) popup->close();
    popup->release();
}

void ChatPanel::onTab(CCObject* sender) {
    auto* item = dynamic_cast<engine::CCNode*>(sender);
    if (item == nullptr) return;
    const int tab = item->getTag();
    // A tap on the shown tab is dropped, so it neither rebuilds the table nor moves the reader's
    // scroll position.
    if (tab == getCurrentTab()) return;
    showTab(tab);
}

// The index is stored before the list is looked up, so the chosen tab is remembered even when
// there is no player or list yet. A tab of -1 is refused, which makes a new message harmless
// before a first tab was shown.
void ChatPanel::showTab(int tab) {
    if (tab < 0 || tab >= getPanelMode()) return;
    m_nTabIndex = tab;
    Person* person = controllers::currentPerson();
    CCArray* list = person != nullptr ? person->getSpeakList() : nullptr;
    const float offsetY = SmartRes::getInstance()->positionOffsetY();
    const engine::CCPoint at(-kChatRowWidth / 2, toolkit::bottomBarHeight() - 480 + 60);
    if (list == nullptr || m_pTableLayer == nullptr) return;
    CCArray* rows = list;
    if (tab == 1) {
        // Tab 1 gets a filtered copy, rebuilt from empty on each call so no message appears twice;
        // tab 0 hands the model's own list to the table. Order is kept, oldest first.
        m_pSpeakArray->removeAllObjects();
        for (unsigned int i = 0; i < list->count(); ++i) {
            auto* line = dynamic_cast<Speaks*>(list->objectAtIndex(i));
            if (line != nullptr && line->channel == kWorldChannel) m_pSpeakArray->addObject(line);
        }
        rows = m_pSpeakArray;
    }
    // 5.7 rows of 108 give a view 615.6 high plus the screen's extra height, so a partly visible
    // row hints that the list goes on.
    m_pTableLayer->setTableInfo(engine::CCSize(kChatRowWidth, kChatRowHeight * 5.7f + offsetY), at,
                                engine::CCSize(kChatRowWidth, kChatRowHeight), kCellKind);
    m_pTableLayer->reloadTable(rows, kCellKind, true);
    // Few rows stay at the top; a fuller list ends on its newest message.
    const float height = static_cast<float>(rows->count()) * kChatRowHeight;
    // With no extra height the limit is 648: five rows make 540 and pass false, six make exactly
    // 648 and pass true. With 176 extra the limit is 824, so seven rows (756) still pass false and
    // eight (864) pass true.
    m_pTableLayer->scrollToEdge(!(height < kChatRowHeight * 6 + offsetY));
}

// The message is used only as a type check; the rows are read again from the player's list, and
// the shown tab stays selected.
void ChatPanel::onSpeakUpdate(CCObject* object) {
    if (dynamic_cast<Speaks*>(object) == nullptr) return;
    showTab(m_nTabIndex);
}

void ChatPanel::onSpeakBtn(CCObject*) {
    const screenkit::Gate gate;
    // Either condition is enough: a level 45 player without VIP may speak, and so may a VIP 3
    // player at level 1.
    if (gate.levelAtLeast(kChatSpeakLevel) || gate.vipAtLeast(kChatSpeakVip)) {
        // A later alert overwrites the number, so the text of an earlier one no longer matches in
        // onAlertText.
        m_nAlertRequest = PlatformBridge::showChatInputAlert(0);
        return;
    }
    const std::string question = LangMgr::getInstance()->getText(99);
    m_questions.ask(kTopUpQuestion, question.c_str(), 1, true, false);
    MessageBoxManager::getInstance()->setMsgLabel("ft_xitong_201.png", "ft_normal_079.png", "ft_normal_078.png");
}

void ChatPanel::msgBoxCallBackOK(CCObject*) {
    m_questions.answerOk();
}

void ChatPanel::onAlertText(CCObject* object) {
    // Only the text of the alert this screen opened, and only once.
    AlertText* text = AlertText::take(object, &m_nAlertRequest);
    if (text == nullptr) return;
    const std::string line = text->getCString();
    if (line.empty()) return;
    social::speak(line).send();
}

// The index is not used. An earlier pop-up is closed first, so the panel tracks one at a time.
void ChatPanel::subInfoCallBack(int, void* record) {
    Speaks* line = chatSpeaksOf(record);
    if (line == nullptr) return;
    closePopup();
    ChatSubInfo* popup = screenkit::openPopup<ChatSubInfo>("FriendSubInfo", ChatSubInfoLoader::loader(),
                                                            [this, line](ChatSubInfo& opened) {
                                                                opened.setPanel(this);
                                                                opened.setData(line);
                                                            });
    if (popup == nullptr) return;
    // The pop-up can close itself without telling the panel, so m_pSubInfo may outlast its time on
    // screen. This reference keeps the pointer valid until closePopup.
    popup->retain();
    m_pSubInfo = popup;
}

// Called by ChatSubInfo::onAction, which holds a reference to the message for the length of the
// call, so `line` stays valid even if the pop-up lets go of it.
void ChatPanel::cellCallBack(int tag, void* record) {
    Speaks* line = chatSpeaksOf(record);
    if (line == nullptr) return;
    switch (tag) {
        case 0:
            controllers::post("MailResponse", line);
            break;
        case 1:
            social::viewTeam(line->speakerid).send();
            break;
        case 2:
            // The same flag chose the pop-up's third caption, so the action matches what the
            // player read. Removing goes by the speaker's id, following by name.
            if (line->highlight) {
                social::deleteFriend(line->speakerid).send();
            } else {
                CCLog("发送加好友数据");
                social::addFriendByName(line->speakername).send();
            }
            break;
        default:
            break;
    }
}
