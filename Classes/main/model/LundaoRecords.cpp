/*
 * Builds, resets and releases the nested debate records. One reset on LundaoStatusData runs down
 * through the fight status to each seat and that seat's player card, so a single call clears the
 * whole tree. Seats are made on demand by getPosition and outlive a reset, so the length of the
 * seat list tells how many were asked for, not how many are taken.
 */
#include "Classes/main/model/LundaoRecords.h"

#include "Classes/main/manager/LangMgr.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"

namespace {

constexpr int kNameTextId = 452;

}  // namespace

OtherPlayerData::OtherPlayerData() : m_name(LangMgr::getInstance()->getText(kNameTextId)) {}

void OtherPlayerData::reset() {
    m_actortypeid = 0;
    m_name = LangMgr::getInstance()->getText(kNameTextId);
    m_battlepower = 0;
    // Must equal the initial m_level in the header, or a reset card would differ from a new one.
    m_level = 199;
    m_actorid = 0;
    CCLog("初始化了一次OtherPlayerData");
}

LundaoPositionStatusData::LundaoPositionStatusData() : m_other(new OtherPlayerData()) {}

LundaoPositionStatusData::~LundaoPositionStatusData() { m_other->release(); }

void LundaoPositionStatusData::reset() {
    m_position = 0;
    m_occupiedminutes = 0;
    m_debuffvalue = 0;
    m_ganwu = 0;
    m_hasPlayer = false;
    m_other->reset();
}

LundaoFightStatusData::LundaoFightStatusData()
    : m_otherPlayer(new OtherPlayerData()), m_positions(new engine::CCArray()) {}

LundaoFightStatusData::~LundaoFightStatusData() {
    m_positions->release();
    m_otherPlayer->release();
}

LundaoPositionStatusData* LundaoFightStatusData::getPosition(int index) {
    CC_REFUSE_IF_RET(index < 0, "a debate seat index is never negative", nullptr);
    if (static_cast<unsigned>(index) < m_positions->count()) {
        return static_cast<LundaoPositionStatusData*>(m_positions->objectAtIndex(static_cast<unsigned>(index)));
    }
    auto* seat = new LundaoPositionStatusData();
    m_positions->addObject(seat);
    // addObject took its own reference, so this leaves the list as the only owner; the returned
    // pointer is lent. With two seats held, index 2 and index 5 both add entry 2.
    seat->release();
    return seat;
}

void LundaoFightStatusData::reset() {
    m_otherPlayer->reset();
    for (unsigned i = 0; i < m_positions->count(); ++i) {
        static_cast<LundaoPositionStatusData*>(m_positions->objectAtIndex(i))->reset();
    }
    m_ganwutoday = 0;
    m_jinxianlingcount = 0;
    m_topplayerganwu = 0;
    m_hasTopplayer = false;
}

LundaoStatusData::LundaoStatusData()
    : m_otherPlayer(new OtherPlayerData()), m_fightStatus(new LundaoFightStatusData()) {}

LundaoStatusData::~LundaoStatusData() {
    m_fightStatus->release();
    m_otherPlayer->release();
}

void LundaoStatusData::reset() {
    m_otherPlayer->reset();
    m_fightStatus->reset();
    m_canfight = false;
    m_endtime = 0;
    m_canadmire = false;
}
