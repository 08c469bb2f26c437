#pragma once
// The fixture of the controller tests: a running scene for the overlays (GL-free), the
// message-box record cleared, and what earlier cases of the process left put back
// (resetSharedState: the language texts of the game bundle, no loaded tables, an empty
// dispatcher queue, and the game manager's six controllers, created once per process,
// observing the case's notification centre).
//
// A case that connects installs its own NetConfig; this fixture starts no connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/model/SampleDataFixture.h"
#include "tests/support/model/ScopedGameClock.h"

namespace gametest {

// The names a controller's observer table registers, in its order.
template <class Controller>
std::vector<std::string> observedNames() {
    size_t count = 0;
    const auto* rows = Controller::observerTable(&count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.push_back(rows[i].name);
    return names;
}

class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        resetSharedState();
        boxes.clear();
    }

    // The language text of `id`, as the handlers show it.
    static std::string text(int id) { return LangMgr::getInstance()->getText(id); }

    enginetest::RunningScene running;
    BoxRecorder boxes;
};

// The fixture of the controllers that write the player model: the sample tables and texts
// loaded through the real loaders, what earlier cases of the process left put back
// (resetRunState: the six controllers, created once per process, observing the case's
// notification centre), and a fresh player for every case (resetModel).  The game clock is
// fixed for the case.
class ModelControllerFixture : public modeltest::SampleDataFixture {
protected:
    void SetUp() override {
        SampleDataFixture::SetUp();
        load();
        resetRunState();
        resetModel();
    }
    void TearDown() override {
        dropPerson();
        SampleDataFixture::TearDown();
    }

    // A fresh player, the run's state record back at its start, nothing shown yet and the
    // parse reports unlimited again.
    void resetModel() {
        dropPerson();
        PersonManager::getInstance()->setPerson(new Person());
        GameInfo::getInstance()->resetData();
        q7proto::resetReportLimiter();
        boxes.clear();
    }
    // No player at all, as before the first login reply.
    static void dropPerson() {
        Person* person = PersonManager::getInstance()->getPerson();
        PersonManager::getInstance()->setPerson(nullptr);
        if (person != nullptr) person->release();
    }
    static Person* person() { return PersonManager::getInstance()->getPerson(); }
    static std::string text(int id) { return LangMgr::getInstance()->getText(id); }

    enginetest::RunningScene running;
    BoxRecorder boxes;
    modeltest::ScopedGameClock clock{1700000000};
};

}  // namespace gametest
