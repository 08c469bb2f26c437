#pragma once
// The player's ghost-lord state: how many summons are left today, the cool-down, and the ghost
// lords found by the player and then by friends (ZhumoUnit).  The ghost-lord list reply
// empties the unit list and refills it.  Numbers are decimal text.
#include <string>

#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCObject.h"
#include "engine/base/RefPtr.h"

// lordTypeId selects the head picture; a cell counts timeRemaining down while numberRemaining
// is not "0".
#define ZHUMOUNIT_FIELDS(X)                        \
    X(std::string, lordTypeId, "")                 \
    X(std::string, timeRemaining, "")              \
    X(std::string, numberRemaining, "")            \
    X(std::string, finderName, "")                 \
    X(std::string, totalRemainingHp, "")           \
    X(std::string, totalHp, "")                    \
    X(std::string, level, "")                      \
    X(std::string, lordNumber, "")                 \
    X(std::string, lordId, "")                     \
    X(std::string, finderId, "")

// One ghost lord.  The unit list holds the only reference to it.
RECORD_ROW_CLASS(ZhumoUnit, ZHUMOUNIT_FIELDS)

#define ZHUMODATA_FIELDS(X)                        \
    X(std::string, summonRemaining, "")            \
    X(std::string, coolDown, "")

class ZhumoData : public engine::CCObject {
public:
    ZhumoData() = default;
    ~ZhumoData() override = default;

    ZHUMODATA_FIELDS(RECORD_DECLARE_FIELD)

    // Empties the unit list, freeing the units it alone held.
    void clearUnits() {
        if (m_units) m_units->removeAllObjects();
    }
    // Appends a unit (retained), creating the list on first use.
    void addUnit(ZhumoUnit* unit) {
        if (unit == nullptr) return;
        if (!m_units) m_units = engine::RefPtr<engine::CCArray>::adopt(new engine::CCArray());
        m_units->addObject(unit);
    }
    // The units in order (the player's own first), or null before the first addUnit.
    engine::CCArray* getUnits() const { return m_units.get(); }

private:
    engine::RefPtr<engine::CCArray> m_units;
};
