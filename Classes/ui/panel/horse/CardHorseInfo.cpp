/*
 * Presents a won mount on a layer that swallows touches. The fixed parts (banner, title, two
 * buttons with captions) are built once in init, and setHorse then fills in the name and has
 * addCardEffect read the effect scene for the mount's quality and put the picture into it. The
 * picture path and quality kept from that call tell the destructor which textures and sheets to
 * drop from the shared caches. Both buttons end by removing the layer.
 */
#include "Classes/ui/panel/horse/CardHorseInfo.h"

#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Horse.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

constexpr const char* kFont = "Arial";
constexpr float kFontSize = 25;

// The parent holds the label, so the returned pointer is only borrowed. Null comes back when the
// label can't be created.
CCLabelTTF* addLabel(CCNode* parent, const std::string& text, const CCPoint& position) {
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), kFont, kFontSize);
    if (label == nullptr) return nullptr;
    label->setPosition(position);
    parent->addChild(label, CardHorseInfo::kChildZ);
    return label;
}

// The three frames must already be in the shared cache. Without the normal or pressed frame there
// is no button and null is returned; a missing disabled frame only leaves that state without an
// image.
CCMenuItemImage* addButton(CCMenu* menu, CCObject* target, SEL_MenuHandler selector, const CCPoint& position) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCSpriteFrame* normal = frames->spriteFrameByName("bt_normal_001.png");
    CCSpriteFrame* down = frames->spriteFrameByName("bt_down_001.png");
    CCSpriteFrame* disabled = frames->spriteFrameByName("bt_disable_001.png");
    if (normal == nullptr || down == nullptr) {
        CCLog("CardHorseInfo: no button frames");
        return nullptr;
    }
    CCMenuItemImage* item = CCMenuItemImage::create();
    if (item == nullptr) return nullptr;
    item->setNormalSpriteFrame(normal);
    item->setSelectedSpriteFrame(down);
    if (disabled != nullptr) item->setDisabledSpriteFrame(disabled);
    item->setTarget(target, selector);
    item->setPosition(position);
    menu->addChild(item);
    return item;
}

}  // namespace

CardHorseInfo* CardHorseInfo::create() { return panelCreate<CardHorseInfo>(); }

engine::CCNode* CardHorseInfo::createNode() { return create(); }

// The caches lose their references here while the child nodes still hold their own, so a texture
// in use lives until its last node goes. An empty picture path means that no picture was ever
// chosen.
CardHorseInfo::~CardHorseInfo() {
    if (m_effectReader != nullptr) m_effectReader->release();
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    if (!m_horseImagePath.empty()) textures->removeTextureForKey(m_horseImagePath.c_str());
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& sheet : effectSheets(m_quality)) {
        frames->removeSpriteFramesFromFile(sheet.c_str());
        // Derives the texture key from the sheet name by swapping the ending:
        // "image/uiEffect/Ding/DingF/DingF.plist" becomes "image/uiEffect/Ding/DingF/DingF.png".
        // This needs each name from effectSheets to end in ".plist".
        const std::string texture = sheet.substr(0, sheet.size() - std::string(".plist").size()) + ".png";
        textures->removeTextureForKey(texture.c_str());
    }
}

// Positions are relative to the layer's origin, with the buttons at x -114 and 121 on either side
// of it. Only a failed base init or a missing menu makes this fail; a missing banner or button is
// simply left out.
bool CardHorseInfo::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    if (auto* banner = extension::CCScale9Sprite::create("image/ui/common/disable/bg_002.png")) {
        banner->setAnchorPoint(CCPoint(0.5f, 0.5f));
        banner->setPosition(CCPoint(0, 357));
        addChild(banner, kChildZ);
    }
    LangMgr* lang = LangMgr::getInstance();
    // Holds text 440 until setHorse replaces it with the mount's name.
    m_titleLabel = addLabel(this, lang->getText(440), CCPoint(0, 357));
    m_menu = CCMenu::create();
    if (m_menu == nullptr) return false;
    m_menu->setPosition(CCPoint(0, 0));
    m_menu->setTouchPriority(kTouchPriority);
    addButton(m_menu, this, menu_selector(CardHorseInfo::callBackHorseList), CCPoint(-114, -403));
    addButton(m_menu, this, menu_selector(CardHorseInfo::callBackContinue), CCPoint(121, -403));
    addChild(m_menu, kChildZ);
    // The captions are separate labels with the same z as the menu. Being added after it, they are
    // drawn on top of the buttons.
    m_leftLabel = addLabel(this, lang->getText(31), CCPoint(-113, -403));
    m_rightLabel = addLabel(this, lang->getText(263), CCPoint(122, -403));
    return true;
}

void CardHorseInfo::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Returning true claims the touch, and with the swallow flag given at registration it goes no
// further down the dispatcher.
bool CardHorseInfo::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void CardHorseInfo::onExit() {
    CCLayer::onExit();
    // The pointer is cleared after the release, otherwise the destructor would release the reader
    // a second time.
    if (m_effectReader != nullptr) {
        m_effectReader->release();
        m_effectReader = nullptr;
    }
}

// Quality 1 has no case of its own because the default serves it: 1 and 7 both give chouBing.ccbi,
// while 3 gives chouJia.ccbi.
const char* CardHorseInfo::effectFile(int quality) {
    switch (quality) {
        case 0: return "ccb/uiEffect/chouka/chouDing.ccbi";
        case 2: return "ccb/uiEffect/chouka/chouYi.ccbi";
        case 3: return "ccb/uiEffect/chouka/chouJia.ccbi";
        case 4: return "ccb/uiEffect/chouka/chouJiPin.ccbi";
        case 5: return "ccb/uiEffect/chouka/chouShen.ccbi";
        default: return "ccb/uiEffect/chouka/chouBing.ccbi";
    }
}

// Must be kept in step with effectFile. Quality 1 is listed by name here so that the default can
// return nothing for values out of range. In some paths the folder carries "50%" and the file does
// not, as in "YiUp50%/YiUp.plist".
std::vector<std::string> CardHorseInfo::effectSheets(int quality) {
    switch (quality) {
        case 0: return {"image/uiEffect/Ding/DingF/DingF.plist", "image/uiEffect/Ding/DingUp/DingUp.plist"};
        case 1: return {"image/uiEffect/Bing/BingF/BingF.plist", "image/uiEffect/Bing/BingUp/BingUp.plist"};
        case 2:
            return {"image/uiEffect/Yi/YiDown/YiDown.plist", "image/uiEffect/Yi/YiF/YiF.plist",
                    "image/uiEffect/Yi/YiUp50%/YiUp.plist"};
        case 3:
            return {"image/uiEffect/Jia/JiaDown/JiaDown.plist", "image/uiEffect/Jia/JiaF/JiaF.plist",
                    "image/uiEffect/Jia/JiaUp50%/JiaUp.plist"};
        case 4:
            return {"image/uiEffect/Ji/JiDown50%/JiDown.plist", "image/uiEffect/Ji/JiF/JiF.plist",
                    "image/uiEffect/Ji/JiUp50%/JiUp.plist"};
        case 5:
            return {"image/uiEffect/Shen/ShenDown50%/ShenDown.plist", "image/uiEffect/Shen/ShenF/ShenF.plist",
                    "image/uiEffect/Shen/ShenUp50%/ShenUp.plist"};
        default: return {};
    }
}

// A null mount is logged and leaves the card as it stands.
void CardHorseInfo::setHorse(HorseData* horse) {
    if (horse == nullptr) {
        CCLog("CardHorseInfo: no mount to show");
        return;
    }
    gear::setText(m_titleLabel, horse->name);
    addCardEffect(horse);
    // Kept for the destructor; addCardEffect works out the quality from the mount by itself.
    m_quality = gear::number(horse->quality);
}

// Can be called again: the earlier reader and effect node are dropped first, so one effect at a
// time is on the layer.
void CardHorseInfo::addCardEffect(HorseData* horse) {
    if (m_effectReader != nullptr) {
        m_effectReader->release();
        m_effectReader = nullptr;
    }
    if (m_effect != nullptr) {
        m_effect->removeFromParentAndCleanup(true);
        m_effect = nullptr;
    }
    m_effectReader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    const char* file = effectFile(gear::number(horse->quality));
    // The window size is the parent size against which the scene's relative positions are worked
    // out. If the read fails, the layer keeps its banner and buttons but has no effect or picture.
    m_effect = m_effectReader->readNodeGraphFromFile(file, this, CCDirector::sharedDirector()->getWinSize());
    if (m_effect == nullptr) {
        CCLog("CardHorseInfo: the effect %s was not read", file);
        return;
    }
    m_effect->setPosition(CCPoint(0, 50));
    // The picture is composed from a table code: a code that could leave the folder gets the
    // fallback as a missing picture does.
    const bool safeCode = !horse->code.empty() && horse->code.find('/') == std::string::npos &&
                          horse->code.find("..") == std::string::npos;
    // A code of "pet020" gives "image/element/equip/equip/pet020_a.png". An empty path stands for
    // a refused code and is turned into the fallback on the next line, as is a file that doesn't
    // exist.
    m_horseImagePath = safeCode ? std::string(kHorseFolder) + horse->code + "_a.png" : std::string();
    if (m_horseImagePath.empty() || !GameHelper::isFileExist(m_horseImagePath)) m_horseImagePath = kFallbackImage;
    if (auto* picture = dynamic_cast<CCSprite*>(m_effect->getChildByTag(kHorseSpriteTag))) {
        // The texture is cached under this path, which is the key the destructor later removes.
        picture->initWithFile(m_horseImagePath.c_str());
        picture->setPosition(CCPoint(320, 405));
    } else {
        CCLog("CardHorseInfo: the effect %s has no picture holder", file);
    }
    // At z 0 the effect lies beneath the banner, labels and buttons at z 10, although it is added
    // after them.
    addChild(m_effect, 0);
}

void CardHorseInfo::callBackHorseList(CCObject*) {
    // The switch is given this layer, so it has to come before the removal, which may destroy it.
    screenkit::changePanel(PanelType_Horse, this);
    removeFromParentAndCleanup(true);
}

void CardHorseInfo::callBackContinue(CCObject*) { removeFromParentAndCleanup(true); }
