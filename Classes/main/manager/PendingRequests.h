#pragma once
// The commands sent to the game server and not yet answered, counted by command word (the
// text up to its first blank).  The protocol carries no request ids, and a server may send a
// reply twice, out of turn or unasked; a reply that shows something (a battle, a drawn card)
// takes the command it answers from here and is shown only when there was one.  The model
// is updated from every reply as before.
//
// The game manager notes every command it hands to a connection; a new connection forgets
// them all (its server answers none of the old one's).  Main thread only.
#include <initializer_list>
#include <string>

class PendingRequests {
public:
    PendingRequests() = delete;

    // At most this many of one word are kept waiting: a player who taps faster than the
    // server answers gets each answer shown, a flood of unanswered sends no unbounded list.
    static constexpr int kMostOfOneWord = 8;

    // Notes one command of the word `command` starts with.
    static void noteSent(const std::string& command);
    // Takes one waiting command of any of `words` (true), or none waits (false).
    static bool take(std::initializer_list<const char*> words);
    // How many commands of `word` wait.
    static int waiting(const char* word);
    // Forgets every waiting command.
    static void clear();
};
