#include "Classes/RatingPrompt.h"

#include <string>

#include "Classes/AppInfo.h"
#include "Classes/PlatformDialogs.h"
#include "engine/support/CCLog.h"

void RatingPrompt::show() {
    // The name goes in by plain substitution: it is data, never a format.
    std::string title = "去给%@打分吧！";
    title.replace(title.find("%@"), 2, AppInfo::displayName());
    PlatformDialogs::current()->showAlert(title, "请给我们五星好评，我们会把游戏做的更好玩！", "下次再评", "前往好评",
                                          &RatingPrompt::onButton);
}

void RatingPrompt::onButton(int index) {
    if (index != 1) return;
    CCLog("rating: store page for id %s is not opened on this platform", AppInfo::storeId().c_str());
}
