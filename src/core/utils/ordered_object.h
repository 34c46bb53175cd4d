#pragma once
#include <algorithm>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// The object type of our Json: members kept in insertion order, looked up by a linear scan
// (objects here are small). Keys are stored non-const so that growing the member vector moves
// the members; with const keys every growth deep-copied all members parsed so far, which doubled
// the parse time of large replies.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class IgnoredAllocator = std::allocator<std::pair<const Key, T>>>
struct OrderedObject : std::vector<std::pair<Key, T>>
{
    using Container = std::vector<std::pair<Key, T>>;
    using key_type = Key;
    using mapped_type = T;
    using key_compare = std::equal_to<>;
    using value_type = typename Container::value_type;
    using size_type = typename Container::size_type;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;

    template <class K>
    static constexpr bool isKey = requires(const Key &a, const K &b) {
        { a == b } -> std::convertible_to<bool>;
    };

    OrderedObject() = default;
    template <class It>
    OrderedObject(It first, It last) : Container(first, last)
    {
    }
    OrderedObject(std::initializer_list<value_type> init) : Container(init) {}

    template <class K>
        requires isKey<K>
    iterator find(const K &key)
    {
        return std::find_if(this->begin(), this->end(), [&](const value_type &m) { return m.first == key; });
    }
    template <class K>
        requires isKey<K>
    const_iterator find(const K &key) const
    {
        return std::find_if(this->begin(), this->end(), [&](const value_type &m) { return m.first == key; });
    }
    template <class K>
        requires isKey<K>
    size_type count(const K &key) const
    {
        return find(key) == this->end() ? 0 : 1;
    }

    template <class K>
        requires isKey<K>
    std::pair<iterator, bool> emplace(K &&key, T &&value)
    {
        if (auto it = find(key); it != this->end())
            return {it, false};
        Container::emplace_back(std::forward<K>(key), std::move(value));
        return {std::prev(this->end()), true};
    }

    template <class K>
        requires isKey<K>
    T &operator[](K &&key)
    {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <class K>
        requires isKey<K>
    const T &operator[](const K &key) const
    {
        return at(key);
    }

    template <class K>
        requires isKey<K>
    T &at(const K &key)
    {
        if (auto it = find(key); it != this->end())
            return it->second;
        throw std::out_of_range("key not found");
    }
    template <class K>
        requires isKey<K>
    const T &at(const K &key) const
    {
        if (auto it = find(key); it != this->end())
            return it->second;
        throw std::out_of_range("key not found");
    }

    using Container::erase;
    template <class K>
        requires isKey<K>
    size_type erase(const K &key)
    {
        auto it = find(key);
        if (it == this->end())
            return 0;
        Container::erase(it);
        return 1;
    }

    std::pair<iterator, bool> insert(value_type &&member)
    {
        return emplace(std::move(member.first), std::move(member.second));
    }
    std::pair<iterator, bool> insert(const value_type &member)
    {
        if (auto it = find(member.first); it != this->end())
            return {it, false};
        Container::push_back(member);
        return {std::prev(this->end()), true};
    }
    template <class InputIt>
        requires std::input_iterator<InputIt>
    void insert(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            insert(*first);
    }
};
