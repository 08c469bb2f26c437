// Text fields in a running scene on the test context, typed into the way the client types:
// the Linux text bridge installed, a tap on the field through the view, then the bridge's
// scripted source.  The shown text, the password stars and Return ending input are read back
// from the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "extensions/widgets/TextField.h"
#include "tests/support/widgets/WidgetStage.h"

using engine::CCObject;
using engine::CCPoint;
using engine::platform::TextInputBridge;
using engine::ui::TextField;
using engine::ui::TextFieldEventType;

// Named, not anonymous: the unity build shares one anonymous namespace with the other tests.
namespace textfieldgl {

class Events : public CCObject {
public:
    void on(CCObject*, TextFieldEventType event) { seen.push_back(event); }
    std::vector<int> seen;
};

class TextFieldGL : public widgetstest::WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        TextInputBridge::install();
    }
    void TearDown() override {
        TextInputBridge::uninstall();
        engine::CCDirectorCaller::clearDeferredCallbacks();
        WidgetStage::TearDown();
    }
    // An empty-place-holder field centred at (100, y), white text.
    TextField* field(float y) {
        TextField* f = TextField::create();
        f->setPlaceHolder("");
        f->setFontName("Helvetica");
        f->setFontSize(20);
        f->setPosition(CCPoint(100, y));
        f->setTextFieldEventListener(&events_, textfieldeventselector(Events::on));
        group_->addWidget(f);
        return f;
    }
    static void type(const std::string& text) { TextInputBridge::typeText(text.data(), text.size()); }

    Events events_;
};

TEST_F(TextFieldGL, TypedTextIsShownAndReturnEndsInput) {
    TextField* plain = field(100);
    step();
    EXPECT_EQ(litIn(frame(), 0, 80, 200, 40), 0);
    // An empty field has no size to hit: give it a box to tap.
    plain->ignoreContentAdaptWithSize(false);
    plain->setSize(engine::CCSize(160, 30));
    tap(CCPoint(100, 100));
    EXPECT_TRUE(TextInputBridge::isActive());
    type("abc\n");
    step(2);
    EXPECT_STREQ(plain->getStringValue(), "abc");
    EXPECT_FALSE(TextInputBridge::isActive());
    const int lit = litIn(frame(), 0, 80, 200, 40);
    EXPECT_GT(lit, 20);
    EXPECT_EQ(events_.seen, (std::vector<int>{0, 1, 2}));
    // After Return typing reaches the field no more.
    type("zzz");
    step();
    EXPECT_STREQ(plain->getStringValue(), "abc");
    EXPECT_EQ(litIn(frame(), 0, 80, 200, 40), lit);
}

TEST_F(TextFieldGL, PasswordFieldShowsStars) {
    TextField* secret = field(60);
    secret->setPasswordEnabled(true);
    secret->ignoreContentAdaptWithSize(false);
    secret->setSize(engine::CCSize(160, 30));
    TextField* plain = field(140);
    plain->ignoreContentAdaptWithSize(false);
    plain->setSize(engine::CCSize(160, 30));
    step();
    tap(CCPoint(100, 60));
    type("WWWW\n");
    step(2);
    tap(CCPoint(100, 140));
    type("WWWW\n");
    step(2);
    EXPECT_STREQ(secret->getStringValue(), "WWWW");
    EXPECT_EQ(std::string(secret->getTextFieldRenderer()->getShownString()), "****");
    const enginetest::Image& image = frame();
    const int stars = litIn(image, 0, 45, 200, 30);
    const int letters = litIn(image, 0, 125, 200, 30);
    EXPECT_GT(stars, 0);
    // Four stars cover far less than four capital W.
    EXPECT_LT(stars * 2, letters);
}

}  // namespace textfieldgl
