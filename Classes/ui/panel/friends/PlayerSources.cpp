/*
 * Adapts a friend entry and a chat line to the id and name a player pop-up asks for, reading them
 * from the held record at each call.
 */
#include "Classes/ui/panel/friends/PlayerSources.h"

#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/ControllerRecords.h"

FriendArenaSource* FriendArenaSource::create(FriendArena* entry) {
    if (entry == nullptr) return nullptr;
    auto* source = new FriendArenaSource(entry);
    // Autorelease gives up the creation reference later, so a caller that keeps the source must
    // retain it.
    source->autorelease();
    return source;
}

// Only create calls this, after turning null away, so neither the constructor nor the getters test
// the pointer.
FriendArenaSource::FriendArenaSource(FriendArena* entry) : m_pEntry(entry) {
    m_pEntry->retain();
}

FriendArenaSource::~FriendArenaSource() {
    m_pEntry->release();
}

std::string FriendArenaSource::playerId() const {
    return m_pEntry->id;
}

std::string FriendArenaSource::playerName() const {
    return m_pEntry->name;
}

SpeaksSource* SpeaksSource::create(Speaks* line) {
    if (line == nullptr) return nullptr;
    auto* source = new SpeaksSource(line);
    source->autorelease();
    return source;
}

SpeaksSource::SpeaksSource(Speaks* line) : m_pLine(line) {
    m_pLine->retain();
}

SpeaksSource::~SpeaksSource() {
    m_pLine->release();
}

std::string SpeaksSource::playerId() const {
    return m_pLine->speakerid;
}

std::string SpeaksSource::playerName() const {
    return m_pLine->speakername;
}
