#pragma once
// A hash map that remembers insertion order, keeps every entry at a fixed address for its
// whole life and tolerates removal of any entry during a walk.
//
//  - Lookup is average O(1): chained buckets, a power-of-two table, grown at load factor 1.
//    The hash value is mixed before it picks a bucket, so an identity hash of aligned
//    pointers or small integers spreads well.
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
//
// K needs Hash and Eq; find() and erase() also take any type that Hash and Eq accept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/support/CCAssert.h"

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
        Entry* bucketNext = nullptr;  // chain of the same bucket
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
        if (size_ + 1 > buckets_.size()) grow();
        Entry* e = new Entry(h, std::move(key), std::forward<Args>(args)...);
        Entry*& slot = buckets_[bucketOf(h)];
        e->bucketNext = slot;
        slot = e;
        e->prev = tail_;
        (tail_ != nullptr ? tail_->next : head_) = e;
        tail_ = e;
        ++size_;
        return {e, true};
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
            delete e;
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
            std::fill(buckets_.begin(), buckets_.end(), nullptr);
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
        for (Entry* e = buckets_[bucketOf(h)]; e != nullptr; e = e->bucketNext) {
            if (e->hash == h && eq_(e->key, key)) return e;
        }
        return nullptr;
    }

    void grow() {
        const unsigned bits = buckets_.empty() ? 4 : bucketBits_ + 1;
        std::vector<Entry*> table(size_t{1} << bits, nullptr);
        bucketBits_ = bits;
        for (Entry* e = head_; e != nullptr; e = e->next) {
            if (e->dead) continue;
            Entry*& slot = table[bucketOf(e->hash)];
            e->bucketNext = slot;
            slot = e;
        }
        buckets_.swap(table);
    }

    void unlinkBucket(Entry* e) {
        Entry** link = &buckets_[bucketOf(e->hash)];
        while (*link != e) link = &(*link)->bucketNext;
        *link = e->bucketNext;
        e->bucketNext = nullptr;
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
                delete e;
                --dead_;
            }
            e = next;
        }
    }

    void freeAll() {
        for (Entry* e = head_; e != nullptr;) {
            Entry* next = e->next;
            delete e;
            e = next;
        }
        head_ = tail_ = nullptr;
        std::fill(buckets_.begin(), buckets_.end(), nullptr);
        size_ = 0;
        dead_ = 0;
    }

    std::vector<Entry*> buckets_;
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
