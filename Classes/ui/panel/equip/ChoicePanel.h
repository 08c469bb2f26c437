#pragma once
// The choice screens on which the player picks, for one companion, a piece of equipment of one
// type (EquipChoicePanel, screen type 26), a magic weapon for one slot (MagicSelectPanel, 27)
// or a mount (HorseChoiceList, 28).  Each is this one template over a policy that names its
// record class, screen type, cell kind, title, touch rules and tutorial notification; the
// three classes add their set-up operation and what their confirm button sends.
//
// The hub builds the panel by create() on "uiChangePanel"; the opener takes it at once
// (screenkit::changePanel answers it) and calls the set-up operation, which fetches the
// candidates from the player, numbers them (SelectObjectData's select index, in list order)
// and shows them with the policy's cell kind.  A row's select button calls cellCallBack with
// its record's select index: the panel marks that record as the only selected one, keeps its
// instance id (never the record) and reloads the list at the same place.  Confirm resolves the
// kept id in the player's lists at that moment, so a record a reply removed is simply not
// found and nothing is sent.  Back, and confirm with nothing chosen or an empty list, post
// "uiBackPanel": the hub rebuilds the screen it came from and this panel goes.
//
// The panel observes no reply of its own; the reply's controller posts "uiBackPanel".
// Main thread only.
#include <string>

#include "Classes/HubRegistry.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/RecordMixins.h"
#include "Classes/SmartRes.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace gear {

// Where the panels put their parts, in panel coordinates (the origin at the screen's centre).
struct ChoiceLayout {
    static constexpr float kButtonY = -435;
    static constexpr float kOkX = 160;
    static constexpr float kBackX = -160;
    static constexpr float kListX = -320;
    static constexpr float kListY = -400;
    static constexpr float kListWidth = 640;
    static constexpr float kListHeight = 720;
    static constexpr float kCellHeight = 183;
    static constexpr int kListPriority = -129;
};

// Policy members: Record (the candidate class), kPanelType, kCellKind, kTitle (the list head's
// title frame), kMenuPriority, kClaimsTouches (the panel takes every touch that reaches it),
// kGuideNotification (observed in tutorial mode; null for none), kReversible (the head's sort
// reverses the list), kName (for log lines).
template <class Policy>
class ChoicePanel : public CCPanel {
public:
    using Record = typename Policy::Record;

    ~ChoicePanel() override {
        if (m_itemArray != nullptr) m_itemArray->release();
    }

    bool init() override {
        if (!CCPanel::init()) return false;
        setPanelType(Policy::kPanelType);
        m_isSelected = false;
        if (Policy::kClaimsTouches) {
            setClaimsTouches(true);
            setPanelTouchPriority(0);
        }
        if (ListHeadLayer* head = getListHead()) head->setOneNodeTitle(Policy::kTitle);
        m_okButton = makeButton(menu_selector(ChoicePanel::callBackOkBtn), ChoiceLayout::kOkX);
        m_backButton = makeButton(menu_selector(ChoicePanel::callBackCancelBtn), ChoiceLayout::kBackX);
        m_menu = engine::CCMenu::create();
        m_menu->setPosition(engine::CCPoint(0, 0));
        if (m_okButton != nullptr) m_menu->addChild(m_okButton);
        if (m_backButton != nullptr) m_menu->addChild(m_backButton);
        addChild(m_menu, 0);
        addCaption("ft_normal_005.png", ChoiceLayout::kOkX);
        addCaption("ft_normal_006.png", ChoiceLayout::kBackX);
        m_menu->setTouchPriority(Policy::kMenuPriority);
        if (Policy::kGuideNotification != nullptr && GameInfo::getInstance()->isGuideMode()) {
            engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
                this, callfuncO_selector(ChoicePanel::onNewPlayerGuide), Policy::kGuideNotification, nullptr);
            m_guideObserved = true;
        }
        return true;
    }

    void onEnter() override {
        CCPanel::onEnter();
        setBottomBarVisible(false);
    }

    void onExit() override {
        if (m_guideObserved) {
            engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, Policy::kGuideNotification);
            m_guideObserved = false;
        }
        setBottomBarVisible(true);
        CCPanel::onExit();
    }

    // A row's select button: the record whose select index is `index` becomes the only one
    // marked; the list reloads where it was.
    void cellCallBack(int index, void*) override {
        if (m_itemArray == nullptr) return;
        m_isSelected = true;
        m_selectIndex = index;
        for (unsigned i = 0; i < m_itemArray->count(); ++i) {
            auto* record = dynamic_cast<Record*>(m_itemArray->objectAtIndex(i));
            if (record == nullptr) continue;
            const bool chosen = static_cast<int>(i) == index;
            record->setSelected(chosen);
            if (chosen) m_selectId = record->id;
        }
        reloadInPlace();
    }

    // The list head's sort: the magic weapon and mount lists reverse their (shared) list and
    // renumber it; the marks and the choice stay.
    void sortCallBack(engine::CCObject*, engine::CCString*) override {
        if (!Policy::kReversible || m_itemArray == nullptr) return;
        m_itemArray->reverseObjects();
        number(false);
        reloadInPlace();
    }

    void subInfoCallBack(int, void*) override {}

    void callBackOkBtn(engine::CCObject*) {
        if (!m_isSelected || m_itemArray == nullptr || m_itemArray->count() == 0) {
            goBack();
            return;
        }
        confirm(m_selectId);
    }

    void callBackCancelBtn(engine::CCObject*) { goBack(); }

    // Tutorial mode: "0" chooses the first record, "1" confirms; the poster handed this
    // observer one reference to the payload, which it gives up once.
    void onNewPlayerGuide(engine::CCObject* payload) {
        gear::holdToFrameEnd(this);
        auto* text = dynamic_cast<engine::CCString*>(payload);
        const int value = text != nullptr ? text->intValue() : -1;
        if (value == 0) {
            if (m_itemArray != nullptr && m_itemArray->count() > 0) {
                if (auto* first = dynamic_cast<Record*>(m_itemArray->objectAtIndex(0))) {
                    m_isSelected = true;
                    m_selectIndex = 0;
                    first->setSelected(true);
                    m_selectId = first->id;
                    if (m_tableLayer != nullptr) {
                        m_tableLayer->reloadTable(m_itemArray, Policy::kCellKind, true);
                        m_tableLayer->scrollToEdge(false);
                    }
                }
            }
        } else if (value == 1) {
            callBackOkBtn(nullptr);
        }
        if (payload != nullptr) payload->release();
    }

    CCTableViewLayer* getTableLayer() const { return m_tableLayer; }
    engine::CCArray* getList() const { return m_itemArray; }
    const std::string& getNpcId() const { return m_npcId; }
    bool isChosen() const { return m_isSelected; }
    int getSelectIndex() const { return m_selectIndex; }
    const std::string& getSelectId() const { return m_selectId; }
    engine::CCMenuItemSprite* getOkButton() const { return m_okButton; }
    engine::CCMenuItemSprite* getBackButton() const { return m_backButton; }
    engine::CCMenu* getButtonMenu() const { return m_menu; }

protected:
    ChoicePanel() : m_keeper(Policy::kPanelType) {}

    // What the confirm button sends for the chosen record's id (resolved in the player's lists
    // by the derived class; a record no longer owned sends nothing).
    virtual void confirm(const std::string& selectId) = 0;

    // Shows `list` (retained while shown) from its first row, every record numbered and
    // unmarked.
    void showList(engine::CCArray* list) {
        if (list != m_itemArray) {
            if (list != nullptr) list->retain();
            if (m_itemArray != nullptr) m_itemArray->release();
            m_itemArray = list;
        }
        number(true);
        if (m_tableLayer == nullptr) {
            m_tableLayer = CCTableViewLayer::create();
            if (m_tableLayer == nullptr) return;
            addChild(m_tableLayer);
            m_tableLayer->setTouchPriority(ChoiceLayout::kListPriority);
            const float extra = SmartRes::getInstance()->positionOffsetY();
            m_tableLayer->setTableInfo(engine::CCSize(ChoiceLayout::kListWidth, ChoiceLayout::kListHeight + extra),
                                       engine::CCPoint(ChoiceLayout::kListX, ChoiceLayout::kListY),
                                       engine::CCSize(ChoiceLayout::kListWidth, ChoiceLayout::kCellHeight),
                                       Policy::kCellKind);
        }
        m_tableLayer->reloadTable(m_itemArray, Policy::kCellKind, true);
        m_tableLayer->scrollToEdge(false);
    }

    // Back to the screen the hub remembers; this panel goes inside the post.
    void goBack() {
        gear::holdToFrameEnd(this);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiBackPanel", nullptr);
    }

    std::string m_npcId;

private:
    engine::CCMenuItemSprite* makeButton(engine::SEL_MenuHandler selector, float x) {
        engine::CCSpriteFrame* normal = screenkit::firstFrameOf({std::string("bt_normal_020.png")});
        engine::CCSpriteFrame* down = screenkit::firstFrameOf({std::string("bt_down_020.png")});
        if (normal == nullptr || down == nullptr) {
            CCLog("%s: no button frames", Policy::kName);
            return nullptr;
        }
        engine::CCMenuItemSprite* button =
            engine::CCMenuItemSprite::create(engine::CCSprite::createWithSpriteFrame(normal),
                                             engine::CCSprite::createWithSpriteFrame(down), this, selector);
        if (button != nullptr) button->setPosition(engine::CCPoint(x, ChoiceLayout::kButtonY));
        return button;
    }

    void addCaption(const char* frameName, float x) {
        engine::CCSpriteFrame* frame = screenkit::firstFrameOf({std::string(frameName)});
        if (frame == nullptr) return;
        engine::CCSprite* caption = engine::CCSprite::createWithSpriteFrame(frame);
        caption->setPosition(engine::CCPoint(x, ChoiceLayout::kButtonY));
        addChild(caption, 0);
    }

    // Every record gets its list position as select index; `clear` also unmarks it.
    void number(bool clear) {
        if (m_itemArray == nullptr) return;
        for (unsigned i = 0; i < m_itemArray->count(); ++i) {
            auto* record = dynamic_cast<Record*>(m_itemArray->objectAtIndex(i));
            if (record == nullptr) continue;
            if (clear) record->setSelected(false);
            record->setSelectIndex(static_cast<int>(i));
        }
    }

    void reloadInPlace() {
        if (m_tableLayer == nullptr) return;
        m_keeper.remember(m_tableLayer);
        m_keeper.reload(m_tableLayer, m_itemArray, Policy::kCellKind);
    }

    static void setBottomBarVisible(bool visible) {
        const HubFrame& frame = HubRegistry::frame();
        engine::CCNode* bar = frame.bottomBar != nullptr ? frame.bottomBar() : nullptr;
        if (bar != nullptr) bar->setVisible(visible);
    }

    engine::CCArray* m_itemArray = nullptr;  // retained
    CCTableViewLayer* m_tableLayer = nullptr;  // a child
    engine::CCMenu* m_menu = nullptr;          // a child
    engine::CCMenuItemSprite* m_okButton = nullptr;
    engine::CCMenuItemSprite* m_backButton = nullptr;
    bool m_isSelected = false;
    int m_selectIndex = 0;
    std::string m_selectId;
    bool m_guideObserved = false;
    screenkit::ListOffsetKeeper m_keeper;
};

}  // namespace gear
