/*
 * Builds protobuf replies and returns them by value: two temple-task completions and one
 * successful horse capture. Both temple builders hand their message to one file-local helper,
 * which appends a single award in place, so the awards differ only in entity kind and template id.
 * Nothing is kept between calls, so each call yields a fresh message that the caller owns.
 */
#include "tests/Classes/main/protocol/support/TutorialMessages.h"

namespace q7tutorial {

namespace qp = ::Q7::Protocol;

// ---- Temple -----------------------------------------------------------------------------

namespace {

// A scripted temple award: one unit of a template, shown as a preview, never "satisfied".
void addTempleAward(qp::CompleteTempleTask* reply, qp::EntityType kind, int64_t typeId) {
    qp::Award* award = reply->add_awardlist();
    award->set_entitytype(kind);
    // The first mutable_shadowentity() call creates the nested message and the next returns the
    // same one, so both setters fill one entity.
    award->mutable_shadowentity()->set_typeid_(typeId);
    award->mutable_shadowentity()->set_count(1);
    award->set_preview(true);
    award->set_satisfied(false);
}

}  // namespace

qp::CompleteTempleTask guideTempleTaskReply() {
    qp::CompleteTempleTask reply;
    reply.set_merit(100);
    reply.set_believer(100);
    reply.set_nexttaskindex(51);
    reply.set_battlewin(true);
    addTempleAward(&reply, qp::ENTITY_TYPE_MAGIC, 20008);
    reply.set_horsetypeid(60015);
    return reply;
}

// Leaves battlewin and horsetypeid unset, unlike guideTempleTaskReply, so a reader of this reply
// gets their protobuf defaults.
qp::CompleteTempleTask tutorialTempleTaskReply(int32_t nextTaskIndex, int64_t equipTypeId) {
    qp::CompleteTempleTask reply;
    reply.set_merit(100);
    reply.set_believer(100);
    reply.set_nexttaskindex(nextTaskIndex);
    addTempleAward(&reply, qp::ENTITY_TYPE_EQUIP, equipTypeId);
    return reply;
}

qp::CaptureHorseResult tutorialCaptureHorseResult(int64_t horseId, int64_t equiptorId, int64_t horseTypeId) {
    qp::CaptureHorseResult result;
    result.set_success(true);
    qp::Horse* horse = result.mutable_horse();
    horse->set_id(horseId);
    horse->set_equiptorid(equiptorId);
    horse->set_typeid_(horseTypeId);
    horse->set_todaytrainingtimes(0);
    horse->set_level(1);
    horse->set_battlepower(255);
    horse->set_exp(0);
    horse->set_nextlevelexp(100);
    horse->set_satisfied(false);
    return result;
}

}  // namespace q7tutorial
