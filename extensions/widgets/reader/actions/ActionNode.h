#pragma once
// One widget's track in an editor action: the keyframes of one action tag, one list per frame
// kind, built into one engine action (a spawn of one sequence per kind) timed by the action's
// unit time.  The node plays and stops it on its widget and can put the widget into the state
// of any moment of the timeline.
//
// The target widget is not retained: the node holds a handle that expires with the widget, so
// once the widget is gone every operation does what it does without a target.
#include <memory>
#include <vector>

#include <rapidjson/document.h>

#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCObject.h"
#include "engine/base/RefPtr.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"
#include "extensions/widgets/reader/actions/ActionFrame.h"

namespace engine {
class CCNode;
namespace ui {
class Widget;
}

namespace extension {

class ActionNode : public CCObject {
public:
    ActionNode();
    ~ActionNode() override;

    // Puts the target into its state at `time` seconds; true when some list had a frame at
    // or after that time.
    virtual bool updateToTime(float time);
    virtual void playAction();
    virtual void stopAction();
    virtual void initWithDictionary(const rapidjson::Value& record, CCObject* root);
    virtual void initWithBinary(ExportLoader* loader, const ExportNode* node, CCObject* root);
    virtual bool isActionDone();
    // The target as a node; null without a target or once its widget is gone.
    virtual CCNode* getTargetNode();
    // Rebuilds the spawn from the frames (null, changing nothing, without a target).
    virtual CCSpawn* buildAction();
    virtual void runOnTarget();
    // Finds the widget with the node's action tag under `root`.
    virtual void bindTarget(CCObject* root);
    virtual void applyTween(float duration, float progress, ActionFrame* source, ActionFrame* destination);

    void setActionTag(int tag) { m_actionTag = tag; }
    int getActionTag() const { return m_actionTag; }
    // A widget is held by a handle that expires with it; any other object as given.
    void setObject(CCObject* object);
    CCObject* getObject();
    // Stores the unit time and rebuilds the spawn.
    void setUnitTime(float unitTime);
    float getUnitTime() const { return m_unitTime; }
    int getFirstFrameIndex() const;
    int getLastFrameIndex() const;

    // The frames of one kind, in the order read.
    const std::vector<RefPtr<ActionFrame>>& getFrames(int kind) const { return m_frames[kind]; }
    CCSpawn* getSpawn() { return m_spawn; }
    CCSequence* getSequence() { return m_sequence; }
    void addFrame(ActionFrame* frame);

private:
    void clearActions();

    float m_unitTime = 0.1f;
    int m_actionTag = 0;
    std::weak_ptr<ui::Widget*> m_widget;
    CCObject* m_object = nullptr;  // a target that is no widget, not retained
    CCSpawn* m_spawn = nullptr;        // retained
    CCSequence* m_sequence = nullptr;  // retained
    std::vector<RefPtr<ActionFrame>> m_frames[kKeyframeMax];
};

}  // namespace extension
}  // namespace engine
