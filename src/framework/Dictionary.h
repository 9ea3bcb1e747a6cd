#pragma once
// A map that enumerates its entries in the order they were added, as the
// scripts' and the tools' dictionaries do; what `Utility::DictionarySort`
// reorders. Removing an entry keeps the order of the others.

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vexor {

template <class K, class V>
class Dictionary {
 public:
  using value_type = std::pair<K, V>;

  // Adds a new key; a key already present raises std::invalid_argument.
  void Add(K key, V value) {
    if (index_.count(key)) throw std::invalid_argument("Dictionary.Add: the key is present already");
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
  }
  // The value of a key, added with V's default when new.
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    Add(key, V{});
    return entries_.back().second;
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const { return const_cast<Dictionary*>(this)->Find(key); }
  bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const size_t at = it->second;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    index_.erase(it);
    for (auto& [k, i] : index_)
      if (i > at) --i;
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  int Count() const { return static_cast<int>(entries_.size()); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<value_type> entries_;
  std::unordered_map<K, size_t> index_;
};

}  // namespace Vexor
