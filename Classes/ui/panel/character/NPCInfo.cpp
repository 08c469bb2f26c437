/*
 * Shows one companion in a pop-up: figures, portrait, magic weapon, experience, relations and
 * talents. Loading the scene file binds the nodes, then onNodeLoaded builds the scroll view and
 * the experience bar, which are later found by tag. After that one of four show methods picks the
 * button mode and hands the record to fillBody with a Kind that decides where the figures come
 * from. The line-up buttons do not rely on the record shown: they look the member up again by
 * position, because the line-up may have changed meanwhile.
 */
#include "Classes/ui/panel/character/NPCInfo.h"

#include <cstdlib>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/character/LineupModel.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/scrollview/CCScrollView.h"

using namespace engine;

// Works only where locals called name and node exist. The same text serves for both name
// arguments, which is why groundImg, whose two names differ, is bound without it.
#define NPCINFO_BIND(member, text) toolkit::bindMember(name, text, text, node, member)

namespace {

// Portrait code used when the companion's own picture file does not exist.
const char* const kFallbackCode = "friend010";

// Takes the texture out of the shared cache only. The sprite keeps its own reference, so its
// picture stays until it gets another one or dies.
void dropTexture(CCSprite* sprite) {
    if (sprite != nullptr && sprite->getTexture() != nullptr) {
        CCTextureCache::sharedTextureCache()->removeTexture(sprite->getTexture());
    }
}

}  // namespace

NPCInfo* NPCInfo::create() {
    auto* page = new NPCInfo();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// The portrait's texture is dropped while m_pIcon can still be read, and the members are released
// after that. m_pNpc is in the list to give back the reference taken by keepRecord.
NPCInfo::~NPCInfo() {
    dropTexture(m_pIcon);
    toolkit::releaseMembers({m_pIcon, m_pExpSprite, m_pClass, m_pAttack, m_pDefense, m_pHp, m_pMagic, m_pName, m_pLv,
                             m_pExpLabel, m_pWeaponName, m_pAttackType, m_pDes, m_pXianliValue, m_pWeaponIconBG,
                             m_pWeaponIcon, m_sAttackSprite, m_sBuffSprite, m_sMagicAttackSprite, m_lAttackFont,
                             m_lBuffFont, m_lMagicAttackFont, content, grade, m_pInfo, nodeSubHead, m_pInfoMenu,
                             groundImg, m_pNpc});
}

bool NPCInfo::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    // Black at alpha 155 of 255 dims the screen behind the page to about 39 percent of its
    // brightness. The page also works without the shade.
    CCLayerColor* shade = CCLayerColor::create(ccc4(0, 0, 0, 155));
    if (shade != nullptr) {
        shade->setContentSize(SmartRes::getInstance()->getScreenSize());
        shade->setPosition(SmartRes::getInstance()->getCenter());
        addChild(shade);
    }
    return true;
}

void NPCInfo::onEnter() {
    TipLayer::onEnter();
}

void NPCInfo::onExit() { TipLayer::onExit(); }

// Claims each touch offered to the page, wherever it lands.
bool NPCInfo::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

// A lower number is served earlier, so the frame, the menu and the scroll view get one less than
// the page: -200 for the page gives them -201. The scroll view is reached only once onNodeLoaded
// has built it.
void NPCInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority - 1, false);
    if (m_pInfoMenu != nullptr) m_pInfoMenu->setTouchPriority(priority - 1);
    if (extension::CCScrollView* scroll = getScrollView()) scroll->setTouchPriority(priority - 1);
}

// Names meant for another target are left alone. The chain stops at the first binding that answers
// true.
bool NPCInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return NPCINFO_BIND(m_pIcon, "m_pIcon") || NPCINFO_BIND(m_pExpSprite, "m_pExpSprite") ||
           NPCINFO_BIND(m_pClass, "m_pClass") || NPCINFO_BIND(m_pAttack, "m_pAttack") ||
           NPCINFO_BIND(m_pDefense, "m_pDefense") || NPCINFO_BIND(m_pHp, "m_pHp") ||
           NPCINFO_BIND(m_pMagic, "m_pMagic") || NPCINFO_BIND(m_pName, "m_pName") || NPCINFO_BIND(m_pLv, "m_pLv") ||
           NPCINFO_BIND(m_pExpLabel, "m_pExpLabel") || NPCINFO_BIND(m_pWeaponName, "m_pWeaponName") ||
           NPCINFO_BIND(m_pAttackType, "m_pAttackType") || NPCINFO_BIND(m_pDes, "m_pDes") ||
           NPCINFO_BIND(m_pXianliValue, "m_pXianliValue") || NPCINFO_BIND(m_pWeaponIconBG, "m_pWeaponIconBG") ||
           NPCINFO_BIND(m_pWeaponIcon, "m_pWeaponIcon") || NPCINFO_BIND(m_sAttackSprite, "m_sAttackSprite") ||
           NPCINFO_BIND(m_sBuffSprite, "m_sBuffSprite") || NPCINFO_BIND(m_sMagicAttackSprite, "m_sMagicAttackSprite") ||
           NPCINFO_BIND(m_lAttackFont, "m_lAttackFont") || NPCINFO_BIND(m_lBuffFont, "m_lBuffFont") ||
           NPCINFO_BIND(m_lMagicAttackFont, "m_lMagicAttackFont") || NPCINFO_BIND(content, "content") ||
           NPCINFO_BIND(grade, "grade") || NPCINFO_BIND(m_pInfo, "m_pInfo") ||
           NPCINFO_BIND(nodeSubHead, "nodeSubHead") || NPCINFO_BIND(m_pInfoMenu, "m_pInfoMenu") ||
           toolkit::bindMember(name, "groundImg", "m_groundImg", node, groundImg);
}

SEL_MenuHandler NPCInfo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    return std::string(name) == "callBackMagicInfo" ? menu_selector(NPCInfo::callBackMagicInfo) : nullptr;
}

void NPCInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    // These are the nodes used below without a null test. The remaining ones are tested first or
    // go through the gear helpers.
    CC_ASSERT(m_pInfo != nullptr && content != nullptr && nodeSubHead != nullptr && groundImg != nullptr,
              "m_pInfo, content, nodeSubHead, m_groundImg");
    CC_ASSERT(m_pExpSprite != nullptr && m_pExpLabel != nullptr && m_pDes != nullptr, "m_pExpSprite, m_pExpLabel, m_pDes");
    screenkit::FrameSpec frame;
    frame.size = CCSize(618, 912);
    frame.titleFrame = "ft_056.png";
    frame.subTitle = nullptr;
    frame.buttonMode = 1;
    frame.captions[1] = "ft_normal_001.png";
    frame.close = {this, menu_selector(NPCInfo::onCloseButton)};
    frame.middle = {this, menu_selector(NPCInfo::onCloseButton)};
    frame.left = {this, menu_selector(NPCInfo::onLeftButton)};
    frame.right = {this, menu_selector(NPCInfo::onRightButton)};
    screenkit::applyFrame(m_pInfo, frame);

    // Holds content while it has no parent, paired with the release further down, which also runs
    // when no scroll view could be made. Passing false keeps its running actions through the move.
    content->retain();
    content->removeFromParentAndCleanup(false);
    UIEffectsManager::getInstance()->playEffect(17, groundImg, true);

    extension::CCScrollView* scroll = extension::CCScrollView::createEmpty();
    // Alpha 0 makes the red container invisible; it only carries the body.
    CCLayerColor* container = CCLayerColor::create(ccc4(255, 0, 0, 0));
    if (scroll != nullptr && container != nullptr) {
        scroll->setPosition(CCPoint(-300, -310));
        // Anchored at its top left corner, the body hangs down from its position, so added height
        // extends it downwards.
        content->setAnchorPoint(CCPoint(0, 1));
        container->setAnchorPoint(CCPoint(0, 1));
        scroll->setViewSize(CCSize(2000, kViewHeight));
        scroll->setDirection(1);
        scroll->setTouchPriority(kScrollPriority);
        content->setTag(kBodyTag);
        scroll->setContainer(container);
        addChild(scroll, 200, kScrollTag);
        container->addChild(content);
    }
    content->release();

    m_pDes->setDimensions(CCSize(260, 640));
    // Blanks the labels so that placeholder text from the scene file does not show before fillBody
    // runs.
    for (CCLabelTTF* label : {m_pAttack, m_pHp, m_pDefense, m_pMagic, m_pExpLabel, m_pXianliValue}) {
        gear::setText(label, " ");
    }
    m_pExpLabel->setZOrder(201);
    // The scene's sprite serves only as a template: it is hidden, and a timer with the same image
    // takes its place and is tagged for getExpBar. It starts full and gets its real value in
    // showExp.
    m_pExpSprite->setVisible(false);
    CCSprite* fill = CCSprite::createWithSpriteFrame(m_pExpSprite->displayFrame());
    if (fill == nullptr) fill = CCSprite::createWithTexture(m_pExpSprite->getTexture());
    if (CCProgressTimer* bar = fill != nullptr ? CCProgressTimer::create(fill) : nullptr) {
        // Midpoint x 0 with the change rate (1, 0) makes the bar fill from left to right at full
        // height.
        bar->setType(kCCProgressTimerTypeBar);
        bar->setBarChangeRate(CCPoint(1, 0));
        bar->setMidpoint(CCPoint(0, 0));
        bar->setPercentage(100);
        bar->setAnchorPoint(CCPoint(0, 0));
        bar->setPosition(m_pExpSprite->getPosition());
        nodeSubHead->addChild(bar, 200, kExpBarTag);
    }
    // The weapon's rows stay hidden until showMagicWeapon finds a value for them.
    for (CCNode* row : {static_cast<CCNode*>(m_sAttackSprite), static_cast<CCNode*>(m_sBuffSprite),
                        static_cast<CCNode*>(m_sMagicAttackSprite), static_cast<CCNode*>(m_lAttackFont),
                        static_cast<CCNode*>(m_lBuffFont), static_cast<CCNode*>(m_lMagicAttackFont)}) {
        gear::setVisible(row, false);
    }
    for (CCLabelTTF* text : {m_lAttackFont, m_lBuffFont, m_lMagicAttackFont}) gear::setText(text, " ");
    // Remembers where the first row stands before any row is moved. showMagicWeapon stacks all
    // rows from these two points, so they must be taken from the untouched layout.
    if (m_sAttackSprite != nullptr) m_tStatIconPos = m_sAttackSprite->getPosition();
    if (m_lAttackFont != nullptr) m_tStatTextPos = m_lAttackFont->getPosition();
}

// The index runs attack, defence, HP, magic; outside 0 to 3 the answer is null.
CCLabelTTF* NPCInfo::getStatLabel(int i) const {
    CCLabelTTF* const stats[] = {m_pAttack, m_pDefense, m_pHp, m_pMagic};
    return i >= 0 && i < 4 ? stats[i] : nullptr;
}

// Row 0 is attack, 1 buff, 2 magic attack, in step with getRowText. The number names the kind of
// row, not its height on screen, since showMagicWeapon closes the gaps of rows left out.
CCSprite* NPCInfo::getRowImage(int row) const {
    CCSprite* const rows[] = {m_sAttackSprite, m_sBuffSprite, m_sMagicAttackSprite};
    return row >= 0 && row < 3 ? rows[row] : nullptr;
}

CCLabelTTF* NPCInfo::getRowText(int row) const {
    CCLabelTTF* const rows[] = {m_lAttackFont, m_lBuffFont, m_lMagicAttackFont};
    return row >= 0 && row < 3 ? rows[row] : nullptr;
}

// Null until onNodeLoaded has added the bar.
CCProgressTimer* NPCInfo::getExpBar() const {
    return nodeSubHead != nullptr ? dynamic_cast<CCProgressTimer*>(nodeSubHead->getChildByTag(kExpBarTag)) : nullptr;
}

extension::CCScrollView* NPCInfo::getScrollView() const {
    return dynamic_cast<extension::CCScrollView*>(const_cast<NPCInfo*>(this)->getChildByTag(kScrollTag));
}

// The page's mode is not the frame's: 0 becomes frame mode 1, while 1 and 2 both become frame mode
// 2 with other captions. In mode 1 the left button opens the team panel to exchange the companion,
// in mode 2 it leads to the transformation. Another value is stored but leaves the frame as it is,
// and the left and right handlers ignore it.
void NPCInfo::setButtonMode(int mode) {
    m_nBtnMode = mode;
    if (m_pInfo == nullptr) return;
    if (mode == 0) {
        m_pInfo->setBtnMode(1);
    } else if (mode == 1 || mode == 2) {
        m_pInfo->setBtnMode(2);
        m_pInfo->setBtnFontFrame(0, mode == 1 ? "ft_normal_105.png" : "ft_normal_106.png");
        m_pInfo->setBtnFontFrame(2, "ft_normal_104.png");
    }
}

// Changes the look only: the button still takes clicks, and its handler answers with a toast that
// explains the refusal.
void NPCInfo::greyButton(int kind) {
    if (m_pInfo == nullptr) return;
    CCMenuItemImage* button = m_pInfo->getButton(kind);
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bt_disable_001.png");
    if (button != nullptr && frame != nullptr) {
        // Two sprites are made because a node can have only one parent.
        button->setNormalImage(CCSprite::createWithSpriteFrame(frame));
        button->setSelectedImage(CCSprite::createWithSpriteFrame(frame));
    }
    if (CCSprite* caption = m_pInfo->getBtnFont(kind)) greySprite(caption);
}

// Takes a reference on the record so that it outlives its removal from the player's list while the
// page shows it. The new one is retained before the old one is released, and the same record again
// changes nothing. Null just lets the old one go.
void NPCInfo::keepRecord(Character* record) {
    if (record == m_pNpc) return;
    if (record != nullptr) record->retain();
    if (m_pNpc != nullptr) m_pNpc->release();
    m_pNpc = record;
}

// Reads the line-up afresh at each call. The answer is null for a negative position, one past the
// end, or an entry that is not an NPC, so callers must test it.
NPC* NPCInfo::lineupMember() const {
    CCArray* members = lineup::members();
    if (members == nullptr || m_nPosition < 0 || static_cast<unsigned>(m_nPosition) >= members->count()) return nullptr;
    return dynamic_cast<NPC*>(members->objectAtIndex(static_cast<unsigned>(m_nPosition)));
}

// Three conditions have to hold: evoluationLevel is not the text "0", the player does not own the
// target form yet, and the player's level reaches evolveRequiredLevel. With "30" required, level
// 30 passes and 29 does not.
bool NPCInfo::canTransform() const {
    NPC* member = lineupMember();
    if (member == nullptr) return false;
    if (member->evoluationLevel == "0") return false;
    Person* person = lineup::player();
    if (person == nullptr || person->findNpcByTemplateId(member->evoluationTargetId) != nullptr) return false;
    return lineup::playerLevel() >= engine::c_atoi(member->evolveRequiredLevel.c_str());
}

void NPCInfo::showLineupNpc(int position, int) {
    // Set first because lineupMember and canTransform read it.
    m_nPosition = position;
    NPC* member = lineupMember();
    if (member == nullptr) {
        CCLog("NPCInfo: no line-up member at %d", position);
        return;
    }
    keepRecord(member);
    // The transformation panel takes its companion from this id when it enters, so it has to be
    // set before the left button can open that panel.
    GameInfo::getInstance()->setSelectedNpcId(member->id);
    setButtonMode(member->ismain ? 2 : 1);
    // Greying follows setButtonMode, which chooses the buttons and captions being greyed. Kind 0
    // is the left button and 2 the right one; the right one greys when potential has reached the
    // star count of the quality.
    if (member->ismain && !canTransform()) greyButton(0);
    if (engine::c_atoi(member->potential.c_str()) >= GameHelper::getStarCount(member->quality)) greyButton(2);
    fillBody(member, member, Kind::Lineup);
}

// Shows a companion of the player without line-up actions: mode 0 leaves the left and right
// handlers idle.
void NPCInfo::showNpc(NPC* companion, int) {
    if (companion == nullptr) return;
    keepRecord(companion);
    setButtonMode(0);
    fillBody(companion, companion, Kind::Owned);
}

// The record need not be an NPC. The cast may then give null, which fillBody accepts because a
// template shows base figures at level 1.
void NPCInfo::showNpcTemplate(Character* record, int) {
    if (record == nullptr) return;
    keepRecord(record);
    setButtonMode(0);
    fillBody(record, dynamic_cast<NPC*>(record), Kind::Template);
}

void NPCInfo::showViewedNpc(NPC* companion) {
    if (companion == nullptr) return;
    // Tells callBackMagicInfo to search the weapons of the viewed line-up in ArenaManager instead
    // of the player's own.
    m_bViewed = true;
    setButtonMode(0);
    fillBody(companion, companion, Kind::Viewed);
}

// Fills the page in one pass. For Kind::Template, or without an npc, the four attributes come from
// the base fields; otherwise from the companion's current ones. The weapon, level and experience
// are then chosen by kind as well.
void NPCInfo::fillBody(Character* record, NPC* npc, Kind kind) {
    GameHelper::setStatLabels(m_pName, grade, record->name, record->potential);
    const bool base = kind == Kind::Template || npc == nullptr;
    gear::setText(m_pAttack, base ? record->baseAttack : npc->attack);
    gear::setText(m_pHp, base ? record->baseHp : npc->maxhp);
    gear::setText(m_pDefense, base ? record->baseDefense : npc->defense);
    gear::setText(m_pMagic, base ? record->baseMagic : npc->magic);
    gear::setText(m_pDes, record->description);

    // Looks for the weapon the companion really has, among the viewed player's or the own ones.
    // When none is found, a fresh one is made from geniusMagicType so that the page can show its
    // base values.
    MagicWeapon* weapon = nullptr;
    if (kind == Kind::Viewed) {
        weapon = ArenaManager::getInstance()->findViewMagicByTemplate(record->geniusMagicType, record->id, "-1");
    } else if (Person* person = lineup::player()) {
        weapon = person->findNpcMagicByTemplate(record->geniusMagicType, record->id, "-1");
    }
    MagicWeapon* copy = nullptr;
    // Must be decided before the copy replaces the null, or the copy would pass for an owned
    // weapon.
    m_bTemplateMagic = weapon == nullptr;
    if (weapon == nullptr) {
        copy = ItemManager::getInstance()->createMagicWeapon(record->geniusMagicType);
        weapon = copy;
    }
    if (weapon != nullptr) {
        // The ids are kept as text instead of the pointer, because the copy is released below and
        // an owned weapon may be gone by the time its icon is tapped.
        m_strMagicTypeId = weapon->typeID;
        m_strMagicId = weapon->id;
        showMagicWeapon(weapon, m_bTemplateMagic);
    } else {
        m_strMagicTypeId.clear();
        m_strMagicId.clear();
    }
    // createMagicWeapon hands over a reference, given back here once the weapon has been drawn.
    if (copy != nullptr) copy->release();

    gear::setText(m_pXianliValue, record->battlepower);
    showPortrait(record->code);
    gear::setFrame(m_pClass, GameHelper::getQualityBg27(record->quality));

    if (kind == Kind::Viewed) {
        if (m_pLv != nullptr) {
            // A viewed companion has its level as plain text, so digit nodes from an earlier fill
            // are removed first.
            m_pLv->removeAllChildren();
            m_pLv->setString(("Lv." + (npc != nullptr ? npc->level : std::string("1"))).c_str());
        }
        showExp(ArenaManager::getInstance()->exp, ArenaManager::getInstance()->nextlevelexp);
    } else {
        // The digits show "1" for a template, which has no level of its own.
        const std::string level = kind == Kind::Template || npc == nullptr ? std::string("1") : npc->level;
        screenkit::setDigits(m_pLv, level, 1, false, kind == Kind::Lineup ? -4 : 0);
        if (kind == Kind::Template) {
            // A maximum of "0" makes showExp hide the bar and its label.
            showExp("0", "0");
        } else if (Person* person = lineup::player()) {
            // The experience is the player's, not a figure of the companion.
            showExp(person->exp, person->nextlevelexp);
        }
    }
    buildRelationBlock(record);
    buildTalentBlock(record);
    layoutScrollContent();
}

// Tries the companion's own picture and turns to the fallback code when the file is missing. The
// old texture leaves the cache before the sprite loads the new file, so large portraits do not
// pile up there as companions change.
void NPCInfo::showPortrait(const std::string& code) {
    std::string file = GameHelper::getCharacterImage(0, code, kPortraitFolder);
    if (!GameHelper::isFileExist(file)) file = GameHelper::getCharacterImage(0, kFallbackCode, kPortraitFolder);
    if (m_pIcon == nullptr) return;
    dropTexture(m_pIcon);
    m_pIcon->initWithFile(file.c_str());
    m_strPortrait = file;
}

// Draws name, scope, quality and icon, then up to three value rows. With fromTemplate the base
// fields are read, otherwise the weapon's current ones.
void NPCInfo::showMagicWeapon(MagicWeapon* weapon, bool fromTemplate) {
    gear::setText(m_pWeaponName, weapon->name);
    // A scope without an image gives null and leaves the present picture in place.
    if (const char* scope = GameHelper::getMagicScopeImage(weapon->affectScope)) gear::setFrame(m_pAttackType, scope);
    gear::setFrame(m_pWeaponIconBG, GameHelper::getQualityBgFromString(weapon->quality));
    const std::string iconName = GameHelper::getCharacterImage(1, weapon->code, kPortraitFolder);
    if (CCSpriteFrame* icon = screenkit::firstFrameOf({iconName})) {
        // The old texture is dropped only when the new icon lies on another one; otherwise the
        // texture about to be shown would be thrown out of the cache.
        if (m_pWeaponIcon != nullptr && m_pWeaponIcon->getTexture() != icon->getTexture()) dropTexture(m_pWeaponIcon);
        if (m_pWeaponIcon != nullptr) m_pWeaponIcon->setDisplayFrame(icon);
    }

    // The offset grows only when a row is really placed, so rows close up. With power "0" but a
    // buff and magic power, the buff stands at the first position and the magic row one kRowStep
    // below it. Subtracting moves down because y points upwards.
    int offset = 0;
    auto place = [&](CCSprite* image, CCLabelTTF* text, const std::string& frameName, const std::string& value) {
        if (image == nullptr || text == nullptr) return;
        image->setPosition(CCPoint(m_tStatIconPos.x, m_tStatIconPos.y - static_cast<float>(offset)));
        text->setPosition(CCPoint(m_tStatTextPos.x, m_tStatTextPos.y - static_cast<float>(offset)));
        gear::setFrame(image, frameName);
        text->setString(value.c_str());
        image->setVisible(true);
        text->setVisible(true);
        offset += kRowStep;
    };
    const std::string power = fromTemplate ? weapon->basePower : weapon->power;
    if (power != "0") place(m_sAttackSprite, m_lAttackFont, "ft_004.png", power + "%");
    if (weapon->buffType != 0) {
        std::string value = weapon->buffValue;
        // A template's buff value sits in the base field that matches the buff type: type 2, for
        // example, reads baseDefense. Types outside 1 to 4 keep buffValue.
        if (fromTemplate) {
            switch (weapon->buffType) {
                case 1: value = weapon->baseAttack; break;
                case 2: value = weapon->baseDefense; break;
                case 3: value = weapon->baseMagic; break;
                case 4: value = weapon->baseHp; break;
                default: break;
            }
        }
        place(m_sBuffSprite, m_lBuffFont, GameHelper::getMagicBufferCode(weapon->buffType), value + "%");
    }
    if (weapon->magicPowerType != "0") {
        if (m_lMagicAttackFont != nullptr) m_lMagicAttackFont->removeAllChildren();
        // The category image may be null, and a std::string must not be built from null, hence the
        // empty name. This row's value is shown without a percent sign, unlike the two above.
        const char* category = GameHelper::getMagicCategoryImage(weapon->magicPowerType);
        place(m_sMagicAttackSprite, m_lMagicAttackFont, category != nullptr ? category : "",
              fromTemplate ? weapon->baseMagicPower : weapon->magicpower);
    }
}

// A maximum that reads as 0 hides bar and label and returns before the division. Otherwise 50 of
// 200 sets the bar to 25 and the text to "25%", and anything above the maximum stops at 100.
// Fractions are cut off, so 1 of 3 shows "33%". The lower test is written as a negation because
// NaN fails every comparison and would slip through p < 0.
void NPCInfo::showExp(const std::string& current, const std::string& maximum) {
    CCProgressTimer* bar = getExpBar();
    if (engine::c_atoi(maximum.c_str()) == 0) {
        gear::setVisible(bar, false);
        gear::setVisible(m_pExpLabel, false);
        return;
    }
    float p = static_cast<float>(std::atof(current.c_str())) / static_cast<float>(std::atof(maximum.c_str()));
    CCLog("百分比fPercent == %f", p);
    if (p > 1) p = 1;
    // A negative or unreadable figure from the server shows an empty bar, not a wrapped number.
    if (!(p >= 0)) p = 0;
    if (bar != nullptr) bar->setPercentage(p * 100);
    gear::setText(m_pExpLabel, std::to_string(static_cast<int>(p * 1000 / 10)) + "%");
}

// Removal may free the page, so in the button handlers this is the last step before returning.
void NPCInfo::close() { removeFromParentAndCleanup(true); }

void NPCInfo::onCloseButton(CCObject*) { close(); }

void NPCInfo::onLeftButton(CCObject*) {
    if (m_nBtnMode == 2) {
        // The member may have left the line-up since the page was filled, so this is checked
        // before anything opens.
        if (lineupMember() == nullptr) {
            CCLog("NPCInfo: the line-up has no member at %d any more", m_nPosition);
            return;
        }
        if (canTransform()) {
            // The page goes with the switch's frame; the kit keeps it alive until then.
            screenkit::changePanel(PanelType_Huashen, this);
            close();
            return;
        }
        // A required level that is neither empty nor "0" is put between texts 122 and 484; without
        // one text 154 is shown.
        const std::string required = m_pNpc != nullptr ? m_pNpc->evolveRequiredLevel : std::string();
        LangMgr* lang = LangMgr::getInstance();
        const std::string text = required != "0" && !required.empty()
                                     ? lang->getText(122) + required + lang->getText(484)
                                     : lang->getText(154);
        MessageBoxManager::getInstance()->toast(text.c_str());
    } else if (m_nBtnMode == 1) {
        if (lineupMember() == nullptr) {
            CCLog("NPCInfo: the line-up has no member at %d any more", m_nPosition);
            return;
        }
        // Copied before the switch, so the value passed on does not depend on this page
        // afterwards.
        const int position = m_nPosition;
        // The team panel gets its mode and the slot to exchange only when the switch gave a
        // TeamPanel; the page closes either way.
        if (auto* team = dynamic_cast<TeamPanel*>(screenkit::changePanel(PanelType_Team, this))) {
            team->setMode(0);
            team->setChangeIndex(position);
        }
        close();
    }
}

void NPCInfo::onRightButton(CCObject*) {
    if (m_nBtnMode != 1 && m_nBtnMode != 2) return;
    NPC* member = lineupMember();
    if (member == nullptr) {
        CCLog("NPCInfo: the line-up has no member at %d any more", m_nPosition);
        return;
    }
    // Advancing is possible below the star count of the quality: with a count of 5, potential 4
    // opens the advance panel and 5 brings toast 183.
    if (engine::c_atoi(member->potential.c_str()) < GameHelper::getStarCount(member->quality)) {
        // Keeps the member alive across the switch, which runs code that could change the line-up
        // before refreshData uses it.
        member->retain();
        if (CCPanel* advance = screenkit::changePanel(PanelType_Advance, this)) advance->refreshData(member);
        member->release();
        close();
        return;
    }
    MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(183).c_str());
}

// Finds the weapon again by the id kept in fillBody, in the viewed line-up or among the player's
// own. A weapon made from a template belongs to nobody and has no owner list to search, so its
// details are opened by type id instead.
void NPCInfo::callBackMagicInfo(CCObject*) {
    MagicWeapon* weapon = nullptr;
    if (m_bViewed) {
        weapon = ArenaManager::getInstance()->findViewMagicById(m_strMagicId);
    } else if (m_bTemplateMagic) {
        GameHelper::showTemplateInfo(3, m_strMagicTypeId, 2);
        return;
    } else if (Person* person = lineup::player()) {
        weapon = person->findMagicById(m_strMagicId);
    }
    if (weapon == nullptr) {
        CCLog("NPCInfo: the magic weapon %s is gone", m_strMagicId.c_str());
        return;
    }
    screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(), [&](MagicInfoPanel& info) {
        info.setInfoMode(0);
        info.setMagicWeapon(weapon);
    });
}
