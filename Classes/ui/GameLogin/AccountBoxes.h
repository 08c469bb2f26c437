#pragma once
// What the two account layers share: their edit boxes (made by the toolkit's factory where a
// marker of the scene file stands) and the checks of typed text.
#include <string>

#include "Classes/framework/uiControl/EditBoxMaker.h"
#include "engine/base/CCNode.h"
#include "extensions/editbox/CCEditBox.h"

namespace loginui {

// Box tags, in creation order.
constexpr int kAccountBoxTag = 250;
constexpr int kPasswordBoxTag = 251;
constexpr int kRepasswordBoxTag = 252;
// Every box takes at most this many characters.
constexpr int kBoxMaxLength = 20;

struct BoxSpec {
    int tag;
    const char* placeholder;
    engine::CCSize size;
    engine::CCPoint anchor;
    bool password;
};

// Makes the box of `spec` where `marker` stands (its position taken as a point of the
// layer's space), sets its colour and input flag, fills it with `text` and adds it to `layer`
// at z-order 1.  Nothing without a marker (the scene file is defective; already logged).
engine::extension::CCEditBox* addAccountBox(engine::CCNode* layer, engine::CCNode* marker, const BoxSpec& spec,
                                            const std::string& text);

// The box's text ("" when the box is missing).
std::string boxText(engine::CCNode* layer, int tag);

// Whether the text holds an ASCII space (other white space is the account server's to judge).
inline bool hasBlank(const std::string& text) {
    return text.find(' ') != std::string::npos;
}

// Gives each box of `layer` (tags 250-252) the touch priority `priority`.
void setBoxPriority(engine::CCNode* layer, int priority);

}  // namespace loginui
