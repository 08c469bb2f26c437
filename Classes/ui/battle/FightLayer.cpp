/*
 * Shows one recorded battle from the opening talk to the settlement screen. setBattleData fills
 * both sides with cells and gives the record to the FightDataCenter; it should come before the
 * layer enters, because onEnter starts the talk from that record. After the talk comes the start
 * banner, whose notification starts the driver. The driver's steps arrive as notifications, are
 * matched to cells and go on to the FightActionCenter. m_phase tells which talk is running: 1
 * before the fight, 2 after it, 0 for none. The result tip ends the course, and a touch then swaps
 * this layer for the settlement.
 */
#include "Classes/ui/battle/FightLayer.h"

#include <algorithm>
#include <climits>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/framework/uiControl/Typewriter.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/battle/settlement/FightSettlementCell.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/CCShake.h"
#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/FightTip.h"
#include "Classes/ui/battle/action/ActionFramework.h"
#include "Classes/ui/battle/action/FightActionCenter.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "Classes/ui/battle/data/FightDataCenter.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCSprite;

namespace {

// Tags of the layer's direct children, by which later calls find them again. setGroupData uses 251
// and 252 for the two name labels, so those two numbers are taken as well.
constexpr int kRoundTag = 250;
constexpr int kStartTipTag = 253;
constexpr int kResultTipTag = 254;
constexpr int kDataCenterTag = 255;
constexpr int kCaptionTag = 999;
// In cocos2d a lower number is offered a touch first. The skip menu gets -16384 - 10 = -16394 and
// so comes before the layer, whose ccTouchBegan would otherwise claim every touch.
constexpr int kScreenPriority = -16384;
constexpr int kMenuOffset = -10;

// A sprite of the frame, or an empty sprite when the frame is not loaded.
CCSprite* frameSprite(const char* name) {
    if (engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) != nullptr) {
        if (CCSprite* sprite = CCSprite::createWithSpriteFrameName(name)) return sprite;
    }
    return CCSprite::createEmpty();
}

engine::CCNotificationCenter* centre() { return engine::CCNotificationCenter::sharedNotificationCenter(); }

}  // namespace

FightLayer* FightLayer::create() {
    auto* layer = new FightLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FightLayer::~FightLayer() {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("image/ui/fight/fightRes.plist");
    // The layer holds a reference of its own to each of these, apart from any the node tree has.
    // Each may be null here: init can stop early, the talks and the callback are optional, and
    // onExit has normally given up the action center.
    if (m_defenderSide != nullptr) m_defenderSide->release();
    if (m_attackerSide != nullptr) m_attackerSide->release();
    if (m_talks != nullptr) m_talks->release();
    if (m_finishCbk != nullptr) m_finishCbk->release();
    if (m_actionCenter != nullptr) m_actionCenter->release();
}

bool FightLayer::init() {
    if (!TipLayer::init(0)) return false;
    SmartRes* res = SmartRes::getInstance();
    if (CCSprite* background = CCSprite::create("image/ui/common/disable/bg_035.jpg")) {
        background->setPosition(convertToNodeSpace(res->getCenter()));
        addChild(background);
    }
    CCSprite* bar = frameSprite("bg_101.png");
    bar->setPosition(CCPoint(320, res->getTop() - bar->getContentSize().height / 2));
    addChild(bar);

    engine::CCLabelTTF* round = engine::CCLabelTTF::create("0/20", "Helvetica", 28);
    round->setColor(engine::ccColor3B{252, 173, 46});
    round->setPosition(CCPoint(320, bar->getPositionY()));
    addChild(round, 0, kRoundTag);

    const float offset = res->positionOffsetY();
    // Both side nodes are retained because setGroupData and onPrepare use them through these
    // members. Their x positions, 150 and 490, lie evenly about the middle line at 320.
    m_attackerSide = CCNode::create();
    m_attackerSide->retain();
    m_attackerSide->setPosition(CCPoint(150, 400 + offset / 2));
    addChild(m_attackerSide);
    m_defenderSide = CCNode::create();
    m_defenderSide->retain();
    m_defenderSide->setPosition(CCPoint(490, 400 + offset / 2));
    addChild(m_defenderSide);

    engine::CCMenuItemSprite* skip = engine::CCMenuItemSprite::create(
        frameSprite("bt_normal_020.png"), frameSprite("bt_down_020.png"), this, menu_selector(FightLayer::onSkip));
    m_skipMenu = engine::CCMenu::createWithItems(skip, nullptr);
    m_skipMenu->setPosition(CCPoint(320, 37));
    addChild(m_skipMenu);
    CCSprite* caption = frameSprite("ft_normal_094.png");
    caption->setPosition(m_skipMenu->getPosition());
    addChild(caption, 0, kCaptionTag);

    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/fight/fightRes.plist");
    return true;
}

void FightLayer::setFinishCallback(engine::CCCallFuncO* cbk) {
    if (cbk == m_finishCbk) return;
    // The new callback is retained before the old one is released, so it survives even if the old
    // one was the last to hold it.
    if (cbk != nullptr) cbk->retain();
    if (m_finishCbk != nullptr) m_finishCbk->release();
    m_finishCbk = cbk;
}

FightDataCenter* FightLayer::getFightDataCenter() {
    // The driver is kept as a tagged child and not in a member: the tree owns it, and it goes with
    // the layer. The first call creates it, so the result is there even before a battle is set,
    // though then without a record.
    if (auto* driver = dynamic_cast<FightDataCenter*>(getChildByTag(kDataCenterTag))) return driver;
    FightDataCenter* driver = FightDataCenter::create();
    addChild(driver, 0, kDataCenterTag);
    return driver;
}

FightActionCenter* FightLayer::getFightActionCenter() {
    // Created on first use and retained by the layer. onExit reads a null m_actionCenter as a sign
    // that no stage was run, so calling this without running a stage changes what happens there.
    if (m_actionCenter == nullptr) {
        m_actionCenter = FightActionCenter::create();
        m_actionCenter->retain();
    }
    return m_actionCenter;
}

void FightLayer::setBattleData(engine::CCObject* data) {
    // Holds the record for the length of this call, whatever the driver does with the one it had
    // before.
    engine::RefPtr<engine::CCObject> hold(data);
    auto* record = dynamic_cast<DT_BattleResult*>(data);
    if (record == nullptr) return;
    m_limits = battle::checkBattle(record);
    // A record over the limits is still shown, with its figures and leader names. The refusal
    // comes later, in onBattleStart, which ends the fight without playing its rounds.
    if (!m_limits.ok) CCLog("%s", battle::limitLogLine(m_limits).c_str());
    setGroupData(record->getAttacker(), 0);
    setGroupData(record->getDefender(), 1);
    optSkipBtn(record->getSkipType());
    getFightDataCenter()->setData(record);
    const int type = record->getBattleType();
    SoundManager::getInstance()->playMusic(type == 1 || type == 2 ? 2 : 3);
}

void FightLayer::setGroupData(DT_BattleGroup* group, int side) {
    CCNode* sideNode = side == 0 ? m_attackerSide : m_defenderSide;
    const int labelTag = side == 0 ? 251 : 252;
    // The name label is made once per side and reused when another group is set, as it hangs on
    // the layer and is not cleared with the side node.
    auto* name = dynamic_cast<engine::CCLabelTTF*>(getChildByTag(labelTag));
    if (name == nullptr) {
        name = engine::CCLabelTTF::create("", "Helvetica-Bold", 24);
        name->setColor(engine::ccColor3B{255, 255, 255});
        name->setPosition(CCPoint(side == 0 ? 109 : 531, getChildByTag(kRoundTag)->getPositionY()));
        addChild(name, 0, labelTag);
    }
    // Entries of this side leave the map together with their cells, so cellOf cannot hand out a
    // figure of the previous group. The other side's entries stay. With a null group the side is
    // simply left empty.
    for (auto it = m_cells.begin(); it != m_cells.end();) it = it->first.first == side ? m_cells.erase(it) : std::next(it);
    sideNode->removeAllChildrenWithCleanup(true);
    if (group == nullptr) return;
    GameHelper::setServerText(name, group->getLeaderName());
    (side == 0 ? m_attackerLeader : m_defenderLeader) = group->getLeaderId();
    sideNode->setTag(static_cast<int>(group->getLeaderId()));

    engine::CCArray* actors = group->getActors();
    // The cap bounds the work for an oversized record: actors beyond kMaxActorsPerSide get no
    // cell, and steps that name them are skipped through cellOf.
    const int count = actors != nullptr ? static_cast<int>(std::min<unsigned>(actors->count(), battle::BattleLimits::kMaxActorsPerSide)) : 0;
    const float s = side == 0 ? 1.0f : -1.0f;
    for (int i = 0; i < count; ++i) {
        auto* actor = dynamic_cast<DT_BattleActor*>(actors->objectAtIndex(i));
        if (actor == nullptr) continue;
        // Four fighters fill a column from the top, and each further column stands behind the one
        // before, 50 lower. Attacker i = 5 has c = 1 and r = 1, so it stands at x = 75 - 150 = -75
        // and y = 400 - 192 - 50 = 158. For the defender s turns the sign of x, which gives 75 at
        // the same height.
        const int c = i / 4;
        const int r = i % 4;
        FightCell* cell = FightCell::create();
        cell->setData(actor, side == 1);
        cell->setPosition(CCPoint(75 * s - 150 * s * c, 400.0f - 192 * r - 50 * c));
        sideNode->addChild(cell);
        // The side is part of the key, so an actor id that occurs in both groups still leads to
        // two different cells.
        m_cells.emplace(std::make_pair(side, actor->getId()), cell);
    }

    CCSprite* power = frameSprite("ft_002.png");
    power->setAnchorPoint(CCPoint(0, 0.5f));
    // A battle power of 0 is shown as unknown and not as a number.
    const std::string value = group->getBattlePower() == 0 ? "?????" : std::to_string(group->getBattlePower());
    engine::CCLabelTTF* label = engine::CCLabelTTF::create(value.c_str(), "Helvetica", 24);
    label->setColor(engine::ccColor3B{252, 173, 46});
    // A dark rim keeps the orange figure readable on the battle's bright ground.
    label->enableStroke(engine::ccColor3B{40, 24, 8}, 2);
    label->setAnchorPoint(CCPoint(0, 0.5f));
    // The place is given in the layer's coordinates but the sprite hangs on the side node, so it
    // is converted through world space. As children of the side node, the sprite and its figure
    // are cleared with the cells when the group changes.
    power->setPosition(sideNode->convertToNodeSpace(convertToWorldSpace(CCPoint(side == 0 ? 20 : 480, 30))));
    label->setPosition(power->getPosition() + CCPoint(power->getContentSize().width, 0));
    sideNode->addChild(power);
    sideNode->addChild(label);
}

FightCell* FightLayer::cellOf(int64_t leaderId, int64_t actorId) {
    // Any leader other than the attacker's is first taken for the defender, and the test below
    // then checks it. With leaders 10 and 20, a step naming leader 30 looks on side 1 but is
    // refused, even if that side has the actor id. Only the first miss is logged, so a bad record
    // does not flood the log.
    const int side = leaderId == m_attackerLeader ? 0 : 1;
    const auto found = m_cells.find({side, actorId});
    if (found != m_cells.end() && (side == 0 || leaderId == m_defenderLeader)) return found->second;
    if (!m_unresolvedLogged) {
        m_unresolvedLogged = true;
        CCLog("battle: no fighter for leader %lld actor %lld, its step is skipped", static_cast<long long>(leaderId),
              static_cast<long long>(actorId));
    }
    return nullptr;
}

void FightLayer::optSkipBtn(int type) {
    auto* item = m_skipMenu->getChildren() != nullptr
                     ? dynamic_cast<engine::CCMenuItemSprite*>(m_skipMenu->getChildren()->objectAtIndex(0))
                     : nullptr;
    auto* caption = dynamic_cast<CCSprite*>(getChildByTag(kCaptionTag));
    if (item == nullptr || caption == nullptr) return;
    // The type is stored as the item's tag, and onSkip reads it from there to choose between a
    // message and the skip itself.
    item->setTag(type);
    // Type 2 is the working button. Type 0 looks disabled and becomes type 2 after five seconds,
    // and the other types stay disabled. The item still takes taps while it looks disabled, so
    // that onSkip can answer them with a message.
    if (type == 2) {
        item->setNormalImage(frameSprite("bt_normal_020.png"));
        item->setSelectedImage(frameSprite("bt_down_020.png"));
        if (engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ft_normal_094.png") != nullptr) {
            // The caption may have been greyed by an earlier call, so it is set up again from its
            // frame instead of only being shown.
            caption->initWithSpriteFrameName("ft_normal_094.png");
        } else {
            caption->init();
        }
        return;
    }
    item->setNormalImage(frameSprite("bt_disable_020.png"));
    item->setSelectedImage(frameSprite("bt_disable_020.png"));
    greySprite(caption);
    if (type == 0) scheduleOnce(schedule_selector(FightLayer::onSkipTimer), 5.0f);
}

void FightLayer::onSkipTimer(float) { optSkipBtn(2); }

void FightLayer::onSkip(engine::CCObject* object) {
    auto* item = dynamic_cast<CCNode*>(object);
    const int tag = item != nullptr ? item->getTag() : -1;
    if (tag == 0 || tag == 1) {
        Singleton<MessageBoxManager>::getInstance()->toast(LangMgr::getInstance()->getText(tag == 0 ? 186 : 453).c_str());
    } else if (tag == 2) {
        // Skipping does not stop the driver by itself: the settlement replaces this layer, and the
        // driver leaves the stage as its child.
        showSettlement(getFightDataCenter()->getData());
    }
}

void FightLayer::onEnter() {
    TipLayer::onEnter();
    // The resting place is noted once on entering, and each shake in onHurt starts from it. A
    // parent that wants the layer elsewhere has to place it before adding it.
    m_home = getPosition();
    setLayerPriority(kScreenPriority);
    m_skipMenu->setTouchPriority(kScreenPriority + kMenuOffset);
    // The observers are set before the talk starts, because the talk moves on by the "Typewriter"
    // notification and the banner by battle::kBattleStart. Adding them later could miss the first
    // one and leave the battle waiting.
    engine::CCNotificationCenter* c = centre();
    c->addObserver(this, callfuncO_selector(FightLayer::onMifa), battle::kMifaAction, nullptr);
    c->addObserver(this, callfuncO_selector(FightLayer::onPrepare), battle::kPrepareAction, nullptr);
    c->addObserver(this, callfuncO_selector(FightLayer::onAttack), battle::kAttackAction, nullptr);
    c->addObserver(this, callfuncO_selector(FightLayer::onHurt), battle::kHurtAction, nullptr);
    c->addObserver(this, callfuncO_selector(FightLayer::onMoveBack), battle::kMoveBackAction, nullptr);
    c->addObserver(this, callfuncO_selector(FightLayer::onFightFinish), battle::kFinish, nullptr);
    c->addObserver(this, callfuncO_selector(FightLayer::onRoundCount), battle::kRefreshRoundCount, nullptr);
    c->addObserver(this, callfuncO_selector(FightLayer::optSpeak), "Typewriter", nullptr);
    c->addObserver(this, callfuncO_selector(FightLayer::onBattleStart), battle::kBattleStart, nullptr);
    speakBeforeBattle();
}

void FightLayer::onExit() {
    centre()->removeAllObservers(this);
    dropArmatureEvents(this);
    if (m_actionCenter != nullptr) {
        // The member is cleared before the release, so that code run by the release does not find
        // a center that is on its way out.
        FightActionCenter* center = m_actionCenter;
        m_actionCenter = nullptr;
        center->release();
    } else {
        // No stage ran (no rounds, or a record over the limits), so no dispatcher ends the
        // keeper the start banner made: the screen ends it, as the dispatcher would have.
        FightResManager::destroyInstance();
    }
    TipLayer::onExit();
}

void FightLayer::speakBeforeBattle() {
    m_phase = 1;
    DT_BattleResult* record = getFightDataCenter()->getData();
    // A level id of -1 means there is nothing to say, so the phase ends at once and the banner
    // comes up without a talk.
    if (record == nullptr || record->getLevelId() == -1) {
        endTalkPhase();
        return;
    }
    if (m_talks == nullptr) {
        const int64_t level = record->getLevelId();
        // The id is 64 bits wide but the lookup takes an int. One outside that range gets no talks
        // instead of being cut down to some other level's number.
        engine::CCArray* rows = level >= INT_MIN && level <= INT_MAX
                                    ? TaskManager::getInstance()->getLevelTalks(static_cast<int>(level))
                                    : nullptr;
        // The same record never speaks twice, not even when the settlement replays it.
        record->setLevelId(-1);
        // The rows go into an array of the layer's own, because optSpeak removes each one as it is
        // used and the task manager's list must not shrink. It is retained since create returns an
        // autoreleased object.
        m_talks = engine::CCArray::create();
        m_talks->retain();
        if (rows != nullptr) m_talks->addObjectsFromArray(rows);
    }
    optSpeak(nullptr);
}

// Speaks the next row of the phase.  A row that names no known side, whose side has no
// fighter to speak, or (after the fight) that is not marked "2" is skipped with one line, and
// the next is spoken: a bubble that could not open would never close, and the battle would
// wait for it.  Between the phases (the fight) a stray "Typewriter" speaks nothing.
void FightLayer::optSpeak(engine::CCObject*) {
    if (m_phase == 0) return;
    while (m_talks != nullptr && m_talks->count() > 0) {
        // Keeps the row alive after it is taken out of the array, as its fields are still read
        // below.
        engine::RefPtr<engine::CCObject> held(m_talks->objectAtIndex(0));
        auto* row = dynamic_cast<Talk*>(held.get());
        // A row marked "2" ends the opening talk and stays in the array for after the fight. With
        // rows marked "1", "1", "2", the first two are spoken one after the other, the third
        // remains, and endTalkPhase brings up the banner.
        if (m_phase == 1 && row != nullptr && row->qianhou == "2") break;
        m_talks->removeObjectAtIndex(0);
        if (row == nullptr) continue;
        if (m_phase == 2 && row->qianhou != "2") {
            CCLog("battle: talk %s of stage %s is not after the fight, skipped", row->sequenceNum.c_str(),
                  row->levelId.c_str());
            continue;
        }
        const char sideMark = row->speakerSide.empty() ? '\0' : row->speakerSide[0];
        if (sideMark != '0' && sideMark != '1') {
            CCLog("battle: talk %s of stage %s names no side, skipped", row->sequenceNum.c_str(), row->levelId.c_str());
            continue;
        }
        const int side = sideMark == '1' ? 1 : 0;
        DT_BattleResult* record = getFightDataCenter()->getData();
        DT_BattleGroup* group = record == nullptr ? nullptr : side == 1 ? record->getDefender() : record->getAttacker();
        engine::CCArray* actors = group != nullptr ? group->getActors() : nullptr;
        // The first actor in the group's list speaks for the whole side, and must have a cell for
        // the bubble to hang on.
        auto* first = actors != nullptr && actors->count() > 0 ? dynamic_cast<DT_BattleActor*>(actors->objectAtIndex(0))
                                                               : nullptr;
        const auto speaker = first != nullptr ? m_cells.find({side, first->getId()}) : m_cells.end();
        if (speaker == m_cells.end()) {
            CCLog("battle: talk %s of stage %s has no speaker on side %d, skipped", row->sequenceNum.c_str(),
                  row->levelId.c_str(), side);
            continue;
        }
        // One bubble is opened per call. The loop then stops, and the next "Typewriter"
        // notification calls this again for the row that follows.
        showTypewriterSpeak(this, speaker->second, side == 1 ? 1 : -1, row->talkAbout.c_str());
        return;
    }
    endTalkPhase();
}

void FightLayer::endTalkPhase() {
    if (m_phase == 1) {
        FightTip* tip = FightTip::create(1);
        tip->setPosition(convertToNodeSpace(CCPoint(0, 0)));
        // The skip button is off while the banner shows, and onBattleStart turns it on again.
        m_skipMenu->setTouchEnabled(false);
        addChild(tip, 11, kStartTipTag);
    } else if (m_phase == 2) {
        showFightResult(getFightDataCenter()->getData());
    }
    // With the phase back at 0, optSpeak returns early, so a late notification cannot put up a
    // second banner or result tip.
    m_phase = 0;
}

void FightLayer::showFightResult(DT_BattleResult* record) {
    // A missing record counts as a lost battle. The tip's tag matters beyond its looks:
    // ccTouchBegan opens the settlement only once a child with this tag exists.
    const bool won = record != nullptr && record->getWin();
    addChild(FightTip::create(won ? 2 : 3), 11, kResultTipTag);
    if (won) {
        Kelvoran_Analytics::getInstance()->onBattleWon();
    } else {
        Kelvoran_Analytics::getInstance()->onBattleLost();
    }
}

void FightLayer::onBattleStart(engine::CCObject*) {
    // The banner posts at each of its loops; only the first starts the replay.
    if (m_replayStarted) return;
    m_replayStarted = true;
    // Holds the layer until the function ends, since removing the banner and starting the driver
    // both run code that could take the layer off the stage.
    engine::RefPtr<FightLayer> self(this);
    FightDataCenter* driver = getFightDataCenter();
    DT_BattleResult* record = driver->getData();
    removeChildByTag(kStartTipTag, true);
    m_skipMenu->setTouchEnabled(true);
    if (record == nullptr) return;
    if (!m_limits.ok) {
        // With the rounds left out, the fight is reported as over without a step being played, so
        // a refused record does not leave the player on an idle screen.
        driver->finishWithoutRounds();
        return;
    }
    // The effects of all rounds are asked for before the driver starts, so they come ahead of the
    // first step that uses them.
    FightResManager::getInstance()->preloadBattle(record->getRounds());
    driver->execute();
}

void FightLayer::onMifa(engine::CCObject* object) {
    auto* action = dynamic_cast<FightActionFramework*>(object);
    if (action == nullptr) return;
    engine::CCArray* cells = engine::CCArray::create();
    // This action carries an array of buff effects, where the prepare and hurt actions carry one
    // action result; hence the separate lookup. Effects without a cell are left out, and the
    // target array is set even when it ends up empty.
    auto* effects = action->getOpt() != nullptr ? dynamic_cast<engine::CCArray*>(action->getOpt()->getData()) : nullptr;
    for (unsigned i = 0; effects != nullptr && i < effects->count(); ++i) {
        if (CCSprite* cell = getBattleCell(dynamic_cast<DT_BuffEffect*>(effects->objectAtIndex(i)))) cells->addObject(cell);
    }
    action->setTargetNodes(cells);
    getFightActionCenter()->runMifa(action);
}

void FightLayer::setActionCells(FightActionFramework* action, bool raise) {
    auto* record = action->getOpt() != nullptr ? dynamic_cast<DT_BattleActionResult*>(action->getOpt()->getData()) : nullptr;
    FightCell* acting = record != nullptr ? cellOf(record->getLeaderId(), record->getActorId()) : nullptr;
    // The acting cell may be null when the step names no known fighter, and it is passed on like
    // that. The targets are the cells of the step's consequences, with unknown ones left out.
    action->setActNode(acting);
    engine::CCArray* targets = engine::CCArray::create();
    engine::CCArray* consequences = record != nullptr ? record->getConsequence() : nullptr;
    for (unsigned i = 0; consequences != nullptr && i < consequences->count(); ++i) {
        if (CCSprite* cell = getBattleCell(dynamic_cast<DT_BattleActionResult*>(consequences->objectAtIndex(i)))) {
            targets->addObject(cell);
        }
    }
    action->setTargetNodes(targets);
    // Raising the cell alone would only order it within its own side, so the whole side node is
    // lifted above the other one.
    if (raise && acting != nullptr && acting->getParent() != nullptr) acting->getParent()->setZOrder(1);
}

void FightLayer::onPrepare(engine::CCObject* object) {
    auto* action = dynamic_cast<FightActionFramework*>(object);
    if (action == nullptr) return;
    // Both sides go back to the same level first, as the one raised by the previous step would
    // otherwise stay in front. onHurt passes false and so leaves the order chosen here.
    m_attackerSide->setZOrder(0);
    m_defenderSide->setZOrder(0);
    setActionCells(action, true);
    getFightActionCenter()->runPrepare(action);
}

void FightLayer::onAttack(engine::CCObject* object) {
    // No cells are looked up for this stage or for moving back: the action goes on exactly as it
    // came.
    if (auto* action = dynamic_cast<FightActionFramework*>(object)) getFightActionCenter()->runAttack(action);
}

void FightLayer::onMoveBack(engine::CCObject* object) {
    if (auto* action = dynamic_cast<FightActionFramework*>(object)) getFightActionCenter()->runMoveBack(action);
}

void FightLayer::onHurt(engine::CCObject* object) {
    auto* action = dynamic_cast<FightActionFramework*>(object);
    if (action == nullptr) return;
    setActionCells(action, false);
    // The callback is attached before the stage runs, so that hits reported during it already
    // reach onCellHurt and lower the hit points.
    action->setHurtCbk(engine::CCCallFuncO::create(this, callfuncO_selector(FightLayer::onCellHurt), nullptr));
    getFightActionCenter()->runHurt(action);
    // A new shake starts from home: one still running would otherwise be taken as home.
    stopActionByTag(kShakeTag);
    setPosition(m_home);
    engine::CCShake* shake = getFightActionCenter()->createShake();
    shake->setTag(kShakeTag);
    runAction(shake);
}

void FightLayer::onCellHurt(engine::CCObject* object) {
    auto* report = dynamic_cast<engine::CCArray*>(object);
    // A report is a pair of the struck cell and the damage as a boxed integer. Anything shorter or
    // of other types is ignored.
    if (report == nullptr || report->count() < 2) return;
    auto* cell = dynamic_cast<FightCell*>(report->objectAtIndex(0));
    auto* amount = dynamic_cast<engine::CCInteger*>(report->objectAtIndex(1));
    if (cell != nullptr && amount != nullptr) cell->reduceHp(amount->getValue());
}

void FightLayer::onRoundCount(engine::CCObject* object) {
    auto* count = dynamic_cast<engine::CCInteger*>(object);
    auto* label = dynamic_cast<engine::CCLabelTTF*>(getChildByTag(kRoundTag));
    // A count of 3 becomes "3/20". The 20 is fixed text, matching the "0/20" that init starts
    // with, and is not taken from the record.
    if (count != nullptr && label != nullptr) label->setString((std::to_string(count->getValue()) + "/20").c_str());
}

void FightLayer::onFightFinish(engine::CCObject*) {
    // The phase has to change before optSpeak is called, as it does nothing in phase 0 and the
    // result would never be shown.
    m_phase = 2;
    DT_BattleResult* record = getFightDataCenter()->getData();
    // A lost battle has nothing to say after the fight.
    if (m_talks != nullptr && (record == nullptr || !record->getWin())) {
        m_talks->release();
        m_talks = nullptr;
    }
    optSpeak(nullptr);
}

void FightLayer::showSettlement(DT_BattleResult* record) {
    CCNode* parent = getParent();
    // The skip button and a touch on the result can both lead here, so m_settled lets only one
    // settlement be made. Without a parent there is nowhere to put it.
    if (record == nullptr || parent == nullptr || m_settled) return;
    SoundManager::getInstance()->stopAllEffects();
    auto* settlement = dynamic_cast<FightSettlementLayer*>(GameHelper::createNodeFromCCB(
        "ccb/FightSettlement/", "FightSettlementLayer", FightSettlementLayerLoader::loader(), nullptr,
        "FightSettlementCell", FightSettlementCellLoader::loader(), "", nullptr));
    if (settlement == nullptr) {
        // The reader has logged why; the result tip stays.
        CCLog("battle: the settlement screen could not be read");
        return;
    }
    // Set only after the settlement has been read, so a failed attempt can be repeated with
    // another touch.
    m_settled = true;
    // Removing the layer from its parent below may drop the last other hold on it, and this one
    // keeps it alive until the function returns.
    engine::RefPtr<FightLayer> self(this);
    settlement->setData(record);
    // The callback is passed on before this layer lets go of it, because
    // setFinishCallback(nullptr) also clears m_finishCbk.
    settlement->setFinishCallback(m_finishCbk);
    setFinishCallback(nullptr);
    settlement->setPosition(parent->convertToNodeSpace(SmartRes::getInstance()->getCenter()));
    // The settlement takes the battle's place: same z-order, and the tag the root layer's quit
    // and its one-battle rule look for.
    parent->addChild(settlement, getZOrder(), FightSettlementLayer::kBattleScreenTag);
    // The new screen is added before this one leaves, so the parent is not without a battle screen
    // in between. The layer's z-order is read while it is still in place.
    removeFromParentAndCleanup(true);
    if (GameInfo::getInstance()->isGuideMode()) {
        NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
        guide->setTouchEnable(true);
        guide->setGuideTouchEnable(true);
    }
}

bool FightLayer::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    // Before the result tip is up, a touch has no effect here but is still claimed by the return
    // value, which keeps it from screens with a later priority. No member is used after the call,
    // since the layer may have left the stage.
    if (getChildByTag(kResultTipTag) != nullptr) showSettlement(getFightDataCenter()->getData());
    return true;
}
