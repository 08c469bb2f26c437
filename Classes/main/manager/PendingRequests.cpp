/*
 * Keeps one process-wide map from command word to the number of sends still unanswered; a count
 * that falls to zero leaves the map, so a missing word means nothing waits.
 */
#include "Classes/main/manager/PendingRequests.h"

#include <map>

namespace {

std::map<std::string, int>& waitingWords() {
    static std::map<std::string, int>* words = new std::map<std::string, int>();  // kept to the end
    return *words;
}

}  // namespace

void PendingRequests::noteSent(const std::string& command) {
    // Without a blank the whole text is the word; a text that is empty or starts with a blank is
    // not counted.
    const std::string word = command.substr(0, command.find(' '));
    if (word.empty()) return;
    int& count = waitingWords()[word];
    if (count < kMostOfOneWord) ++count;
}

bool PendingRequests::take(std::initializer_list<const char*> words) {
    std::map<std::string, int>& all = waitingWords();
    // The first listed word that waits pays, and only once: for {a, b} with only b at 2, b drops
    // to 1.
    for (const char* word : words) {
        auto found = all.find(word);
        if (found == all.end()) continue;
        if (--found->second == 0) all.erase(found);
        return true;
    }
    return false;
}

int PendingRequests::waiting(const char* word) {
    const std::map<std::string, int>& all = waitingWords();
    auto found = all.find(word);
    return found != all.end() ? found->second : 0;
}

void PendingRequests::clear() { waitingWords().clear(); }
