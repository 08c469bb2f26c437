/*
 * Joins the engine's text field to a touchable, framed layer. create runs initWithSize, which
 * stores the size, has init build the field and ask for the keyboard, then fits the layer and adds
 * the frame. Later a claimed touch asks for the keyboard again on release, and typed text passes
 * through onTextFieldInsertText, which checks byte counts before the field changes. The field
 * holds the current text; m_text is a copy refreshed by that check, setText and getText.
 */
#include "Classes/framework/uiControl/KeTextFieldTTF.h"

#include <new>

#include "Classes/main/manager/LangMgr.h"
#include "engine/base/CCDirector.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;
using engine::extension::CCScale9Sprite;

KeTextFieldTTF* KeTextFieldTTF::create(const CCSize& size, const char* background) {
    auto* field = new (std::nothrow) KeTextFieldTTF();
    if (field == nullptr) return nullptr;
    if (!field->initWithSize(size, background)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool KeTextFieldTTF::initWithSize(const CCSize& size, const char* background) {
    // Stored before init runs, because init derives the text field's dimensions from m_size.
    m_size = size;
    if (!init()) return false;
    // Replaces the window size that init set; getRect builds the touch rectangle from this value.
    setContentSize(m_size);
    CCScale9Sprite* frame = CCScale9Sprite::createEmpty();
    if (frame != nullptr && background != nullptr && frame->initWithFile(background)) {
        frame->setPreferredSize(m_size);
        frame->setPosition(CCPoint(0, 20));
        addChild(frame, 0);
        m_pBackground = frame;
    } else {
        CCLog("KeTextFieldTTF: no background %s", background != nullptr ? background : "(null)");
    }
    return true;
}

bool KeTextFieldTTF::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    setTouchPriority(0);
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    // The text area is 30 narrower and 10 shorter than the layer: a 400 x 200 layer gets 370 x
    // 190.
    m_pField = CCTextFieldTTF::createWithPlaceHolder(LangMgr::getInstance()->getText(kPlaceholderText).c_str(),
                                                     CCSize(m_size.width - 30, m_size.height - 10),
                                                     kCCTextAlignmentLeft, "Helvetica-Bold", 30);
    if (m_pField == nullptr) return false;
    m_pField->setPosition(CCPoint(0, 10));
    m_pField->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pField->setColor(ccc3(238, 227, 217));
    m_pField->setFontSize(24);
    m_pField->setDelegate(this);
    m_pField->attachWithIME();
    addChild(m_pField, 1);
    return true;
}

void KeTextFieldTTF::onEnter() {
    CCLayer::onEnter();
}

void KeTextFieldTTF::onExit() {
    CCLayer::onExit();
}

void KeTextFieldTTF::registerWithTouchDispatcher() {
    // The final true swallows a claimed touch, so targets later in the priority order do not
    // receive it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

CCRect KeTextFieldTTF::getRect() {
    const CCSize size = getContentSize();
    const CCPoint anchor = getAnchorPoint();
    const CCPoint position = getPosition();
    return CCRect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width, size.height);
}

bool KeTextFieldTTF::ccTouchBegan(CCTouch* touch, CCEvent*) {
    const bool contains = getRect().containsPoint(convertTouchToNodeSpace(touch));
    CCLog("%s", contains ? "contain true" : "contain false");
    return contains;
}

void KeTextFieldTTF::ccTouchEnded(CCTouch*, CCEvent*) {
    if (m_pField != nullptr) m_pField->attachWithIME();
}

// Answering false lets the field insert the text; true refuses it. Lengths are bytes: at 195 bytes
// 5 more fit (200), while at 198 a three-byte UTF-8 character is refused (201).
bool KeTextFieldTTF::onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int length) {
    m_text = sender->getString();
    const int current = static_cast<int>(m_text.size());
    // Return alone always goes through, so it always gives the keyboard up; any other text
    // is refused whole when the field would end above its limit.
    const bool returnKey = length == 1 && text[0] == '\n';
    if (returnKey || (length >= 0 && current + length <= kMaxBytes)) {
        CCLog("可以输入, 当前字符串长度==%d,上限为200", current);
        return false;
    }
    CCLog("禁止输入, 当前字符串长度==%d,上限为200", current);
    return true;
}

void KeTextFieldTTF::setText(const std::string& text) {
    m_text = text;
    if (m_pField != nullptr) m_pField->setString(m_text.c_str());
}

// Reads the field again because the copy made in onTextFieldInsertText predates the insertion
// being judged.
std::string KeTextFieldTTF::getText() {
    if (m_pField != nullptr) m_text = m_pField->getString();
    // The typed text is private: only its length is logged.
    CCLog("发送的留言信息为===textStr== %zu bytes", m_text.size());
    return m_text;
}
