#include "tests/Classes/screenkit/KitTestClasses.h"

#include <cstring>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/CountingTextures.h"
#include "tests/support/GameBundle.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace kittest {

ScopedKitScenes::ScopedKitScenes() : previous_(engine::CCFileUtils::sharedFileUtils()->getSearchPaths()) {
    std::vector<std::string> paths = previous_;
    // The generated scenes go first so that they win over a file of the same name elsewhere; the
    // game bundle goes last and only serves what no earlier path has.
    paths.insert(paths.begin(), enginetest::generatedPath("screenkit"));
    paths.push_back(enginetest::gameBundleDir());
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
}

ScopedKitScenes::~ScopedKitScenes() {
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(previous_);
}

KitStage::KitStage()
    : running_(std::make_unique<enginetest::RunningScene>()),
      textures_(std::make_unique<enginetest::CountingTextures>()) {
    uitoolkittest::loadCommonSheet();
}

KitStage::~KitStage() {
    // The explicit resets fix the order whatever the declaration order is: the scene and its nodes
    // go first, while the counting textures are still in place.
    running_.reset();
    textures_.reset();
}

engine::CCNode* KitStage::scene() {
    return running_->scene();
}

void KitStage::frame() {
    running_->step(1.0 / 30);
}

engine::CCNode* readKitScene(const char* name, engine::CCNodeLoader* loader) {
    // The CommonInfo loader is passed along because the kit's scenes nest that frame, and its
    // class has to be known to the reader.
    return GameHelper::createNodeFromCCB("ccb/", name, loader, nullptr, "CommonInfo", CommonInfoLoader::loader());
}

// ---- KitTestPopup ----

KitTestPopup* KitTestPopup::create() {
    return panelCreate<KitTestPopup>();
}

KitTestPopup::~KitTestPopup() {
    // m_pList is left out on purpose: makeList stores it without a retain, and its parent node
    // holds it.
    toolkit::releaseMembers({m_pInfo, m_pTopMenu, m_pBottomMenu, m_pListNode});
}

bool KitTestPopup::init() {
    if (!TipLayer::init(0)) return false;
    // The chain takes the addresses of the members, which are still null at this point because the
    // scene file binds them later. The menus sit at -3 since -2 is taken by the menu inside the
    // CommonInfo frame, and the list at -4 comes before them all.
    chain.add(&m_pInfo, -1);
    chain.add(&m_pTopMenu, -3);
    chain.add(&m_pBottomMenu, -3);
    chain.add(&m_pList, -4);
    return true;
}

void KitTestPopup::setLayerPriority(int priority) {
    // The base takes the new priority first; the chain then moves the bound members by their
    // offsets from the same value.
    TipLayer::setLayerPriority(priority);
    chain.apply(priority);
}

bool KitTestPopup::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this) return false;
    // The || chain stops at the first name that binds, and the result is false when the name
    // matches none of the four.
    return toolkit::bindMember(name, "m_pInfo", "KitTestPopup m_pInfo", node, m_pInfo) ||
           toolkit::bindMember(name, "m_pTopMenu", "KitTestPopup m_pTopMenu", node, m_pTopMenu) ||
           toolkit::bindMember(name, "m_pBottomMenu", "KitTestPopup m_pBottomMenu", node, m_pBottomMenu) ||
           toolkit::bindMember(name, "m_pListNode", "KitTestPopup m_pListNode", node, m_pListNode);
}

engine::SEL_MenuHandler KitTestPopup::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onTop") == 0) return menu_selector(KitTestPopup::onTop);
    if (std::strcmp(name, "onBottom") == 0) return menu_selector(KitTestPopup::onBottom);
    return nullptr;
}

engine::extension::SEL_CCControlHandler KitTestPopup::onResolveCCBCCControlSelector(engine::CCObject*, const char*) {
    return nullptr;
}

void KitTestPopup::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    loaded = true;
}

CCTableViewLayer* KitTestPopup::makeList() {
    // Creates the list at most once and returns the same one afterwards. Without a bound
    // m_pListNode it stays null, so a caller has to check the result.
    if (m_pList == nullptr && m_pListNode != nullptr) {
        m_pList = CCTableViewLayer::create();
        m_pListNode->addChild(m_pList);
    }
    return m_pList;
}

void KitTestPopup::onTop(engine::CCObject*) {
    presses.push_back("top");
}

void KitTestPopup::onBottom(engine::CCObject*) {
    presses.push_back("bottom");
}

// ---- KitTestCell ----

KitTestCell* KitTestCell::create() {
    return panelCreate<KitTestCell>();
}

KitTestCell::~KitTestCell() {
    // Lets a test see when cells are really freed. The count is shared by all cells and runs on
    // across tests, so compare it with an earlier reading or reset it through the returned
    // reference.
    ++destroyed();
    toolkit::releaseMembers({m_pMenu, m_pButton, m_pLabel});
}

int& KitTestCell::destroyed() {
    static int count = 0;
    return count;
}

bool KitTestCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, "m_pMenu", "KitTestCell m_pMenu", node, m_pMenu) ||
           toolkit::bindMember(name, "m_pButton", "KitTestCell m_pButton", node, m_pButton) ||
           toolkit::bindMember(name, "m_pLabel", "KitTestCell m_pLabel", node, m_pLabel);
}

engine::SEL_MenuHandler KitTestCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    return std::strcmp(name, "onButton") == 0 ? menu_selector(KitTestCell::onButton) : nullptr;
}

engine::extension::SEL_CCControlHandler KitTestCell::onResolveCCBCCControlSelector(engine::CCObject*, const char*) {
    return nullptr;
}

void KitTestCell::onButton(engine::CCObject*) {
    // The callback is optional; a press without one does nothing.
    if (onPress) onPress(this);
}

// ---- KitTestActions, KitPlayer ----

KitTestActions* KitTestActions::create() {
    return panelCreate<KitTestActions>();
}

KitPlayer* KitPlayer::create(const std::string& id, const std::string& name) {
    auto* player = new KitPlayer();
    player->id_ = id;
    player->name_ = name;
    // The creating reference goes to the autorelease pool, so a caller that needs the player for
    // longer must retain it.
    player->autorelease();
    return player;
}

}  // namespace kittest
