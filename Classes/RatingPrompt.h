#pragma once
// The rating prompt: "去给<name>打分吧！" with "下次再评" and "前往好评".  A phone opens the store's
// review page on "前往好评"; this platform opens nothing and starts no process, it only says so
// in the log.
class RatingPrompt {
public:
    RatingPrompt() = delete;
    static void show();
    // What the prompt does with a press.
    static void onButton(int index);
};
