#pragma once
// What the trials hub's suites share: the duel hall's and the alchemy's replies delivered
// through the real character controller as a received frame, the player's items, and a hub
// page placed in the running scene as the trials hub places it.
#include <cstdint>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCNode.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/controller-replay/ProbeSupport.h"
#include "tools/screen-replies/ReplyScript.h"

namespace trialshubtest {

namespace pb = Q7::Protocol;

// The reply as received: parsed by its controller, which fills the model and notifies.
inline void deliver(const std::string& name, const google::protobuf::MessageLite& message) {
    const screenreplies::Reply reply = screenreplies::reply(name, message);
    controllerprobe::dispatch(reply.name.c_str(), reply.body.data(), reply.body.size());
}

inline pb::AlchemistStatus alchemy(int level, int exp) {
    pb::AlchemistStatus status;
    status.set_level(level);
    status.set_exp(exp);
    return status;
}

// The duel hall's status: fighting open or closed, `seconds` left, worship allowed or not,
// the worshipped player 2^32 + 1 of template 10002 at level 52.
inline pb::LundaoStatus lundao(bool canFight, int64_t seconds, bool canAdmire) {
    pb::LundaoStatus status;
    status.set_canfight(canFight);
    status.set_endtime(seconds);
    status.set_canadmire(canAdmire);
    pb::OtherPlayer* other = status.mutable_admiretarget();
    other->set_actortypeid(10002);
    other->set_name("太虚道君");
    other->set_battlepower(9000);
    other->set_level(52);
    other->set_actorid(4294967297LL);
    pb::LundaoFightStatus* fight = status.mutable_fightstatus();
    fight->set_ganwutoday(0);
    fight->set_jinxianlingcount(0);
    return status;
}

// The player holds `count` of the item with template `templateId` (a new instance each call).
inline void hold(const std::string& templateId, const std::string& count) {
    static int next = 700001;
    auto* item = new sClient::Item();
    item->autorelease();
    item->id = std::to_string(next++);
    item->typeID = templateId;
    item->count = count;
    PersonManager::getInstance()->getPerson()->addItem(item);
}

// Asks the screen hub for screen `type`, as a button does.
inline void changePanel(int type) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                               engine::CCInteger::create(type));
}

// The player's level becomes `level` and the screen hub is asked for the trials hub (the
// fixtures' open() then takes a frame and reads the panel shown).
inline void askForTrialsHub(int level) {
    PersonManager::getInstance()->getPerson()->level = std::to_string(level);
    changePanel(3);
}

// The page placed in `parent` as the trials hub places a page: its whole area the touch
// rectangle, at the screen's centre, a page's width wide.
inline void placePage(CCPanel* page, engine::CCNode* parent) {
    page->setContentSize(engine::CCSize(640, 960));
    page->setScrollView(nullptr, engine::CCRect(-2000, -2000, 4000, 4000));
    page->setPosition(engine::CCPoint(320, 480));
    parent->addChild(page);
}

}  // namespace trialshubtest
