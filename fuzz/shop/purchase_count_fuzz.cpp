// The purchase pop-up's count and buy decision: the bytes choose the record's gold and coin
// prices, the player's gold and coins, the mode and maximum, then a run of step presses, typed
// texts (any bytes, up to 300 of them, confirmed through the platform's quantity alert as the
// player confirms it) and buy presses.  GL-free; the pop-up is made without its scene file.
//
// Checks: no sanitizer report; the count stays within 0 to 999 and within the maximum when one
// applies; a buy goes out (the pop-up closes) only with a count of at least 1 and a balance
// covering the 64-bit total of the record's currency (a free item's total of 0 needs none);
// once the pop-up and the player are gone and the pool drained, a second run of the same input
// leaves the live-object count as it was.
#include "fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/PlatformDialogs.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/Cards/BuyItemInfo.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/support/CCLog.h"
#include "fuzz/FuzzApp.h"

namespace purchase_count_fuzz {

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "purchase_count_fuzz: %s\n", what);
        abort();
    }
}

// The alert the count button opens: its confirm handler kept for the typed text.
class Dialogs : public PlatformDialogs {
public:
    void showAlert(const std::string&, const std::string&, const std::string&, const std::string&,
                   ButtonHandler) override {}
    void showInputAlert(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&, int, InputHandler onButton) override {
        pending = std::move(onButton);
    }
    InputHandler pending;
};

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    // A price or balance: small, near the interesting edges, or huge.
    int64_t amount() {
        switch (byte() % 4) {
            case 0: return 0;
            case 1: return byte();
            case 2: return static_cast<int64_t>(byte()) << 8 | byte();
            default: {
                int64_t value = 0;
                for (int i = 0; i < 8; ++i) value = value << 8 | byte();
                return value;
            }
        }
    }
};

std::string decimal(int64_t value) { return std::to_string(value); }

// count x price, saturated, as the check reads it.
int64_t totalOf(int count, int64_t price) {
    if (count <= 0 || price <= 0) return 0;
    if (price > INT64_MAX / count) return INT64_MAX;
    return price * count;
}

void run(Reader& in) {
    Dialogs dialogs;
    PlatformDialogs::install(&dialogs);
    auto* person = new Person();
    PersonManager::getInstance()->setPerson(person);

    auto* item = new sClient::SaleItemData();
    item->typeID = "40006";
    item->saleId = "31";
    item->name = "聚气丹";
    const int64_t gold = in.amount() % 1000000000000;
    const int64_t coins = in.amount() % 1000000000000;
    item->dollar = decimal(gold);
    item->price = decimal(coins);
    item->saleDollar = item->dollar;
    item->coin = item->price;
    const bool sale = (in.byte() & 1) != 0;
    const int maximum = (in.byte() & 1) != 0 ? -1 : static_cast<int>(in.byte() % 12);
    int64_t balances[2] = {in.amount(), in.amount()};

    BuyItemInfo* buy = BuyItemInfo::create();
    check(buy != nullptr, "no pop-up");
    engine::CCNode* parent = engine::CCNode::create();
    parent->retain();
    parent->addChild(buy);
    buy->setData(item, sale ? 1 : 0, maximum, sale);
    engine::CCNode* button = engine::CCNode::create();
    button->retain();

    for (int step = 0; step < 64 && in.more() && buy->getParent() != nullptr; ++step) {
        person->dollar = decimal(balances[0]);
        person->coin = decimal(balances[1]);
        const uint8_t op = in.byte() % 6;
        if (op < 4) {
            button->setTag(op);
            buy->callBackBtn(button);
        } else if (op == 4) {
            std::string typed;
            const size_t length = (static_cast<size_t>(in.byte()) << 1 | (in.byte() & 1)) % 301;
            for (size_t i = 0; i < length && in.more(); ++i) typed.push_back(static_cast<char>(in.byte()));
            dialogs.pending = nullptr;
            buy->callBackNum(nullptr);
            if (dialogs.pending) dialogs.pending(in.byte() % 2, typed);
        } else {
            const int count = buy->getCount();
            const int64_t unit = gold > 0 ? gold : coins;
            const int64_t balance = gold > 0 ? balances[0] : balances[1];
            buy->callBackBuy(nullptr);
            if (buy->getParent() == nullptr) {
                check(count >= 1, "a purchase of no pieces went out");
                // A free item costs nothing whatever the purse says.
                const int64_t total = totalOf(count, unit);
                check(total == 0 || total <= balance, "a purchase the balance does not cover went out");
            }
        }
        check(buy->getCount() >= 0 && buy->getCount() <= BuyItemInfo::kMaxCount, "a count outside 0 to 999");
        if (maximum >= 1) check(buy->getCount() <= maximum, "a count above the maximum");
        if ((in.byte() & 7) == 0) balances[in.byte() & 1] = in.amount();
    }

    parent->removeAllChildrenWithCleanup(true);
    parent->release();
    button->release();
    item->release();
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
    PlatformDialogs::install(nullptr);
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(purchase_count_fuzz)(int*, char***) {
    static engine::DiscardLogSink quiet;
    engine::setLogSink(&quiet);
    // One run that touches every path once, so the singletons it makes exist before the
    // live-object counts are compared.
    static const uint8_t warmUp[] = {1, 9, 0, 1, 1, 1, 1, 1, 1, 0, 1, 2, 1, 3, 1, 4, 2, 0x31, 1, 0, 5, 0, 5, 0};
    // A purchase for gold that goes out (the analytics facade keeps what its first report makes).
    static const uint8_t goldPurchase[] = {1, 9, 0, 0, 1, 1, 200, 0, 5, 1};
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCDirector::sharedDirector();
    Reader in(warmUp, sizeof warmUp);
    run(in);
    Reader bought(goldPurchase, sizeof goldPurchase);
    run(bought);
    // The toast node is made by the first toast and kept for the run.
    MessageBoxManager::getInstance()->toast("");
    engine::CCPoolManager::purgePoolManager();
    return 0;
}

ENGINE_FUZZ_TARGET(purchase_count_fuzz)(const uint8_t* data, size_t size) {
    // The input runs twice and only the second run's count is compared: the first may make the
    // shared objects a path makes once for the run (a toast's node, the analytics' records).
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCDirector::sharedDirector();
    Reader first(data, size);
    run(first);
    engine::CCPoolManager::purgePoolManager();
    const int64_t before = engine::CCObject::liveObjectCount();
    engine::CCPoolManager::sharedPoolManager()->push();
    Reader in(data, size);
    run(in);
    engine::CCPoolManager::purgePoolManager();
    const int64_t after = engine::CCObject::liveObjectCount();
    if (after != before) {
        fprintf(stderr, "purchase_count_fuzz: %lld live objects before, %lld after\n", static_cast<long long>(before),
                static_cast<long long>(after));
        abort();
    }
    return 0;
}

}  // namespace purchase_count_fuzz
