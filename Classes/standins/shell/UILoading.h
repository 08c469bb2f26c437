#pragma once
// Stand-in for the network-wait indicator: shown or hidden, and its time-out count.
// The real class replaces this header; hideLoading stays a no-op when hidden.
#include "Classes/Singleton.h"

class UILoading {
public:
    void showLoading(bool withTimeout, bool connecting) {
        (void)withTimeout;
        (void)connecting;
        m_shown = true;
    }
    void hideLoading() {
        if (!m_shown) return;
        m_shown = false;
        ++m_hideCalls;
    }

    int m_nTimeoutCount = 0;

    // Stand-in only: whether the indicator is up, and how many times a shown one was hidden.
    bool standinIsShown() const { return m_shown; }
    int standinHideCalls() const { return m_hideCalls; }

private:
    bool m_shown = false;
    int m_hideCalls = 0;
};
