/*
 * Records what an edit box asks of its platform editor, and what it tells its listener, as lines
 * of text a test can compare. While a factory scope lives, each box that asks the factory for an
 * editor gets a recording one, and all of those write into the scope's single journal, so calls
 * from several boxes appear in the order they happened. The editor has no behaviour of its own:
 * its answers to the box come from public fields that the test sets. The listener keeps a separate
 * list of events.
 */
#pragma once
// Edit box test pieces: an editor that writes down every call the box forwards, the factory
// scope that makes new boxes use it, and a listener that records the editing notifications.
#include <cstdio>
#include <string>
#include <vector>

#include "extensions/editbox/CCEditBox.h"
#include "extensions/editbox/CCEditBoxImpl.h"

namespace controlstest {

class RecordingEditBoxImpl : public engine::extension::CCEditBoxImpl {
public:
    // The journal is borrowed, so it must outlive this editor. A null journal is accepted and
    // turns recording off.
    explicit RecordingEditBoxImpl(engine::extension::CCEditBox* box, std::vector<std::string>* journal)
        : CCEditBoxImpl(box), journal_(journal) {}

    // The comma operator writes the line first and then yields true, so initialisation is reported
    // as successful whatever the size.
    bool initWithSize(const engine::CCSize& s) override { return log("initWithSize " + size(s)), true; }
    void setFont(const char* name, int fontSize) override {
        // A null name is spelled out because a std::string cannot be built from a null pointer.
        log("setFont " + std::string(name != nullptr ? name : "(null)") + " " + std::to_string(fontSize));
    }
    void setFontColor(const engine::ccColor3B& c) override { log("setFontColor " + color(c)); }
    void setPlaceholderFont(const char* name, int fontSize) override {
        log("setPlaceholderFont " + std::string(name != nullptr ? name : "(null)") + " " + std::to_string(fontSize));
    }
    void setPlaceholderFontColor(const engine::ccColor3B& c) override { log("setPlaceholderFontColor " + color(c)); }
    void setInputMode(int v) override { log("setInputMode " + std::to_string(v)); }
    void setInputFlag(int v) override { log("setInputFlag " + std::to_string(v)); }
    void setMaxLength(int v) override {
        // Kept as well as logged, so getMaxLength answers with the last limit set, or -1 before
        // the first.
        maxLength = v;
        log("setMaxLength " + std::to_string(v));
    }
    int getMaxLength() override { return maxLength; }
    void setReturnType(int v) override { log("setReturnType " + std::to_string(v)); }
    // Opening or closing the keyboard does not change this answer; the test sets the field itself.
    bool isEditing() override { return editing; }
    void setText(const char* text) override { log("setText " + std::string(text)); }
    // Answers with the test's pointer, not with what setText received. It is null until set, and
    // the test must keep the string alive while the box may ask.
    const char* getText() override { return textAnswer; }
    void setPlaceHolder(const char* text) override { log("setPlaceHolder " + std::string(text)); }
    void doAnimationWhenKeyboardMove(float duration, float distance) override {
        log("move " + number(duration) + " " + number(distance));
    }
    void openKeyboard() override { log("openKeyboard"); }
    void closeKeyboard() override { log("closeKeyboard"); }
    void setPosition(const engine::CCPoint& p) override { log("setPosition " + number(p.x) + "," + number(p.y)); }
    void setVisible(bool visible) override { log(std::string("setVisible ") + (visible ? "1" : "0")); }
    void setContentSize(const engine::CCSize& s) override { log("setContentSize " + size(s)); }
    void setAnchorPoint(const engine::CCPoint& p) override { log("setAnchorPoint " + number(p.x) + "," + number(p.y)); }
    void visit() override { log("visit"); }
    void onEnter() override { log("onEnter"); }

    const char* textAnswer = nullptr;
    bool editing = false;
    int maxLength = -1;

    static std::string number(float v) {
        char buffer[32];
        // %g drops trailing zeros, so 44.0f becomes "44" and 0.5f becomes "0.5". It keeps six
        // significant digits, so 1234567 becomes "1.23457e+06".
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
        return buffer;
    }

private:
    void log(const std::string& line) {
        if (journal_ != nullptr) journal_->push_back(line);
    }
    // A size of 100 by 44.5 reads "100x44.5".
    static std::string size(const engine::CCSize& s) { return number(s.width) + "x" + number(s.height); }
    static std::string color(const engine::ccColor3B& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    std::vector<std::string>* journal_;
};

// New boxes get a RecordingEditBoxImpl writing into `journal` while the scope lives.
class ScopedRecordingEditBoxes {
public:
    // Setting the factory hands back the one it replaces, which is kept for the destructor. The
    // lambda copies the journal pointer, so the journal must outlive the boxes made here, even
    // those that outlive the scope.
    explicit ScopedRecordingEditBoxes(std::vector<std::string>* journal)
        : previous_(engine::extension::setEditBoxImplFactory([journal](engine::extension::CCEditBox* box) {
              return new RecordingEditBoxImpl(box, journal);
          })) {}
    // Scopes that nest must end in reverse order, or an older factory is put back over a newer
    // one.
    ~ScopedRecordingEditBoxes() { engine::extension::setEditBoxImplFactory(std::move(previous_)); }
    ScopedRecordingEditBoxes(const ScopedRecordingEditBoxes&) = delete;
    ScopedRecordingEditBoxes& operator=(const ScopedRecordingEditBoxes&) = delete;

private:
    engine::extension::EditBoxImplFactory previous_;
};

// Writes "began", "changed TEXT", "ended" and "return" into its journal.
class RecordingEditBoxListener : public engine::extension::CCEditBoxListener {
public:
    void onEditingBegan(engine::extension::CCEditBox*) override { events.push_back("began"); }
    void onEditingEnded(engine::extension::CCEditBox*) override { events.push_back("ended"); }
    // The new text follows the word and a space, so clearing the box gives "changed " with nothing
    // after the space.
    void onTextChanged(engine::extension::CCEditBox*, const std::string& text) override {
        events.push_back("changed " + text);
    }
    void onReturn(engine::extension::CCEditBox*) override { events.push_back("return"); }
    std::vector<std::string> events;
};

}  // namespace controlstest
