/*
 * Holds the keyframes of one animated object and plays or scrubs them. The init methods read
 * frames from JSON or binary into one list per frame kind and bind the target by its action tag.
 * setUnitTime then turns the lists into a spawn of per-kind sequences, which playAction runs on
 * the target node. updateToTime bypasses that spawn and poses the node directly from the frames
 * for a given time. The target is looked up anew at each use, since it may be gone by then.
 */
#include "extensions/widgets/reader/actions/ActionNode.h"

#include <cstring>

#include "engine/base/CCArray.h"
#include "engine/base/CCNode.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/UIHelper.h"
#include "extensions/widgets/Widget.h"
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

namespace {

// (later - earlier) x unit: frame indexes come from files, so the difference is taken wide.
float span(int earlier, int later, float unitTime) {
    // Frames 10 and 25 at a unit of 0.1 give 1.5. Widening one operand is enough, as the other is
    // promoted with it before the subtraction.
    return static_cast<float>(static_cast<int64_t>(later) - earlier) * unitTime;
}

// Makes a frame of kind T with the values all kinds share. The frame is autoreleased, so it lives
// on only through the reference addFrame takes; the parameters are copied, and the caller may go
// on changing its vector.
template <class T>
T* newFrame(int index, int easing, const std::vector<float>& parameters) {
    T* frame = new T();
    frame->autorelease();
    frame->setFrameIndex(index);
    frame->setEasingType(easing);
    frame->setEasingParameters(parameters);
    return frame;
}

}  // namespace

ActionNode::ActionNode() = default;

ActionNode::~ActionNode() { clearActions(); }

// Drops this object's own references and nulls them, so a repeated call does nothing. It does not
// stop an action on the node; stopAction needs m_sequence and so has to come first.
void ActionNode::clearActions() {
    if (m_sequence != nullptr) m_sequence->release();
    m_sequence = nullptr;
    if (m_spawn != nullptr) m_spawn->release();
    m_spawn = nullptr;
}

// Frames are appended in file order and never sorted. buildAction, updateToTime and the first and
// last index getters take each list as ascending by frame index, so the file has to supply them
// that way. A kind outside the table is dropped.
void ActionNode::addFrame(ActionFrame* frame) {
    const int kind = frame->getFrameType();
    if (kind >= 0 && kind < kKeyframeMax) m_frames[kind].push_back(RefPtr<ActionFrame>(frame));
}

// One frame record can yield up to five frames, one per kind, which share its index, easing and
// parameters.
void ActionNode::initWithDictionary(const rapidjson::Value& record, CCObject* root) {
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    setActionTag(d.getIntValue(record, "ActionTag"));
    const int frameCount = d.getArrayCount(record, "actionframelist");
    for (int i = 0; i < frameCount; ++i) {
        const rapidjson::Value& f = d.getSubDictionaryAt(record, "actionframelist", i);
        const int index = d.getIntValue(f, "frameid");
        const int easing = d.getIntValue(f, "tweenType");
        std::vector<float> parameters;
        const int parameterCount = d.getArrayCount(f, "tweenParameter");
        parameters.reserve(static_cast<size_t>(parameterCount));
        for (int p = 0; p < parameterCount; ++p) parameters.push_back(d.getFloatValueFromArray(f, "tweenParameter", p, 0.0f));

        // The presence of positionx alone decides whether a move frame is made; positiony is then
        // read with it. In the same way scalex decides for scale and colorr for tint.
        if (d.checkObjectExist(f, "positionx")) {
            ActionMoveFrame* move = newFrame<ActionMoveFrame>(index, easing, parameters);
            move->setPosition(CCPoint(d.getFloatValue(f, "positionx"), d.getFloatValue(f, "positiony")));
            addFrame(move);
        }
        if (d.checkObjectExist(f, "scalex")) {
            ActionScaleFrame* scale = newFrame<ActionScaleFrame>(index, easing, parameters);
            scale->setScaleX(d.getFloatValue(f, "scalex"));
            scale->setScaleY(d.getFloatValue(f, "scaley"));
            addFrame(scale);
        }
        if (d.checkObjectExist(f, "rotation")) {
            ActionRotationFrame* rotation = newFrame<ActionRotationFrame>(index, easing, parameters);
            rotation->setRotation(d.getFloatValue(f, "rotation"));
            addFrame(rotation);
        }
        if (d.checkObjectExist(f, "opacity")) {
            ActionFadeFrame* fade = newFrame<ActionFadeFrame>(index, easing, parameters);
            fade->setOpacity(d.getIntValue(f, "opacity"));
            addFrame(fade);
        }
        if (d.checkObjectExist(f, "colorr")) {
            ActionTintFrame* tint = newFrame<ActionTintFrame>(index, easing, parameters);
            tint->setColor(ccc3(static_cast<uint8_t>(d.getIntValue(f, "colorr")),
                                static_cast<uint8_t>(d.getIntValue(f, "colorg")),
                                static_cast<uint8_t>(d.getIntValue(f, "colorb"))));
            addFrame(tint);
        }
    }
    // Comes after the tag is set, because the search for the target goes by that tag.
    bindTarget(root);
}

// Reads the keys as a stream, so their order counts, unlike in the JSON form. A frame is created
// the moment its closing key arrives: positiony, scaley, rotation, opacity or colorr. It takes the
// index, easing and parameters known at that point, so frameid, tweenType and tweenParameter have
// to precede it, as do positionx, scalex, colorg and colorb for their partners.
void ActionNode::initWithBinary(ExportLoader* loader, const ExportNode* node, CCObject* root) {
    const int count = node != nullptr ? node->GetChildNum(loader) : 0;
    const ExportNode* children = count > 0 ? node->GetChildArray(loader) : nullptr;
    // Index and easing live outside the frame loop: a frame object without frameid or tweenType
    // takes over the value of the one before it, while the parameters and partial values start
    // afresh.
    int index = 0;
    int easing = 0;
    for (int i = 0; i < count; ++i) {
        const char* key = children[i].GetName(loader);
        if (std::strcmp(key, "ActionTag") == 0) {
            setActionTag(WidgetReader::valueToInt(children[i].GetValue(loader)));
            continue;
        }
        if (std::strcmp(key, "actionframelist") != 0) continue;
        const int frameCount = children[i].GetChildNum(loader);
        const ExportNode* frames = frameCount > 0 ? children[i].GetChildArray(loader) : nullptr;
        for (int f = 0; f < frameCount; ++f) {
            const int keyCount = frames[f].GetChildNum(loader);
            const ExportNode* keys = keyCount > 0 ? frames[f].GetChildArray(loader) : nullptr;
            // What a frame object has not given yet reads as: no parameters, x and x scale 0,
            // green and blue 255 (-1 cut to 8 bits).
            std::vector<float> parameters;
            float x = 0.0f;
            float scaleX = 0.0f;
            int green = -1;
            int blue = -1;
            for (int k = 0; k < keyCount; ++k) {
                const char* name = keys[k].GetName(loader);
                const char* value = keys[k].GetValue(loader);
                if (std::strcmp(name, "frameid") == 0) {
                    index = WidgetReader::valueToInt(value);
                } else if (std::strcmp(name, "tweenType") == 0) {
                    easing = WidgetReader::valueToInt(value);
                } else if (std::strcmp(name, "tweenParameter") == 0) {
                    const int n = keys[k].GetChildNum(loader);
                    const ExportNode* items = n > 0 ? keys[k].GetChildArray(loader) : nullptr;
                    for (int p = 0; p < n; ++p) parameters.push_back(WidgetReader::valueToFloat(items[p].GetValue(loader)));
                } else if (std::strcmp(name, "positionx") == 0) {
                    x = WidgetReader::valueToFloat(value);
                } else if (std::strcmp(name, "positiony") == 0) {
                    ActionMoveFrame* move = newFrame<ActionMoveFrame>(index, easing, parameters);
                    move->setPosition(CCPoint(x, WidgetReader::valueToFloat(value)));
                    addFrame(move);
                } else if (std::strcmp(name, "scalex") == 0) {
                    scaleX = WidgetReader::valueToFloat(value);
                } else if (std::strcmp(name, "scaley") == 0) {
                    ActionScaleFrame* scale = newFrame<ActionScaleFrame>(index, easing, parameters);
                    scale->setScaleX(scaleX);
                    scale->setScaleY(WidgetReader::valueToFloat(value));
                    addFrame(scale);
                } else if (std::strcmp(name, "rotation") == 0) {
                    ActionRotationFrame* rotation = newFrame<ActionRotationFrame>(index, easing, parameters);
                    rotation->setRotation(WidgetReader::valueToFloat(value));
                    addFrame(rotation);
                } else if (std::strcmp(name, "opacity") == 0) {
                    ActionFadeFrame* fade = newFrame<ActionFadeFrame>(index, easing, parameters);
                    fade->setOpacity(WidgetReader::valueToInt(value));
                    addFrame(fade);
                } else if (std::strcmp(name, "colorb") == 0) {
                    blue = WidgetReader::valueToInt(value);
                } else if (std::strcmp(name, "colorg") == 0) {
                    green = WidgetReader::valueToInt(value);
                } else if (std::strcmp(name, "colorr") == 0) {
                    // With colorr 10 and neither colorg nor colorb before it, the tint is (10,
                    // 255, 255).
                    ActionTintFrame* tint = newFrame<ActionTintFrame>(index, easing, parameters);
                    tint->setColor(ccc3(static_cast<uint8_t>(WidgetReader::valueToInt(value)),
                                        static_cast<uint8_t>(green), static_cast<uint8_t>(blue)));
                    addFrame(tint);
                }
            }
        }
    }
    // Waits for the end of the loop because ActionTag may stand after the frame list.
    bindTarget(root);
}

// At most one of the two members is set. A widget is held through its weak life token, which does
// not keep it alive; any other object goes into m_object. Null clears both.
void ActionNode::setObject(CCObject* object) {
    ui::Widget* widget = dynamic_cast<ui::Widget*>(object);
    m_widget = widget != nullptr ? widget->lifeToken() : std::weak_ptr<ui::Widget*>();
    m_object = widget != nullptr ? nullptr : object;
}

// Once a widget's token has expired this falls through to m_object, which setObject left null for
// widgets, so callers see null and not a stale pointer.
CCObject* ActionNode::getObject() {
    if (std::shared_ptr<ui::Widget*> token = m_widget.lock()) return *token;
    return m_object;
}

CCNode* ActionNode::getTargetNode() { return dynamic_cast<CCNode*>(getObject()); }

// Searches the tree under root for the widget with this action tag. If root is no widget or
// nothing matches, the present target stays.
void ActionNode::bindTarget(CCObject* root) {
    ui::Widget* widget = dynamic_cast<ui::Widget*>(root);
    if (widget == nullptr) return;
    ui::Widget* found = ui::UIHelper::seekActionWidgetByActionTag(widget, m_actionTag);
    if (found != nullptr) setObject(found);
}

// Durations are fixed when the actions are built, so a new unit needs a rebuild. With a target
// set, the rebuild also drops m_sequence, and playAction has to be called again.
void ActionNode::setUnitTime(float unitTime) {
    m_unitTime = unitTime;
    buildAction();
}

// Chains the frames of each kind into a sequence and runs the kinds side by side in a spawn. The
// first frame gets duration 0 and sets the starting value; each later one gets the time since its
// predecessor. Move frames at 0, 10 and 30 with a unit of 0.1 give steps of 0, 1 and 2 seconds.
// Without a target it returns null and leaves the earlier actions in place. The returned spawn is
// owned by this object.
CCSpawn* ActionNode::buildAction() {
    if (getObject() == nullptr) return nullptr;
    CCArray* spawnList = CCArray::create();
    for (int kind = 0; kind < kKeyframeMax; ++kind) {
        const std::vector<RefPtr<ActionFrame>>& frames = m_frames[kind];
        if (frames.empty()) continue;
        CCArray* steps = CCArray::create();
        for (size_t j = 0; j < frames.size(); ++j) {
            CCActionInterval* step =
                j == 0 ? frames[j]->getAction(0.0f)
                       : frames[j]->getAction(span(frames[j - 1]->getFrameIndex(), frames[j]->getFrameIndex(), m_unitTime),
                                              frames[j - 1].get());
            if (step != nullptr) steps->addObject(step);
        }
        CCSequence* sequence = CCSequence::createWithArray(steps);
        if (sequence != nullptr) spawnList->addObject(sequence);
    }
    clearActions();
    m_spawn = CCSpawn::createWithArray(spawnList);
    if (m_spawn != nullptr) m_spawn->retain();
    return m_spawn;
}

// Needs a spawn from buildAction and a live target, otherwise it does nothing. The spawn is
// wrapped in a new sequence, which is retained as the handle that stopAction and isActionDone use.
void ActionNode::playAction() {
    if (getObject() == nullptr || m_spawn == nullptr) return;
    if (m_sequence != nullptr) m_sequence->release();
    // The nullptr ends the variable argument list.
    m_sequence = CCSequence::create(m_spawn, nullptr);
    if (m_sequence != nullptr) m_sequence->retain();
    runOnTarget();
}

void ActionNode::runOnTarget() {
    CCNode* node = getTargetNode();
    if (node != nullptr && m_sequence != nullptr) node->runAction(m_sequence);
}

void ActionNode::stopAction() {
    CCNode* node = getTargetNode();
    if (node != nullptr && m_sequence != nullptr) node->stopAction(m_sequence);
}

// True also when nothing has been played since the actions were last cleared.
bool ActionNode::isActionDone() { return m_sequence == nullptr || m_sequence->isDone(); }

// Looks at the front of each list only. With move frames 5 to 30 and fade frames 10 to 40 the
// result is 5, and getLastFrameIndex, reading the backs, gives 40. Without any frames both return
// 0.
int ActionNode::getFirstFrameIndex() const {
    int first = 99999;
    bool any = false;
    for (const auto& frames : m_frames) {
        if (frames.empty()) continue;
        any = true;
        if (frames.front()->getFrameIndex() < first) first = frames.front()->getFrameIndex();
    }
    return any ? first : 0;
}

int ActionNode::getLastFrameIndex() const {
    int last = -1;
    bool any = false;
    for (const auto& frames : m_frames) {
        if (frames.empty()) continue;
        any = true;
        if (frames.back()->getFrameIndex() > last) last = frames.back()->getFrameIndex();
    }
    return any ? last : 0;
}

// Poses the node at once, without running the action on it: startWithTarget takes the node's
// present state as the start, and update jumps to the given fraction. A null source makes a
// rotation frame use its absolute rotate-to.
void ActionNode::applyTween(float duration, float progress, ActionFrame* source, ActionFrame* destination) {
    CCActionInterval* action = destination->getAction(duration, source);
    CCNode* node = getTargetNode();
    if (action == nullptr || node == nullptr) return;
    action->startWithTarget(node);
    action->update(progress);
}

// Handles each kind on its own and stops at the first frame at or after the time. A kind whose
// last frame lies before the time is left untouched.
bool ActionNode::updateToTime(float time) {
    bool result = false;
    for (const auto& frames : m_frames) {
        for (size_t i = 0; i < frames.size(); ++i) {
            ActionFrame* frame = frames[i].get();
            const float frameTime = static_cast<float>(frame->getFrameIndex()) * m_unitTime;
            if (frameTime == time) {
                applyTween(1.0f, 1.0f, nullptr, frame);
                result = true;
                break;
            }
            if (frameTime > time) {
                // Before a kind's first frame there is nothing to tween from, so that frame's
                // value is applied in full.
                if (i == 0) {
                    applyTween(1.0f, 1.0f, nullptr, frame);
                    result = false;
                } else {
                    ActionFrame* previous = frames[i - 1].get();
                    const float d = span(previous->getFrameIndex(), frame->getFrameIndex(), m_unitTime);
                    // Frames 10 and 20 with a unit of 0.1 and time 1.25 give d = 1 and p = 0.25.
                    // The previous frame lies strictly before the time and this one strictly
                    // after, so d is not zero and p stays between 0 and 1.
                    const float p = (time - static_cast<float>(previous->getFrameIndex()) * m_unitTime) / d;
                    // The previous frame has to be applied in full first: the tween that follows
                    // starts from the node's present state, and a rotation adds its difference to
                    // it. Without this step the pose would depend on where the last call left the
                    // node.
                    applyTween(d, 1.0f, nullptr, previous);
                    applyTween(d, p, previous, frame);
                    result = true;
                }
                break;
            }
        }
    }
    return result;
}

}  // namespace extension
}  // namespace engine
