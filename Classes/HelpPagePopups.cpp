// The hub's pop-ups, card effects, level-up announcements and tutorial steps.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "Classes/HelpPage.h"
#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/UILoading.h"
#include "Classes/UIMain.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "extensions/studio/Armature/CCArmature.h"

using namespace engine;
using engine::extension::CCArmature;
using engine::extension::MovementEventType;

namespace {

// These numbers go to playEffect and are later compared with the finished armature's tag in
// onCardEffectEvent, so a new card effect needs a branch there too. Without one, the held record
// stays and the block layer is not lifted.
constexpr int kCardEffect = 0;
constexpr int kCombineEffect = 11;
// The draw effect of a won mount (the card-draw effect under its own number).
constexpr int kHorseCardEffect = 18;
// Templates from this id on are the player characters' own.
constexpr int kFirstPlayerTemplate = 10934;

CCNotificationCenter* popupNotifications() { return CCNotificationCenter::sharedNotificationCenter(); }

const CCPoint& screenCentre() {
    return SmartRes::getInstance()->getCenter();
}

// Half of the window size on each axis, so a window of 960 by 640 gives (480, 320). Other pop-ups
// here take their position from SmartRes through screenCentre instead.
CCPoint windowMiddle() {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    return CCPoint(size.width / 2, size.height / 2);
}

// A pop-up of `kind` and its port, or null (with the port untouched) when the kind is not
// registered, its read fails or the node lacks the port: such a pop-up is not made.
template <class Port>
CCNode* makeWithPort(PopupKind kind, Port** port) {
    CCNode* node = HubRegistry::makePopup(kind);
    // CCNode and the port are unrelated classes, so only a dynamic cast can cross from one to the
    // other. A null node casts to null as well, which lets one test cover both a failed make and a
    // missing port.
    Port* p = dynamic_cast<Port*>(node);
    if (p == nullptr) return nullptr;
    *port = p;
    return node;
}

// Tips are handed to TipManager, while cards are added as children of the hub. The two are
// therefore removed by different calls: a tip through TipManager, a card through removeChildByTag
// on the hub.
void addTip(CCNode* tip, int tag = kCCNodeTagInvalid) {
    TipManager::getInstance()->addTip(tip, tag);
}

// Guide touch off: the guide's own touch and the blocker's.
void guideTouchOff() {
    NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
    guide->setGuideTouchEnable(false);
    guide->setTouchEnable(false);
}

// The language text of a single award shown as a toast, by entity type; 0 for a type that has
// none.
int awardToastText(int entityType) {
    switch (entityType) {
        case 102: return 568;
        case 103: return 349;
        case 107: return 333;
        case 108: return 157;
        default: return 0;
    }
}

}  // namespace

// ---- Card effects ----

void HelpPage::playCardEffect(CCObject* record, int effectType) {
    // The new record is retained before the old one is released, so passing the record that is
    // already held cannot destroy it in between. The reference is given up when the effect
    // completes, in setupCharacterCard or in the mount branch of onCardEffectEvent.
    if (record != nullptr) record->retain();
    if (m_pShowObject != nullptr) m_pShowObject->release();
    m_pShowObject = record;
    UIEffectsManager* effects = UIEffectsManager::getInstance();
    // The block layer stays up while the effect plays. onCardEffectEvent must take it down on
    // completion whether or not a card could be made, otherwise the screen would stay blocked.
    effects->showBlockLayer();
    effects->playEffect(effectType, this, this, movementEvent_selector(HelpPage::onCardEffectEvent), false);
}

void HelpPage::onShowCharacterCard(CCObject* object) {
    playCardEffect(object, kCardEffect);
}

void HelpPage::onShowCombineCard(CCObject* object) {
    playCardEffect(object, kCombineEffect);
}

void HelpPage::onShowGetHorse(CCObject* object) {
    // The type is checked before the effect starts, so a wrong or null object leaves the held
    // record and the block layer untouched.
    if (dynamic_cast<HorseData*>(object) == nullptr) return;
    playCardEffect(object, kHorseCardEffect);
}

// Second half of playCardEffect: the armature's tag tells which effect has ended, and from that
// follow the kind of card and what happens to the held record. Start and loop events are ignored.
void HelpPage::onCardEffectEvent(CCArmature* armature, MovementEventType type, const char*) {
    if (type != engine::extension::MovementComplete || armature == nullptr) return;
    const int effect = armature->getTag();
    if (effect == kHorseCardEffect) {
        // The field is emptied first and the reference moves to the local variable. It is released
        // below even when no card was made, so a failed pop-up does not keep the record alive.
        CCObject* held = m_pShowObject;
        m_pShowObject = nullptr;
        HorseCardPort* port = nullptr;
        if (CCNode* card = makeWithPort(PopupKind::HorseCard, &port)) {
            card->setPosition(windowMiddle());
            port->setHorse(dynamic_cast<HorseData*>(held));
            addChild(card, kCardZ);
        }
        if (held != nullptr) held->release();
        UIEffectsManager::getInstance()->removeBlockLayer();
    }
    if (effect == kCardEffect || effect == kCombineEffect) {
        CardPort* port = nullptr;
        CCNode* card = makeWithPort(PopupKind::Card, &port);
        // Called with a null card too, because this call is also what releases the held record.
        setupCharacterCard(card);
        if (card != nullptr) {
            if (effect == kCardEffect) {
                // Only the drawn card gets kCardTag, by which tutorial step 11 finds and removes
                // it. A combined card is added without a tag and is not reached by that step.
                addChild(card, kCardZ, kCardTag);
            } else {
                addChild(card, kCardZ);
            }
        }
        // A combination also rebuilds the companion panel, even if the card itself could not be
        // made.
        if (effect == kCombineEffect) buildPanel(PanelType_Xianyou);
        // Whatever became of the card, the screen takes touches again.
        UIEffectsManager::getInstance()->removeBlockLayer();
    }
    // Removal comes last because the parent may hold the last reference to the armature; it must
    // not be used after this line.
    armature->removeFromParentAndCleanup(true);
}

// Takes over the reference in m_pShowObject and releases it on the way out. The card may be null
// or lack the port, and the record may be null or no Character; the card is then left unfilled,
// but the release still happens.
void HelpPage::setupCharacterCard(CCNode* card) {
    CCObject* held = m_pShowObject;
    m_pShowObject = nullptr;
    auto* port = dynamic_cast<CardPort*>(card);
    if (card != nullptr) card->setPosition(screenCentre());
    auto* companion = dynamic_cast<Character*>(held);
    if (companion != nullptr && port != nullptr) {
        CCLog("展示的伙伴 name==%s", companion->name.c_str());
        // Kinds 0 and 1 are both shown as a companion, and kind 1 also tells the soul list to
        // update. Kind 2 must really be a SoulNPC, and any other kind leaves the card empty.
        switch (companion->npcKind) {
            case 0: port->showNpc(companion); break;
            case 1:
                port->showNpc(companion);
                popupNotifications()->postNotification("UIUpdateSoulNPCList");
                break;
            case 2:
                if (auto* soul = dynamic_cast<SoulNPC*>(companion)) port->showSoulNpc(soul);
                break;
            default: break;
        }
    }
    if (held != nullptr) held->release();
}

void HelpPage::onShowShilianchouNPC(CCObject*) {
    CCNode* result = HubRegistry::makePopup(PopupKind::TenDraw);
    if (result == nullptr) return;
    result->setPosition(windowMiddle());
    // Shares kCardTag with the single drawn card, so tutorial step 11 can remove either one by the
    // same tag.
    addChild(result, kCardZ, kCardTag);
}

// ---- Level-up award and new functions ----

void HelpPage::onLevelUpAward(CCObject*) {
    GameInfo* info = GameInfo::getInstance();
    // The battle's end posts "UIUpdateFightResult", which shows it then.
    if (info->isInBattle() || info->isTempleActionPlaying()) return;
    showPendingLevelUpAward();
}

// Turns the three pending flags into one award kind and shows it a second later. With no flag set
// there is no award, and the chain goes straight on to the new-function announcement.
void HelpPage::showPendingLevelUpAward(CCObject*) {
    GameInfo* info = GameInfo::getInstance();
    const bool flag0 = info->isLevelUpAward0();
    const bool flag1 = info->isLevelUpAward1();
    const bool flag2 = info->isLevelUpAward2();
    // The later assignments overwrite the earlier ones, so the highest flag decides: with flags 0
    // and 2 set, the kind is first 1 and then 3, and the panel gets 3.
    if (flag0) info->setLevelUpAwardKind(1);
    if (flag1) info->setLevelUpAwardKind(2);
    if (flag2) info->setLevelUpAwardKind(3);
    if (!flag0 && !flag1 && !flag2) {
        popupNotifications()->postNotification("UIShowNewFunAfterLvUp");
        return;
    }
    scheduleOnce(schedule_selector(HelpPage::showLevelUpAwardPanel), 1.0f);
    // Each flag that was read as set is cleared, so a second call does not schedule the same award
    // again. The chosen kind stays in GameInfo, where the delayed panel reads it.
    if (flag0) info->setLevelUpAward0(false);
    if (flag1) info->setLevelUpAward1(false);
    if (flag2) info->setLevelUpAward2(false);
}

void HelpPage::showLevelUpAwardPanel(float) {
    // An award still on screen under this tag is removed first, so a new level-up replaces it
    // instead of stacking a second panel on top.
    TipManager::getInstance()->removeTipByTag(kLevelUpAwardTag);
    LevelUpAwardPort* port = nullptr;
    if (CCNode* award = makeWithPort(PopupKind::LevelUpAward, &port)) {
        // The kind is read when the timer fires, not when it was scheduled, so a change made
        // during that second is the one shown.
        port->setLevel(GameInfo::getInstance()->getLevelUpAwardKind());
        award->setPosition(screenCentre());
        addTip(award, kLevelUpAwardTag);
    }
    unschedule(schedule_selector(HelpPage::showLevelUpAwardPanel));
}

void HelpPage::onNewFun(CCObject*) {
    // Only remembers that a function was unlocked. The announcement waits for
    // "UIShowNewFunAfterLvUp", so that it can follow the level-up award.
    m_bNewFun = true;
}

void HelpPage::onShowNewFunAfterLvUp(CCObject*) {
    // Sent on every call, with or without a new function to announce.
    popupNotifications()->postNotification("UIUpdateBattlePower");
    if (m_bNewFun) {
        CCLog("进入新功能面板");
        NewFunPort* port = nullptr;
        if (CCNode* panel = makeWithPort(PopupKind::NewFun, &port)) {
            port->setFunType(GameInfo::getInstance()->newFunctionId, nullptr);
            panel->setPosition(screenCentre());
            addChild(panel, kNewFunZ);
        }
    }
    // Cleared even when the pop-up could not be made, so a failed announcement is not tried again
    // on the next level-up.
    m_bNewFun = false;
}

// ---- Award pop-ups ----

void HelpPage::onGetAwardRemind(CCObject* object) {
    showAwards(object, false);
}

void HelpPage::onReturnGiftTaken(CCObject* object) {
    showAwards(object, true);
}

// Several awards open the list pop-up, while a single one follows its own displayMode: 0 opens a
// pop-up, 1 shows a toast, and other values show nothing. returnGift changes only the titles of
// the list and has no effect on a single award.
void HelpPage::showAwards(CCObject* object, bool returnGift) {
    auto* awards = dynamic_cast<CCArray*>(object);
    if (awards == nullptr || awards->count() == 0) return;

    // From here on the list has at least one entry, so the index 0 read further down is within
    // bounds.
    if (awards->count() > 1) {
        AwardListPort* port = nullptr;
        CCNode* list = makeWithPort(PopupKind::AwardList, &port);
        if (list == nullptr) return;
        list->setPosition(screenCentre());
        port->setAwardList(awards);
        if (returnGift) {
            LangMgr* lang = LangMgr::getInstance();
            port->setTitle(lang->getText(565).c_str(), true);
            port->setSubTitle(lang->getText(158).c_str(), true);
        } else {
            port->setTitle("ft_055.png", true);
        }
        addTip(list);
        return;
    }

    auto* award = dynamic_cast<AwardData*>(awards->objectAtIndex(0));
    if (award == nullptr) return;
    if (award->displayMode == 0) {
        SingleAwardPort* port = nullptr;
        CCNode* single = makeWithPort(PopupKind::SingleAward, &port);
        if (single == nullptr) return;
        single->setPosition(screenCentre());
        port->setAwardData(award, 0);
        addTip(single);
    } else if (award->displayMode == 1) {
        // The type picks the language text and the award's count fills it in: type 102 shows text
        // 568 with the count as its argument.
        const int text = awardToastText(award->type);
        if (text == 0) {
            static std::set<int> reported;
            // insert reports true only for a type not seen before, so each type without a text is
            // logged once per run of the program, however often it arrives.
            if (reported.insert(award->type).second) {
                CCLog("hub: no toast text for a single award of type %d", award->type);
            }
            return;
        }
        hubtoast::withText(text, award->count.c_str());
    }
}

void HelpPage::onVIPAwardList(CCObject* object) {
    auto* text = dynamic_cast<CCString*>(object);
    if (text == nullptr) return;
    // The array is autoreleased, so nothing is released here; the list pop-up keeps its own
    // reference to it.
    CCArray* awards = CCArray::create();
    GameHelper::parseAwardList(awards, text->getCString());
    showAwardPreview(awards);
}

// Uses the same pop-up kind as showAwards, but with its own title and with the buttons switched
// on. The number of entries is not tested, so an empty list opens the preview too.
void HelpPage::showAwardPreview(CCObject* object) {
    auto* awards = dynamic_cast<CCArray*>(object);
    if (awards == nullptr) return;
    AwardListPort* port = nullptr;
    CCNode* preview = makeWithPort(PopupKind::AwardList, &port);
    if (preview == nullptr) return;
    preview->setPosition(screenCentre());
    port->setAwardList(awards);
    port->setTitle("ft_beibao_012.png", true);
    port->setButtonsVisible(true);
    addTip(preview);
}

void HelpPage::onSweepLevel(CCObject* object) {
    auto* awards = dynamic_cast<CCArray*>(object);
    // Only the type is checked; an empty array still opens the result pop-up.
    if (awards == nullptr) return;
    SweepResultPort* port = nullptr;
    CCNode* result = makeWithPort(PopupKind::SweepResult, &port);
    if (result == nullptr) return;
    port->setAwardList(awards);
    result->setPosition(screenCentre());
    addTip(result);
}

// ---- Info pop-ups ----

void HelpPage::onMailResponse(CCObject* object) {
    MailWriterPort* port = nullptr;
    CCNode* writer = makeWithPort(PopupKind::MailWriter, &port);
    if (writer == nullptr) return;
    writer->setPosition(windowMiddle());
    writer->setAnchorPoint(CCPoint(0, 0));
    port->setReplyTarget(object);
    addTip(writer);
}

// The notification's object is ignored. What to show is read from PersonManager (mode, id,
// position and flag), so the sender must set those before posting. The pop-up is added even when
// the mode is unknown or the lookup finds nothing.
void HelpPage::onShowNPCInfo(CCObject*) {
    PersonManager* people = PersonManager::getInstance();
    NpcInfoPort* port = nullptr;
    CCNode* info = makeWithPort(PopupKind::NpcInfo, &port);
    if (info == nullptr) return;
    Person* person = people->getPerson();
    const std::string id = people->getInfoNpcId();

    switch (people->getInfoMode()) {
        case 0: port->showLineupNpc(people->getSelectedPosition(), 0); break;
        case 1:
            if (person != nullptr) {
                if (NPC* companion = person->findNpcById(id)) port->showNpc(companion, 0);
            }
            break;
        case 2:
            // The pop-up keeps what it is handed (with its own reference); without a template
            // there is nothing to show and it stays unfilled.
            if (Character* record = people->createNpc(id, 0)) {
                NPC* player = person != nullptr ? person->getPlayerNpc() : nullptr;
                // Template 10934 and above is a player character, so the fresh record takes the
                // player's own name and relation. A record of template 10933 keeps what createNpc
                // gave it.
                if (engine::c_atoi(record->typeID.c_str()) >= kFirstPlayerTemplate && player != nullptr) {
                    record->name = player->name;
                    if (people->getInfoFlag()) {
                        // With the flag set, the relation shown is twice the player's plus one, so
                        // "5" becomes "11". The product is computed in 64 bits, so doubling a
                        // large int cannot overflow.
                        record->relation = std::to_string(int64_t{engine::c_atoi(player->relation.c_str())} * 2 + 1);
                        // The flag works once: it is cleared as soon as it has been used, and the
                        // next view shows the plain relation.
                        people->setInfoFlag(false);
                    } else {
                        record->relation = player->relation;
                    }
                }
                port->showNpcTemplate(record, 3);
                // createNpc hands over a reference, which is given back here after the pop-up has
                // taken its own.
                record->release();
            }
            break;
        case 3:
            if (Character* soul = people->createNpc(id, 2)) {
                port->showNpcTemplate(soul, 1);
                soul->release();
            }
            break;
        default: break;
    }
    info->setPosition(screenCentre());
    addTip(info);
}

void HelpPage::onViewTeam(CCObject*) {
    CCNode* team = HubRegistry::makePopup(PopupKind::PlayerInfo);
    if (team == nullptr) return;
    team->setPosition(screenCentre());
    addTip(team);
}

// ---- Tutorial ----

void HelpPage::onNewPlayerGuide(CCObject* object) {
    auto* text = dynamic_cast<CCString*>(object);
    if (text == nullptr) return;
    const int step = engine::c_atoi(text->getCString());
    GameInfo* info = GameInfo::getInstance();

    switch (step) {
        case 0:
        case 1:
            TipManager::getInstance()->removeAllTips();
            guideTouchOff();
            break;
        case 2:
            guideTouchOff();
            popupNotifications()->postNotification("UINEW_PlayerColseFightResult");
            playTempleTaskReplyLocally();
            break;
        case 3:
            popupNotifications()->postNotification("UINewPlayerTemple", CCString::create("0"));
            break;
        case 4:
            popupNotifications()->postNotification("UINewPlayerTemple", CCString::create("1"));
            break;
        case 5:
            popupNotifications()->postNotification("UINewPlayerTemple", CCString::create("2"));
            // The loading display covers the fade. fadeToOpening turns it off again on its last
            // tick, so the two calls belong together.
            UILoadingOfLocal::getInstance()->showLoading(true, false);
            guideTouchOff();
            scheduleWithInterval(schedule_selector(HelpPage::fadeToOpening), 0.05f);
            break;
        case 6: {
            // The page is stored before the panel is built, so that it is already in place when
            // the new panel is made.
            info->setXianyouPage(2);
            buildPanel(PanelType_Xianyou);
            Person* person = PersonManager::getInstance()->getPerson();
            if (sClient::Item* item = ItemManager::getInstance()->createItem("40019")) {
                // Count and merit are set on the local data only; this step sends no command to
                // the server.
                item->count = "13";
                if (person != nullptr) person->addItem(item);
                item->release();
            }
            if (person != nullptr) person->merit = "6500";
            break;
        }
        case 7:
            popupNotifications()->postNotification("UINewPlayerXianyou", CCString::create("1"));
            break;
        case 8:
        case 9:
        case 10:
            popupNotifications()->postNotification("UINewPlayerHuashen");
            break;
        // Does nothing if no drawn card is on screen.
        case 11: removeChildByTag(kCardTag, true); break;
        case 12: buildPanel(PanelType_Task); break;
        case 13:
            guideTouchOff();
            info->setGuideMode(false);
            NewPlayerGuideManager::getInstance()->removeGuidePanel();
            endTutorial();
            break;
        default: break;
    }
}

// Plays the temple task's result without the server: it changes the person's numbers itself and
// then posts a prepared reply as the usual notification.
void HelpPage::playTempleTaskReplyLocally() {
    if (Person* person = PersonManager::getInstance()->getPerson()) {
        // The fixed value replaces whatever was there, so the believers end at 1700 + 100 =
        // "1800". Stamina starts from its real value and drops by one, for example from "20" to
        // "19".
        person->believernumber = "1700";
        const int stamina = engine::c_atoi(person->godstamina.c_str());
        const int believers = engine::c_atoi(person->believernumber.c_str());
        person->godstamina = std::to_string(static_cast<long long>(stamina) - 1);
        person->believernumber = std::to_string(int64_t{believers} + 100);
    }

    std::string body;
    if (!q7proto::serialize(q7tutorial::guideTempleTaskReply(), &body)) return;
    // The temple screen handles it as if the server had answered; the body is exactly the
    // serialised size.
    Msg* msg = new Msg();
    msg->data = new char[body.size()];
    std::memcpy(msg->data, body.data(), body.size());
    msg->length = static_cast<int>(body.size());
    popupNotifications()->postNotification("CompleteTempleTask", msg);
    // Posting is synchronous, so the observers have run by now and this drops the creating
    // reference. An observer that needs the message later must retain it.
    msg->release();
}

void HelpPage::endTutorial() {
    TaskManager::getInstance()->setNeedRefresh(true);
    CCDirector::sharedDirector()->setDepthTest(false);
    GameManager::getInstance()->sendCommand("FinishUserGuide 11", true);
    // The finish command goes out before the level attack. The loading display started below is
    // not closed by this method.
    GameManager::getInstance()->sendCommand("AttackLevel 50001", false);
    UILoadingOfLocal::getInstance()->showLoading(true, false);
}

// One tick of the fade to black that step 5 starts every 0.05 seconds. The layer is found by its
// tag, so its opacity is the only progress kept between ticks.
void HelpPage::fadeToOpening(float) {
    auto* fade = dynamic_cast<CCLayerColor*>(getChildByTag(kFadeTag));
    if (fade == nullptr) {
        fade = CCLayerColor::create(ccc4(0, 0, 0, 0));
        if (fade == nullptr) return;
        addChild(fade, kFadeZ, kFadeTag);
    }
    // Each tick adds 10: the 25th reaches 250, and the 26th computes 260 and ends the fade after
    // about 1.3 seconds.
    const int opacity = fade->getOpacity() + 10;
    CCLog("透明度==%d", opacity);
    // The clamp matters on the last tick, because 260 cast to a byte would wrap to 4 and make the
    // layer almost clear.
    fade->setOpacity(static_cast<GLubyte>(std::min(opacity, 255)));
    if (opacity < 255) return;

    // The timer stops before the layer is removed; another tick would find no layer and begin a
    // new fade. fade must not be used after the removal.
    unschedule(schedule_selector(HelpPage::fadeToOpening));
    removeChildByTag(kFadeTag, true);
    // The hub is hidden before its main panel is rebuilt, and the root then goes on with the
    // opening comics.
    setVisible(false);
    buildPanel(PanelType_Interface);
    UILoadingOfLocal::getInstance()->showLoading(false, false);
    if (auto* root = dynamic_cast<UIMain*>(GameInfo::getInstance()->getRootNode())) root->showOpeningComicsStep2();
}
