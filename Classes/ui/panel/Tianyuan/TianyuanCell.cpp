/*
 * Builds one list row in code and refills it from a TianyuanCollectData record each time the row
 * is reused. The nodes are made once in init, so it must succeed before updateCell, setScrollView
 * or setMarkVisible is called, as these use the nodes without a null test. updateCell changes only
 * texts, pictures, colours and visibility, and keeps a bare pointer to the record for the button.
 * Two actions leave the row: a tap on the touch area posts the row's tag, and the take button
 * sends a command or shows a toast.
 */
#include "Classes/ui/panel/Tianyuan/TianyuanCell.h"

#include <string>

#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskRows.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/activitys/EventPage.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace {

constexpr int kRowPriority = -200;
// Lower than the row's own controls, so the cell is asked about a touch before its touch area and
// its menu.
constexpr int kCellPriority = -210;
constexpr float kPictureX = -197;
constexpr float kButtonX = 200;
constexpr engine::ccColor3B kDark = {33, 33, 33};
constexpr engine::ccColor3B kCaptionColour = {255, 233, 155};
constexpr engine::ccColor3B kDisabledCaptionColour = {207, 207, 207};
// The count's green and red are mid-bright like the row's plate and the open row's count
// plate: a dark rim keeps the figures apart from either, as the scene files' pale captions.
constexpr engine::ccColor3B kCountRim = {40, 24, 8};
constexpr float kCountRimSize = 2;
constexpr const char* kWideFrame = "image/ui/common/disable/bg_001.png";
constexpr const char* kNarrowFrame = "image/ui/common/disable/bg_011.png";
constexpr const char* kPortraitDirectory = "image/element/character/renwu/";
// The taken mark is the event hub's; its sheet is loaded when a row needs it.
constexpr const char* kTakenFrame = "bg_006.png";
constexpr const char* kTakenSheet = "image/ui/activity/activityImg.plist";

// A row frame stretches from a fixed border of its picture, so a picture larger than the row (the
// narrow frame is also a full-screen background) never overflows the row with its corners.
constexpr float kFrameBorder = 16;

// Marks the stretchable middle of a picture, leaving 16 units on each side unstretched. A 100 by
// 60 picture gets the rectangle (16, 16, 68, 28).
void stretchFromBorder(engine::extension::CCScale9Sprite* frame, const char* file) {
    engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(file);
    if (texture == nullptr) return;
    const engine::CCSize size = texture->getContentSize();
    // A picture of 32 or less in either direction has no middle left between the borders, so its
    // insets are not changed.
    if (size.width <= 2 * kFrameBorder || size.height <= 2 * kFrameBorder) return;
    frame->setCapInsets(engine::CCRect(kFrameBorder, kFrameBorder, size.width - 2 * kFrameBorder,
                                       size.height - 2 * kFrameBorder));
}

// Falls back to an empty sprite when the frame is not in the cache, so init can place and add the
// result without testing it.
engine::CCSprite* spriteOf(const char* frame) {
    engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrameName(frame);
    return sprite != nullptr ? sprite : engine::CCSprite::createEmpty();
}

}  // namespace

// The row is returned autoreleased, so the caller must add it to a parent or retain it to keep it.
// A failed init deletes it and gives null.
TianyuanCell* TianyuanCell::create() {
    auto* cell = new TianyuanCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

TianyuanCell::~TianyuanCell() { m_set = nullptr; }

bool TianyuanCell::init() {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The frame cache is shared, so once one row has loaded the sheet the later rows find the
    // frame and skip the load.
    if (frames->spriteFrameByName(kTakenFrame) == nullptr) frames->addSpriteFramesWithFile(kTakenSheet);

    m_touchArea = extool::CCSpriteEx::create();
    if (engine::CCSpriteFrame* frame = frames->spriteFrameByName("bt_999.png"))
        m_touchArea->setDisplayFrame(frame);
    m_touchArea->setPosition(engine::CCPoint(0, 0));
    m_touchArea->setScaleX(1.15f);
    m_touchArea->setScaleY(1.3f);
    m_touchArea->setPriority(kRowPriority);
    m_touchArea->setCallBack(this, menu_selector(TianyuanCell::onRowTouched), false);
    addChild(m_touchArea);

    // Starts without a picture because the choice between wide and narrow depends on the record;
    // updateCell loads it.
    m_rowFrame = engine::extension::CCScale9Sprite::createEmpty();
    m_rowFrame->setPosition(engine::CCPoint(0, 0));
    addChild(m_rowFrame);

    // The plate looks the same for every record, so no member keeps it, and the row works without
    // it if the picture fails to load.
    if (auto* plate = engine::extension::CCScale9Sprite::create("image/ui/common/disable/bg_057.png")) {
        plate->setPosition(engine::CCPoint(-50, 0));
        plate->setPreferredSize(engine::CCSize(400, 84));
        addChild(plate);
    }
    m_qualityFrame = spriteOf("bg_020.png");
    m_qualityFrame->setPosition(engine::CCPoint(kPictureX, 0));
    addChild(m_qualityFrame);
    m_portrait = spriteOf("friend001_b.png");
    m_portrait->setPosition(engine::CCPoint(kPictureX, 0));
    addChild(m_portrait);
    engine::CCSprite* border = spriteOf("bg_026.png");
    border->setPosition(engine::CCPoint(kPictureX, 0));
    // The order of 10 keeps the border above the portrait and the other children, which are added
    // at the default order.
    addChild(border, 10);

    m_nameLabel = engine::CCLabelTTF::create("boss", "Arial", 24);
    // Anchored at its left edge, so names of different lengths all begin at x = -120.
    m_nameLabel->setAnchorPoint(engine::CCPoint(0, 0.5f));
    m_nameLabel->setHorizontalAlignment(engine::kCCTextAlignmentLeft);
    m_nameLabel->setColor(kDark);
    m_nameLabel->setPosition(engine::CCPoint(-120, 0));
    addChild(m_nameLabel);

    m_selectFrame = engine::extension::CCScale9Sprite::create("image/ui/common/disable/bg_010.png");
    // An empty frame stands in when the picture is missing, so setMarkVisible can use the member
    // without a null test.
    if (m_selectFrame == nullptr) m_selectFrame = engine::extension::CCScale9Sprite::createEmpty();
    m_selectFrame->setPosition(engine::CCPoint(90, 0));
    m_selectFrame->setPreferredSize(engine::CCSize(86, 42));
    m_selectFrame->setVisible(false);
    addChild(m_selectFrame);

    m_countLabel = engine::CCLabelTTF::create("0/4", "Arial", 28);
    m_countLabel->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    m_countLabel->setHorizontalAlignment(engine::kCCTextAlignmentLeft);
    m_countLabel->setColor(engine::ccColor3B{255, 255, 255});
    m_countLabel->enableStroke(kCountRim, kCountRimSize);
    m_countLabel->setPosition(engine::CCPoint(90, 0));
    // Blanks the starting text, so a row not yet filled shows no figures.
    m_countLabel->setString(" ");
    addChild(m_countLabel);

    m_menu = engine::CCMenu::create();
    m_menu->setPosition(engine::CCPoint(0, 0));
    m_menu->setTouchPriority(kRowPriority);
    addChild(m_menu);
    m_takeButton = engine::CCMenuItemImage::create();
    m_takeButton->setTarget(this, menu_selector(TianyuanCell::onTakeAward));
    screenkit::setActionable(m_takeButton, nullptr, true, screenkit::ButtonLook::numbered("005"));
    m_takeButton->setPosition(engine::CCPoint(kButtonX, 0));
    m_menu->addChild(m_takeButton);

    m_caption = engine::CCLabelTTF::create("领奖", "Helvetica-Bold", 32);
    m_caption->setColor(kCaptionColour);
    m_caption->setPosition(engine::CCPoint(kButtonX, 0));
    // Added after the menu, so the caption is drawn over the button. It is a separate node and has
    // to be hidden together with the button.
    addChild(m_caption);

    m_takenMark = spriteOf(kTakenFrame);
    // Shares the button's place; updateCell shows one or the other, depending on hasTakenAward.
    m_takenMark->setPosition(engine::CCPoint(kButtonX, 0));
    m_takenMark->setVisible(false);
    addChild(m_takenMark);
    return true;
}

void TianyuanCell::onEnter() { TableCell::onEnter(); }

void TianyuanCell::onExit() { TableCell::onExit(); }

void TianyuanCell::registerWithTouchDispatcher() {
    // The last argument turns swallowing off, so a touch the cell claims still goes on to the
    // touch area and the menu behind it.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCellPriority,
                                                                                    false);
}

void TianyuanCell::setScrollView(engine::extension::CCScrollView* view) {
    TableCell::setScrollView(view);
    m_touchArea->setScrollView(view);
}

void TianyuanCell::setMarkVisible(bool visible) { m_selectFrame->setVisible(visible); }

void TianyuanCell::updateCell(engine::CCObject* record) {
    auto* set = dynamic_cast<TianyuanCollectData*>(record);
    // Any other object is ignored, and the row keeps its earlier record along with its look.
    if (set == nullptr) return;
    m_set = set;
    m_nameLabel->setString(set->name.c_str());
    const std::string count = std::to_string(set->ownedNpcCount) + "/" + std::to_string(set->needNpcCount);
    m_countLabel->setString(count.c_str());
    // An owned count equal to the needed one is enough: 3/4 takes the short colour, 4/4 the other.
    m_countLabel->setColor(set->ownedNpcCount < set->needNpcCount ? eventlook::kShort : eventlook::kEnough);
    const bool wide = set->canTakeAward || set->hasTakenAward;
    m_rowFrameFile = wide ? kWideFrame : kNarrowFrame;
    // Reloads the picture into the same node, which keeps its place among the children. The insets
    // are worked out from this picture, so they follow the load, and the preferred size is set
    // last.
    m_rowFrame->initWithFile(m_rowFrameFile);
    stretchFromBorder(m_rowFrame, m_rowFrameFile);
    m_rowFrame->setPreferredSize(wide ? engine::CCSize(540, 147) : engine::CCSize(550, 147));
    m_takeButton->setVisible(!set->hasTakenAward);
    m_caption->setVisible(!set->hasTakenAward);
    m_takenMark->setVisible(set->hasTakenAward);
    // Must come after the colour chosen from the counts, which it replaces: once the award is
    // taken the count is dark whether or not it is full.
    if (set->hasTakenAward) m_countLabel->setColor(kDark);
    // Every fill sets the look of its state, so a reused row that can take again looks so.
    const bool actionable = set->canTakeAward || set->hasTakenAward;
    screenkit::setActionable(m_takeButton, nullptr, actionable, screenkit::ButtonLook::numbered("005"));
    // The caption is a label, which the button's disabled look leaves alone: grey it with the
    // button so a set still short of companions does not read as ready to take.
    m_caption->setColor(actionable ? kCaptionColour : kDisabledCaptionColour);
    showPicture();
}

// Pictures the set by its first companion alone. It reads m_set, so updateCell calls it after
// storing the record.
void TianyuanCell::showPicture() {
    Character* npc = PersonManager::getInstance()->getNpcData(m_set->Npc1);
    if (npc == nullptr) {
        CCLog("配置表出错啦，没有该typeid的npc");
        return;
    }
    screenkit::setFrameFirstOf(m_qualityFrame, {GameHelper::getQualityBg20(npc->quality)});
    screenkit::setFrameFirstOf(
        m_portrait, {GameHelper::getCharacterImage(3, npc->code, kPortraitDirectory), "friend001_b.png"});
}

void TianyuanCell::onRowTouched(engine::CCObject* sender) {
    if (sender != m_touchArea) return;
    // The tag is sent as text, so a row tagged 4 posts "4". The list must therefore have tagged
    // the row for the receiver to tell which one was tapped.
    engine::CCString* tag = engine::CCString::createWithFormat("%d", getTag());
    // The receiver releases this extra reference once it has read the tag.
    tag->retain();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(kShowInfo, tag);
}

void TianyuanCell::onTakeAward(engine::CCObject*) {
    // A true answer from isClickValid ends the press here, before any command or toast.
    if (isClickValid()) {
        CCLog("闯关按钮");
        return;
    }
    // The button exists from init on, so it could be pressed before a record has been shown.
    if (m_set == nullptr) return;
    if (m_set->canTakeAward) {
        // Nothing in the row changes on sending. The taken mark appears when updateCell next gets
        // a record with hasTakenAward set.
        screenkit::Command("TakeTianYuanAward").id(m_set->id).send();
        return;
    }
    screenkit::refuse(kNotYetToast);
}
