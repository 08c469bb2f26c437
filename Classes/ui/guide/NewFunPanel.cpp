/*
 * Dresses and drives the pop-up from a table of six rows, indexed by the kind of function that
 * opened. The scene reader binds the four members, onNodeLoaded sets up the frame and wires its
 * button to onGo, and setFunType then fills in picture, title and text. The kind it stores is the
 * link to onGo, which looks up the row again to decide where to lead. A bound member can be null,
 * so the code tests it before calling through it.
 */
#include "Classes/ui/guide/NewFunPanel.h"

#include <string>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/guide/NewFunStep.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

// Both constants are -1 but belong to different columns: kGuideStep is compared with panelType,
// kNoEntry with lilianEntry.
constexpr int kGuideStep = -1;
constexpr int kNoEntry = -1;

// In the order of NewFunType: temple, arena, alchemy, Liudao, Zhumo, Lundao.
constexpr NewFunPanel::Kind kKinds[NewFunPanel::kKindCount] = {
    {"帮助信徒，获得珍惜装备", "ft_xinshou_007.png", "image/ui/common/disable/bg_048.jpg", kGuideStep, kNoEntry},
    {"击败所有对手，成为仙界霸主", "ft_xinshou_004.png", "image/ui/common/disable/bg_041.jpg", PanelType_PK, kNoEntry},
    {"在八卦炉中，可炼制装备，法宝，珍贵道具", "ft_xinshou_005.png", "image/ui/common/disable/bg_039.jpg", PanelType_Lilian, 2},
    {"征服魔境，消灭妖魔鬼怪", "ft_xinshou_002.png", "image/ui/common/disable/bg_037.jpg", PanelType_Lilian, 1},
    {"讨伐凶兽，获得大量功德", "ft_xinshou_003.png", "image/ui/common/disable/bg_040.jpg", PanelType_Lilian, 5},
    {"参加万仙大会，成为最强Kelvoran", "ft_xinshou_006.png", "image/ui/common/disable/bg_038.jpg", PanelType_Lilian, 19},
};

}  // namespace

#define NEWFUN_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/guide/NewFunPanel " text, node, member)

const NewFunPanel::Kind* NewFunPanel::kindRow(int kind) {
    // The initial m_nFunType of -1 and a kind of 6 both give null, so callers must test the row.
    return kind >= 0 && kind < kKindCount ? &kKinds[kind] : nullptr;
}

NewFunPanel* NewFunPanel::create() {
    auto* panel = new NewFunPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

NewFunPanel::~NewFunPanel() {
    CCLog("NewFunPanel进入析构");
    // Goes first, while icon is still held: the texture is found through the sprite.
    removeIconTexture();
    toolkit::releaseMembers({m_pInfo, newFunNameLabel, icon, l1});
}

bool NewFunPanel::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    return true;
}

void NewFunPanel::onEnter() {
    TipLayer::onEnter();
    setLayerPriority(kPriority);
}

bool NewFunPanel::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void NewFunPanel::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    // Lower numbers are offered a touch first, so the frame is reached before this layer, which
    // claims every touch it is offered. The frame is null until the reader has bound it.
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority - 1, false);
}

bool NewFunPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The chain stops at the first name that matches; false tells the reader that the name was not
    // taken here.
    return NEWFUN_BIND(m_pInfo, "m_pInfo") || NEWFUN_BIND(newFunNameLabel, "newFunNameLabel") ||
           NEWFUN_BIND(icon, "icon") || NEWFUN_BIND(l1, "l1");
}

SEL_MenuHandler NewFunPanel::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
    return nullptr;
}

engine::extension::SEL_CCControlHandler NewFunPanel::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void NewFunPanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pInfo == nullptr) return;
    m_pInfo->setPopupSize(CCSize(584, 758));
    m_pInfo->setBtnMode(1);
    m_pInfo->setTitle("ft_xinshou_001.png", true);
    m_pInfo->setSubTitle("", false);
    m_pInfo->setBtnCallBack(1, this, menu_selector(NewFunPanel::onGo));
    // The middle button is the only way out.
    if (CCMenuItemImage* close = m_pInfo->getButton(3)) close->setVisible(false);
    m_pInfo->setBtnFontFrame(1, "ft_normal_077.png");
    m_pInfo->showDownBg(true);
}

void NewFunPanel::removeIconTexture() {
    // This drops only the cache's reference. The sprite keeps its own, so it can still draw until
    // it is given another image or destroyed.
    if (icon != nullptr && icon->getTexture() != nullptr) {
        CCTextureCache::sharedTextureCache()->removeTexture(icon->getTexture());
    }
}

void NewFunPanel::setFunType(int functionIndex, CCObject*) {
    // Stored even when the kind has no row, so that onGo finds none either and just closes.
    m_nFunType = functionIndex;
    const Kind* row = kindRow(functionIndex);
    if (row == nullptr) {
        // Only the unlock rules set the pending kind, so this is a fault upstream: the scene
        // file's own picture and texts stay, and the button only closes.
        CCLog("NewFunPanel: no function of kind %d; the pop-up keeps its own picture", functionIndex);
        return;
    }
    // Must come before initWithFile, after which the icon would name the new texture and the old
    // one would stay cached.
    removeIconTexture();
    if (icon != nullptr) {
        if (!icon->initWithFile(row->picture)) CCLog("NewFunPanel: no image %s", row->picture);
    }
    if (newFunNameLabel != nullptr) {
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(row->titleFrame)) {
            newFunNameLabel->initWithSpriteFrame(frame);
        } else {
            CCLog("NewFunPanel: no frame %s", row->titleFrame);
        }
    }
    if (l1 != nullptr) l1->setString(row->description);
}

void NewFunPanel::onGo(CCObject*) {
    const Kind* row = kindRow(m_nFunType);
    if (row != nullptr && row->panelType == kGuideStep) {
        // NewFunStep::onGuideButton turns this flag off again.
        GameInfo::getInstance()->setNewFunGuide(true);
        NewFunStep* step = NewFunStep::create();
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        if (step != nullptr && scene != nullptr) {
            scene->addChild(step, NewFunStep::kZOrder);
            step->setPosition(SmartRes::getInstance()->getCenter());
            step->setStep(0);
        }
    } else if (row != nullptr) {
        GameInfo* info = GameInfo::getInstance();
        // Set before the post, whose observers run before it returns. Kind 3, for example, sets
        // page 1 and then asks for PanelType_Lilian; kind 1 has no entry and leaves the page as it
        // was.
        if (row->lilianEntry != kNoEntry) info->setLilianPage(row->lilianEntry);
        // Forced: the hub rebuilds the screen even when it already shows that type.
        info->setForcePanelSwitch(true);
        CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                            CCInteger::create(row->panelType));
        info->setForcePanelSwitch(false);
    }
    // Last, because removal can destroy this object.
    removeFromParentAndCleanup(true);
}
