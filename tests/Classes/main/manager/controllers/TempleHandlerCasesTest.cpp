// The temple controller's handlers as HandlerCase rows, one test per topic: each row from the
// standard player and fresh temple and sect holders, through the real dispatcher.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/Classes/main/manager/controllers/HolderCases.h"

namespace {

namespace pb = Q7::Protocol;
using gametest::HandlerCase;
using holdercases::given;

// Adds nothing of its own: runEach() and text() come from the base, and the tests supply the rows.
// Helpers shared by the rows are free functions, since they need no fixture state.
class TempleHandlerCases : public holdercases::HolderCaseTest {};

// The name is made from the id, so friend 6 is "F6". A result row that shows "F6" therefore proves
// that the handler looked up the right friend, because the returned entry itself carries just the
// id.
pb::Others* friendEntry(google::protobuf::RepeatedPtrField<pb::Others>* list, int64_t id, int group) {
    pb::Others* entry = list->Add();
    entry->set_id(id);
    entry->set_name("F" + std::to_string(id));
    entry->set_level(20);
    entry->set_rank(0);
    entry->set_friendtype(static_cast<pb::FriendGroup>(group));
    return entry;
}

// Fills any of the three lists that hold this entry type. The success flag matters for returned
// ghosts; finished is the same for all of them.
void sent(google::protobuf::RepeatedPtrField<pb::MySentGhost>* list, int64_t target, bool success) {
    pb::MySentGhost* entry = list->Add();
    entry->set_targetid(target);
    entry->set_success(success);
    entry->set_finished(true);
}

// A friend on the temple's list, not haunted.
void seedFriend(const std::string& id) {
    // Friends are put straight into the manager so that the SendGhostResult rows do not depend on
    // the GhostStatus handler. The list keeps its own reference, so the one from new is given back
    // at the end.
    auto* entry = new FriendArena();
    entry->id = id;
    entry->name = "F" + id;
    TempleManager::getInstance()->addFriendArena(entry);
    entry->release();
}

// The reply names friend 5 whatever the error is. The refused rows therefore have a target that
// could be marked, and their empty change lists show that it was not.
pb::SendGhostResult sendResult(int error) {
    pb::SendGhostResult message;
    message.set_error(static_cast<pb::SendGhostResultError>(error));
    sent(message.mutable_list(), 5, true);
    return message;
}

TEST_F(TempleHandlerCases, Ghosts) {
    // Friend 5 has a ghost sent to it and friend 6 has one returned. The return for 99 matches no
    // friend, so one return and one escape are left, and they become sent[0] and sent[1].
    pb::GhostStatus status;
    friendEntry(status.mutable_friendlist(), 5, 1);
    friendEntry(status.mutable_friendlist(), 6, 3);
    sent(status.mutable_sentghostlist(), 5, false);
    sent(status.mutable_returnlist(), 6, true);
    sent(status.mutable_returnlist(), 99, true);
    pb::GhostInMyTemple* ghost = status.add_ghostlistinmytemple();
    ghost->set_senderid(7);
    ghost->set_sendername("Visitor");
    pb::GhostInMyTemple* escaped = status.add_escapedghostlist();
    escaped->set_senderid(8);
    escaped->set_sendername("Runner");
    pb::KickGhost kick;
    kick.mutable_ghost()->set_senderid(7);
    kick.mutable_ghost()->set_sendername("Visitor");
    kick.set_merit(30);
    kick.set_believer(4);
    // The change list of a row names what the message may alter, so an empty one is a check too:
    // the refusals and the kick must leave the model as it was. The three SendGhostResult rows
    // start from the same seeded friend and differ in the error alone.
    runEach({
        HandlerCase("friends by group, the sent-to marked, an unknown return dropped, the escape kept", "GhostStatus",
                    "ghosts", gametest::body(status))
            .expectPosts({gametest::posted("uiUpdataTemple"), gametest::posted("uiShowTempleResult")})
            .expectChanged({"temple.ghostsInMyTempleCount", "temple.sentGhostCount", "temple.friend[0]",
                            "temple.friend[1]", "temple.ghost[0]", "temple.sent[0]", "temple.sent[1]"})
            .expectModel([] {
                // Checks the values behind the changed names above, since a change list says that
                // something moved but not what it became.
                TempleManager* temple = TempleManager::getInstance();
                FriendArena* first = temple->findFriendArena("5");
                FriendArena* second = temple->findFriendArena("6");
                // Returned ghosts are stored before escaped ones, so index 0 is the return from
                // friend 6 and index 1 the escape. The static casts do not verify the type and
                // rely on that list holding result records.
                auto* back = static_cast<TempleGoastResult*>(temple->getSentGhosts()->objectAtIndex(0));
                auto* away = static_cast<TempleGoastResult*>(temple->getSentGhosts()->objectAtIndex(1));
                // Group 1 is stored as relation 2 and group 3 as relation 1. Success is 1 for the
                // good return and 2 for the escape.
                return first->haunted && !second->haunted && first->relationType == 2 && second->relationType == 1 &&
                       back->targetname == "F6" && back->success == 1 && away->success == 2 &&
                       away->sendername == "Runner";
            }),
        HandlerCase("sent: the toast, the count and the mark", "SendGhostResult", "ghosts",
                    gametest::body(sendResult(0)))
            .withGiven(given([](controllerprobe::ModelSeed&) { seedFriend("5"); }))
            .expectPosts({gametest::posted("uiUpdataXintu")})
            .expectToasts({text(358)})
            .expectChanged({"temple.sentGhostCount", "temple.friend[0]"}),
        HandlerCase("error 1: a box, no count", "SendGhostResult", "ghosts", gametest::body(sendResult(1)))
            .withGiven(given([](controllerprobe::ModelSeed&) { seedFriend("5"); }))
            .expectBoxes({text(101)})
            .expectChanged({}),
        HandlerCase("error 2: the other box", "SendGhostResult", "ghosts", gametest::body(sendResult(2)))
            .withGiven(given([](controllerprobe::ModelSeed&) { seedFriend("5"); }))
            .expectBoxes({text(161)})
            .expectChanged({}),
        HandlerCase("a kick shows the ghost and what it gave", "KickGhost", "ghosts", gametest::body(kick))
            .expectPosts({gametest::postedRecord<KickGhosts>("uiKickGhost", "Visitor, 30 merit, 4 believers",
                                                             [](const KickGhosts& k) {
                                                                 // Merit and believers arrive as 30 and 4 and are
                                                                 // posted as text. The null test stands before the
                                                                 // name is read, so a record without its ghost fails
                                                                 // the check instead of crashing.
                                                                 return k.merit == "30" && k.believer == "4" &&
                                                                        k.getGhost() != nullptr &&
                                                                        k.getGhost()->sendername == "Visitor";
                                                             })})
            .expectChanged({}),
    });
}

// Used for both the map count reply and the status of a move, which share this entry type.
pb::MapTempleCount* count(google::protobuf::RepeatedPtrField<pb::MapTempleCount>* list, int map, int temples) {
    pb::MapTempleCount* entry = list->Add();
    entry->set_mapindex(map);
    entry->set_templecount(temples);
    return entry;
}

// Leaves out the award view on purpose, as the last row checks what the handler stores in its
// place.
pb::SectShopItem* shopItem(pb::GetSectShopItemList* list, int index) {
    pb::SectShopItem* item = list->add_shopitems();
    item->set_index(index);
    item->set_needfeat(100);
    return item;
}

TEST_F(TempleHandlerCases, MapsAndSect) {
    // Map 2 has a row and 77 has none. One changed count is expected although two entries are
    // sent.
    pb::GetMapTempleCount counts;
    count(counts.mutable_maps(), 2, 6);
    count(counts.mutable_maps(), 77, 3);
    pb::ChangeTempleMap move;
    // The target, 77, has no row, while the status updates map 3, which has one. The player's map
    // and a temple count therefore both change, which shows that the missing row stops neither.
    move.set_newmap(77);
    move.set_oldmap(1);
    count(move.mutable_status(), 3, 4);
    pb::BuyTaoFaLing tokens;
    tokens.set_taofalingcount(9);
    tokens.set_todaybuytaofalingtimes(2);
    tokens.set_costdollar(50);
    // Report 11 is the one seeded below. The second message is a copy with id 12, so any
    // difference between the two rows comes from the lookup.
    pb::SectStrikebackResult known;
    known.set_id(11);
    known.set_isstrikeback(true);
    pb::SectStrikebackResult unknown = known;
    unknown.set_id(12);
    // Report 11 on the sect's list (the list takes over the reference).
    const auto reportEleven = given([](controllerprobe::ModelSeed&) {
        auto* report = new AttackReportData();
        report->id = "11";
        // No release() follows here, unlike in seedFriend(). The list now owns the single
        // reference, and giving it up would leave the list with a deleted report.
        Singleton<SectarianManager>::getInstance()->addAttackReport(report);
    });
    // The taken award itself is left out, which is why the reminder is expected with an empty
    // array. The status still has an award to come, so one credit row appears.
    pb::TakeSectCreditAward credit;
    credit.mutable_status()->set_hastakenallawards(false);
    credit.mutable_status()->set_cantakenextaward(true);
    credit.mutable_status()->set_nextawardneedcredit(800);
    pb::Award* view = credit.mutable_status()->add_nextawardview();
    // The accessor ends in an underscore because typeid is a C++ keyword and protobuf alters such
    // field names.
    view->mutable_shadowentity()->set_typeid_(40001);
    view->mutable_shadowentity()->set_count(3);
    view->set_entitytype(pb::ENTITY_TYPE_ITEM);
    view->set_preview(true);
    view->set_satisfied(true);
    pb::GetSectShopItemList shop;
    shop.set_nowfeats(500);
    shopItem(&shop, 1);
    // The rows start from differing states: the strike-back rows need report 11 and the credit row
    // needs a ranked temple, while the others run on the standard player. Each seed belongs to its
    // own row.
    runEach({
        HandlerCase("a known map's count is set, an unknown one ignored", "DataGetMapTempleCount", "maps",
                    gametest::body(counts))
            .expectPosts({gametest::posted("UIGetMapTempleCount")})
            .expectChanged({"sect.map.templeCount"})
            .expectModel([] {
                // The count is kept as text, so 6 is compared as "6".
                return Singleton<SectarianManager>::getInstance()->getSectMapData("2")->templeCount == "6";
            }),
        HandlerCase("moving to a map without a row still moves the temple", "DataChangeTempleMap", "maps",
                    gametest::body(move))
            .expectPosts({gametest::posted("UIChangeTempleMap")})
            .expectToasts({text(252)})
            .expectChanged({"person.mapoftemple", "sect.map.templeCount"}),
        HandlerCase("bought tokens: three screens, then the toast", "DataBuyTaoFaLing", "attacks",
                    gametest::body(tokens))
            .expectPosts({gametest::posted("UI_UpdateSectarianBaseInfo"),
                          gametest::posted("UIUpdateSectarianOenTempleInfo"), gametest::posted("UIUpdatePersonData")})
            .expectToasts({text(324)})
            .expectChanged({"person.secttaofaling", "person.todaybuytaofalingtimes"}),
        HandlerCase("a strike-back on a known report marks it", "DataSectStrikebackResult", "attacks",
                    gametest::body(known))
            .withGiven(reportEleven)
            .expectPosts({gametest::posted("UISectStrikebackResult")})
            .expectChanged({"sect.report[0]"}),
        HandlerCase("a strike-back on an unknown report still posts", "DataSectStrikebackResult", "attacks",
                    gametest::body(unknown))
            .withGiven(reportEleven)
            .expectPosts({gametest::posted("UISectStrikebackResult")})
            .expectChanged({}),
        HandlerCase("a credit award replaces the award views and keeps the rank temples", "DataTakeSectCreditAward",
                    "sect", gametest::body(credit))
            .withGiven(given([](controllerprobe::ModelSeed& seed) {
                // Puts one temple on the rank list beforehand; with an empty list, a handler that
                // wiped it would go unnoticed. The array retains what is added, so the local
                // reference is released.
                auto* temple = new TempleOneInfoData();
                temple->id = "4001";
                seed.person()->sectRankTempleList->addObject(temple);
                temple->release();
            }))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {}), gametest::posted("UIGet_GetSectRankInfo")})
            .expectChanged({"person.cantakenextaward", "person.nextawardneedcredit", "sect.creditaward[0]"})
            .expectModel([] { return PersonManager::getInstance()->getPerson()->sectRankTempleList->count() == 1; }),
        HandlerCase("a shop entry without an award view reads \"0\"", "DataGetSectItemList", "sect",
                    gametest::body(shop))
            .expectPosts({gametest::posted("UIGet_GetSectItemList")})
            .expectChanged({"person.sectfeats", "sect.shop[0]"})
            .expectModel([] {
                // One item was sent, so index 0 is the entry. Its price of 100 is stored as text,
                // and the missing award view becomes "0", not an empty string.
                auto* entry = static_cast<SectaeianitemData*>(
                    PersonManager::getInstance()->getPerson()->sectShopItemList->objectAtIndex(0));
                return entry->awardview == "0" && entry->needfeat == "100";
            }),
    });
}

}  // namespace
