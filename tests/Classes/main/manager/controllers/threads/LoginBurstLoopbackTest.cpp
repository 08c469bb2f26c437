// The login burst end to end: the loopback game server sends the login reply and the six
// snapshot lists as real frames under their protocol numbers, the real connection reads them,
// the dispatcher posts them update by update, and the character controller fills the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCArray.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/support/GameBundle.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/net/NetTestSupport.h"
#include "tools/netdemo/Loopback.h"

namespace {

using Post = gametest::PostRecorder::Post;

// Members are built before SetUp and destroyed after TearDown in reverse order, so the bundle
// directory, declared first, outlives everything else here.
class LoginBurstLoopback : public ::testing::Test {
protected:
    // The order matters: the bundle copy has to be in place before loadAllConfigTables, and state
    // left by an earlier test is reset before the tables are filled.
    void SetUp() override {
        enginetest::ensurePool();
        gametest::useGameBundleCopy(bundle.path());
        gametest::resetSharedState();
        {
            // The scope ends the log capture as soon as the tables are loaded, so messages from
            // the test body aren't taken by it.
            enginetest::LogCapture quiet;
            loadAllConfigTables(&reader);
        }
        pump.clear();
        engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", "");
        GameInfo* info = GameInfo::getInstance();
        info->setDefaultServerAddress("127.0.0.1");
        info->setLoginSent(false);
        info->setGuideMode(false);
        dropPerson();
        q7proto::resetReportLimiter();
    }
    // The socket is closed first, then the pump runs briefly so that events already queued are
    // handled while the fixture's members still exist. The player goes after that, when no burst
    // message should be left to refill it.
    void TearDown() override {
        GameManager::getInstance()->closeSocket();
        pump.pumpFor(20);
        dropPerson();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setBundleRoot("");
    }
    static void dropPerson() {
        Person* person = PersonManager::getInstance()->getPerson();
        // The manager is cleared before the release, so it isn't left pointing at a destroyed
        // record. With no player set nothing is released, so both SetUp and TearDown can call
        // this.
        PersonManager::getInstance()->setPerson(nullptr);
        if (person != nullptr) person->release();
    }
    // Ids in list order. A null list gives an empty vector, and an entry of another type gives
    // "?", so a wrong record shows up as a failed comparison instead of a null access.
    template <class T>
    static std::vector<std::string> ids(engine::CCArray* list) {
        std::vector<std::string> out;
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            T* record = dynamic_cast<T*>(list->objectAtIndex(i));
            out.push_back(record != nullptr ? record->id : "?");
        }
        return out;
    }
    static std::string frame(int number, const google::protobuf::MessageLite& message) {
        std::string body;
        EXPECT_TRUE(q7proto::serialize(message, &body));
        return netloop::serverFrame(number, 0, body);
    }

    enginetest::TempDir bundle;
    nettest::NetEnvironment env;
    enginetest::RunningScene running;
    nettest::EventPump pump;
    gametest::BoxRecorder boxes;
    ConfigHelper reader;
};

TEST_F(LoginBurstLoopback, TheBurstFillsThePlayerThroughTheRealConnection) {
    using namespace Q7::Protocol;
    Login login;
    login.set_label(1);
    *login.mutable_character() = gametest::characterInfo(1001);
    login.mutable_character()->set_name("Burst");
    AllEquip equipment;
    *equipment.add_equiplist() = gametest::equip(31, 30006, 1);
    *equipment.add_equiplist() = gametest::equip(32, 30006, 0);
    AllMagic magics;
    *magics.add_magiclist() = gametest::magic(21, 20002, 1);
    // The third argument decides the split checked below: 1 and 2 are expected in lineupList,
    // while 3, given 0, is expected in benchList. All three belong in getNpcList().
    AllNpc npcs;
    Npc own = gametest::npc(1, 10001, 1);
    own.set_ismain(true);
    *npcs.add_npclist() = own;
    *npcs.add_npclist() = gametest::npc(2, 10002, 2);
    *npcs.add_npclist() = gametest::npc(3, 10003, 0);
    AllItem items;
    *items.add_itemlist() = gametest::item(41, 40016, 3);
    AllSpirit spirits;
    *spirits.add_spiritlist() = gametest::spirit(51, 10002, 4);
    AllHorse horses;
    *horses.add_horselist() = gametest::horse(61, 60001, 1);

    // The payloads are crossed against the constant names: equipment travels under kProto_AllMagic
    // and magics under kProto_AllEquip, and the checks expect 31 and 32 in the equip list and 21
    // in the magic list. Joining the eight frames into one string leaves it to the client to split
    // them again.
    const std::string burst = frame(kProto_CharacterLogin, login) + frame(kProto_AllMagic, equipment) +
                              frame(kProto_AllEquip, magics) + frame(kProto_AllNpc, npcs) +
                              frame(kProto_AllItem, items) + frame(kProto_AllSpirit, spirits) +
                              frame(kProto_AllHorse, horses) + frame(kProto_CharacterAllInfo, AllInfo());

    gametest::PostRecorder posts;
    netloop::FakeGameServer server;
    // connect() gets only the account and password, so the port has to be in GameInfo before the
    // call.
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    GameManager::getInstance()->connect("acc", "pw");
    std::unique_ptr<netloop::Peer> peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    std::string first;
    // Taking the login frame off the stream here is what lets the last check expect no further
    // frame.
    ASSERT_TRUE(peer->readClientFrame(&first, 5000));
    EXPECT_NE(first.find("\"Command\":\"PlatformLogin\""), std::string::npos);

    ASSERT_TRUE(peer->send(burst));
    ASSERT_TRUE(pump.waitFor("CharacterAllInfo", 10000));
    // One message per update: the eight came in order.
    const std::vector<std::string> names = pump.names();
    const std::vector<std::string> expected = {"CharacterLogin", "AllMagic",  "AllEquip", "AllNpc",
                                               "AllItem",        "AllSpirit", "AllHorse", "CharacterAllInfo"};
    // The pump also records names such as "connected", so the rest is filtered out. Repeats and
    // order survive the filter: a message dispatched twice or out of turn breaks the comparison.
    std::vector<std::string> burstNames;
    for (const std::string& name : names) {
        if (std::find(expected.begin(), expected.end(), name) != expected.end()) burstNames.push_back(name);
    }
    EXPECT_EQ(burstNames, expected);

    Person* person = PersonManager::getInstance()->getPerson();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->id, "1001");
    EXPECT_EQ(person->name, "Burst");
    EXPECT_EQ(ids<Equipe>(person->getEquipList()), (std::vector<std::string>{"31", "32"}));
    EXPECT_EQ(ids<MagicWeapon>(person->getMagicList()), (std::vector<std::string>{"21"}));
    // Sorted because the order of this list isn't part of the check, whereas the other lists are
    // compared in order.
    std::vector<std::string> companions = ids<NPC>(person->getNpcList());
    std::sort(companions.begin(), companions.end());
    EXPECT_EQ(companions, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ids<NPC>(person->lineupList), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ids<NPC>(person->benchList), (std::vector<std::string>{"3"}));
    EXPECT_EQ(ids<sClient::Item>(person->itemList), (std::vector<std::string>{"41"}));
    EXPECT_EQ(ids<SoulNPC>(person->getSpiritList()), (std::vector<std::string>{"51"}));
    EXPECT_EQ(ids<HorseOne>(person->horseList), (std::vector<std::string>{"61"}));
    EXPECT_EQ(posts.posts(), (std::vector<Post>{{"UILoginResult", "CCString", "1"}, {"uiCreateHelpPage", "none", ""}}));
    EXPECT_TRUE(boxes.boxTexts().empty());
    // Nothing more reached the server than the login.
    std::string more;
    // The short wait is expected to run out; a frame that does arrive is printed with the failure.
    EXPECT_FALSE(peer->readClientFrame(&more, 200)) << more;
}

}  // namespace
