#pragma once
// What the hub asks of the pop-ups and screens it shows.  Their classes belong to the screens
// above the hub; each implements the port of its kind, and the hub uses a made node only
// through that port (a node that lacks it counts as not made).
#include <cstdint>

namespace engine {
class CCArray;
class CCObject;
}  // namespace engine
class AwardData;
class Character;
class HorseData;
class NPC;
class SoulNPC;

// The award-list pop-up (also the preview of a list): it retains the list it is handed.
class AwardListPort {
public:
    virtual ~AwardListPort() = default;
    virtual void setAwardList(engine::CCArray* list) = 0;
    // The title's sprite-frame name.
    virtual void setTitle(const char* frameName, bool visible) = 0;
    virtual void setSubTitle(const char* text, bool visible) = 0;
    virtual void setButtonsVisible(bool visible) = 0;
};

class SingleAwardPort {
public:
    virtual ~SingleAwardPort() = default;
    virtual void setAwardData(AwardData* award, int mode) = 0;
};

// The card of a newly obtained companion or soul.
class CardPort {
public:
    virtual ~CardPort() = default;
    virtual void showNpc(Character* companion) = 0;
    virtual void showSoulNpc(SoulNPC* soul) = 0;
};

// The card of a mount won in a draw.
class HorseCardPort {
public:
    virtual ~HorseCardPort() = default;
    virtual void setHorse(HorseData* horse) = 0;
};

class SweepResultPort {
public:
    virtual ~SweepResultPort() = default;
    virtual void setAwardList(engine::CCArray* list) = 0;
};

// The mail-writing pop-up: the record the mail answers (a mail, a friend, an arena opponent or
// a chat speech).
class MailWriterPort {
public:
    virtual ~MailWriterPort() = default;
    virtual void setReplyTarget(engine::CCObject* target) = 0;
};

// The companion info pop-up; it retains every record it keeps.
class NpcInfoPort {
public:
    virtual ~NpcInfoPort() = default;
    virtual void showLineupNpc(int position, int mode) = 0;
    virtual void showNpc(NPC* companion, int mode) = 0;
    virtual void showNpcTemplate(Character* record, int mode) = 0;
};

class LevelUpAwardPort {
public:
    virtual ~LevelUpAwardPort() = default;
    virtual void setLevel(int kind) = 0;
};

class NewFunPort {
public:
    virtual ~NewFunPort() = default;
    virtual void setFunType(int functionIndex, engine::CCObject* target) = 0;
};

// The temple screen the hub shows for "CurrentTempleTask" (panel type 17's class).
class TempleScreenPort {
public:
    virtual ~TempleScreenPort() = default;
    virtual void updateTempleInfo() = 0;
    virtual void showCatchHorse(int64_t horseTemplateId, int count) = 0;
};
