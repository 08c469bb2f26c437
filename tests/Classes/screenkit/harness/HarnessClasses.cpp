/*
 * Builds the harness's panel in code and its list cell and pop-up from scene files, and makes them
 * reachable for a scope. ScopedHarnessScreens puts the scene folder first in the search paths and
 * registers the cell and the panel, so it has to exist before the panel is switched to, its list
 * is filled or openHarnessPopup() is called. From then on the hub can make the panel through
 * createPanel(), and showNames() passes strings to the table host, whose rows arrive in
 * HarnessCell::updateCell(). The button handlers of all three classes end in send(), which gives
 * the command to GameManager, where a test can read it.
 */
#include "tests/Classes/screenkit/harness/HarnessClasses.h"

#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/TestSupport.h"

namespace screensharness {

using engine::CCPoint;
using engine::CCSize;

namespace {

// The false picks the form that the recorders list as bare text. With true they would mark the
// command as unsequenced, and expectations such as "HarnessPress" would no longer match.
void send(const std::string& text) {
    GameManager::getInstance()->sendCommand(text.c_str(), false);
}

}  // namespace

// ---- HarnessPanel ----

CCPanel* HarnessPanel::createPanel() {
    return panelCreate<HarnessPanel>();
}

HarnessPanel::~HarnessPanel() {
    // Gives back the reference showNames() took; the pointer is still null when no names were ever
    // shown.
    if (m_pNames != nullptr) m_pNames->release();
    ++destroyed();
}

// The count starts at 0 and is never set back, so it runs on over all tests of one process. A test
// can ask for at least 1, not for an exact number.
int& HarnessPanel::destroyed() {
    static int count = 0;
    return count;
}

bool HarnessPanel::init() {
    if (!CCPanel::init()) return false;
    setPanelType(kHarnessPanelType);
    setContentSize(CCSize(640, 960));
    // The panel stands at the screen's centre once it entered: its origin is that point.
    engine::CCLayerColor* block = engine::CCLayerColor::createWithSize(kHarnessPanelColour, 200, 200);
    // With its corner at -100, the block of 200 by 200 spans -100 to 100 both ways around that
    // centre.
    block->setPosition(CCPoint(-100, -100));
    addChild(block);

    engine::CCNode* normal = engine::CCLayerColor::createWithSize(engine::ccColor4B{200, 200, 60, 255}, 160, 60);
    engine::CCNode* down = engine::CCLayerColor::createWithSize(engine::ccColor4B{120, 120, 30, 255}, 160, 60);
    // The item belongs to the menu and the menu to the panel, so m_pButton takes no reference and
    // the destructor releases none.
    m_pButton = engine::CCMenuItemSprite::create(normal, down, this, menu_selector(HarnessPanel::onButton));
    m_pButton->setPosition(CCPoint(0, 300));
    engine::CCMenu* menu = engine::CCMenu::createWithItem(m_pButton);
    // The menu stands at the panel's origin, so the button's (0, 300) can be read as a place in
    // the panel.
    menu->setPosition(CCPoint(0, 0));
    addChild(menu);

    m_pHost = CCTableViewLayer::create();
    // The list spans -300 to 300 across and -420 to -120 upwards, which keeps it clear of the
    // block, whose lower edge is at -100. Its height of 300 holds three rows of 100.
    m_pHost->setTableInfo(CCSize(600, 300), CCPoint(-300, -420), CCSize(600, 100), kHarnessCellKind);
    addChild(m_pHost);
    return true;
}

void HarnessPanel::showNames(const std::vector<std::string>& names) {
    engine::CCArray* list = engine::CCArray::create();
    for (const std::string& name : names) list->addObject(engine::CCString::create(name));
    // create() returns an autoreleased array, so without this reference the list would be gone
    // once the pool is drained, while the host still reads its rows from it.
    list->retain();
    if (m_pNames != nullptr) m_pNames->release();
    m_pNames = list;
    m_pHost->reloadTable(m_pNames, kHarnessCellKind, false);
}

void HarnessPanel::onButton(engine::CCObject*) {
    send("HarnessPress");
}

// ---- HarnessCell ----

HarnessCell* HarnessCell::create() {
    auto* cell = new HarnessCell();
    // Nothing else refers to the cell yet, so a failed init() can delete it outright; after
    // autorelease() the pool would release it a second time.
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

HarnessCell::~HarnessCell() {
    toolkit::releaseMembers({m_pName, m_pMenu, m_pPick});
}

bool HarnessCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this) return false;
    // The chain stops at the first call that returns true, so one node fills one member. A member
    // added here belongs in the destructor's list as well.
    return toolkit::bindMember(name, "m_pName", "tests/HarnessCell m_pName", node, m_pName) ||
           toolkit::bindMember(name, "m_pMenu", "tests/HarnessCell m_pMenu", node, m_pMenu) ||
           toolkit::bindMember(name, "m_pPick", "tests/HarnessCell m_pPick", node, m_pPick);
}

engine::SEL_MenuHandler HarnessCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) {
    // The null check has to come before the std::string, which must not be built from a null
    // pointer. Names other than "onPick" go on to TableCell.
    if (target == this && name != nullptr && std::string(name) == "onPick") return menu_selector(HarnessCell::onPick);
    return TableCell::onResolveCCBCCMenuItemSelector(target, name);
}

void HarnessCell::updateCell(engine::CCObject* record) {
    // The cast gives null for a null record and for one of another class. The label is then
    // emptied, so a cell used again does not keep its earlier row's name.
    auto* text = dynamic_cast<engine::CCString*>(record);
    if (m_pName != nullptr) m_pName->setString(text != nullptr ? text->getCString() : "");
}

void HarnessCell::onPick(engine::CCObject*) {
    // A true answer ends the tap with nothing sent; a false one goes on to the command. Rows count
    // from 0, so the third row sends "HarnessPick 2".
    if (isClickValid()) return;
    send("HarnessPick " + std::to_string(getCellIndex()));
}

std::string HarnessCell::name() const {
    return m_pName != nullptr ? m_pName->getString() : "";
}

// ---- HarnessPopup ----

HarnessPopup* HarnessPopup::create() {
    auto* popup = new HarnessPopup();
    if (!popup->init(0)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

HarnessPopup::~HarnessPopup() {
    toolkit::releaseMembers({m_pInfo, m_pCaption, m_pMenu, m_pConfirm});
}

bool HarnessPopup::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    // The common frame binds an m_pMenu as well, so the name alone does not tell whose node this
    // is; the target has to be this pop-up.
    if (target != this) return false;
    return toolkit::bindMember(name, "m_pInfo", "tests/HarnessPopup m_pInfo", node, m_pInfo) ||
           toolkit::bindMember(name, "m_pCaption", "tests/HarnessPopup m_pCaption", node, m_pCaption) ||
           toolkit::bindMember(name, "m_pMenu", "tests/HarnessPopup m_pMenu", node, m_pMenu) ||
           toolkit::bindMember(name, "m_pConfirm", "tests/HarnessPopup m_pConfirm", node, m_pConfirm);
}

engine::SEL_MenuHandler HarnessPopup::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) {
    if (target == this && name != nullptr && std::string(name) == "onConfirm") {
        return menu_selector(HarnessPopup::onConfirm);
    }
    return nullptr;
}

engine::extension::SEL_CCControlHandler HarnessPopup::onResolveCCBCCControlSelector(engine::CCObject*, const char*) {
    return nullptr;
}

void HarnessPopup::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    // A lower number gets the touch earlier: for a priority of -300 the menu gets -301 and is
    // asked ahead of the layer. The menu is null until the scene has bound it.
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority - 1);
}

void HarnessPopup::onConfirm(engine::CCObject*) {
    ++confirmations;
    send("HarnessConfirm");
}

HarnessPopup* openHarnessPopup(int tag) {
    // The last two arguments supply the loader for the frame's class, which the scene includes
    // beside the pop-up's own.
    engine::CCNode* node = GameHelper::createNodeFromCCB("ccb/", "HarnessPopup", HarnessPopupLoader::loader(), nullptr,
                                                         "CommonInfo", CommonInfoLoader::loader());
    auto* popup = dynamic_cast<HarnessPopup*>(node);
    // The cast is also null when no node was read, so nothing enters the host in either case.
    if (popup == nullptr) return nullptr;
    popup->setPosition(SmartRes::getInstance()->getCenter());
    TipManager::getInstance()->addTip(popup, tag);
    return popup;
}

// ---- The harness's screens for a scope ----

std::string harnessSceneRoot() {
    return enginetest::generatedPath("screenkit-harness");
}

ScopedHarnessScreens::ScopedHarnessScreens()
    : previousPaths_(engine::CCFileUtils::sharedFileUtils()->getSearchPaths()) {
    // The change is made on a copy, because the destructor needs previousPaths_ as it was. At the
    // front, the harness's folder wins over a bundle file of the same name.
    std::vector<std::string> paths = previousPaths_;
    paths.insert(paths.begin(), harnessSceneRoot());
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    // The member registry_ was built before this body runs, so what it puts back later does not
    // include this cell kind. It ends after the destructor's body, once the search paths are back.
    ToolkitRegistry::registerCellKind(kHarnessCellKind, toolkit::loaderOf<HarnessCellLoader>, toolkit::isA<HarnessCell>);
    PanelMaker maker;
    maker.create = &HarnessPanel::createPanel;
    // The wiring's own screen of that type steps aside for the scope's.
    HubRegistry::forgetPanel(kHarnessPanelType);
    HubRegistry::registerPanel(kHarnessPanelType, maker);
}

ScopedHarnessScreens::~ScopedHarnessScreens() {
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(previousPaths_);
}

Q7::Protocol::MonthVipStatus monthCard(int remainingDays) {
    Q7::Protocol::MonthVipStatus message;
    message.set_vipdollarneeded(300);
    message.set_viplastdays(30);
    message.set_activated(true);
    message.set_remainingdays(remainingDays);
    message.set_cantakeaward(false);
    return message;
}

}  // namespace screensharness
