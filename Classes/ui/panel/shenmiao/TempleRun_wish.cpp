/*
 * Plays the current temple task as a two-page conversation and then starts the task. Entering the
 * scene fills in page 0, the first touch turns to page 1, and the next touch goes to onHelpClick,
 * which checks stamina, picks an action from the task's type and removes the dialogue. The task
 * row is looked up afresh at each of these steps, so a changed current task id is picked up at the
 * next one. m_bReplyShown decides what a touch means, and m_bClosing stops further actions once a
 * missing row has scheduled the removal.
 */
#include "Classes/ui/panel/shenmiao/TempleRun_wish.h"

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_fruitNinja.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_shakewave.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Expands to two arguments, the member name and a label joined from adjacent literals, so `text`
// must be a string literal.
#define WISH_MEMBER(text) text, "Classes/ui/panel/shenmiao/TempleRun_wish " text

const char* const kMalePortrait = "image/ui/shenmiao/disable/bg_shendian_005.png";
const char* const kFemalePortrait = "image/ui/shenmiao/disable/bg_shendian_006.png";

// The sprite shows the image file `path`; a file that cannot be read keeps the sprite's image.
void showImage(engine::CCSprite* sprite, const std::string& path) {
    if (sprite == nullptr) return;
    if (!sprite->initWithFile(path.c_str())) CCLog("temple: no picture %s", path.c_str());
}

}  // namespace

TempleRun_wish* TempleRun_wish::create() { return panelCreate<TempleRun_wish>(); }

TempleRun_wish::~TempleRun_wish() {
    toolkit::releaseMembers({dialogueNode, leftSprite, rightSprite, des, leftName, rightName});
}

bool TempleRun_wish::init() {
    if (!TipLayer::init(0)) return false;
    CCLog("神殿创建TempleRun_wish");
    return true;
}

bool TempleRun_wish::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    // The chain stops at the first binding that returns true; a name matching none of the six
    // yields false.
    return toolkit::bindMember(name, WISH_MEMBER("dialogueNode"), node, dialogueNode) ||
           toolkit::bindMember(name, WISH_MEMBER("leftSprite"), node, leftSprite) ||
           toolkit::bindMember(name, WISH_MEMBER("rightSprite"), node, rightSprite) ||
           toolkit::bindMember(name, WISH_MEMBER("des"), node, des) ||
           toolkit::bindMember(name, WISH_MEMBER("leftName"), node, leftName) ||
           toolkit::bindMember(name, WISH_MEMBER("rightName"), node, rightName);
}

void TempleRun_wish::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    setContentSize(SmartRes::getInstance()->getScreenSize());
}

void TempleRun_wish::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
}

void TempleRun_wish::onEnter() {
    // Runs on each entry, so a touch priority set before entering is replaced by kTouchPriority.
    setTouchMode(engine::kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    engine::CCLayer::onEnter();
    setTouchEnabled(true);
    initDialogue();
}

void TempleRun_wish::onExit() { engine::CCLayer::onExit(); }

bool TempleRun_wish::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    // Returning true still claims the touch, so nothing is carried out in the frame before the
    // scheduled removal.
    if (m_bClosing) return true;
    if (!m_bReplyShown) {
        showDialogue(1);
        m_bReplyShown = true;
    } else {
        onHelpClick();
    }
    return true;
}

TempleTaskData* TempleRun_wish::currentRow() {
    TempleManager* temple = TempleManager::getInstance();
    return temple->getTempleTaskData(temple->getCurrentTaskId());
}

void TempleRun_wish::initDialogue() {
    Person* person = PersonManager::getInstance()->getPerson();
    // Set once here; showDialogue only shows or hides this label. Without a person it holds just
    // the colon.
    if (rightName != nullptr) rightName->setString(((person != nullptr ? person->name : std::string()) + "：").c_str());
    showDialogue(0);
}

void TempleRun_wish::closeWithoutTask() {
    if (m_bClosing) return;
    // Set before the removal is scheduled, so a second call returns early and only one removal is
    // queued.
    m_bClosing = true;
    CCLog("temple: task %s has no row; the dialogue closes", TempleManager::getInstance()->getCurrentTaskId().c_str());
    // On the next frame: this may run while the host is adding the dialogue.
    runAction(engine::CCCallFunc::create(this, callfunc_selector(TempleRun_wish::removeFromParent)));
}

void TempleRun_wish::showDialogue(int page) {
    // Checked before any widget changes, because both pages read their texts from the row.
    TempleTaskData* row = currentRow();
    if (row == nullptr) {
        closeWithoutTask();
        return;
    }
    const bool first = page == 0;
    if (leftSprite != nullptr) leftSprite->setVisible(first);
    if (leftName != nullptr) {
        leftName->setVisible(first);
        leftName->setString((row->name + "：").c_str());
    }
    // The row's code picks the file: code "7" gives "image/ui/shenmiao/rw/7_a.png".
    showImage(leftSprite, "image/ui/shenmiao/rw/" + row->code + "_a.png");
    if (rightSprite != nullptr) rightSprite->setVisible(!first);
    if (rightName != nullptr) rightName->setVisible(!first);
    if (first) {
        if (des != nullptr) des->setString(row->request.c_str());
        return;
    }
    if (des != nullptr) des->setString(row->response1.c_str());
    Person* person = PersonManager::getInstance()->getPerson();
    NPC* own = person != nullptr ? person->getPlayerNpc() : nullptr;
    // Gender is compared with the localized text 502; with no person or no NPC the female portrait
    // is used.
    const bool male = own != nullptr && own->gender == LangMgr::getInstance()->getText(502);
    showImage(rightSprite, male ? kMalePortrait : kFemalePortrait);
    // Bottom centre, so the portrait stands on the sprite's position. It follows showImage because
    // initialising a sprite again resets its anchor.
    if (rightSprite != nullptr) rightSprite->setAnchorPoint(engine::CCPoint(0.5f, 0.0f));
}

// Does not look at m_bReplyShown, so a direct call carries the task out from either page.
void TempleRun_wish::onHelpClick() {
    if (m_bClosing) return;
    // Kept alive to the end of the handler: it removes itself.
    retain();
    Person* person = PersonManager::getInstance()->getPerson();
    const int64_t stamina = person != nullptr ? engine::c_atol(person->godstamina.c_str()) : 0;
    if (stamina < 1) {
        // Removed before posting, so observers run with the dialogue already off its host.
        removeFromParentAndCleanup(true);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIBuyGodStamina");
        release();
        return;
    }
    TempleManager* temple = TempleManager::getInstance();
    const std::string id = temple->getCurrentTaskId();
    TempleTaskData* row = temple->getTempleTaskData(id);
    CCLog("当前神殿任务ID = %s", id.c_str());
    // Only the first character counts; a missing row or empty type becomes '3', which starts
    // nothing.
    const char type = row != nullptr && !row->taskType.empty() ? row->taskType[0] : '3';
    // Read before the removal below, which clears the parent. The mini-game goes into this host
    // and so outlives the dialogue.
    CCNode* host = getParent();
    if (type == '0') {
        screenkit::Command("CompleteBattleTempleTask").id(id).send(false);
        CCLog("崩溃前执行了战斗任务");
    } else if ((type == '1' || type == '2') && host != nullptr) {
        // The casts give both branches one pointer type, as the conditional operator needs.
        TempleRun_action* game = type == '1' ? static_cast<TempleRun_action*>(TempleRun_shakewave::create())
                                             : static_cast<TempleRun_action*>(TempleRun_fruitNinja::create());
        if (game != nullptr) {
            game->setPosition(engine::CCPoint(templetag::kGameX, templetag::kGameY));
            host->addChild(game);
        }
    }
    // "3" and any other type: the task stays current and nothing is sent.
    removeFromParentAndCleanup(true);
    // Balances the retain above and may destroy this object, so no member may be used after it.
    release();
}
