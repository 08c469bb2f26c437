#pragma once
// A screen class against its scene file's row of the scene contracts
// (tests/assets/SceneContracts.cpp):
//
//   screenstest::expectBindsContract<EquipPanelLoader>("EquipPanel");
//
// reads the bundle's file with the class's loader (and the common frame's, as the screens read
// their pop-ups) while the toolkit's bind observer listens, then expects that the members the
// read bound are exactly the row's (with the rows of its sub-files, whose own classes bind
// theirs in the same read: a name both bind must be bound by both; and, for a panel that made
// its list head, the list head's row) and that each selector of
// the row resolves on the class.  Every mismatch is one non-fatal failure listing all of it.
// The read stops the program where a member of the file is of another class than the class
// binds: the scene-contract test of the assets keeps our own files from that.
#include <string>

#include "engine/base/CCObject.h"
#include "tests/assets/SceneContracts.h"

namespace engine {
class CCNodeLoader;
}  // namespace engine

namespace screenstest {

// The row of `file`, or null.
const assetstest::SceneContract* contractRow(const std::string& file);

void expectBindsContractWith(engine::CCNodeLoader* loader, const assetstest::SceneContract& row,
                             engine::CCObject* owner);
void expectBindsContractOf(engine::CCNodeLoader* loader, const std::string& file, engine::CCObject* owner);

// `owner` is the reader's owner, as the screen's own read passes it (usually none).
template <class Loader>
void expectBindsContract(const std::string& file, engine::CCObject* owner = nullptr) {
    expectBindsContractOf(Loader::loader(), file, owner);
}
// The same against a row the test writes.
template <class Loader>
void expectBindsContract(const assetstest::SceneContract& row, engine::CCObject* owner = nullptr) {
    expectBindsContractWith(Loader::loader(), row, owner);
}

}  // namespace screenstest
