#pragma once
// A hash map that remembers insertion order, keeps every entry at a fixed address for its
// whole life and tolerates removal of any entry during a walk.
//
//  - Lookup is average O(1): open addressing with linear probing in a power-of-two table
//    of (hash, entry) pairs, grown before it is three quarters full.  A probe compares the
//    stored hashes and reads an entry only when its hash matches, and growth rehashes from
//    the table alone.  The hash value is mixed before it picks a slot, so an identity hash
//    of aligned pointers or small integers spreads well.
//  - Entries form a doubly linked list in insertion order; insert() appends.  To move a key
//    to the end (a replaced value, say), erase it and insert it again: that is safe during a
//    walk, which then meets the new entry at the end.
//  - A walk (walk(), below) may erase any entry, the current one included, insert entries
//    (which the same walk then visits) or clear the map.  While a walk is open, an erased
//    entry leaves the lookup table at once but its storage stays in the order list, marked
//    dead, until the last open walk ends.  (A body that re-inserts every key it meets
//    therefore never reaches the end.)
//  - begin()/end() iterate in order for reading only: nothing may be erased while such a
//    loop runs.
//  - Entries live in blocks owned by the map (each block as large as all earlier ones
//    together, up to kMaxBlockEntries), not in one heap allocation each: an insert rarely
//    calls the allocator, entries inserted together sit together in memory (so growth and
//    walks read memory in order), and an erased entry's slot is reused by a later insert.
//    clear() outside a walk and the destructor give the blocks back.
//
// K needs Hash and Eq; find() and erase() also take any type that Hash and Eq accept.
#include <algorithm>
#include <cstddef>
#include <new>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/support/CCAssert.h"

#include "engine/support/SanitizerBuild.h"
#ifdef ENGINE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
class OrderedHashMap {
public:
    struct Entry {
        const K key;
        V value;

    private:
        friend class OrderedHashMap;
        template <typename... Args>
        Entry(size_t h, K k, Args&&... args)
            : key(std::move(k)), value(std::forward<Args>(args)...), hash(h) {}
        size_t hash;
        Entry* prev = nullptr;        // insertion order
        Entry* next = nullptr;
        bool dead = false;            // erased during a walk, freed when the walks end
    };

    explicit OrderedHashMap(Hash hash = Hash(), Eq eq = Eq())
        : hash_(std::move(hash)), eq_(std::move(eq)) {}
    OrderedHashMap(const OrderedHashMap&) = delete;
    OrderedHashMap& operator=(const OrderedHashMap&) = delete;
    ~OrderedHashMap() {
        CC_ASSERT(walks_ == 0, "OrderedHashMap destroyed during a walk");
        freeAll();
    }

    // Number of live entries.
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The entry's value, or null.
    template <typename Q>
    V* find(const Q& key) {
        Entry* e = lookup(key);
        return e != nullptr ? &e->value : nullptr;
    }
    template <typename Q>
    const V* find(const Q& key) const {
        const Entry* e = lookup(key);
        return e != nullptr ? &e->value : nullptr;
    }
    template <typename Q>
    Entry* findEntry(const Q& key) {
        return lookup(key);
    }
    template <typename Q>
    bool contains(const Q& key) const {
        return find(key) != nullptr;
    }

    // Appends a new entry with the value built from `args`, when the key is absent.  Returns
    // the entry (the existing one when the key was present) and whether it was inserted.
    template <typename... Args>
    std::pair<Entry*, bool> insert(K key, Args&&... args) {
        const size_t h = hash_(key);
        if (Entry* existing = lookupHashed(key, h)) return {existing, false};
        return {append(h, std::move(key), std::forward<Args>(args)...), true};
    }

    // insert() for a key the caller has just looked up and not found: saves the second
    // lookup.
    template <typename... Args>
    Entry* insertAbsent(K key, Args&&... args) {
        const size_t h = hash_(key);
#ifndef NDEBUG
        CC_ASSERT(lookupHashed(key, h) == nullptr, "insertAbsent of a present key");
#endif
        return append(h, std::move(key), std::forward<Args>(args)...);
    }

    // Removes the entry of `key`; false when absent.
    template <typename Q>
    bool erase(const Q& key) {
        Entry* e = lookup(key);
        if (e == nullptr) return false;
        eraseEntry(e);
        return true;
    }

    // Removes an entry of this map; an entry already erased is left alone.
    void eraseEntry(Entry* e) {
        if (e->dead) return;
        unlinkBucket(e);
        --size_;
        if (walks_ > 0) {
            e->dead = true;
            ++dead_;
        } else {
            unlinkOrder(e);
            destroy(e);
        }
    }

    // Removes every entry.  Allowed during a walk.
    void clear() {
        if (walks_ > 0) {
            for (Entry* e = head_; e != nullptr; e = e->next) {
                if (!e->dead) {
                    e->dead = true;
                    ++dead_;
                }
            }
            std::fill(buckets_.begin(), buckets_.end(), Bucket{});
            size_ = 0;
        } else {
            freeAll();
        }
    }

    // The first and last live entries in order, or null.
    Entry* first() { return skipDead(head_); }
    Entry* last() {
        Entry* e = tail_;
        while (e != nullptr && e->dead) e = e->prev;
        return e;
    }
    // The live entry after `e` in order, or null.  `e` may be dead (erased during a walk).
    Entry* nextOf(Entry* e) { return skipDead(e->next); }

    // A walk in insertion order that tolerates changes to the map:
    //     for (auto w = map.walk(); auto* e = w.next();) { ... map.erase(e->key); ... }
    // Leaving the loop (break, return) ends the walk.
    class Walk {
    public:
        explicit Walk(OrderedHashMap& map) : map_(map) { ++map_.walks_; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() {
            if (--map_.walks_ == 0) map_.purgeDead();
        }
        // The next live entry, or null at the end.
        Entry* next() {
            if (finished_) return nullptr;
            current_ = current_ == nullptr ? map_.first() : map_.nextOf(current_);
            if (current_ == nullptr) finished_ = true;
            return current_;
        }

    private:
        OrderedHashMap& map_;
        Entry* current_ = nullptr;
        bool finished_ = false;
    };
    Walk walk() { return Walk(*this); }

    // Read-only iteration in order.
    template <typename E>
    class Iterator {
    public:
        explicit Iterator(E* e) : e_(e) {}
        E& operator*() const { return *e_; }
        E* operator->() const { return e_; }
        Iterator& operator++() {
            e_ = OrderedHashMap::skipDead(e_->next);
            return *this;
        }
        bool operator==(const Iterator& o) const { return e_ == o.e_; }
        bool operator!=(const Iterator& o) const { return e_ != o.e_; }

    private:
        E* e_;
    };
    Iterator<Entry> begin() { return Iterator<Entry>(first()); }
    Iterator<Entry> end() { return Iterator<Entry>(nullptr); }
    Iterator<const Entry> begin() const { return Iterator<const Entry>(skipDead(head_)); }
    Iterator<const Entry> end() const { return Iterator<const Entry>(nullptr); }

private:
    struct Bucket {
        size_t hash = 0;
        Entry* entry = nullptr;  // null: empty slot
    };

    static constexpr size_t kFirstBlockEntries = 2;
    static constexpr size_t kMaxBlockEntries = 1024;

    // Raw room for one entry; a free slot holds the next free one.
    union Slot {
        Slot* nextFree;
        alignas(Entry) unsigned char bytes[sizeof(Entry)];
    };
    // A block: this header, then `capacity` slots.
    struct BlockHeader {
        BlockHeader* older;  // the block allocated before, or null
        size_t capacity;
    };
    static constexpr size_t kSlotsOffset =
        (sizeof(BlockHeader) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);
    static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned entry");
    static Slot* slotsOf(BlockHeader* block) {
        return reinterpret_cast<Slot*>(reinterpret_cast<unsigned char*>(block) + kSlotsOffset);
    }

    template <typename... Args>
    Entry* append(size_t h, K&& key, Args&&... args) {
        if ((size_ + 1) * 4 > buckets_.size() * 3) grow();
        Slot* slot = takeSlot();
        Entry* e;
        try {
            e = ::new (static_cast<void*>(slot)) Entry(h, std::move(key), std::forward<Args>(args)...);
        } catch (...) {
            giveSlot(slot);
            throw;
        }
        place(Bucket{h, e});
        e->prev = tail_;
        (tail_ != nullptr ? tail_->next : head_) = e;
        tail_ = e;
        ++size_;
        return e;
    }

    // A slot for a new entry: a reused one, the next of the newest block, or the first of a
    // new block.
    Slot* takeSlot() {
        if (Slot* slot = freeSlots_) {
            unpoison(slot, 1);
            freeSlots_ = slot->nextFree;
            return slot;
        }
        if (newestBlock_ == nullptr || blockUsed_ == newestBlock_->capacity) {
            const size_t capacity = std::min(std::max(slotCount_, kFirstBlockEntries), kMaxBlockEntries);
            void* raw = ::operator new(kSlotsOffset + capacity * sizeof(Slot));
            newestBlock_ = ::new (raw) BlockHeader{newestBlock_, capacity};
            slotCount_ += capacity;
            blockUsed_ = 0;
            poison(slotsOf(newestBlock_), capacity);
        }
        Slot* slot = slotsOf(newestBlock_) + blockUsed_++;
        unpoison(slot, 1);
        return slot;
    }

    void giveSlot(Slot* slot) {
        slot->nextFree = freeSlots_;
        freeSlots_ = slot;
        poison(slot, 1);
    }

    void destroy(Entry* e) {
        e->~Entry();
        giveSlot(reinterpret_cast<Slot*>(e));
    }

    // Freed slots are poisoned so that the address sanitizer still reports a use of an
    // erased entry.
    static void poison(Slot* slots, size_t n) {
#ifdef ENGINE_ADDRESS_SANITIZER
        ASAN_POISON_MEMORY_REGION(slots, n * sizeof(Slot));
#else
        (void)slots;
        (void)n;
#endif
    }
    static void unpoison(Slot* slots, size_t n) {
#ifdef ENGINE_ADDRESS_SANITIZER
        ASAN_UNPOISON_MEMORY_REGION(slots, n * sizeof(Slot));
#else
        (void)slots;
        (void)n;
#endif
    }

    template <typename E>
    static E* skipDead(E* e) {
        while (e != nullptr && e->dead) e = e->next;
        return e;
    }

    size_t bucketOf(size_t h) const {
        // Fibonacci mixing: the high bits of the product pick the bucket.
        return static_cast<size_t>((static_cast<uint64_t>(h) * 0x9E3779B97F4A7C15ull) >>
                                   (64 - bucketBits_));
    }

    template <typename Q>
    Entry* lookup(const Q& key) const {
        if (size_ == 0) return nullptr;
        return lookupHashed(key, hash_(key));
    }

    template <typename Q>
    Entry* lookupHashed(const Q& key, size_t h) const {
        if (buckets_.empty()) return nullptr;
        // Ends at an empty slot: the table is never full.
        const size_t mask = buckets_.size() - 1;
        for (size_t i = bucketOf(h);; i = (i + 1) & mask) {
            const Bucket& b = buckets_[i];
            if (b.entry == nullptr) return nullptr;
            if (b.hash == h && eq_(b.entry->key, key)) return b.entry;
        }
    }

    // Puts a pair in the first empty slot from its home slot on.
    void place(const Bucket& b) {
        const size_t mask = buckets_.size() - 1;
        size_t i = bucketOf(b.hash);
        while (buckets_[i].entry != nullptr) i = (i + 1) & mask;
        buckets_[i] = b;
    }

    void grow() {
        const unsigned bits = buckets_.empty() ? 3 : bucketBits_ + 1;
        std::vector<Bucket> old(size_t{1} << bits);
        old.swap(buckets_);  // `old` now holds the table being replaced
        bucketBits_ = bits;
        for (const Bucket& b : old) {
            if (b.entry != nullptr) place(b);
        }
    }

    void unlinkBucket(Entry* e) {
        const size_t mask = buckets_.size() - 1;
        size_t hole = bucketOf(e->hash);
        while (buckets_[hole].entry != e) hole = (hole + 1) & mask;
        // Closes the gap: each later pair of the run moves back into the hole when the hole
        // lies between its home slot and where it sits, so every probe still reaches it.
        for (size_t j = (hole + 1) & mask; buckets_[j].entry != nullptr; j = (j + 1) & mask) {
            const size_t home = bucketOf(buckets_[j].hash);
            if (((j - home) & mask) >= ((j - hole) & mask)) {
                buckets_[hole] = buckets_[j];
                hole = j;
            }
        }
        buckets_[hole] = Bucket{};
    }

    void unlinkOrder(Entry* e) {
        (e->prev != nullptr ? e->prev->next : head_) = e->next;
        (e->next != nullptr ? e->next->prev : tail_) = e->prev;
        e->prev = e->next = nullptr;
    }

    void purgeDead() {
        for (Entry* e = head_; dead_ > 0 && e != nullptr;) {
            Entry* next = e->next;
            if (e->dead) {
                unlinkOrder(e);
                destroy(e);
                --dead_;
            }
            e = next;
        }
    }

    void freeAll() {
        for (Entry* e = head_; e != nullptr;) {
            Entry* next = e->next;
            e->~Entry();
            e = next;
        }
        head_ = tail_ = nullptr;
        std::fill(buckets_.begin(), buckets_.end(), Bucket{});
        size_ = 0;
        dead_ = 0;
        freeSlots_ = nullptr;
        while (newestBlock_ != nullptr) {
            BlockHeader* block = newestBlock_;
            newestBlock_ = block->older;
            unpoison(slotsOf(block), block->capacity);
            ::operator delete(block);
        }
        slotCount_ = 0;
        blockUsed_ = 0;
    }

    BlockHeader* newestBlock_ = nullptr;  // blocks chain from the newest to the oldest
    size_t slotCount_ = 0;                // slots in all blocks
    size_t blockUsed_ = 0;                // slots handed out from the newest block
    Slot* freeSlots_ = nullptr;           // erased entries' slots, to reuse first
    std::vector<Bucket> buckets_;
    unsigned bucketBits_ = 0;
    Entry* head_ = nullptr;
    Entry* tail_ = nullptr;
    size_t size_ = 0;
    size_t dead_ = 0;
    unsigned walks_ = 0;
    Hash hash_;
    Eq eq_;
};

}  // namespace engine
