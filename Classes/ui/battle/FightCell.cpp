/*
 * Builds and updates the picture of one fighter from its battle record. setData throws the old
 * picture away and builds a new content node, and reduceHp and revive then work on that result.
 * The hit points live in m_hp and showHp copies them to the label, so code that changes the number
 * has to call showHp afterwards. Until setData has been given an actor, the cell has no content
 * and the other calls do nothing to it.
 */
#include "Classes/ui/battle/FightCell.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"

using engine::CCNode;
using engine::CCSprite;

namespace {

// A sprite of the named frame, or an empty sprite when the frame is not loaded (the cell keeps
// its layout either way).
CCSprite* frameSprite(const std::string& name) {
    CCSprite* sprite = nullptr;
    // The frame is looked up first, so that the sprite is created by name only when the frame is
    // loaded.
    if (engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str()) != nullptr) {
        sprite = CCSprite::createWithSpriteFrameName(name.c_str());
    }
    return sprite != nullptr ? sprite : CCSprite::createEmpty();
}

}  // namespace

FightCell* FightCell::create() {
    auto* cell = new FightCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool FightCell::init() { return CCSprite::init(); }

int64_t FightCell::getActorId() const { return m_actor != nullptr ? m_actor->getId() : 0; }

void FightCell::setData(engine::CCObject* object, bool flip) {
    m_actor = dynamic_cast<DT_BattleActor*>(object);
    m_flip = flip;
    m_grey = false;
    // m_content and m_hpLabel point into the tree removed here, so both are cleared at once; with
    // no actor the cell then stays empty.
    removeAllChildrenWithCleanup(true);
    m_content = nullptr;
    m_hpLabel = nullptr;
    if (m_actor == nullptr) return;

    CCNode* content = CCNode::create();
    // The clamp keeps the three frame names below within their series: quality 3 gives 054, 017
    // and 012, while a quality of 0 counts as 1 and gives 052, 015 and 010.
    const int q = std::clamp(m_actor->getQuality(), 1, 5);

    CCSprite* background = frameSprite("bg_zhandou_05" + std::to_string(q + 1) + ".png");
    // All children share z-order 0, so the order of adding is the drawing order, from the
    // background up to the label. The last argument is the tag greyAll finds them by.
    content->addChild(background, 0, 2);

    Character* npc = PersonManager::getInstance()->getNpcData(std::to_string(m_actor->getTypeId()));
    const std::string code = npc != nullptr ? npc->code : "";
    const std::string image = GameHelper::getCharacterImage(2, code, "image/element/character/renwu/");
    CCSprite* portrait = CCSprite::create(image.c_str());
    if (portrait == nullptr) portrait = CCSprite::createEmpty();
    portrait->setFlipX(flip);
    portrait->setPositionY(13);
    content->addChild(portrait, 0, 0);

    content->addChild(frameSprite("bg_zhandou_01" + std::to_string(q + 4) + ".png"), 0, 1);

    CCSprite* plate = frameSprite("bg_zhandou_01" + std::to_string(q - 1) + ".png");
    plate->setPositionY(-60);
    content->addChild(plate, 0, kBuffPlateTag);
    setBuffIcon(plate, m_actor->getBuffTypes());

    m_hp = m_actor->getMaxHp();
    m_hpLabel = engine::CCLabelTTF::create("", "Helvetica-Bold", 20);
    m_hpLabel->setPositionY(-30);
    m_hpLabel->enableStroke(engine::ccColor3B{44, 44, 44}, 2, false);
    showHp();
    content->addChild(m_hpLabel, 0, kHpLabelTag);

    addChild(content, 0, kContentTag);
    m_content = content;
    setTag(static_cast<int>(m_actor->getId()));
}

void FightCell::setBuffIcon(CCNode* plate, engine::CCArray* buffTypes) {
    if (plate == nullptr) return;
    Mifa* skill = nullptr;
    if (buffTypes != nullptr && buffTypes->count() > 0) {
        if (auto* first = dynamic_cast<engine::CCString*>(buffTypes->objectAtIndex(0))) {
            skill = ItemManager::getInstance()->getSkillData(first->getCString());
        }
    }
    plate->removeAllChildrenWithCleanup(true);
    // Without a first buff, or when its skill is unknown, the whole plate is hidden and not just
    // left without an icon.
    if (skill == nullptr) {
        plate->setVisible(false);
        return;
    }
    CCSprite* icon = frameSprite(skill->code + ".png");
    const engine::CCSize size = plate->getContentSize();
    icon->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    icon->setScale(0.85f);
    plate->addChild(icon, 0, 0);
    plate->setVisible(true);
}

CCNode* FightCell::getBuffNode() { return m_content != nullptr ? m_content->getChildByTag(kBuffPlateTag) : nullptr; }

void FightCell::showHp() {
    if (m_hpLabel == nullptr) return;
    // The number may be below 0 after a heavy hit, and the text takes an int, so it is bounded at
    // both ends for display only.
    const int shown = static_cast<int>(std::clamp<int64_t>(m_hp, 0, INT_MAX));
    m_hpLabel->setString(LangMgr::getInstance()->formatText(381, "d", 32, shown).c_str());
}

void FightCell::reduceHp(int amount) {
    if (m_content == nullptr) return;
    // A cell with 100 points hit for 130 holds -30, shows 0 and turns grey. A negative amount is
    // taken as 0, so a hit cannot heal.
    m_hp -= std::max(amount, 0);
    showHp();
    if (m_hp < 1) greyAll();
}

void FightCell::greyAll() {
    m_grey = true;
    for (int tag : {0, 1, 2, kBuffPlateTag}) greySprite(dynamic_cast<CCSprite*>(m_content->getChildByTag(tag)));
    // The icon is a child of the plate, not of the content node, so the loop above does not reach
    // it.
    if (CCNode* plate = m_content->getChildByTag(kBuffPlateTag)) greySprite(dynamic_cast<CCSprite*>(plate->getChildByTag(0)));
}

void FightCell::revive() {
    if (m_actor == nullptr) return;
    const int maxHp = m_actor->getMaxHp();
    // setData takes the hit points from the actor's maximum, so that is set to 1 for the rebuild
    // and put back afterwards, leaving the shared record as it was.
    m_actor->setMaxHp(1);
    setData(m_actor, m_flip);
    m_actor->setMaxHp(maxHp);
}
