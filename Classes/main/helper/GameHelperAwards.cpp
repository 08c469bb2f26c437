// The award-string operations of GameHelper that build no node.
#include "Classes/main/helper/GameHelper.h"

std::string GameHelper::makeAwardString(int type, const std::string& id, int count) {
    return std::to_string(type) + ":" + id + ":" + std::to_string(count);
}
