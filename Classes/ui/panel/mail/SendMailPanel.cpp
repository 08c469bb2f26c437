/*
 * Builds the mail-writing pop-up, takes its addressee and subject from a record and turns the
 * typed text into a SendMail command. init runs while the layout's members are still null; the
 * reader then binds them, and onNodeLoaded dresses the frame and creates the text field. setData
 * stores receiver and title, and onSend reads them back, so a send without a record has an empty
 * receiver and is refused. An accepted command and the close button both end in close().
 */
#include "Classes/ui/panel/mail/SendMailPanel.h"

#include "Classes/framework/uiControl/KeTextFieldTTF.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/mail/SocialAssets.h"
#include "Classes/ui/panel/mail/SocialCommands.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTextureCache.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Hands bindMember two spellings of a member: for "m_pInfo" the bare name and
// "Classes/ui/panel/mail/SendMailPanel m_pInfo". The joining works on adjacent string literals, so
// the argument must be a literal.
#define SEND_MAIL_MEMBER(text) text, "Classes/ui/panel/mail/SendMailPanel " text

const char* const kSendMailPlate = "image/ui/common/disable/bg_006.png";
const char* const kSendMailFieldGround = "image/ui/common/disable/bg_001.png";
const char* const kSendMailRibbon = "image/ui/common/disable/bg_050.png";
const char* const kSendMailHeading = "ft_haoyou_001.png";
// Shared by ribbon and heading, so the two move together.
const float kSendMailHeadingY = 240;
const engine::CCPoint kSendMailFieldAt(0, -11);
const engine::CCSize kSendMailFieldSize(356, 254);

}  // namespace

SendMailPanel* SendMailPanel::create() {
    return panelCreate<SendMailPanel>();
}

SendMailPanel::~SendMailPanel() {
    CCLog("SendMailPanel进入析构");
    // Releases the two members bound from the layout. m_pField is left out because it is held only
    // as a child; releasing it here would drop a reference this class does not own.
    toolkit::releaseMembers({m_pSendToTitle, m_pInfo});
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kSendMailPlate);
    social::dropSheet();
}

bool SendMailPanel::init() {
    if (!TipLayer::init(0)) return false;
    social::loadSheet();
    // The chain gets the addresses of the members, not their values, because both are still null
    // here: m_pInfo is bound later and m_pField is created in onNodeLoaded.
    m_chain.add(&m_pInfo, 0);
    m_chain.add(&m_pField, kFieldPriorityOffset);
    return true;
}

bool SendMailPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, SEND_MAIL_MEMBER("m_pSendToTitle"), node, m_pSendToTitle) ||
           toolkit::bindMember(name, SEND_MAIL_MEMBER("m_pInfo"), node, m_pInfo);
}

engine::SEL_MenuHandler SendMailPanel::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
    // The layout needs no handlers from here: the send and close buttons get theirs through the
    // FrameSpec in onNodeLoaded.
    return nullptr;
}

engine::extension::SEL_CCControlHandler SendMailPanel::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void SendMailPanel::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(476, 634);
    frame.buttonMode = 1;
    frame.captions[1] = "ft_normal_046.png";
    frame.middle = {this, menu_selector(SendMailPanel::onSend)};
    frame.close = {this, menu_selector(SendMailPanel::onClose)};
    // Works on the bound m_pInfo, so the layout's members must be assigned before this callback
    // runs.
    screenkit::applyFrame(m_pInfo, frame);

    m_pField = KeTextFieldTTF::create(kSendMailFieldSize, kSendMailFieldGround);
    if (engine::CCSprite* ribbon = engine::CCSprite::create(kSendMailRibbon)) {
        ribbon->setPosition(engine::CCPoint(0, kSendMailHeadingY));
        addChild(ribbon, 0);
    }
    // Added after the ribbon at the same z, so it draws over it; swapping the two blocks would put
    // the heading behind. A picture that cannot be created is simply left out.
    if (engine::CCSprite* heading = engine::CCSprite::createWithSpriteFrameName(kSendMailHeading)) {
        heading->setPosition(engine::CCPoint(0, kSendMailHeadingY));
        addChild(heading, 0);
    }
    if (m_pField != nullptr) {
        m_pField->setPosition(kSendMailFieldAt);
        addChild(m_pField, kFieldZ);
    }
}

// Tries the record types in turn and takes the first that fits. An unknown record returns before
// the setters, so the earlier receiver, title and label stay consistent with each other. The label
// shows the same title that onSend later puts into the command.
void SendMailPanel::setData(CCObject* record) {
    LangMgr* lang = LangMgr::getInstance();
    std::string receiver;
    std::string title;
    if (auto* opponent = dynamic_cast<ArenaData*>(record)) {
        receiver = opponent->name;
        title = lang->formatText(163, "ss", kTitleBytes, opponent->name.c_str(), opponent->level.c_str());
    } else if (auto* entry = dynamic_cast<FriendArena*>(record)) {
        receiver = entry->name;
        title = lang->formatText(163, "ss", kTitleBytes, entry->name.c_str(), entry->level.c_str());
    } else if (auto* mail = dynamic_cast<MailInfo*>(record)) {
        receiver = mail->sendername;
        title = lang->formatText(229, "s", kTitleBytes, mail->subject.c_str());
    } else if (auto* line = dynamic_cast<Speaks*>(record)) {
        receiver = line->speakername;
        title = lang->formatText(113, "s", kTitleBytes, line->speakername.c_str());
    } else {
        return;
    }
    setReceiver(receiver);
    setSendTitle(title);
    if (m_pSendToTitle != nullptr) m_pSendToTitle->setString(title.c_str());
}

void SendMailPanel::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    // Must come before the field is added again, so that the field registers with the new value:
    // at priority -100 it gets -110.
    m_chain.apply(priority);
    if (m_pField != nullptr && m_pField->getParent() == this) {
        // Taken off and added again, so its registration follows its new priority.
        m_pField->retain();
        // The parent's reference ends here; the retain carries the field over until addChild takes
        // it again. Passing false keeps its actions and schedules.
        m_pField->removeFromParentAndCleanup(false);
        addChild(m_pField, kFieldZ);
        m_pField->release();
    }
}

void SendMailPanel::onSend(CCObject*) {
    const std::string typed = m_pField != nullptr ? m_pField->getText() : std::string();
    if (typed.empty()) {
        CCLog("不能发空邮件");
        return;
    }
    const social::SocialCommand command = social::sendMail(getReceiver(), getSendTitle(), typed);
    if (!command.ok()) {
        // Logged by its word; the pop-up stays with the text, so the player can change it.
        command.send();
        MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(446).c_str());
        return;
    }
    const std::string& line = command.text();
    // Free text has its blanks turned into "|", so the last blank in the line is the one before
    // the content. From "SendMail Bob Hello see|you" this keeps "see|you", which means
    // getContent() returns the text as sent, not as typed.
    setContent(line.substr(line.rfind(' ') + 1));
    CCLog("SendMail: %zu bytes", line.size());
    command.send();
    if (m_pField != nullptr) m_pField->setText(std::string());
    close();
}

void SendMailPanel::onClose(CCObject*) {
    close();
}

void SendMailPanel::close() {
    // The retain and the autorelease balance out, so nothing leaks. They must come before the
    // removal, which may drop the last other reference while a button handler of this object is
    // still running.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}
