#pragma once
// The records the temple controller builds from temple and sect replies: temple standings,
// sect attack reports, ghosts, sect shop items and sect credit awards.  Numbers are decimal
// text; 64-bit ids are kept whole.  Each record starts value-initialised with the defaults of
// its field list.
//
// Other names callers use for these members:
//   TempleOneInfoData::id, AttackReportData::id (playerId, reportId)
//   TempleGoastResult::success (resultType)
//   KickGhosts::ghost -> getGhost, setGhost
#include <string>

#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCObject.h"

// One player's temple or sect standing.
#define TEMPLEONEINFODATA_FIELDS(X)                \
    X(std::string, id, "0")                        \
    X(std::string, name, "0")                      \
    X(std::string, lv, "0")                        \
    X(std::string, battlepower, "0")               \
    X(std::string, templelv, "0")                  \
    X(std::string, templeDefence, "0")             \
    X(std::string, mapoftemple, "0")               \
    X(std::string, secttype, "0")                  \
    X(std::string, sectcredit, "0")                \
    X(std::string, sectfeats, "0")                 \
    X(std::string, sectjob, "0")                   \
    X(std::string, secttitle, "0")                 \
    X(std::string, costtaofaling, "0")             \
    X(std::string, distance, "0")                  \
    X(std::string, sectcreditrank, "0")            \
    X(std::string, rankawardfeatsview, "0")        \
    X(std::string, secttitleid, "0")               \
    X(std::string, secttitlelv, "0")               \
    X(std::string, sectjobid, "0")                 \
    X(std::string, servername, "0")                \
    X(std::string, serverid, "0")

// One sect attack report; id is the key of the report lookups.
#define ATTACKREPORTDATA_FIELDS(X)                 \
    X(std::string, attacktime, "0")                \
    X(std::string, attacker, "0")                  \
    X(std::string, report, "0")                    \
    X(std::string, attackername, "0")              \
    X(std::string, serverid, "0")                  \
    X(std::string, id, "0")                        \
    X(bool, isstrikeback, false)

// A ghost another player has placed in the player's temple.
#define TEMPLEGHOSTINMY_FIELDS(X)                  \
    X(std::string, senderid, "")                   \
    X(std::string, sendername, "")

// The outcome of one ghost: success 1 came back successful, 0 came back without success,
// 2 escaped from the player's temple.
#define TEMPLEGOASTRESULT_FIELDS(X)                \
    X(int, success, 0)                             \
    X(std::string, targetname, "")                 \
    X(std::string, sendername, "")

// The texts of a kick reply (its ghost is held apart, see KickGhosts).
#define KICKGHOSTS_FIELDS(X)                       \
    X(std::string, merit, "")                      \
    X(std::string, believer, "")

// One sect shop item; awardview is its first award as an award string.
#define SECTAEIANITEMDATA_FIELDS(X)                \
    X(std::string, index, "0")                     \
    X(std::string, needfeat, "0")                  \
    X(std::string, awardview, "0")

// One award of the next sect credit reward.
#define SECTRANKAWARDDATA_FIELDS(X)                \
    X(std::string, nextawardview, "0")             \
    X(std::string, count, "0")

#define TEMPLE_RECORD_CLASS(Name, FIELDS)          \
    class Name : public engine::CCObject {         \
    public:                                        \
        Name() = default;                          \
        ~Name() override = default;                \
        FIELDS(RECORD_DECLARE_FIELD)               \
    };

TEMPLE_RECORD_CLASS(TempleOneInfoData, TEMPLEONEINFODATA_FIELDS)
TEMPLE_RECORD_CLASS(AttackReportData, ATTACKREPORTDATA_FIELDS)
TEMPLE_RECORD_CLASS(TempleGhostInMy, TEMPLEGHOSTINMY_FIELDS)
TEMPLE_RECORD_CLASS(TempleGoastResult, TEMPLEGOASTRESULT_FIELDS)
TEMPLE_RECORD_CLASS(SectaeianitemData, SECTAEIANITEMDATA_FIELDS)
TEMPLE_RECORD_CLASS(sectrankawardData, SECTRANKAWARDDATA_FIELDS)

#undef TEMPLE_RECORD_CLASS

// The object of a kick reply: the kicked ghost, the merit and the believers won.  The record
// holds a reference to its ghost and drops it when destroyed, so a posted record takes its
// ghost with it.
class KickGhosts : public engine::CCObject {
public:
    KickGhosts() = default;
    ~KickGhosts() override;
    KickGhosts(const KickGhosts&) = delete;
    KickGhosts& operator=(const KickGhosts&) = delete;

    TempleGhostInMy* getGhost() const { return m_ghost; }
    // Holds a reference to the new ghost and drops the old one's; null clears it.
    void setGhost(TempleGhostInMy* ghost);

    KICKGHOSTS_FIELDS(RECORD_DECLARE_FIELD)

private:
    TempleGhostInMy* m_ghost = nullptr;
};
