// A script of keyboard and property steps on a text field that holds the keyboard: insertions
// of arbitrary bytes (valid and invalid UTF-8, newlines) through the input-method dispatcher,
// backspaces, maximum-length and password changes, setText and setPlaceHolder, frames.  After
// every step the stored text is valid UTF-8 whenever every text given so far was, a maximum in
// force bounds what setText, setMaxLength and insertion leave, and the password display shows
// one style character per character.  Nothing may crash, hang or leak.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/EAGLView.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "extensions/widgets/TextField.h"
#include "fuzz/widgets/WidgetFuzzCommon.h"
#include "tests/support/widgets/Utf8Check.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace widget_textfield_fuzz {

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(widget_textfield_fuzz)(int*, char***) {
    widgetfuzz::initialise();
    // Attaching shows the keyboard through the engine view.
    engine::EAGLView::createDetached(320, 480);
    return 0;
}

ENGINE_FUZZ_TARGET(widget_textfield_fuzz)(const uint8_t* data, size_t size) {
    widgetfuzz::runOne([&] {
        engine::ui::TextField* field = engine::ui::TextField::create();
        field->onEnter();
        engine::ui::UICCTextField* renderer = field->getTextFieldRenderer();
        engine::CCIMEDispatcher* ime = engine::CCIMEDispatcher::sharedDispatcher();
        bool allValid = true;
        size_t i = 0;
        auto take = [&](size_t count) {
            const size_t n = count < size - i ? count : size - i;
            std::string out(reinterpret_cast<const char*>(data + i), n);
            i += n;
            return out;
        };
        while (i < size) {
            const uint8_t op = data[i++];
            const int before = engine::ui::UICCTextField::calcCharCount(field->getStringValue());
            bool bounded = false;
            switch (op % 10) {
            case 0:
            case 1: {
                if (i >= size) break;
                const std::string bytes = take(data[i++] % 24);
                allValid = allValid && widgetstest::validUtf8(bytes);
                renderer->attachWithIME();
                ime->dispatchInsertText(bytes.data(), static_cast<int>(bytes.size()));
                break;
            }
            case 2:
                renderer->attachWithIME();
                ime->dispatchDeleteBackward();
                break;
            case 3:
                field->setMaxLengthEnabled(op & 0x10);
                break;
            case 4:
                if (i >= size) break;
                field->setMaxLength(static_cast<int>(data[i++] % 40) - 4);
                bounded = true;
                break;
            case 5:
                field->setPasswordEnabled(op & 0x10);
                break;
            case 6: {
                if (i >= size) break;
                const std::string text = take(data[i++] % 32);
                allValid = allValid && widgetstest::validUtf8(text);
                field->setText(text);
                bounded = true;
                break;
            }
            case 7:
                if (i >= size) break;
                field->setPlaceHolder(take(data[i++] % 16));
                break;
            case 8:
                if (i >= size) break;
                field->setPasswordStyleText(take(data[i++] % 3).c_str());
                break;
            default:
                field->update(0);
                break;
            }
            const std::string stored = field->getStringValue();
            const int count = engine::ui::UICCTextField::calcCharCount(stored.c_str());
            if (allValid) check(widgetstest::validUtf8(stored));
            if (field->isMaxLengthEnabled() && field->getMaxLength() >= 0) {
                const int max = field->getMaxLength();
                if (bounded) check(count <= max);
                if (op % 10 <= 1) check(count <= (before > max ? before : max));
            }
            if (bounded && field->isPasswordEnabled() && count > 0) {
                int shownCount = count;
                if (field->isMaxLengthEnabled() && shownCount > field->getMaxLength()) shownCount = field->getMaxLength();
                std::string expected;
                for (int k = 0; k < shownCount; ++k) expected += renderer->getPasswordStyleText();
                check(renderer->getShownString() == expected);
            }
        }
        field->didNotSelectSelf();
        field->onExit();
    });
    return 0;
}

}  // namespace widget_textfield_fuzz
