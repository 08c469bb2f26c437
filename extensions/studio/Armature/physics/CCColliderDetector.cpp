/*
 * Keeps a transformed copy of a display's contour vertices. Adding a contour creates a body with
 * one zeroed vertex per contour vertex, and updateTransform later overwrites these in place,
 * starting from the unchanged originals each time so that rounding errors do not build up over
 * frames. Results are written only while the detector is active, and it starts inactive. The
 * detector owns its bodies, while the bone is a plain pointer.
 */
#include "extensions/studio/Armature/physics/CCColliderDetector.h"

namespace engine {
namespace extension {

ColliderBody::ColliderBody(CCContourData* contourData)
    : m_pCalculatedVertexList(engine::CCArray::create()), m_pContourData(contourData) {
    m_pCalculatedVertexList->retain();
    if (m_pContourData) m_pContourData->retain();
}

ColliderBody::~ColliderBody() {
    if (m_pCalculatedVertexList) m_pCalculatedVertexList->release();
    if (m_pContourData) m_pContourData->release();
}

CCColliderDetector* CCColliderDetector::create(CCBone* bone) {
    auto* detector = new CCColliderDetector();
    if (detector->init(bone)) {
        detector->autorelease();
        return detector;
    }
    delete detector;
    return nullptr;
}

CCColliderDetector::~CCColliderDetector() {
    if (m_pColliderBodyList) {
        m_pColliderBodyList->removeAllObjects();
        m_pColliderBodyList->release();
    }
}

bool CCColliderDetector::init() {
    // A repeated init drops the bodies collected so far and starts again with an empty list.
    if (m_pColliderBodyList) m_pColliderBodyList->release();
    m_pColliderBodyList = engine::CCArray::create();
    m_pColliderBodyList->retain();
    return true;
}

bool CCColliderDetector::init(CCBone* bone) {
    init();
    setBone(bone);
    return true;
}

void CCColliderDetector::addContourData(CCContourData* contourData) {
    auto* body = new ColliderBody(contourData);
    m_pColliderBodyList->addObject(body);
    // The list now holds its own reference, so the creating one is given back; the body stays
    // valid for the lines below because the list keeps it.
    body->release();

    if (contourData == nullptr) return;
    engine::CCArray* calculated = body->getCalculatedVertexList();
    for (unsigned int i = 0; i < contourData->vertexList.count(); ++i) {
        // Allocating the targets here lets updateTransform pair them with the contour by index and
        // create nothing per frame.
        auto* vertex = new CCContourVertex2(0, 0);
        calculated->addObject(vertex);
        vertex->release();
    }
}

void CCColliderDetector::addContourDataList(engine::CCArray* contourDataList) {
    if (contourDataList == nullptr) return;
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(contourDataList, object) {
        addContourData(static_cast<CCContourData*>(object));
    }
}

void CCColliderDetector::setActive(bool active) {
    if (m_bActive == active) return;
    m_bActive = active;
}

void CCColliderDetector::updateTransform(const engine::CCAffineTransform& t) {
    // While inactive, the vertices keep their last computed values, and switching the detector on
    // does not refresh them until the next call.
    if (!m_bActive) return;
    if (m_pColliderBodyList == nullptr || m_pColliderBodyList->count() == 0) return;

    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pColliderBodyList, object) {
        auto* body = static_cast<ColliderBody*>(object);
        CCContourData* contour = body->getContourData();
        if (contour == nullptr) continue;
        engine::CCArray* calculated = body->getCalculatedVertexList();
        const unsigned int count = contour->vertexList.count();
        // Both counts bound the loop, so vertices added to the contour after its body was made
        // have no target and are skipped.
        for (unsigned int i = 0; i < count && i < calculated->count(); ++i) {
            auto* source = static_cast<CCContourVertex2*>(contour->vertexList.objectAtIndex(i));
            auto* target = static_cast<CCContourVertex2*>(calculated->objectAtIndex(i));
            // A contour vertex (1, 2) under a scale of 2 and a move by (10, 0) becomes (12, 4).
            const engine::CCPoint p =
                engine::CCPointApplyAffineTransform(engine::CCPoint(source->x, source->y), t);
            target->x = p.x;
            target->y = p.y;
        }
    }
}

}  // namespace extension
}  // namespace engine
