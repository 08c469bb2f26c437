#pragma once
// The records the controllers build from server replies about mail, chat, announcements,
// magic weapon experience, stage sweeps, the month card and the newcomer awards.  Numbers are
// decimal text unless typed otherwise; every field filled from a message is named after the
// message field.  Fields start at their defaults through their initialisers (no record is
// ever zero-filled).  RecordFill writes them from the parsed messages.
#include <array>
#include <string>
#include <vector>

#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCObject.h"

// One mail.  status is the mail status number ("-1" until filled).
#define MAILINFO_FIELDS(X)                         \
    X(std::string, id, "")                         \
    X(std::string, receiverid, "")                 \
    X(std::string, senderid, "")                   \
    X(std::string, receivername, "")               \
    X(std::string, sendername, "")                 \
    X(std::string, status, "-1")                   \
    X(std::string, subject, "")                    \
    X(std::string, content, "")                    \
    X(int, type, 0)                                \
    X(bool, hasattachment, false)                  \
    X(std::string, arenaopponentid, "")            \
    X(std::string, friendid, "")                   \
    X(std::string, sendtime, "")                   \
    X(bool, friendadded, false)

// One chat message.  speakertypeid is the companion whose head stands beside the message;
// highlight switches the chat views to their highlighted frame (no message sets it).
#define SPEAKS_FIELDS(X)                           \
    X(std::string, speakerid, "")                  \
    X(std::string, speakername, "")                \
    X(std::string, content, "")                    \
    X(std::string, time, "")                       \
    X(int, channel, 1)                             \
    X(bool, isSelf, false)                         \
    X(std::string, speakertypeid, "10934")         \
    X(bool, highlight, false)                      \
    X(std::string, viplevel, "0")                  \
    X(std::string, vipexp, "0")

// One announcement: content holds one text per line; gotopanel -1 means no button.
#define ANNOUNCE_FIELDS(X)                         \
    X(std::string, subject, "")                    \
    X(std::vector<std::string>, content, {})       \
    X(int, gotopanel, 0)                           \
    X(int, seq, 0)

// The experience result of a magic weapon level-up.
#define NPCEXPAWARDDATA_FIELDS(X)                  \
    X(std::string, id, "")                         \
    X(std::string, exp, "")                        \
    X(std::string, levelup, "")                    \
    X(std::string, newexp, "")                     \
    X(std::string, oldlevel, "")                   \
    X(int, type, 0)

// One battle of a stage sweep: battleIndex counts from 1; otherAward is the award string of
// the battle's last other award.
#define TASKATTACKAWARDDATA_FIELDS(X)              \
    X(std::string, levelid, "")                    \
    X(std::string, coin, "0")                      \
    X(std::string, battleIndex, "0")               \
    X(std::string, exp, "")                        \
    X(std::string, otherAward, "")

// The month card state.
#define YUEKADATA_FIELDS(X)                        \
    X(std::string, vipdollarneeded, "0")           \
    X(std::string, viplastdays, "0")               \
    X(bool, activated, false)                      \
    X(std::string, accdollar, "0")                 \
    X(std::string, remainingdays, "0")             \
    X(bool, cantakeaward, false)

using NoviceAwards = std::array<std::string, 3>;

// One day of the newcomer awards: up to three award strings, "0" where there is none.
#define NOVICEWELFAREDATA_FIELDS(X)                \
    X(int, logindayindex, 0)                       \
    X(bool, istaken, true)                         \
    X(bool, cantake, false)                        \
    X(NoviceAwards, awardArr, (NoviceAwards{"0", "0", "0"}))

RECORD_ROW_CLASS(MailInfo, MAILINFO_FIELDS)
RECORD_ROW_CLASS(Announce, ANNOUNCE_FIELDS)
RECORD_ROW_CLASS(NpcExpAwardData, NPCEXPAWARDDATA_FIELDS)
RECORD_ROW_CLASS(TaskAttackAwardData, TASKATTACKAWARDDATA_FIELDS)
RECORD_ROW_CLASS(YuekaData, YUEKADATA_FIELDS)
RECORD_ROW_CLASS(NoviceWelfareData, NOVICEWELFAREDATA_FIELDS)

// A chat message is a node (the chat views hang it in their lists); it needs no GL context.
class Speaks : public engine::CCNode {
public:
    Speaks() = default;
    ~Speaks() override = default;

    SPEAKS_FIELDS(RECORD_DECLARE_FIELD)
};
