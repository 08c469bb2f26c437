/*
 * Shows the level awards not yet taken and lets the player take them. refreshList() gathers the
 * awards from PersonManager into a new array and hands it to the list, whose rows each receive one
 * award through updateCell(). A row shows either the VIP experience block or the companion block,
 * never both, and keeps its award retained because the tap handlers read it later. Taking an award
 * only sends a command; nothing here marks the award as taken, so the row changes with the next
 * fill. A small observer object owned by the page asks the server for the award status.
 */
#include "Classes/ui/panel/adventure/VipAwardPanel.h"

#include <cstdlib>
#include <cstring>

#include "Classes/PlatformBridge.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/adventure/AwardRowParts.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"

namespace {

constexpr int kLevelTooLowToast = 294;
constexpr int kVipExpBefore = 106;
constexpr int kVipExpBelow = 320;
constexpr const char* kPortraitDirectory = "image/element/character/renwu/";
constexpr engine::ccColor3B kAmountColour = {254, 172, 44};

// A plain node holding one label of the rows' look, sized to it.
engine::CCNode* textNode(const std::string& text) {
    // The label's anchor is its left edge at half height, so positioning the returned node places
    // the start of the text. Without a label the node comes back empty with no size.
    engine::CCNode* node = engine::CCNode::create();
    engine::CCLabelTTF* label = engine::CCLabelTTF::create(text.c_str(), "Helvetica-Bold", 22);
    if (node == nullptr || label == nullptr) return node;
    label->setAnchorPoint(engine::CCPoint(0, 0.5f));
    label->setColor(eventlook::kCaptionOn);
    label->setPosition(engine::CCPoint(0, 0));
    node->addChild(label);
    node->setContentSize(label->getContentSize());
    return node;
}

// Levels are held as text in both the player and the award. Comparing them has to go through this
// number, since as text "9" would sort after "30".
int levelOf(const std::string& text) { return engine::c_atoi(text.c_str()); }

// Without a player the level counts as 0, so an award that needs level 1 or more cannot be taken.
int playerLevel() {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? levelOf(person->level) : 0;
}

}  // namespace

// Asks for the award status whenever the request is posted, for as long as the page lives.
class VipLingPanel::StatusRequest : public engine::CCObject {
public:
    StatusRequest() {
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(StatusRequest::onRequest), kStatusRequest, nullptr);
    }
    // Removing the observer here keeps the notification centre from calling an object that is
    // gone.
    ~StatusRequest() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onRequest(engine::CCObject*) { screenkit::Command("GetLevelAchievementStatus").send(true); }
};

VipLingPanel* VipLingPanel::create() { return panelCreate<VipLingPanel>(); }

// The array exists from the constructor on, because refreshList() and the destructor release it
// without a null check. create() returns an autoreleased array, hence the retain.
VipLingPanel::VipLingPanel() : AdventurePage(kPageKind, -513) {
    m_awards = engine::CCArray::create();
    m_awards->retain();
}

VipLingPanel::~VipLingPanel() {
    CCLog("VipLingPanel进入析沟");
    // The request was made with new and is held only by this page, so this release destroys it and
    // ends its observing. It is null if init() never got past the base class.
    if (m_request != nullptr) m_request->release();
    // Emptying the array first lets go of the awards even if the list still holds the array
    // itself.
    m_awards->removeAllObjects();
    m_awards->release();
}

bool VipLingPanel::init() {
    if (!AdventurePage::init()) return false;
    // The check keeps a repeated init() from registering a second observer, which would send the
    // status command twice for each request.
    if (m_request == nullptr) m_request = new StatusRequest();
    return true;
}

void VipLingPanel::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // One list per page: a second load notice must not stack another list over the first.
    if (m_pTableLayer != nullptr) return;
    m_pTableLayer = addList({-280, -375, 560, 560, 170, kCellKind});
}

void VipLingPanel::refreshList() {
    PersonManager* persons = PersonManager::getInstance();
    // Called with null, the model only reports whether there is a status to read; a null answer
    // leaves the shown rows alone.
    if (persons->addCollectionStatus(nullptr) == nullptr) return;
    // Gathered apart: the list shows the shown array itself, so an empty gathering must not
    // empty it under the rows.
    engine::CCArray* untaken = engine::CCArray::create();
    persons->addCollectionStatus(untaken);
    if (untaken->count() == 0 || m_pTableLayer == nullptr) return;
    // The new array is autoreleased, so it is retained before it becomes the member. The rows read
    // from it long after this call returns.
    untaken->retain();
    m_awards->release();
    m_awards = untaken;
    m_pTableLayer->reloadTable(m_awards, kCellKind, true);
}

// True for 20, 30 and so on up to 100. Level 10 is too low, 25 is not a multiple of ten and 110 is
// past the end.
bool VipLingCell::asksForRating(int level) { return level >= 20 && level <= 100 && level % 10 == 0; }

VipLingCell* VipLingCell::create() { return panelCreate<VipLingCell>(); }

VipLingCell::~VipLingCell() {
    CCLog("VipLingCell进入析沟");
    toolkit::releaseMembers({m_vipNode, m_btnNode, m_levelNode, m_npcNode});
    // Null when the row was never filled with an award.
    if (m_award != nullptr) m_award->release();
}

bool VipLingCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first binding that accepts the name, and the result is false when
    // none does.
    return bindMember(name, "vipNode", "m_vipNode", node, m_vipNode) ||
           bindMember(name, "npcNode", "m_npcNode", node, m_npcNode) ||
           bindMember(name, "levelNode", "m_levelNode", node, m_levelNode) ||
           bindMember(name, "btnNode", "m_btnNode", node, m_btnNode);
}

engine::SEL_MenuHandler VipLingCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onLingqu") == 0) return menu_selector(VipLingCell::onLingqu);
    if (std::strcmp(name, "onIcon") == 0) return menu_selector(VipLingCell::onIcon);
    return nullptr;
}

engine::CCMenuItemImage* VipLingCell::takeButton() const { return adventurerows::takeButton(m_btnNode); }

void VipLingCell::updateCell(engine::CCObject* record) {
    auto* award = dynamic_cast<VipAwardV*>(record);
    if (award == nullptr) return;
    // The new award is retained before the old one is released, so filling the row again with the
    // same award cannot free it in between.
    award->retain();
    if (m_award != nullptr) m_award->release();
    m_award = award;
    // An award without a companion id, or with the id "0", is a VIP experience award.
    const bool vipExp = award->npcId.empty() || award->npcId == "0";
    if (m_vipNode != nullptr) m_vipNode->setVisible(vipExp);
    if (m_npcNode != nullptr) m_npcNode->setVisible(!vipExp);
    if (vipExp) {
        showVipExp();
    } else {
        showCompanion();
    }
    adventurerows::layoutNumberLine(m_levelNode, award->level);
    // The needed level itself is enough: for an award of level 30 a player at 30 passes and one at
    // 29 does not. onLingqu() applies the same rule at the tap, so the two must be changed
    // together.
    adventurerows::showTakeState(this, m_btnNode, award->taken, playerLevel() >= levelOf(award->level));
}

// Lays out two text lines under the holder: a caption followed by the amount at y 15, and a second
// caption at y -13. The title is an existing label, while the lines are built anew at every fill.
void VipLingCell::showVipExp() {
    engine::CCNode* holder = m_vipNode != nullptr ? m_vipNode->getChildByTag(1) : nullptr;
    if (holder == nullptr) return;
    if (auto* title = dynamic_cast<engine::CCLabelTTF*>(holder->getChildByTag(0)))
        title->setString(m_award->vipExpTitle.c_str());
    // The lines of the previous fill carry tag 1, given at the end of this method. Without the
    // removal a reused row would draw the new amount over the old one.
    if (engine::CCNode* old = holder->getChildByTag(1)) holder->removeChild(old, true);
    engine::CCNode* lines = engine::CCNode::create();
    LangMgr* lang = LangMgr::getInstance();
    engine::CCNode* before = textNode(lang->getText(kVipExpBefore));
    before->setPosition(engine::CCPoint(-133, 15));
    lines->addChild(before);
    // The amount: the experience in gold, the premium mark at its right edge.
    engine::CCNode* amount = engine::CCNode::create();
    engine::CCLabelTTF* value = engine::CCLabelTTF::create(m_award->vipExp.c_str(), "Helvetica-Bold", 22);
    float width = 0;
    if (value != nullptr) {
        value->setAnchorPoint(engine::CCPoint(0, 0.5f));
        value->setColor(kAmountColour);
        amount->addChild(value);
        width = value->getContentSize().width;
    }
    if (engine::CCSprite* mark = engine::CCSprite::createWithSpriteFrameName("bg_016.png")) {
        mark->setScale(0.85f);
        mark->setAnchorPoint(engine::CCPoint(0, 0.5f));
        mark->setPosition(engine::CCPoint(width, 0));
        amount->addChild(mark);
        // The content size ignores the scale, so the factor is applied by hand. With a text 50
        // wide and a mark 40 wide, the mark starts at 50 and the total is 50 + 34 = 84.
        width += mark->getContentSize().width * 0.85f;
    }
    amount->setContentSize(engine::CCSize(width, value != nullptr ? value->getContentSize().height : 0));
    // Starts 5 past the end of the caption, whatever its length in the current language: a caption
    // 100 wide puts the amount at -133 + 100 + 5 = -28.
    amount->setPosition(engine::CCPoint(before->getPositionX() + before->getContentSize().width + 5, 15));
    lines->addChild(amount);
    engine::CCNode* below = textNode(lang->getText(kVipExpBelow));
    below->setPosition(engine::CCPoint(-133, -13));
    lines->addChild(below);
    holder->addChild(lines, 0, 1);
}

// Fills the companion block: under tag 0 the quality frame (0) and the portrait (1), under tag 1
// the name (0) and the synopsis (1).
void VipLingCell::showCompanion() {
    Character* npc = PersonManager::getInstance()->getNpcData(m_award->npcId);
    if (npc == nullptr || m_npcNode == nullptr) return;
    if (engine::CCNode* icon = m_npcNode->getChildByTag(0)) {
        screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(icon->getChildByTag(0)),
                                   {GameHelper::getQualityBgFromString(npc->quality)});
        screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(icon->getChildByTag(1)),
                                   {GameHelper::getCharacterImage(3, npc->code, kPortraitDirectory)});
    }
    engine::CCNode* holder = m_npcNode->getChildByTag(1);
    if (holder == nullptr) return;
    if (auto* name = dynamic_cast<engine::CCLabelTTF*>(holder->getChildByTag(0))) name->setString(npc->name.c_str());
    auto* synopsis = dynamic_cast<engine::CCLabelTTF*>(holder->getChildByTag(1));
    if (synopsis == nullptr) {
        // The synopsis label is made on the first fill and found by its tag afterwards. It wraps
        // at a width of 266, and the height of 0 lets it grow with the text. Starting at -133,
        // half that width, it is centred on the holder.
        synopsis = engine::CCLabelTTF::createWithDimensions(m_award->discipleSynopsis.c_str(), "Helvetica-Bold", 22,
                                                            engine::CCSize(266, 0), engine::kCCTextAlignmentLeft);
        if (synopsis == nullptr) return;
        synopsis->setColor(eventlook::kCaptionOn);
        synopsis->setAnchorPoint(engine::CCPoint(0, 0.5f));
        synopsis->setPosition(engine::CCPoint(-133, 0));
        holder->addChild(synopsis, 0, 1);
        return;
    }
    synopsis->setString(m_award->discipleSynopsis.c_str());
}

// Despite its name, isClickValid() returning true means that the tap is to be ignored. The panel
// is asked first, and when it rejects the tap isClickValid() is not called.
bool VipLingCell::isTapRejected() {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return true;
    return isClickValid();
}

void VipLingCell::onLingqu(engine::CCObject*) {
    if (isTapRejected() || m_award == nullptr) return;
    const int level = levelOf(m_award->level);
    // Checked again at the tap, because the player's level may have changed since the row was
    // filled.
    if (playerLevel() < level) {
        screenkit::refuse(kLevelTooLowToast);
        return;
    }
    screenkit::Command("TakeLevelAchievementAward").num(m_award->index).send();
    // The rating prompt follows the sending of the command and does not wait for the reply.
    if (asksForRating(level)) PlatformBridge::rateApp();
}

void VipLingCell::onIcon(engine::CCObject*) {
    if (isTapRejected() || m_award == nullptr) return;
    GameHelper::showTemplateInfo(10, m_award->npcId, 2);
}
