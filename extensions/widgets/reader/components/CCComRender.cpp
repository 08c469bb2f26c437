/*
 * Builds one drawable node from an editor record and shows it under the component's owner.
 * serialize reads the record, resolves its file names, then picks a builder by resource type,
 * class name and file extension; the result goes to setNode, which holds a reference to it.
 * onEnter and onExit then add that node to the owner and take it away again. A node is therefore
 * expected before onEnter, which adds nothing when there is none. Armatures and widget files have
 * helpers of their own, because each comes in a JSON and a binary form.
 */
#include "extensions/widgets/reader/components/CCComRender.h"

#include <cctype>
#include <cstring>

#include "engine/base/CCNode.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/tilemap/CCTMXTiledMap.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"
#include "extensions/widgets/TouchGroup.h"
#include "extensions/widgets/Widget.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/components/SerializeData.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kComRenderRecord("CCComRender", &CCComRender::createInstance);
constexpr int kRenderFileDataChild = 4;
constexpr int kMovementChild = 6;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// From the last "." on, upper-cased; the whole path when it has no ".".
std::string upperExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    // "ui/hero.ExportJson" gives ".EXPORTJSON", so the comparisons in serialize do not depend on
    // the case of the extension.
    std::string extension = dot == std::string::npos ? path : path.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

// The full path of a record's file name; false (logged) for an unsafe one.  An absent or
// empty name gives true and "".
bool resolve(bool present, const std::string& name, const char* key, std::string* full) {
    full->clear();
    // A missing name is no error here: the path stays "" and the extension tests in serialize
    // decide what becomes of it.
    if (!present || name.empty()) return true;
    *full = components::safeFullPath(name, "CCComRender", key);
    return !full->empty();
}

void playStartingMovement(CCArmature* armature, const std::string& movement) {
    if (movement.empty()) return;
    if (CCArmatureAnimation* animation = armature->getAnimation()) {
        animation->play(movement.c_str(), -1, -1, -1, 10000);
    }
}

CCArmature* makeArmature(const std::string& filePath, const char* name, const std::string& movement) {
    // The file has to be registered first, because CCArmature::create finds its data by name in
    // this shared manager.
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(filePath.c_str());
    CCArmature* armature = CCArmature::create(name);
    if (armature != nullptr) playStartingMovement(armature, movement);
    return armature;
}

CCNode* armatureFromJson(const std::string& filePath, const std::string& movement) {
    rapidjson::Document document;
    // This parse serves only to learn the armature's name; the manager is given the path and not
    // the parsed document.
    if (!CCComRender::readJson(filePath.c_str(), document)) {
        CCLog("read json file[%s] error!\n", filePath.c_str());
        return nullptr;
    }
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    const rapidjson::Value& first = d.getSubDictionaryAt(document, "armature_data", 0);
    const char* name = d.getStringValue(first, "name");
    if (name == nullptr) return nullptr;
    return makeArmature(filePath, name, movement);
}

CCNode* armatureFromBinary(const std::string& filePath, const std::string& movement) {
    const std::string bytes = components::readWholeFile(filePath, "rb");
    // Both the bytes and the loader live until the function returns, so the node and name pointers
    // taken below stay usable throughout the search.
    if (bytes.empty()) return nullptr;
    ExportLoader loader;
    if (!loader.ReadBinaryBuffer(bytes.data(), bytes.size())) return nullptr;
    const ExportNode* root = loader.GetRootExportNode();
    if (root->GetType(&loader) != 3) return nullptr;
    const int count = root->GetChildNum(&loader);
    const ExportNode* children = root->GetChildArray(&loader);
    // Looks for the first "armature_data" child that has an element, and in its first element for
    // a "name" field. An empty name, or one no armature can be made from, does not end the search:
    // the loops go on to the next candidate.
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(children[i].GetName(&loader), "armature_data") != 0) continue;
        if (children[i].GetChildNum(&loader) < 1) continue;
        const ExportNode& element = children[i].GetChildArray(&loader)[0];
        const int fields = element.GetChildNum(&loader);
        const ExportNode* members = element.GetChildArray(&loader);
        for (int k = 0; k < fields; ++k) {
            if (std::strcmp(members[k].GetName(&loader), "name") != 0) continue;
            const char* name = members[k].GetValue(&loader);
            if (name[0] == '\0') continue;
            if (CCNode* armature = makeArmature(filePath, name, movement)) return armature;
        }
    }
    return nullptr;
}

CCNode* widgetsInHost(const std::string& filePath, bool binary) {
    ui::TouchGroup* host = ui::TouchGroup::create();
    GUIReader* reader = GUIReader::getInstance();
    ui::Widget* widget =
        binary ? reader->widgetFromBinaryFile(filePath.c_str()) : reader->widgetFromJsonFile(filePath.c_str());
    // The host is returned even when the reader gives no widget, so serialize then keeps an empty
    // layer and reports success.
    if (widget != nullptr) host->addWidget(widget);
    return host;
}

}  // namespace

CCComRender::CCComRender() { setName("CCComRender"); }

CCComRender::~CCComRender() {
    // Gives up only this component's reference; an owner that still has the node as a child keeps
    // its own.
    if (m_pRender != nullptr) m_pRender->release();
}

CCComRender* CCComRender::create() {
    CCComRender* component = new CCComRender();
    component->autorelease();
    return component;
}

CCObject* CCComRender::createInstance() { return create(); }

void CCComRender::onEnter() {
    if (m_pOwner != nullptr && m_pRender != nullptr) m_pOwner->addChild(m_pRender);
}

void CCComRender::onExit() {
    // The node survives the removal through the reference taken in setNode, so a later onEnter can
    // add it again.
    if (m_pOwner != nullptr && m_pRender != nullptr) m_pOwner->removeChild(m_pRender, true);
}

CCNode* CCComRender::getNode() { return m_pRender; }

void CCComRender::setNode(CCNode* node) {
    // Retaining before releasing matters when the same node is passed again: the other order could
    // destroy it between the two steps.
    if (node != nullptr) node->retain();
    if (m_pRender != nullptr) m_pRender->release();
    m_pRender = node;
}

bool CCComRender::readJson(const char* fileName, rapidjson::Document& document) {
    if (fileName == nullptr) return false;
    const std::string text = components::readWholeFile(fileName, "r");
    // An unreadable file and an empty one look the same here, and neither reaches the parser.
    if (text.empty()) return false;
    return DictionaryHelper::parse(document, text.data(), text.size());
}

bool CCComRender::serialize(void* record) {
    const auto* data = static_cast<const SerializeData*>(record);
    if (data == nullptr || data->empty()) return false;
    const components::ComponentRecord read = components::readRecord(*data, kRenderFileDataChild);
    // A JSON record may lack either "path" or "plistFile", but not both. The binary form sets all
    // these flags, so it passes this test whatever its texts are. A record refused here leaves the
    // component's name unchanged, while one that fails further down has already renamed it.
    if (!read.hasClassName || !read.hasFileData || (!read.hasPath && !read.hasPlist)) return false;
    setName(components::componentName(read).c_str());

    std::string filePath;
    std::string plistPath;
    if (!resolve(read.hasPath, read.path, "path", &filePath)) return false;
    if (!resolve(read.hasPlist, read.plist, "plistFile", &plistPath)) return false;
    std::string movement;
    // The movement name is optional in both forms. The JSON lookup can give null, which must not
    // be assigned to a string; the binary lookup gives "" for a missing child, and an empty
    // movement starts nothing.
    if (data->value != nullptr) {
        if (const char* name = DictionaryHelper::getInstance()->getStringValue(*data->value, "selectedactionname")) {
            movement = name;
        }
    } else {
        movement = data->childText(kMovementChild);
    }

    const std::string& kind = read.className;
    CCNode* node = nullptr;
    if (read.resourceType == 0) {
        // These tests are case-sensitive and match anywhere in the path, unlike the armature and
        // widget branch, which compares the upper-cased ending.
        if (kind == "CCSprite" && (contains(filePath, ".png") || contains(filePath, ".pvr.ccz"))) {
            node = CCSprite::create(filePath.c_str());
        } else if (kind == "CCTMXTiledMap" && contains(filePath, ".tmx")) {
            node = CCTMXTiledMap::create(filePath.c_str());
        } else if (kind == "CCParticleSystemQuad" && contains(filePath, ".plist")) {
            CCParticleSystemQuad* particles = CCParticleSystemQuad::create(filePath.c_str());
            if (particles != nullptr) particles->setPosition(CCPoint(0, 0));
            node = particles;
        } else if (kind == "CCArmature" || kind == "GUIComponent") {
            const std::string extension = upperExtension(filePath);
            const bool json = extension == ".JSON" || extension == ".EXPORTJSON";
            const bool binary = extension == ".CSB";
            if (json || binary) {
                if (kind == "CCArmature") {
                    node = json ? armatureFromJson(filePath, movement) : armatureFromBinary(filePath, movement);
                } else {
                    node = widgetsInHost(filePath, binary);
                }
            }
        }
    } else if (read.resourceType == 1 && kind == "CCSprite") {
        // The texture is expected beside the sheet under the same base name: "ui/icons.plist" is
        // cut at ".plist" and becomes "ui/icons.png". The frames must be in the cache before the
        // sprite is created from a frame name.
        const size_t at = plistPath.find(".plist");
        if (at == std::string::npos) return false;
        const std::string texturePath = plistPath.substr(0, at) + ".png";
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFileAndTexture(plistPath.c_str(),
                                                                                       texturePath.c_str());
        node = CCSprite::createWithSpriteFrameName(filePath.c_str());
    }
    // Reached with null for an unknown class, an unsupported extension, another resource type or a
    // builder that failed. Leaving before setNode keeps the node of an earlier record in place.
    if (node == nullptr) return false;
    // A second record replaces the node the first one built.
    setNode(node);
    return true;
}

}  // namespace extension
}  // namespace engine
