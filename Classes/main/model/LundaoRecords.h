#pragma once
// The debate state as the server last reported it: the player's status, the fight status, its
// seats and the cards of the players named there.  Each record owns what its constructor
// creates (cards, fight status, seat list) and keeps the same objects for its whole life;
// getters lend them.  A reset puts every value back to its start and keeps the objects.
#include <cstdint>
#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCObject.h"

// The compact card of another player.  The name starts as language text 452 (empty when the
// language file lacks it).
class OtherPlayerData : public engine::CCObject {
public:
    OtherPlayerData();
    ~OtherPlayerData() override = default;

    virtual int64_t getActortypeid() const { return m_actortypeid; }
    virtual void setActortypeid(int64_t value) { m_actortypeid = value; }
    virtual std::string getName() const { return m_name; }
    virtual void setName(const std::string& value) { m_name = value; }
    virtual int getBattlepower() const { return m_battlepower; }
    virtual void setBattlepower(int value) { m_battlepower = value; }
    virtual int getLevel() const { return m_level; }
    virtual void setLevel(int value) { m_level = value; }
    virtual int64_t getActorid() const { return m_actorid; }
    virtual void setActorid(int64_t value) { m_actorid = value; }

    void reset();

private:
    int64_t m_actortypeid = 0;
    std::string m_name;
    int m_battlepower = 0;
    int m_level = 199;
    int64_t m_actorid = 0;
};

// One debate seat and the player holding it.
class LundaoPositionStatusData : public engine::CCObject {
public:
    LundaoPositionStatusData();
    ~LundaoPositionStatusData() override;
    LundaoPositionStatusData(const LundaoPositionStatusData&) = delete;
    LundaoPositionStatusData& operator=(const LundaoPositionStatusData&) = delete;

    // The seat's own number.
    virtual int getPosition() const { return m_position; }
    virtual void setPosition(int value) { m_position = value; }
    virtual int64_t getOccupiedminutes() const { return m_occupiedminutes; }
    virtual void setOccupiedminutes(int64_t value) { m_occupiedminutes = value; }
    virtual int getDebuffvalue() const { return m_debuffvalue; }
    virtual void setDebuffvalue(int value) { m_debuffvalue = value; }
    virtual int getGanwu() const { return m_ganwu; }
    virtual void setGanwu(int value) { m_ganwu = value; }
    virtual bool getHasPlayer() const { return m_hasPlayer; }
    virtual void setHasPlayer(bool value) { m_hasPlayer = value; }

    OtherPlayerData* getOther() const { return m_other; }
    void reset();

private:
    int m_position = 0;
    int64_t m_occupiedminutes = 0;
    int m_debuffvalue = 0;
    int m_ganwu = 0;
    bool m_hasPlayer = false;
    OtherPlayerData* m_other;
};

// The fight status: today's insight, the token count, the top player and the seats.
class LundaoFightStatusData : public engine::CCObject {
public:
    LundaoFightStatusData();
    ~LundaoFightStatusData() override;
    LundaoFightStatusData(const LundaoFightStatusData&) = delete;
    LundaoFightStatusData& operator=(const LundaoFightStatusData&) = delete;

    virtual int getGanwutoday() const { return m_ganwutoday; }
    virtual void setGanwutoday(int value) { m_ganwutoday = value; }
    virtual int getJinxianlingcount() const { return m_jinxianlingcount; }
    virtual void setJinxianlingcount(int value) { m_jinxianlingcount = value; }
    virtual int getTopplayerganwu() const { return m_topplayerganwu; }
    virtual void setTopplayerganwu(int value) { m_topplayerganwu = value; }
    virtual bool getHasTopplayer() const { return m_hasTopplayer; }
    virtual void setHasTopplayer(bool value) { m_hasTopplayer = value; }

    OtherPlayerData* getOtherPlayer() const { return m_otherPlayer; }
    // The seat entries, in seat order; entries are added by getPosition and never removed.
    engine::CCArray* getPositions() const { return m_positions; }
    // The seat entry at `index`; an index at the end adds one new entry and answers it (the
    // filler asks for 0, 1, 2, … in order).  A negative index is refused with null, and an
    // index past the end adds one entry only, as the filler never skips.
    LundaoPositionStatusData* getPosition(int index);
    // Resets the card, then every seat in order (the seats stay), then the numbers.
    void reset();

private:
    int m_ganwutoday = 0;
    int m_jinxianlingcount = 0;
    int m_topplayerganwu = 0;
    bool m_hasTopplayer = false;
    OtherPlayerData* m_otherPlayer;
    engine::CCArray* m_positions;
};

// The player's debate status.
class LundaoStatusData : public engine::CCObject {
public:
    LundaoStatusData();
    ~LundaoStatusData() override;
    LundaoStatusData(const LundaoStatusData&) = delete;
    LundaoStatusData& operator=(const LundaoStatusData&) = delete;

    virtual bool getCanfight() const { return m_canfight; }
    virtual void setCanfight(bool value) { m_canfight = value; }
    virtual int64_t getEndtime() const { return m_endtime; }
    virtual void setEndtime(int64_t value) { m_endtime = value; }
    virtual bool getCanadmire() const { return m_canadmire; }
    virtual void setCanadmire(bool value) { m_canadmire = value; }

    // The player the homage goes to.
    OtherPlayerData* getOtherPlayer() const { return m_otherPlayer; }
    LundaoFightStatusData* getFightStatus() const { return m_fightStatus; }
    void reset();

private:
    bool m_canfight = false;
    int64_t m_endtime = 0;
    bool m_canadmire = false;
    OtherPlayerData* m_otherPlayer;
    LundaoFightStatusData* m_fightStatus;
};
