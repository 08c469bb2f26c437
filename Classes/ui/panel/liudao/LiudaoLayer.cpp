/*
 * Hosts the level run and switches between its start page, which is a node of the screen's own
 * scene, and four pages read from their own scene files on first use. showLayer() is the one place
 * that changes pages: it takes the current page off, puts the wanted one up and sets the title bar
 * and rank button to suit. Between onEnter() and onExit() the screen listens for the notices by
 * which the pages ask for another page, a buff choice or an attack. Choices and attacks go out as
 * commands, while the figures shown are read from LiudaoManager. The pages are kept for the
 * screen's lifetime and released in the destructor.
 */
#include "Classes/ui/panel/liudao/LiudaoLayer.h"

#include <cstring>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/liudao/LiuDaoRank.h"
#include "Classes/ui/panel/liudao/LiudaoAward.h"
#include "Classes/ui/panel/liudao/LiudaoBuf.h"
#include "Classes/ui/panel/liudao/LiudaoPlay.h"
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/messagebox/MessageCenter.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouch.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;

// Gives bindMember() the scene name and one joined string, such as
// "Classes/ui/panel/liudao/LiudaoLayer m_rankNode".
#define LIUDAO_MEMBER(name, field) name, "Classes/ui/panel/liudao/LiudaoLayer " field

const char* const LiudaoLayer::kSheet = "image/ui/liudao/liudaoRes.plist";
const char* const LiudaoLayer::kSheetTexture = "image/ui/liudao/liudaoRes.png";

namespace {

// The pages sit below the title bar.
const engine::CCPoint kPagePosition(0, -40);
// The rank node must stay above the pages, or a page added later would cover its button.
constexpr int kPageZOrder = 1;
constexpr int kRankZOrder = 2;
// Counted in characters, not bytes; see its use with utf8Prefix().
constexpr int kGroupNameCharacters = 2;

engine::CCNotificationCenter* liudaoNotices() { return engine::CCNotificationCenter::sharedNotificationCenter(); }

// One row per notice. onEnter() registers the whole table and removeAllObservers() clears it, so a
// new notice needs only a new row.
struct LiudaoObserved {
    const char* name;
    engine::SEL_CallFuncO handler;
};

// In this order of registration.
const LiudaoObserved kLiudaoObserved[] = {
    {"uiLiudaoStart", callfuncO_selector(LiudaoLayer::onStartNotice)},
    {"UI_LIUDAO_CHOICEBUF", callfuncO_selector(LiudaoLayer::onChooseBuff)},
    {"UI_LIUDAO_ATK", callfuncO_selector(LiudaoLayer::onAttack)},
    {"uiLiudaoPlayBuf", callfuncO_selector(LiudaoLayer::onPlayBufNotice)},
    {"uiLiudaoPlay", callfuncO_selector(LiudaoLayer::onPlayNotice)},
    {"uiUpdataMerit", callfuncO_selector(LiudaoLayer::onMeritNotice)},
};

// Whether some row of the level table has the scene id as its group.
bool isTableGroup(int sceneId) {
    engine::CCDictElement* element = nullptr;
    // The table stores the group as text, so each row is parsed for the comparison, and the first
    // match ends the walk.
    CCDICT_FOREACH(LiudaoManager::getInstance()->getLevels(), element) {
        const auto* row = dynamic_cast<const Liudao*>(element->getObject());
        if (row != nullptr && engine::c_atol(row->groupID.c_str()) == sceneId) return true;
    }
    return false;
}

}  // namespace

LiudaoLayer* LiudaoLayer::create() { return panelCreate<LiudaoLayer>(); }

// Builds the screen with its scene nodes, which create() alone does not. The result is null, with
// a log line, when the file cannot be read or its root is of another class, so callers have to
// check it.
LiudaoLayer* LiudaoLayer::read() {
    CCNode* root = GameHelper::createNodeFromCCB("ccb/", "LiudaoLayer", LiudaoLayerLoader::loader(), nullptr);
    auto* screen = dynamic_cast<LiudaoLayer*>(root);
    if (screen == nullptr) {
        CCLog("LiudaoLayer: %s", root == nullptr ? "ccb/LiudaoLayer.ccbi cannot be read" : "root is no LiudaoLayer");
    }
    return screen;
}

// onExit() normally has dropped the observers and the message centre already; repeating it covers
// a screen destroyed without leaving first. m_currentPage is not released, because it only points
// at one of the four page members, which hold the references.
LiudaoLayer::~LiudaoLayer() {
    CCLog("LiudaoLayer进入析构");
    liudaoNotices()->removeAllObservers(this);
    if (m_messageCenter != nullptr) m_messageCenter->release();
    toolkit::releaseMembers({m_rankNode, m_startNode, m_rankPosNode, m_awardPage, m_playPage, m_playBufPage,
                             m_startBufPage});
    // Pairs with the load in init(): the frames leave the shared cache first, then the texture
    // they were cut from.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

// The sheet is loaded here so that its frames are in the cache before showLayer() reads any page
// that looks them up by name.
bool LiudaoLayer::init() {
    if (!CCPanel::init()) return false;
    setPanelType(kPanelType);
    setPageType(1);
    setPanelTouchPriority(kTouchPriority);
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    return true;
}

// The base class is asked first and may claim the name; m_backNode is not among the names bound
// below, so a change here does not affect it.
bool LiudaoLayer::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return toolkit::bindMember(name, LIUDAO_MEMBER("rankNode", "m_rankNode"), node, m_rankNode) ||
           toolkit::bindMember(name, LIUDAO_MEMBER("rankPosNode", "m_rankPosNode"), node, m_rankPosNode) ||
           toolkit::bindMember(name, LIUDAO_MEMBER("startNode", "m_startNode"), node, m_startNode);
}

engine::SEL_MenuHandler LiudaoLayer::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onRank") == 0) return menu_selector(LiudaoLayer::onRank);
    if (std::strcmp(name, "onStart") == 0) return menu_selector(LiudaoLayer::onStart);
    return nullptr;
}

// Asks for the run's status and hides the start node, the title bar and the rank button, so
// nothing shows the scene file's own contents until showLayer() picks a page.
void LiudaoLayer::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    screenkit::Command("LiudaoStatus").send();
    if (m_rankNode != nullptr) {
        m_rankNode->setZOrder(kRankZOrder);
        m_rankNode->setVisible(false);
    }
    if (m_backNode != nullptr) m_backNode->setVisible(false);
    if (m_startNode != nullptr) m_startNode->setVisible(false);
    const float offset = SmartRes::getInstance()->positionOffsetY();
    if (offset > 0) {
        if (CCNode* raised = screenkit::childByTag<CCNode>(this, kRaisedChild, "LiudaoLayer")) {
            // Sets the height outright and does not add to it: an offset of 80 puts the child at
            // 40. With an offset of zero or less the scene file's position stands.
            raised->setPositionY(offset / 2);
        }
    }
}

// All three must hold: no watched view, no width and no height. A screen placed in a list or given
// a rectangle keeps the panel's own placing and touch rule.
bool LiudaoLayer::isHubScreen() const {
    return getWatchedView() == nullptr && m_scrollRect.size.width <= 0 && m_scrollRect.size.height <= 0;
}

void LiudaoLayer::onEnter() {
    PanelCell::onEnter();
    // A page stands where the trials hub puts it; the hub's own screen stands at the screen
    // point (320, 480), as the hub's other screens do.
    if (isHubScreen() && getParent() != nullptr) {
        // The point is in world coordinates, while setPosition() expects the parent's, hence the
        // conversion and the need for a parent.
        setPosition(getParent()->convertToNodeSpace(engine::CCPoint(320, 480)));
    }
    for (const LiudaoObserved& observed : kLiudaoObserved) liudaoNotices()->addObserver(this, observed.handler, observed.name, nullptr);
    // Each entry gets a fresh message centre; releasing the old one first keeps a second entry
    // without an exit from leaking it.
    if (m_messageCenter != nullptr) m_messageCenter->release();
    m_messageCenter = MessageCenter::create();
    if (m_messageCenter != nullptr) m_messageCenter->retain();
}

// The pointer is cleared after the release because the destructor releases whatever it still finds
// there. Without the observers a screen that is off the stage no longer answers the pages'
// notices.
void LiudaoLayer::onExit() {
    if (m_messageCenter != nullptr) {
        m_messageCenter->release();
        m_messageCenter = nullptr;
    }
    liudaoNotices()->removeAllObservers(this);
    PanelCell::onExit();
}

// Claims every touch wherever it falls and only records where it began; the button handlers decide
// later, through isTouchForPanel(), whether the press counts.
bool LiudaoLayer::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    beginTouchAt(touch->getLocation());
    return true;
}

// True makes onRank(), onStart() and onChooseBuff() ignore the press.
bool LiudaoLayer::isTouchForPanel() {
    // Built by the hub the screen has no list and no rectangle: an empty rectangle holds no
    // point, and the panel's rule would refuse every press.
    if (isHubScreen()) return false;
    return CCPanel::isTouchForPanel();
}

// The argument is ignored: a refresh always leads back to the start page, whichever page was up.
void LiudaoLayer::refreshData(void*) { showLayer(kStartPage); }

// ---- Pages ----

template <class PageClass, class Loader>
PageClass* LiudaoLayer::getPage(PageClass*& member, const char* className) {
    // The member doubles as the cache. After a failed read it stays null, so the next showing
    // tries again and the caller gets null as its current page.
    if (member == nullptr) {
        CCNode* root = GameHelper::createNodeFromCCB("ccb/", className, Loader::loader(), nullptr);
        member = dynamic_cast<PageClass*>(root);
        if (member == nullptr) {
            CCLog("LiudaoLayer: the page %s cannot be read", className);
            return nullptr;
        }
        member->setPosition(kPagePosition);
        // This reference keeps the page alive while it is off the screen; the destructor gives it
        // back.
        member->retain();
    }
    // Adding a child that already has a parent is an error, hence the test. Coming from
    // showLayer() the page has just been taken off, so it is added and enters anew.
    if (member->getParent() == nullptr) addChild(member, kPageZOrder);
    return member;
}

// The range test relies on kAwardPage being the lowest kind and kBuffPage the highest; a refused
// kind leaves the current page untouched.
void LiudaoLayer::showLayer(int kind) {
    if (kind < kAwardPage || kind > kBuffPage) {
        CCLog("LiudaoLayer: no page of kind %d", kind);
        return;
    }
    // Hidden for every kind, as the start node is not a page that can be taken off;
    // showStartPage() turns it on again.
    if (m_startNode != nullptr) m_startNode->setVisible(false);
    // Removing and adding a page again runs its exit and enter, and each page fills itself on
    // entering: every notification refreshes the page it puts up.
    if (m_currentPage != nullptr) m_currentPage->removeFromParentAndCleanup(false);
    // Each case sets the title bar and the rank button itself, because the page before may have
    // left them either way.
    switch (kind) {
        case kAwardPage:
            m_currentPage = getPage<LiudaoAward, LiudaoAwardLoader>(m_awardPage, "LiudaoAward");
            if (m_backNode != nullptr) m_backNode->setVisible(true);
            setTitle(false);
            if (m_rankNode != nullptr) m_rankNode->setVisible(false);
            break;
        case kStartPage:
            // m_currentPage keeps pointing at the page just taken off. That is harmless: its
            // member still holds it, and removing it again finds no parent.
            showStartPage();
            break;
        case kStartBufPage:
            m_currentPage = getPage<LiudaoStartBuf, LiudaoStartBufLoader>(m_startBufPage, "LiudaoStartBuf");
            // With the bar hidden there is no title to set.
            if (m_backNode != nullptr) m_backNode->setVisible(false);
            if (m_rankNode != nullptr) m_rankNode->setVisible(false);
            break;
        case kPlayPage:
            if (m_backNode != nullptr) m_backNode->setVisible(true);
            setTitle(true);
            if (m_rankNode != nullptr) m_rankNode->setVisible(true);
            // Added last: the page places the rank button when it enters.
            m_currentPage = getPage<LiudaoPlay, LiudaoPlayLoader>(m_playPage, "LiudaoPlay");
            break;
        case kBuffPage:
            m_currentPage = getPage<LiudaoPlayBuf, LiudaoPlayBufLoader>(m_playBufPage, "LiudaoPlayBuf");
            if (m_backNode != nullptr) m_backNode->setVisible(true);
            setTitle(false);
            if (m_rankNode != nullptr) m_rankNode->setVisible(false);
            break;
        default:
            break;
    }
}

CCLabelTTF* LiudaoLayer::getTitleLabel() const {
    CCNode* holder = screenkit::childByTag<CCNode>(m_backNode, 1, "backNode");
    return screenkit::childByTag<CCLabelTTF>(holder, 0, "backNode title");
}

// True shows the group name of the current level's row, false the fixed text 66. When the table
// has no row for the level the label is still written, so the previous group's name does not
// linger.
void LiudaoLayer::setTitle(bool groupName) {
    CCLabelTTF* label = getTitleLabel();
    if (label == nullptr) return;
    if (!groupName) {
        label->setString(LangMgr::getInstance()->getText(66).c_str());
        return;
    }
    LiudaoManager* run = LiudaoManager::getInstance();
    const Liudao* row = run->getLevel(run->levelid);
    label->setString(row != nullptr ? row->groupName.c_str() : "");
}

// Converts into the space of the rank node's parent, since a node's position is relative to its
// parent and not to this layer.
void LiudaoLayer::placeRankNode(const engine::CCPoint& world) {
    if (m_rankNode == nullptr) return;
    CCNode* space = m_rankNode->getParent() != nullptr ? m_rankNode->getParent() : this;
    m_rankNode->setPosition(space->convertToNodeSpace(world));
}

// ---- Start page ----

CCNode* LiudaoLayer::getProgressLine() const {
    CCNode* info = screenkit::childByTag<CCNode>(m_startNode, kStartInfo, "m_startNode");
    return screenkit::childByTag<CCNode>(info, 0, "m_startNode info");
}

void LiudaoLayer::showStartPage() {
    if (m_startNode != nullptr) m_startNode->setVisible(true);
    if (m_backNode != nullptr) m_backNode->setVisible(false);
    if (m_rankNode != nullptr) {
        m_rankNode->setVisible(true);
        // The play page moves the rank node, so it is put back here. The position is copied
        // without conversion, which requires both nodes to share a parent.
        if (m_rankPosNode != nullptr) m_rankNode->setPosition(m_rankPosNode->getPosition());
    }
    const LiudaoManager* run = LiudaoManager::getInstance();
    CCNode* info = screenkit::childByTag<CCNode>(m_startNode, kStartInfo, "m_startNode");
    if (CCLabelTTF* rank = screenkit::childByTag<CCLabelTTF>(info, 2, "m_startNode info")) {
        const int value = run->yesterdayrank;
        // Only ranks 1 to 20 appear as figures; 0 or 21 gives text 38 instead. The temporary
        // strings last until setString() has returned.
        rank->setString(value >= 1 && value <= 20 ? std::to_string(value).c_str()
                                                   : LangMgr::getInstance()->getText(38).c_str());
    }
    liudao::showNumber(screenkit::childByTag<CCLabelTTF>(info, 1, "m_startNode info"), run->yesterdaystars);
    buildProgressLine(getProgressLine());
}

std::string LiudaoLayer::utf8Prefix(const std::string& text, size_t count) {
    return GameHelper::utf8Prefix(text, count);
}

// Writes yesterday's progress as five labels in a row. Scene 103 with a row whose levelIndex is 7
// reads: two characters of the group name, "3", "重", "7", "层". With scene 0 the name is left out
// and both figures are 0.
void LiudaoLayer::buildProgressLine(CCNode* line) {
    if (line == nullptr) return;
    LiudaoManager* run = LiudaoManager::getInstance();
    std::string name;
    int floor = 0;
    int layer = 0;
    if (run->yesterdaysceneid != 0) {
        // The scene is a group of the level table, numbered from 101; any other figure has no
        // floor to show.
        if (!isTableGroup(run->yesterdaysceneid)) {
            CCLog("liudao: yesterday's scene %d is not a group of the level table: no progress line",
                  run->yesterdaysceneid);
            // Takes away a line built on an earlier showing, which would otherwise stay up as if
            // it were current.
            line->removeAllChildrenWithCleanup(true);
            return;
        }
        // The row may be missing although the group exists; the floor is then still shown, with
        // layer 0 and no name.
        const Liudao* row = run->getLevel(run->yesterdaylevelid);
        // A hostile table may hold a group near the int limits.
        floor = engine::saturatingSub(run->yesterdaysceneid, 100);
        if (row != nullptr) {
            layer = engine::c_atoi(row->levelIndex.c_str());
            // Cutting by bytes could split a character, as a Chinese one takes three bytes in
            // UTF-8.
            name = utf8Prefix(row->groupName, kGroupNameCharacters);
        } else {
            CCLog("liudao: no level row %d for yesterday's progress", run->yesterdaylevelid);
        }
    }
    const engine::ccColor3B kPlain{255, 238, 215};
    const engine::ccColor3B kFigure{160, 255, 68};
    struct Piece {
        std::string text;
        engine::ccColor3B colour;
        int after;  // the gap to the next piece
    };
    const Piece pieces[5] = {
        {name, kPlain, -15},
        {std::to_string(floor), kFigure, 5},
        {"重", kPlain, -5},
        {std::to_string(layer), kFigure, 5},
        {"层", kPlain, 0},
    };
    // The start page can be shown many times, so the old labels go before new ones are added.
    line->removeAllChildrenWithCleanup(true);
    int x = 10;
    for (const Piece& piece : pieces) {
        CCLabelTTF* label = CCLabelTTF::create(piece.text.c_str(), "Helvetica", 24);
        if (label == nullptr) continue;
        label->setColor(piece.colour);
        label->setPosition(engine::CCPoint(static_cast<float>(x), 0));
        line->addChild(label);
        // The next label starts from this one's measured width: at x 10, a name 48 wide with a gap
        // of -15 puts the floor figure at 43. A label that could not be created is skipped without
        // moving x.
        x = x + static_cast<int>(label->getContentSize().width) + piece.after;
    }
}

// ---- Buttons and the pages' posts ----

void LiudaoLayer::onRank(CCObject*) {
    if (isTouchForPanel()) return;
    LiudaoRankLayer::open();
}

// An inherited buff has to be given to a kind first, so it leads to the choice page; otherwise
// play starts at once. Only the page changes, and no command is sent.
void LiudaoLayer::onStart(CCObject*) {
    if (isTouchForPanel()) return;
    showLayer(LiudaoManager::getInstance()->inheritedbuff != 0 ? kStartBufPage : kPlayPage);
}

void LiudaoLayer::onChooseBuff(CCObject* object) {
    if (isTouchForPanel()) return;
    auto* choice = dynamic_cast<engine::CCString*>(object);
    if (choice == nullptr) {
        CCLog("LiudaoLayer: a buff choice without its number");
        return;
    }
    // The text goes on unchanged, whether it is a buff type or an offer tier. The page stays up,
    // as nothing here switches it.
    screenkit::Command("ChooseBuff").id(choice->getCString()).send();
}

// A notice without an object fails the cast as well and ends with the log line.
void LiudaoLayer::onAttack(CCObject* object) {
    auto* difficulty = dynamic_cast<engine::CCInteger*>(object);
    if (difficulty == nullptr) {
        CCLog("LiudaoLayer: an attack without its difficulty");
        return;
    }
    // The attack is sent only while revivetime is not 0. At 0 a message box is posted instead and
    // this press sends no attack.
    if (LiudaoManager::getInstance()->revivetime != 0) {
        screenkit::Command("AttackLiudao").num(difficulty->getValue()).send();
        return;
    }
    DT_MessageEx* ask = DT_MessageEx::create();
    ask->setType(8);
    liudaoNotices()->postNotification("UI_Task_MessageBox", ask);
}
