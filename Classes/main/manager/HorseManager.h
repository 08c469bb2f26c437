#pragma once
// The mount rules table "XHorse.csv": one HorseData template per mount kind, by id, with the
// fallback template "60009"; new owned or display mounts are made from a template.
//
// Other names callers use for these members: none.
#include <string>

#include "Classes/main/model/Horse.h"

class ConfigHelper;
namespace engine {
class CCDictionary;
}

class HorseManager {
public:
    // Created on the first call, its table not yet made; never freed.
    static HorseManager* getInstance();

    // Reads "XHorse.csv" once at start-up; a file that cannot be opened leaves the table
    // empty (one log line).
    void loadHorse(ConfigHelper* helper);

    // The template of the id, or of "60009" when the id has none; null when neither exists.
    HorseData* getHorseData(const std::string& id);
    // A new record (one reference, owned by the caller) copied from that template: kind 1 an
    // owned mount (HorseOne), kind 0 a plain HorseData.  Null for any other kind or when there
    // is no template.
    HorseData* createHorse(const std::string& id, int kind);
    // The templates as loaded (null before the loader ran), for whole-table checks and tools.
    engine::CCDictionary* getHorseDict() const { return m_horses; }

    // Tests only: the table released (not yet made), as the first call of a process gives it.
    // Templates handed out before are released with it.
    void resetForTesting();

private:
    HorseManager() = default;

    engine::CCDictionary* m_horses = nullptr;
};
