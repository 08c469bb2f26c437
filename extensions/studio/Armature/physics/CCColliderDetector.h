#pragma once
// Collision contours that follow an animated sprite display: one body per contour of the
// display's sub-texture, whose calculated vertices are the contour's vertices under the
// display's current transform.  No collision test is made here; the job is keeping the
// transformed vertex lists current while the display is the bone's current one.
#include "engine/base/CCArray.h"
#include "engine/base/CCObject.h"
#include "engine/math/CCAffineTransform.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

class CCBone;

class ColliderBody : public engine::CCObject {
public:
    // Retains the contour (null allowed) and starts with an empty vertex list.
    explicit ColliderBody(CCContourData* contourData);
    ~ColliderBody() override;
    ColliderBody(const ColliderBody&) = delete;
    ColliderBody& operator=(const ColliderBody&) = delete;

    // One CCContourVertex2 per contour vertex: the transformed positions.
    virtual engine::CCArray* getCalculatedVertexList() { return m_pCalculatedVertexList; }
    CCContourData* getContourData() { return m_pContourData; }

private:
    engine::CCArray* m_pCalculatedVertexList;
    CCContourData* m_pContourData;
};

class CCColliderDetector : public engine::CCObject {
public:
    // A detector for the bone after init, autoreleased.
    static CCColliderDetector* create(CCBone* bone);

    CCColliderDetector() = default;
    ~CCColliderDetector() override;
    CCColliderDetector(const CCColliderDetector&) = delete;
    CCColliderDetector& operator=(const CCColliderDetector&) = delete;

    // Makes the empty body list; true.
    virtual bool init();
    // init(), then the bone (not retained); true.
    virtual bool init(CCBone* bone);
    virtual CCBone* getBone() { return m_pBone; }
    virtual void setBone(CCBone* bone) { m_pBone = bone; }

    // Appends a body for the contour, its calculated vertices all at (0, 0).
    void addContourData(CCContourData* contourData);
    // addContourData for each contour in order; nothing for null.
    void addContourDataList(engine::CCArray* contourDataList);
    void setActive(bool active);
    bool getActive() const { return m_bActive; }
    engine::CCArray* getColliderBodyList() { return m_pColliderBodyList; }
    // While active, recomputes every calculated vertex as its contour vertex under `t`.
    void updateTransform(const engine::CCAffineTransform& t);

private:
    engine::CCArray* m_pColliderBodyList = nullptr;
    CCBone* m_pBone = nullptr;
    bool m_bActive = false;
};

}  // namespace extension
}  // namespace engine
