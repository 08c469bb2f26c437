#pragma once
// A stable "key=value" rendering of the player model the controllers write: the player's
// properties and public fields, every owned list in list order, the run's state record, the
// stage run state of the quest tables, the reminder flags and the newcomer awards.  Two digests
// taken around a message tell what it changed (changedKeys).
//
// Keys, in this order:
//   person.<field>               every property and public value field of the player
//   npc[i], equip[i], magic[i], item[i], spirit[i], horse[i], mail[i]
//                                one entry per list element, its instance values
//   lineup, bench                the ids of the line-up and the bench, in order
//   gameinfo.<flag>              the run's flags, pages and counters
//   task.<value>                 sweep cool-down, its start, the reload mark, bought resets
//   task.stage.<id>              star and today's attacks of each stage that has either
//   task.scene.<id>.peacheaten   each scene whose peach was eaten
//   remind.flags                 the reminder word
//   newcomer.days, newcomer[i]   the login day count and the newcomer award days
//   zhumo.*, zhumo[i]            the player's ghost-lord figures and units
//   event.<list>[i]              the player's event lists (collection, topup, consumption,
//                                oncetopup, gem, treasure, ranking, rankaward)
//   sect.shop[i], sect.ranktemple[i], sect.creditaward[i]
//   arena.<value>, arena[i]      the arena standing and list
//   liudao.<value>, liudao.current[i]   the level run and its current levels
//   temple.<value>, temple.friend[i] (haunted), temple.ghost[i], temple.sent[i]
//   sect.<value>, sect.job[i], sect.maptemple[i], sect.report[i], sect.map.templeCount
//   activity.<value>, activity.vipshop[i], activity.levelawardtaken
//   sale.refreshTime, sale[i]    the special sale
// With no player the person and list keys are absent and "person" is "none"; the holders
// outside the player (arena on) are always there.
//
// Later controllers add their keys here.  Main thread; reads only.
#include <string>
#include <utility>
#include <vector>

namespace controllerprobe {

class ModelDigest {
public:
    // The digest of the model as it is now.
    static ModelDigest take();

    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }
    // The value of a key, or "" when absent (has() tells them apart).
    std::string value(const std::string& key) const;
    bool has(const std::string& key) const;
    // "key=value" lines, each ending in a newline.
    std::string text() const;
    // The keys whose value differs, or that only one side has, in the order of this digest
    // then the new keys of `after`.
    std::vector<std::string> changedKeys(const ModelDigest& after) const;
    bool operator==(const ModelDigest& other) const { return m_entries == other.m_entries; }
    bool operator!=(const ModelDigest& other) const { return !(*this == other); }

    void add(std::string key, std::string value) { m_entries.emplace_back(std::move(key), std::move(value)); }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

}  // namespace controllerprobe
