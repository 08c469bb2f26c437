#pragma once
// The message boxes a fuzz input raises: the newest one, an answer chosen by a byte, and
// closing them all before the input's end.
#include <cstdint>

#include "Classes/Singleton.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"

namespace fuzzsupport {

// The box the manager opened last while it is open, or null.
inline MessageBox* shownBox() {
    MessageBoxPanel* panel = Singleton<MessageBoxManager>::getInstance()->getCurrentPanel();
    return panel != nullptr ? panel->getMessageBox() : nullptr;
}

// Presses one of the top box's buttons (sure, cancel or close by `choice` % 3); nothing
// without a box.
inline void answerBox(uint8_t choice) {
    MessageBox* box = shownBox();
    if (box == nullptr) return;
    switch (choice % 3) {
        case 0: box->callBackSure(nullptr); break;
        case 1: box->callBackCancel(nullptr); break;
        default: box->callBackClose(nullptr); break;
    }
}

// The box of the panel added last to the running scene, or null: the manager knows only the
// newest box, and forgets it once it closed while older ones stay open.
inline MessageBox* anyOpenBox() {
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    engine::CCArray* children = scene != nullptr ? scene->getChildren() : nullptr;
    for (unsigned i = children != nullptr ? children->count() : 0; i > 0; --i) {
        auto* panel = dynamic_cast<MessageBoxPanel*>(children->objectAtIndex(i - 1));
        if (panel != nullptr && panel->getMessageBox() != nullptr) return panel->getMessageBox();
    }
    return nullptr;
}

// Closes the open boxes, newest first, `most` at the most, running `afterEach` after each.
template <class AfterEach>
void closeBoxes(int most, AfterEach&& afterEach) {
    for (int n = 0; n < most; ++n) {
        MessageBox* box = anyOpenBox();
        if (box == nullptr) return;
        box->callBackClose(nullptr);
        afterEach();
    }
}

}  // namespace fuzzsupport
