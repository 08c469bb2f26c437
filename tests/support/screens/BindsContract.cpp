/*
 * Checks a scene class against its contract row by reading the scene with the class's loader and
 * counting the member names that are bound meanwhile. Those counts are compared with the ones
 * expected from the row, its sub-files and, for a panel, the list head. Selectors are then
 * resolved on the root node, and all differences go into one non-fatal failure.
 */
#include "tests/support/screens/BindsContract.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace screenstest {

namespace {

// Adds to counts already in the map, so a name found once in a row and once in its sub-file is
// expected twice.
void countMembers(const assetstest::SceneContract& row, std::map<std::string, int>* counts) {
    for (const assetstest::SceneContract::Member& member : row.members) ++(*counts)[member.name];
}

}  // namespace

// Matches on the file name alone and returns the first hit. The pointer leads into the list
// sceneContracts() gives, so that list must outlive it.
const assetstest::SceneContract* contractRow(const std::string& file) {
    for (const assetstest::SceneContract& row : assetstest::sceneContracts()) {
        if (row.file == file) return &row;
    }
    return nullptr;
}

void expectBindsContractOf(engine::CCNodeLoader* loader, const std::string& file, engine::CCObject* owner) {
    const assetstest::SceneContract* row = contractRow(file);
    if (row == nullptr) {
        ADD_FAILURE() << file << ": no row in the scene contracts";
        return;
    }
    expectBindsContractWith(loader, *row, owner);
}

void expectBindsContractWith(engine::CCNodeLoader* loader, const assetstest::SceneContract& row,
                             engine::CCObject* owner) {
    std::map<std::string, int> bound;
    auto previous = toolkit::setBindObserver([&bound](const char* member) { ++bound[member]; });
    engine::CCNode* root =
        GameHelper::createNodeFromCCB(row.folder, row.file, loader, owner, "CommonInfo", CommonInfoLoader::loader());
    // Restored before the null check so that no return leaves an observer behind that refers to
    // the local map.
    toolkit::setBindObserver(std::move(previous));
    if (root == nullptr) {
        ADD_FAILURE() << row.file << ": " << assetstest::scenePath(row) << " was not read with the class's loader";
        return;
    }

    std::map<std::string, int> expected;
    countMembers(row, &expected);
    // A sub-file listed twice is counted twice. Only this row's list is followed, not the lists of
    // the sub-files' own rows.
    for (const assetstest::SceneContract::SubFile& sub : row.subFiles) {
        for (const assetstest::SceneContract& other : assetstest::sceneContracts()) {
            if (assetstest::scenePath(other) == sub.file) countMembers(other, &expected);
        }
    }
    // A panel reads its list head from that file's own row when it is made (CCPanel::init).
    auto* panel = dynamic_cast<CCPanel*>(root);
    if (panel != nullptr && panel->getListHead() != nullptr) {
        if (const assetstest::SceneContract* head = contractRow("ListHeadLayer")) countMembers(*head, &expected);
    }

    std::ostringstream problems;
    // With 2 expected and 1 bound the name is reported here; with 3 bound the next loop reports
    // it.
    for (const auto& [name, count] : expected) {
        const int got = bound.count(name) != 0 ? bound[name] : 0;
        if (got < count) problems << "\n  member " << name << " of the row is not bound by the class";
    }
    for (const auto& [name, count] : bound) {
        const int wanted = expected.count(name) != 0 ? expected[name] : 0;
        if (count > wanted) problems << "\n  member " << name << " is bound but not in the row";
    }
    auto* resolver = dynamic_cast<engine::CCBSelectorResolver*>(root);
    for (const std::string& selector : row.selectors) {
        // A root that is no resolver fails every selector in the row.
        if (resolver == nullptr || resolver->onResolveCCBCCMenuItemSelector(root, selector.c_str()) == nullptr) {
            problems << "\n  selector " << selector << " does not resolve on the class";
        }
    }
    const std::string text = problems.str();
    if (!text.empty()) ADD_FAILURE() << row.file << " against its scene contract:" << text;
}

}  // namespace screenstest
