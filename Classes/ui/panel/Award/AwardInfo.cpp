/*
 * Shows awards in two pop-ups: AwardInfoOne for a single award, AwardInfoAll for a scrolling list
 * whose rows are AwardCell. Scene loading binds the members and then runs onNodeLoaded, which
 * prepares the layout; the data comes afterwards through setAwardData or setAwardList, and a cell
 * takes its record in updateCell. The single view and the cell both read the icon style to choose
 * background, picture and fallback. Touch priorities come down through setLayerPriority. The list
 * and the cell's award are retained while held and released when replaced or in the destructor.
 */
#include "Classes/ui/panel/Award/AwardInfo.h"

#include <cstring>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCArray;
using engine::CCLabelTTF;
using engine::CCMenu;
using engine::CCMenuItemImage;
using engine::CCNode;
using engine::CCObject;
using engine::CCSprite;
using engine::extension::CCScale9Sprite;

namespace {

// Expands to two arguments, the bare member name and the same name behind the class path, so
// bindMember gets both spellings from one literal.
#define AWARD_INFO_MEMBER(text) text, "Classes/ui/panel/Award/AwardInfo " text

// Where an icon without a frame of its own falls back to, by pop-up.
const char* const kSingleCompanionFallback = "friend010_d.png";
const char* const kListCompanionFallback = "friend010_b.png";
const char* const kItemFallback = "item025_b.png";

// The award list's geometry: the view is the rows' height times 3.1, computed in double
// precision, and the table stands off the pop-up's centre.
const engine::CCSize kListView(AwardInfoAll::kCellWidth, static_cast<float>(AwardInfoAll::kCellHeight * 3.1));
const engine::CCPoint kListOrigin(-AwardInfoAll::kCellWidth / 2, -230);
const engine::CCPoint kListPosition(40, -30);
// The backgrounds added in onNodeLoaded come without an order of their own; this high one keeps
// the table drawn above them.
constexpr int kListZ = 10000;

// The list pop-up's own layout.
const engine::CCSize kListPopupSize(580, 828);
const engine::CCSize kInnerBackground(480, 494);
const engine::CCSize kNoticeBarSize(400, 41);
constexpr float kNoticeY = 278;
const engine::ccColor3B kNoticeColour{60, 26, 4};

const engine::CCSize kSinglePopupSize(580, 552);

void showNode(CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void setText(CCLabelTTF* label, const std::string& text) {
    if (label != nullptr) label->setString(text.c_str());
}

}  // namespace

// ---- Texts and icon rules ----

namespace awardinfo {

// Gives the text id for an award type and, through `arguments`, which values that text takes. Type
// 5 gives 127 with "ss", type 101 gives 479 with "c"; a type without a row, such as 4, gives 0 and
// an empty string. `arguments` may be null when just the id is wanted.
int subTitleText(int type, const char** arguments) {
    struct Row {
        int type;
        int text;
        const char* arguments;
    };
    // "ss": name and count; "s": the name; "c": the count.
    static constexpr Row kRows[] = {{2, 178, "ss"},  {3, 120, "s"},   {5, 127, "ss"},  {6, 549, "s"},
                                    {7, 178, "ss"},  {8, 47, "ss"},   {10, 463, "s"},  {12, 361, "s"},
                                    {101, 479, "c"}, {102, 181, "c"}, {103, 350, "c"}, {104, 262, "c"},
                                    {105, 555, "c"}, {106, 167, "c"}};
    for (const Row& row : kRows) {
        if (row.type != type) continue;
        if (arguments != nullptr) *arguments = row.arguments;
        return row.text;
    }
    if (arguments != nullptr) *arguments = "";
    return 0;
}

std::string subTitle(int type, const std::string& name, const std::string& count) {
    const char* arguments = "";
    const int text = subTitleText(type, &arguments);
    LangMgr* lang = LangMgr::getInstance();
    // Server texts go in only as %s arguments; a text of another form shows unformatted.
    if (text == 0) return std::string();
    if (std::strcmp(arguments, "ss") == 0) return lang->formatText(text, "ss", kSubTitleBytes, name.c_str(), count.c_str());
    if (std::strcmp(arguments, "s") == 0) return lang->formatText(text, "s", kSubTitleBytes, name.c_str());
    // Left for "c": the count is text too, so it goes in through the same "s" form. Type 102 with
    // count "500" puts "500" into text 181.
    return lang->formatText(text, "s", kSubTitleBytes, count.c_str());
}

int iconKind(const AwardData& award) {
    return engine::c_atoi(award.iconStyle.c_str());
}

}  // namespace awardinfo

void setNodeChildVisible(TipLayer* popup, bool visible) {
    if (popup == nullptr) return;
    // Despite the function's name this touches just the dim layer, and a pop-up without one is
    // left alone.
    if (engine::CCLayerColor* dim = popup->getDimLayer()) dim->setVisible(visible);
}

// ---- AwardInfoOne ----

AwardInfoOne* AwardInfoOne::create() {
    return panelCreate<AwardInfoOne>();
}

AwardInfoOne::~AwardInfoOne() {
    CCLog("AwardInfoOne进入析构");
    // These are the members bound from the scene file; one added to onAssignCCBMemberVariable has
    // to be added here as well.
    toolkit::releaseMembers(
        {m_pInfo, m_lSubTitle, m_lItemName, m_lDes, m_sIconSprite, m_sIconSpriteBG, m_fragmentSprite, m_pMenu});
}

bool AwardInfoOne::init() {
    if (!TipLayer::init(0)) return false;
    setTouchMode(engine::kCCTouchesOneByOne);
    setTouchEnabled(true);
    // The chain stores the address of each member, not its value. Both may still be null here,
    // before the scene is read; apply looks them up each time a priority arrives.
    m_chain.add(&m_pInfo, touchprio::kFrameMenuOffset);
    m_chain.add(&m_pMenu, touchprio::kFrameMenuOffset);
    return true;
}

void AwardInfoOne::onEnter() {
    engine::CCLayer::onEnter();
}

void AwardInfoOne::onExit() {
    engine::CCLayer::onExit();
}

bool AwardInfoOne::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    return true;
}

void AwardInfoOne::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    m_chain.apply(priority);
}

bool AwardInfoOne::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, AWARD_INFO_MEMBER("m_pInfo"), node, m_pInfo) ||
           bindMember(name, AWARD_INFO_MEMBER("m_lSubTitle"), node, m_lSubTitle) ||
           bindMember(name, AWARD_INFO_MEMBER("m_lItemName"), node, m_lItemName) ||
           bindMember(name, AWARD_INFO_MEMBER("m_lDes"), node, m_lDes) ||
           bindMember(name, AWARD_INFO_MEMBER("m_sIconSprite"), node, m_sIconSprite) ||
           bindMember(name, AWARD_INFO_MEMBER("m_sIconSpriteBG"), node, m_sIconSpriteBG) ||
           bindMember(name, AWARD_INFO_MEMBER("fragmentSprite"), node, m_fragmentSprite) ||
           bindMember(name, AWARD_INFO_MEMBER("m_pMenu"), node, m_pMenu);
}

engine::SEL_MenuHandler AwardInfoOne::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackInfo") == 0) return menu_selector(AwardInfoOne::callBackInfo);
    return nullptr;
}

engine::extension::SEL_CCControlHandler AwardInfoOne::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

// Needs the scene's members bound. The middle caption belongs to the one button that mode 1 shows.
// The closing handlers are not set here but in initButtons, when data arrives in mode 0.
// applyFrame copes with a null m_pInfo itself, so only the direct call at the end is guarded.
void AwardInfoOne::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = kSinglePopupSize;
    frame.titleFrame = "ft_055.png";
    frame.buttonMode = 1;
    frame.captions[1] = "ft_normal_002.png";
    screenkit::applyFrame(m_pInfo, frame);
    showNode(m_fragmentSprite, false);
    if (m_pInfo != nullptr) m_pInfo->setPanelName("awardInfoOne");
}

// Kind 1 is the middle button and 3 the close button; both end in callBackClose, so either one
// removes the pop-up.
void AwardInfoOne::initButtons() {
    if (m_pInfo == nullptr) return;
    m_pInfo->setBtnMode(1);
    m_pInfo->setBtnCallBack(1, this, menu_selector(AwardInfoOne::callBackClose));
    m_pInfo->setBtnCallBack(3, this, menu_selector(AwardInfoOne::callBackClose));
}

// Fills the pop-up from `award`, saving its type and id for callBackInfo so the object itself is
// not kept. Mode 0 also binds the closing buttons and writes the sub-title; other modes leave both
// as they are.
void AwardInfoOne::setAwardData(AwardData* award, int mode) {
    if (award == nullptr) return;
    m_nType = award->type;
    m_templateId = award->id;
    m_nMode = mode;
    if (mode == 0) initButtons();
    setText(m_lItemName, award->name);
    setText(m_lDes, award->description);
    showNode(m_fragmentSprite, award->isSoul);

    // Kinds 0 and 1 differ in the background lookup, the first argument of getCharacterImage and
    // the fallback. Names are tried in order, so the fallback shows only when the award's own
    // frame is not in the cache.
    switch (awardinfo::iconKind(*award)) {
        case 0:
            screenkit::setFrameFirstOf(m_sIconSpriteBG, {GameHelper::getQualityBg20(award->quality)});
            screenkit::setFrameFirstOf(
                m_sIconSprite,
                {GameHelper::getCharacterImage(3, award->code, awardinfo::kIconFolder), kSingleCompanionFallback});
            break;
        case 1:
            screenkit::setFrameFirstOf(m_sIconSpriteBG, {GameHelper::getQualityBgFromString(award->quality)});
            screenkit::setFrameFirstOf(
                m_sIconSprite, {GameHelper::getCharacterImage(1, award->code, awardinfo::kIconFolder), kItemFallback});
            break;
        default:
            // Frame-only awards keep the pictures of the scene file.
            break;
    }
    if (mode == 0) setText(m_lSubTitle, awardinfo::subTitle(award->type, award->name, award->count));
}

void AwardInfoOne::callBackInfo(CCObject*) {
    GameHelper::showTemplateInfo(m_nType, m_templateId, 2);
}

void AwardInfoOne::callBackClose(CCObject*) {
    removeFromParentAndCleanup(true);
}

// ---- AwardInfoAll ----

AwardInfoAll* AwardInfoAll::create() {
    return panelCreate<AwardInfoAll>();
}

AwardInfoAll::~AwardInfoAll() {
    CCLog("AwardInfoAll进入析构");
    if (m_pAwardList != nullptr) m_pAwardList->release();
}

bool AwardInfoAll::init() {
    if (!CommonInfo::init()) return false;
    setTouchEnabled(true);
    m_pTable = CCTableViewLayer::create();
    if (m_pTable == nullptr) return false;
    m_pTable->setTableInfo(kListView, kListOrigin, engine::CCSize(kCellWidth, kCellHeight), awardinfo::kAwardCellKind);
    addChild(m_pTable, kListZ);
    m_pTable->setPosition(kListPosition);
    return true;
}

// Sets starting priorities, with the menu and the table at the frame's offset from the layer. A
// later setLayerPriority overwrites all three.
void AwardInfoAll::onEnter() {
    TipLayer::onEnter();
    setTouchPriority(touchprio::kListPopupEnter);
    const int inFront = touchprio::kListPopupEnter + touchprio::kFrameMenuOffset;
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(inFront);
    if (m_pTable != nullptr) m_pTable->setTouchPriority(inFront);
}

void AwardInfoAll::onExit() {
    TipLayer::onExit();
}

bool AwardInfoAll::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    return true;
}

// From a priority of -500 the layer and its menu get -502 and the table -510. The base call comes
// first, so whatever touch priority it gives the layer is replaced by the next line.
void AwardInfoAll::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority - 2);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority - 2);
    if (m_pTable != nullptr) m_pTable->setTouchPriority(priority - 10);
    reload();
}

void AwardInfoAll::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = kListPopupSize;
    frame.buttonMode = 1;
    frame.captions[1] = "ft_normal_002.png";
    frame.titleFrame = "ft_beibao_012.png";
    // This pop-up is itself the common frame, so it passes `this`. The spec names no selectors, so
    // applyFrame binds no handlers here.
    screenkit::applyFrame(this, frame);
    setPanelName("awardInfoAll");

    if (CCScale9Sprite* inner = CCScale9Sprite::create("image/ui/common/disable/bg_001.png")) {
        inner->setPreferredSize(kInnerBackground);
        addChild(inner);
    }
    // The bar and the text below start hidden and wait for setButtonsVisible. Either may fail to
    // be created, which the null tests here and in showNode allow for.
    m_pNoticeBar = CCScale9Sprite::create("image/ui/common/disable/bg_057.png");
    if (m_pNoticeBar != nullptr) {
        m_pNoticeBar->setPreferredSize(kNoticeBarSize);
        m_pNoticeBar->setPositionY(kNoticeY);
        m_pNoticeBar->setVisible(false);
        addChild(m_pNoticeBar);
    }
    m_pNoticeText = CCLabelTTF::create(LangMgr::getInstance()->getText(517).c_str(), "SimHei", 28);
    if (m_pNoticeText != nullptr) {
        m_pNoticeText->setColor(kNoticeColour);
        m_pNoticeText->setPositionY(kNoticeY);
        m_pNoticeText->setVisible(false);
        addChild(m_pNoticeText);
    }
}

void AwardInfoAll::callBackBtn(CCObject*) {
    removeFromParentAndCleanup(true);
}

void AwardInfoAll::setAwardList(CCArray* list) {
    if (list == nullptr) return;
    // The new list is retained before the old one is released: given the same array again,
    // releasing first could free it while it is still needed.
    list->retain();
    if (m_pAwardList != nullptr) m_pAwardList->release();
    m_pAwardList = list;
    reload();
}

void AwardInfoAll::setAwardObject(CCObject* list) {
    // An object that is not a CCArray casts to null, which setAwardList ignores, so the former
    // list stays.
    setAwardList(dynamic_cast<CCArray*>(list));
}

// Shows or hides the notice bar and its text; no button is touched.
void AwardInfoAll::setButtonsVisible(bool visible) {
    showNode(m_pNoticeBar, visible);
    showNode(m_pNoticeText, visible);
}

void AwardInfoAll::reload() {
    if (m_pTable == nullptr) return;
    m_pTable->reloadTable(m_pAwardList, awardinfo::kAwardCellKind, true);
    const unsigned int count = m_pAwardList != nullptr ? m_pAwardList->count() : 0;
    // Lists shorter than kScrollingCount are put to the table's edge after each reload; from that
    // count on, the position is left to reloadTable. A null list counts as 0.
    if (count < kScrollingCount) m_pTable->scrollToEdge(false);
}

// ---- AwardCell ----

AwardCell* AwardCell::create() {
    return panelCreate<AwardCell>();
}

AwardCell::~AwardCell() {
    CCLog("AwardCell进入析构");
    toolkit::releaseMembers({m_sIconBG, m_sIcon, m_lName, m_lCount, m_lValue, m_pMenu, m_fragmentSprite, m_pAward});
}

bool AwardCell::init() {
    return TableCell::init();
}

bool AwardCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, AWARD_INFO_MEMBER("m_sIconBG"), node, m_sIconBG) ||
           bindMember(name, AWARD_INFO_MEMBER("m_sIcon"), node, m_sIcon) ||
           bindMember(name, AWARD_INFO_MEMBER("m_lName"), node, m_lName) ||
           bindMember(name, AWARD_INFO_MEMBER("m_lCount"), node, m_lCount) ||
           bindMember(name, AWARD_INFO_MEMBER("m_lValue"), node, m_lValue) ||
           bindMember(name, AWARD_INFO_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(name, AWARD_INFO_MEMBER("fragmentSprite"), node, m_fragmentSprite);
}

engine::SEL_MenuHandler AwardCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackIcon") == 0) return menu_selector(AwardCell::callBackIcon);
    return nullptr;
}

engine::extension::SEL_CCControlHandler AwardCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void AwardCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    showNode(m_fragmentSprite, false);
}

void AwardCell::updateCell(CCObject* record) {
    auto* award = dynamic_cast<AwardData*>(record);
    if (award == nullptr) return;
    // Retained before the old one is released, as the same award may be passed again. A record
    // that is not an AwardData has already returned above, leaving the cell as it was.
    award->retain();
    if (m_pAward != nullptr) m_pAward->release();
    m_pAward = award;

    setText(m_lName, award->name);
    setText(m_lValue, award->count);
    showNode(m_fragmentSprite, award->isSoul);
    switch (awardinfo::iconKind(*award)) {
        case 0:
            // The background is a menu item, so its normal image is set rather than a display
            // frame. It has no fallback: a missing frame leaves the previous one.
            screenkit::setNormalFrameFirstOf(m_sIconBG, {GameHelper::getQualityBg20(award->quality)});
            screenkit::setFrameFirstOf(
                m_sIcon, {GameHelper::getCharacterImage(3, award->code, awardinfo::kIconFolder), kListCompanionFallback});
            // Needed when this cell last showed a kind 2 award, which hides the icon.
            showNode(m_sIcon, true);
            break;
        case 1:
            screenkit::setNormalFrameFirstOf(m_sIconBG, {GameHelper::getQualityBgFromString(award->quality)});
            screenkit::setFrameFirstOf(
                m_sIcon, {GameHelper::getCharacterImage(1, award->code, awardinfo::kIconFolder), kItemFallback});
            showNode(m_sIcon, true);
            break;
        case 2:
            // The quality text names the frame itself; no icon.
            screenkit::setNormalFrameFirstOf(m_sIconBG, {award->quality});
            showNode(m_sIcon, false);
            break;
        default:
            break;
    }
}

// The cell and its menu get higher numbers than the priority given: -510 makes -507 and -506.
void AwardCell::setCellExtra2(int priority) {
    setTouchPriority(priority + 3);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority + 4);
}

void AwardCell::callBackIcon(CCObject*) {
    // Goes on only when isClickValid answers false and updateCell has stored an award; before that
    // there is no type or id to show.
    if (isClickValid() || m_pAward == nullptr) return;
    GameHelper::showTemplateInfo(m_pAward->type, m_pAward->id, 2);
}
