#pragma once
// What the activity controller's two files share besides the controllers' helpers: the one log
// line a message gets when its lists had to be cut, and the tiers' award texts.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/model/ActivityRecords.h"

namespace engine {
class CCObject;
}
namespace Q7 {
namespace Protocol {
class TopUpAward;
}
}  // namespace Q7
class Person;

namespace activitycontroller {

using controllers::currentPerson;
using controllers::decimal;
using controllers::post;

// Notes, for one message, that lists of unequal length were walked to the shortest or that
// entries had no slot or row; logs one line when it ends if anything was cut.
class CutLog {
public:
    explicit CutLog(const char* name);
    ~CutLog();
    CutLog(const CutLog&) = delete;
    CutLog& operator=(const CutLog&) = delete;

    // The least of the sizes; unequal sizes count as a cut.
    int shortest(std::initializer_list<int> sizes);
    void note() { m_cut = true; }

private:
    const char* m_name;
    bool m_cut = false;
};

// The award texts of a tier's entities, type, id and count side by side, into the slots.
void fillTierAwards(const Q7::Protocol::TopUpAward& entry, TierAwardTexts* slots, CutLog& cuts);

}  // namespace activitycontroller
