#pragma once
// A keyed vector: items in the order they were appended, each with its key, and an index from key to
// position. A key appended twice keeps both items; the index then finds the later one.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class T, class K = std::string>
struct vector_map {
    std::vector<std::pair<T, K>> items;
    std::unordered_map<K, int> index;

    // The new item's position.
    int append(T item, const K& key) {
        items.emplace_back(std::move(item), key);
        const int position = int(items.size()) - 1;
        index[key] = position;
        return position;
    }
    // -1 for a key never appended.
    int find(const K& key) const {
        const auto found = index.find(key);
        return found == index.end() ? -1 : found->second;
    }
    int size() const { return int(items.size()); }
    bool contains(int i) const { return i >= 0 && size_t(i) < items.size(); }
    T& operator[](int i) { return items[size_t(i)].first; }
    const T& operator[](int i) const { return items[size_t(i)].first; }
    const K& key(int i) const { return items[size_t(i)].second; }
    void clear() {
        items.clear();
        index.clear();
    }
};
