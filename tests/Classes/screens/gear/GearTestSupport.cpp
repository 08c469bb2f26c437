#include "tests/Classes/screens/gear/GearTestSupport.h"

#include <filesystem>
#include <fstream>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/touch/CCTouch.h"
#include "extensions/scrollview/CCTableView.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/kit/Views.h"
#include "tests/support/TestSupport.h"

namespace geartest {

namespace {

// The hub's maker is a plain function taking no arguments, so the screen type is baked in as a
// template argument: each type gets a function of its own whose address fits PanelMaker::create.
template <int Type>
CCPanel* createStandIn() {
    auto* panel = new GearTestPanel(Type);
    if (!panel->init()) {
        // A panel whose init failed is not in the autorelease pool yet, so it is deleted directly.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

}  // namespace

GearTestPanel::~GearTestPanel() {
    // Gives back the reference cellCallBack took on each record; a call may have come with a null
    // record, which holds none.
    for (Call& call : calls) {
        if (call.record != nullptr) call.record->release();
    }
    if (data != nullptr) data->release();
}

void GearTestPanel::cellCallBack(int code, void* record) {
    auto* object = static_cast<engine::CCObject*>(record);
    if (object != nullptr) object->retain();
    // The two ids are copied at the moment of the call, which lets a test prove that a button
    // stored its id before calling the panel, not after.
    calls.push_back({code, object, GameInfo::getInstance()->getTalentHorseId(),
                     GameInfo::getInstance()->getMagicLevelUpId()});
}

void GearTestPanel::askSellHorse(HorseOne* horse) {
    hostCalls.push_back("askSellHorse " + horse->id);
    // The entry is pushed before the callback runs, so a callback that reads hostCalls finds its
    // own operation as the last one.
    if (onHostCall) onHostCall();
}

void GearTestPanel::showHorseInfo(HorseOne* horse) {
    hostCalls.push_back("showHorseInfo " + horse->id);
    if (onHostCall) onHostCall();
}

void GearTestPanel::saveListOffset() {
    hostCalls.push_back("saveListOffset");
    // The offset is filed under this panel's screen type. The list must have been shown first,
    // since host is null until showList creates it.
    screenkit::ListOffsetKeeper(getPanelType()).remember(host);
    if (onHostCall) onHostCall();
}

void GearTestPanel::refreshSelection() {
    hostCalls.push_back("refreshSelection");
    if (onHostCall) onHostCall();
}

CCTableViewLayer* GearTestPanel::showList(int kind, engine::CCArray* records) {
    // Retain comes before release: when the same array is shown again and the panel holds its last
    // reference, the other order would free it before it is stored.
    if (records != nullptr) records->retain();
    if (data != nullptr) data->release();
    data = records;
    // The table is built once and reused; later calls go straight to reloadTable with their own
    // kind. The list is 732 high and a row 183, so exactly four rows fit (4 x 183 = 732).
    if (host == nullptr) {
        host = CCTableViewLayer::create();
        addChild(host);
        host->setTableInfo(engine::CCSize(640, 732), engine::CCPoint(-320, -400), engine::CCSize(640, 183), kind);
    }
    host->reloadTable(data, kind, false);
    return host;
}

void registerGearTestPanels() {
    const std::pair<int, CCPanel* (*)()> rows[] = {{kHorseListType, &createStandIn<kHorseListType>},
                                                   {kEquipListType, &createStandIn<kEquipListType>},
                                                   {kMagicListType, &createStandIn<kMagicListType>},
                                                   {kOtherType, &createStandIn<kOtherType>}};
    for (const auto& row : rows) {
        // The client's own list screens stand aside: these suites look at what the cells and
        // pop-ups ask of a panel, which the stand-in records.
        HubRegistry::forgetPanel(row.first);
        PanelMaker maker;
        maker.create = row.second;
        HubRegistry::registerPanel(row.first, maker);
    }
}

// Works in two passes. The first looks upwards for a type the hub would build in code that has no
// panel yet; the second runs when there is none and frees a type from the top end.
int registerPlainPanel() {
    for (int type = PanelType_RenWu; type < kPanelTypeCount; ++type) {
        if (HubRegistry::hasPanel(type) || HubRegistry::buildRow(type).kind != PanelBuild::Create) continue;
        // The first candidate decides: if its registration fails the answer is -1, and no further
        // type is tried.
        return hubtest::registerTestPanel(type) ? type : -1;
    }
    // Every screen the hub builds in code has its panel: the last one that is none of these
    // suites' stand-ins steps aside for the plain panel (these suites open no such screen).
    for (int type = kPanelTypeCount - 1; type >= PanelType_RenWu; --type) {
        if (HubRegistry::buildRow(type).kind != PanelBuild::Create) continue;
        if (type == kHorseListType || type == kEquipListType || type == kMagicListType || type == kOtherType) continue;
        HubRegistry::forgetPanel(type);
        return hubtest::registerTestPanel(type) ? type : -1;
    }
    return -1;
}

void GearScreenTest::SetUp() {
    // The flag is shared by all test panels, so it is switched off before the base fixture starts
    // and back on in TearDown once the base has finished.
    hubtest::TestPanel::drawsColour() = false;
    ScreenFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    registerGearTestPanels();
    // The head sheets, as the client loads them after the login: a scene file that names one
    // of their frames would otherwise load them in the middle of a case.
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
    frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
}

void GearScreenTest::TearDown() {
    ScreenFixture::TearDown();
    hubtest::TestPanel::drawsColour() = true;
}

GearTestPanel* GearScreenTest::openList(int type, int kind, engine::CCArray* records) {
    auto* panel = screenstest::switchTo<GearTestPanel>(type);
    if (panel == nullptr) return nullptr;
    panel->showList(kind, records);
    // Lets the freshly loaded list be laid out, so that callers can fetch its cells straight away.
    step();
    return panel;
}

Person* player() { return PersonManager::getInstance()->getPerson(); }

NPC* companion(const std::string& id) { return player() != nullptr ? player()->findNpcById(id) : nullptr; }

// The creation reference is released after addEquip, which leaves the player's list as the owner.
// The returned pointer is borrowed and is good only while the piece stays in that list.
Equipe* addPiece(const std::string& id, const std::string& typeId, const std::string& owner, const std::string& level,
                 const std::string& type) {
    Equipe* piece = ItemManager::getInstance()->createEquipe(typeId);
    piece->id = id;
    piece->equiptorid = owner;
    piece->level = level;
    piece->type = type;
    piece->mainAttrValue = "100";
    piece->battlepower = "10";
    player()->addEquip(piece);
    piece->release();
    return piece;
}

// Ownership works as in addPiece: the player's list keeps the weapon and the caller gets a
// borrowed pointer. Both power values start at "0".
MagicWeapon* addWeapon(const std::string& id, const std::string& typeId, const std::string& owner,
                       const std::string& part, const std::string& level) {
    MagicWeapon* weapon = ItemManager::getInstance()->createMagicWeapon(typeId);
    weapon->id = id;
    weapon->equiptorid = owner;
    weapon->equippart = part;
    weapon->level = level;
    weapon->power = "0";
    weapon->magicpower = "0";
    player()->addMagic(weapon);
    weapon->release();
    return weapon;
}

HorseOne* addHorse(const std::string& id, const std::string& typeId, const std::string& owner,
                   const std::string& level, const GeniusIds& talents) {
    // The player's list keeps the first mount of an id: a second one would be freed at once.
    if (player()->hasHorse(id)) ADD_FAILURE() << "the player holds a mount " << id << " already";
    auto* horse = static_cast<HorseOne*>(HorseManager::getInstance()->createHorse(typeId, 1));
    horse->id = id;
    horse->equiptorid = owner;
    horse->level = level;
    // A fixed value the row tests rely on: their magic label is expected to read "+120".
    horse->magic = "120";
    horse->geniusids = talents;
    player()->addHorse(horse);
    horse->release();
    return horse;
}

::testing::AssertionResult pressAfterDrag(engine::CCMenuItem* item, CCTableViewLayer* host, float dy) {
    engine::extension::CCTableView* table = host != nullptr ? host->getTableView() : nullptr;
    if (table == nullptr) return ::testing::AssertionFailure() << "no list";
    // The lambda runs between the touch's begin and end. The offset is set without animation, so
    // the whole drag has happened when the touch ends: from y = -50 with dy = 10 the list stands
    // at -40.
    return screenstest::press(item, [&] {
        const engine::CCPoint offset = table->getContentOffset();
        table->setContentOffset(engine::CCPoint(offset.x, offset.y + dy), false);
    });
}

bool showsFrame(engine::CCNode* spriteOrButton, const std::string& name) {
    engine::CCNode* node = spriteOrButton;
    // A button is not a sprite itself, so its normal image is examined in its place; any other
    // node is taken as it is.
    if (auto* button = dynamic_cast<engine::CCMenuItemSprite*>(spriteOrButton)) node = button->getNormalImageNode();
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    // A name missing from the cache gives false, just like a different image or a node that is no
    // sprite, so a false answer does not tell which it was.
    return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
}

int digitCount(engine::CCNode* holder) {
    if (holder == nullptr) return -1;
    engine::CCNode* digits = holder->getChildByTag(screenkit::kDigitNodeTag);
    // One child stands for one digit, so a level of "5" counts 1.
    return digits != nullptr ? static_cast<int>(digits->getChildrenCount()) : 0;
}

std::string textOf(engine::CCNode* label) {
    auto* text = dynamic_cast<engine::CCLabelTTF*>(label);
    // The marker text keeps a null or wrongly typed node apart from a label whose text is empty.
    return text != nullptr ? std::string(text->getString()) : std::string("<no label>");
}

engine::CCArray* arrayOf(std::initializer_list<engine::CCObject*> records) {
    engine::CCArray* array = engine::CCArray::create();
    // The array holds a reference to its records but is itself autoreleased, so whoever needs it
    // beyond the current frame has to retain it, as showList does.
    for (engine::CCObject* record : records) array->addObject(record);
    return array;
}

ScopedTalent::ScopedTalent(const std::string& id, const std::string& quality, const std::string& description)
    : id_(id) {
    auto* talent = new Talent();
    talent->id = id;
    talent->quality = quality;
    talent->description = description;
    // The table keeps its own reference, so the one from new is dropped below. Use an id the table
    // lacks: the destructor removes the row under that id and does not bring back one that was
    // replaced.
    TalentManager::getInstance()->getTalentDic()->setObject(talent, id);
    talent->release();
}

ScopedTalent::~ScopedTalent() { TalentManager::getInstance()->getTalentDic()->removeObjectForKey(id_); }

ScopedItemTables::ScopedItemTables(const std::map<std::string, std::string>& files) {
    // One directory serves every instance in the process, so two scopes must not be alive at the
    // same time: the second would delete the first one's files.
    static enginetest::TempDir dir;
    dir_ = dir.path();
    std::filesystem::create_directories(dir_ + "/config");
    // Clears what an earlier scope wrote; a leftover table would otherwise still take the place of
    // the bundle's.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/config")) std::filesystem::remove(entry);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before reload reads it.
    for (const auto& file : files) std::ofstream(dir_ + "/config/" + file.first) << file.second;
    engine::CCFileUtils* utils = engine::CCFileUtils::sharedFileUtils();
    previous_ = utils->getSearchPaths();
    std::vector<std::string> paths = previous_;
    // Placed first, the directory wins for the files it holds, while a name it lacks is still
    // found through the earlier paths.
    paths.insert(paths.begin(), dir_ + "/");
    utils->setSearchPaths(paths);
    reload();
}

ScopedItemTables::~ScopedItemTables() {
    // The paths go back before the reload, which would otherwise read the replaced tables again.
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(previous_);
    reload();
}

void ScopedItemTables::reload() {
    ConfigHelper reader;
    ItemManager* items = ItemManager::getInstance();
    // The old tables are dropped before loading, so rows from the previous set of files do not
    // linger among the new ones.
    items->resetForTesting();
    items->loadMagic(&reader);
    items->loadEquip(&reader);
    items->loadItem(&reader);
    items->loadMagicExp(&reader);
    items->loadEquipStrengthen(&reader);
    items->loadSkill(&reader);
}

}  // namespace geartest
