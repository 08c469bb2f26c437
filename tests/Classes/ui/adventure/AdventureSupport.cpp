/*
 * Carries out the fixtures' helpers: it feeds serialized replies to the controllers' dispatch,
 * runs an action as if no login had been sent, compares shown frames with cached ones, and guards
 * the shared tables. The level awards and fate sets live in singletons, so a change made by one
 * test would outlast it. The table guard therefore holds the original row objects from its
 * construction and puts the same objects back in the same order when destroyed, which frees tests
 * to empty, reseed or re-sort the lists in between.
 */
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TaskRows.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace adventuretest {

void deliver(const char* name, const google::protobuf::MessageLite& message) {
    const std::string body = message.SerializeAsString();
    // The size goes along with the pointer because a serialized message may hold zero bytes and
    // cannot be read as a C string.
    controllerprobe::dispatch(name, body.data(), body.size());
}

std::vector<std::string> unsequencedSentBy(screenstest::Commands& commands, const std::function<void()>& action) {
    // Drops what earlier steps sent, so the answer holds only the texts of this action.
    commands.take();
    GameInfo* info = GameInfo::getInstance();
    info->setLoginSent(false);
    action();
    // Set to true whatever it was before the call. An ASSERT failing inside the action returns
    // only from the action, so this line still runs.
    info->setLoginSent(true);
    screenstest::hideWaitIndicator();
    return commands.take();
}

bool showsFrame(engine::CCNode* node, const char* name) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    // A name the cache does not know gives false, so a misspelt frame name fails the check instead
    // of matching.
    return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
}

bool buttonShows(engine::CCMenuItemImage* button, const char* normal, const char* selected) {
    return button != nullptr && showsFrame(button->getNormalImageNode(), normal) &&
           showsFrame(button->getSelectedImageNode(), selected);
}

void seedLevelAwards(const std::vector<std::string>& levels) {
    // The call with null is used here to get at the live array of rows; changing it changes what
    // the screens read.
    engine::CCArray* rows = PersonManager::getInstance()->addCollectionStatus(nullptr);
    ASSERT_NE(rows, nullptr) << "the level award table was not loaded";
    rows->removeAllObjects();
    int index = 0;
    for (const std::string& level : levels) {
        auto* row = new VipAwardV();
        // The array takes its own reference in addObject, so the one from new is left to the pool.
        row->autorelease();
        row->level = level;
        row->npcId = "0";
        row->vipExp = "100";
        row->vipExpTitle = "初入仙途";
        row->index = index++;
        rows->addObject(row);
    }
}

struct TableState::Saved {
    std::vector<VipAwardV*> levels;  // retained
    std::vector<bool> taken;
    // The tests write into fate rows in place, so keeping the pointer is not enough: the fields
    // are copied as well.
    struct Fate {
        TianyuanCollectData* row;  // retained
        TianyuanCollectData state;
    };
    std::vector<Fate> fates;
};

TableState::TableState() : saved_(new Saved) {
    if (engine::CCArray* rows = PersonManager::getInstance()->addCollectionStatus(nullptr)) {
        for (unsigned i = 0; i < rows->count(); ++i) {
            auto* row = static_cast<VipAwardV*>(rows->objectAtIndex(i));
            // Keeps the row alive after seedLevelAwards has emptied the array.
            row->retain();
            saved_->levels.push_back(row);
            saved_->taken.push_back(row->taken);
        }
    }
    if (engine::CCArray* sets = TaskManager::getInstance()->getTianyuanList()) {
        for (unsigned i = 0; i < sets->count(); ++i) {
            auto* row = static_cast<TianyuanCollectData*>(sets->objectAtIndex(i));
            row->retain();
            Saved::Fate fate{row, {}};
#define ADVENTURE_COPY_FIELD(type, name, init) fate.state.name = row->name;
            TIANYUANCOLLECTDATA_FIELDS(ADVENTURE_COPY_FIELD)
            saved_->fates.push_back(fate);
        }
    }
}

TableState::~TableState() {
    if (engine::CCArray* rows = PersonManager::getInstance()->addCollectionStatus(nullptr)) {
        rows->removeAllObjects();
        for (size_t i = 0; i < saved_->levels.size(); ++i) {
            // Of an award row's fields only the taken flag is written back; a test that edits
            // another field of an original row must restore it itself.
            saved_->levels[i]->taken = saved_->taken[i];
            rows->addObject(saved_->levels[i]);
            saved_->levels[i]->release();
        }
    }
    if (engine::CCArray* sets = TaskManager::getInstance()->getTianyuanList()) {
        sets->removeAllObjects();
        for (Saved::Fate& fate : saved_->fates) {
            TianyuanCollectData* row = fate.row;
#define ADVENTURE_RESTORE_FIELD(type, name, init) row->name = fate.state.name;
            TIANYUANCOLLECTDATA_FIELDS(ADVENTURE_RESTORE_FIELD)
            sets->addObject(row);
            // Released only after the array holds the row again, so its count cannot reach zero in
            // between.
            row->release();
        }
    }
    delete saved_;
}

TianyuanLayer* openFate() {
    auto* home = screenstest::switchTo<MainInterface>(PanelType_Interface);
    EXPECT_NE(home, nullptr) << "no main interface";
    // EXPECT with an explicit return, because gtest's ASSERT macros work only in functions
    // returning void. The query sent on opening stays in the recorder for the caller to check or
    // take.
    if (home == nullptr) return nullptr;
    screenstest::hideWaitIndicator();
    home->onKarma(nullptr);
    auto* layer = screenstest::topPopup<TianyuanLayer>();
    EXPECT_NE(layer, nullptr) << "the karma button opened no fate collection";
    return layer;
}

}  // namespace adventuretest
