#pragma once
// A list that behaves like the platform's generic List<T> (the corefx List<T> that Mono ships) in
// everything a serialized stream shows of it: its backing array (`_items`, whose length is the
// capacity: 0, then 4, then doubling), its count (`_size`) and its modification counter
// (`_version`, raised by every Add, Insert, RemoveAt, Remove that removes, Clear and indexed set).
// Like List<T>, removing does not clear the freed slots of a list of plain values (enumerations,
// numbers); for lists of records (class instances in .NET) freed slots become empty, which the
// stream shows as null. So a list built here by a sequence of calls writes the same bytes as a
// .NET List<T> built by the same calls.
//
// Element access through a reference (list[i].tier += 1) does not count as a modification, as
// changing a field of a class instance held in a .NET list does not.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace eng {

// Whether the .NET counterpart of T is a reference type (or contains one), so that List<T> clears
// freed slots. Enumerations and arithmetic types are plain values; specialise for value structs.
template <class T>
struct NetListClearsSlots : std::bool_constant<!std::is_enum_v<T> && !std::is_arithmetic_v<T>> {};

template <class T>
class NetList {
    static constexpr bool kClears = NetListClearsSlots<T>::value;

public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    NetList() = default;
    // new List<T>(capacity)
    explicit NetList(int32_t initialCapacity) : capacity(std::max(initialCapacity, 0)) {
        if constexpr (!kClears) slots.resize(size_t(capacity));
    }
    NetList(std::initializer_list<T> items) {
        for (auto& x : items) Add(x);
    }
    // The state a stream records: the elements, the capacity and the counter. For lists of plain
    // values `slots` is the whole backing array (capacity entries, stale ones beyond the count
    // included); for lists of records it is just the elements, as the other slots are empty.
    static NetList FromSlots(std::vector<T> slots, int32_t size, int32_t capacity, int32_t version) {
        if (size < 0 || size > capacity) throw std::out_of_range("NetList: size exceeds capacity");
        if (slots.size() != size_t(kClears ? size : capacity)) throw std::out_of_range("NetList: wrong slot count");
        NetList l;
        l.slots = std::move(slots);
        l.count = size;
        l.capacity = capacity;
        l.version = version;
        return l;
    }

    void Add(const T& item) {
        if (count == capacity) Grow(count + 1);
        if constexpr (kClears) slots.push_back(item);
        else slots[size_t(count)] = item;
        ++count;
        ++version;
    }
    void push_back(const T& item) { Add(item); }

    void Insert(int32_t index, const T& item) {
        if (index < 0 || index > count) throw std::out_of_range("NetList::Insert");
        if (count == capacity) Grow(count + 1);
        if constexpr (kClears) {
            slots.insert(slots.begin() + index, item);
        } else {
            std::move_backward(slots.begin() + index, slots.begin() + count, slots.begin() + count + 1);
            slots[size_t(index)] = item;
        }
        ++count;
        ++version;
    }

    void RemoveAt(int32_t index) {
        if (index < 0 || index >= count) throw std::out_of_range("NetList::RemoveAt");
        if constexpr (kClears) slots.erase(slots.begin() + index);
        else std::move(slots.begin() + index + 1, slots.begin() + count, slots.begin() + index);
        --count;
        ++version;
    }
    iterator erase(const_iterator it) {
        auto index = int32_t(it - slots.cbegin());
        RemoveAt(index);
        return slots.begin() + index;
    }

    // Removes the first element equal to item; false (and no modification) when there is none.
    bool Remove(const T& item) {
        int32_t i = IndexOf(item);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }

    void Clear() {
        if constexpr (kClears) slots.clear();
        count = 0;
        ++version;
    }
    void clear() { Clear(); }

    // list[i] = value
    void Set(int32_t index, const T& item) {
        At(index) = item;
        ++version;
    }

    int32_t IndexOf(const T& item) const {
        for (int32_t i = 0; i < count; ++i)
            if (slots[size_t(i)] == item) return i;
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    T& At(int32_t index) {
        if (index < 0 || index >= count) throw std::out_of_range("NetList::At");
        return slots[size_t(index)];
    }
    const T& At(int32_t index) const {
        if (index < 0 || index >= count) throw std::out_of_range("NetList::At");
        return slots[size_t(index)];
    }
    T& operator[](size_t index) { return At(int32_t(index)); }
    const T& operator[](size_t index) const { return At(int32_t(index)); }
    T& front() { return At(0); }
    T& back() { return At(count - 1); }

    size_t size() const { return size_t(count); }
    bool empty() const { return count == 0; }
    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }
    int32_t Version() const { return version; }
    // Slot i of the backing array (i < Capacity()); nullopt for the empty slots of record lists.
    std::optional<T> Slot(int32_t i) const {
        if (i < count || !kClears) return slots[size_t(i)];
        return std::nullopt;
    }

    iterator begin() { return slots.begin(); }
    iterator end() { return slots.begin() + count; }
    const_iterator begin() const { return slots.begin(); }
    const_iterator end() const { return slots.begin() + count; }

    // Equal elements (capacity and counter are not compared).
    bool operator==(const NetList& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    std::vector<T> slots;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t version = 0;

    // List<T>.EnsureCapacity: 4 when empty, else double, at least min. The new array holds the
    // elements and default values beyond them (stale values do not survive a growth).
    void Grow(int32_t min) {
        int64_t c = capacity == 0 ? 4 : int64_t(capacity) * 2;
        constexpr int64_t kMaxArrayLength = 0x7FEFFFFF;
        if (c > kMaxArrayLength) c = kMaxArrayLength;
        if (c < min) c = min;
        if constexpr (!kClears) {
            std::vector<T> bigger(static_cast<size_t>(c));
            std::copy(slots.begin(), slots.begin() + count, bigger.begin());
            slots = std::move(bigger);
        }
        capacity = int32_t(c);
    }
};

}  // namespace eng
