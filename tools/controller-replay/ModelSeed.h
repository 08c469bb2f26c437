#pragma once
// Builds player state through the model's own API, so a case or a fuzz input starts from a
// known player without running any handler: companions at positions, gear with owners,
// items, soul stones, mounts, mails and stage progress.  Records are made the way the
// controllers make owned records (one reference, handed to the player's list).
//
//   controllerprobe::ModelSeed().player("1001", "甲", "20").companion("1", "10002", "1").lineup();
//
// Works on the current player and makes one (registered with PersonManager) when there is
// none.  Main thread.
#include <initializer_list>
#include <string>

class Person;

namespace controllerprobe {

class ModelSeed {
public:
    ModelSeed();

    Person* person() const { return m_person; }

    ModelSeed& player(const std::string& id, const std::string& name, const std::string& level);
    ModelSeed& companion(const std::string& id, const std::string& typeId, const std::string& position,
                         const std::string& level = "1", const std::string& evolveLevel = "0", bool isMain = false);
    ModelSeed& equip(const std::string& id, const std::string& typeId, const std::string& owner,
                     const std::string& level = "1", const std::string& type = "1");
    ModelSeed& magic(const std::string& id, const std::string& typeId, const std::string& owner,
                     const std::string& part = "0", const std::string& level = "1");
    ModelSeed& horse(const std::string& id, const std::string& typeId, const std::string& owner,
                     const std::string& level = "1");
    ModelSeed& item(const std::string& id, const std::string& typeId, const std::string& count);
    ModelSeed& spirit(const std::string& typeId, const std::string& count);
    ModelSeed& mail(const std::string& id, const std::string& subject, int type = 0);
    // The player's VIP level and stamina (decimal texts, as the model keeps them).
    ModelSeed& figures(const std::string& vip, const std::string& stamina);
    // A mail with every field the mail screen reads (status "0": unread).
    struct Letter {
        std::string id;
        int kind = 0;
        std::string senderId;
        std::string senderName;
        std::string subject;
        std::string content;
        bool attached = false;
        bool friendAdded = false;
        std::string sendTime = "1700000000";
    };
    ModelSeed& mail(const Letter& letter);
    // The player's VIP level (decimal text).
    ModelSeed& vip(const std::string& level);
    // A friend-list entry: relation 0 followed, 1 fan, 2 and 3 enemies.
    ModelSeed& friendEntry(const std::string& id, const std::string& name, const std::string& level, int relation);
    // Whether the friend list and the fan list count as received.
    ModelSeed& friendsLoaded(bool loaded);
    ModelSeed& fansLoaded(bool loaded);
    // A chat message as the controller stores it (the player's own when the speaker id is the
    // player's); the chat list keeps the newest 20.
    ModelSeed& speak(int channel, const std::string& speakerId, const std::string& name, const std::string& text,
                     const std::string& vip = "0", const std::string& typeId = "10934");
    // The loaded stage's star and today's attacks; nothing for a stage the tables lack.
    ModelSeed& stage(const std::string& levelId, const std::string& star, const std::string& attacks);
    // The loaded scene's peach mark; nothing for a scene the tables lack.
    ModelSeed& scenePeach(const std::string& sceneId, bool eaten);
    // Rebuilds the line-up from the companions' positions.
    ModelSeed& lineup();
    // The snapshot's event flags: the listed entries open, every other entry closed; an entry
    // outside the flags is ignored.
    ModelSeed& activityOpening(std::initializer_list<int> open);

    // The player most cases and the fuzz target start from: the player's own character and two
    // companions in the line-up, one on the bench, gear worn and unworn, two weapons, two
    // mounts, two items, a soul stone, a mail and a stage with stars, on the sample tables.
    static ModelSeed standard();

private:
    Person* m_person;
};

}  // namespace controllerprobe
