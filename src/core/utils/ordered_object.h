#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

// The object type of our Json: members kept in insertion order. Keys are stored non-const so
// that growing the member vector moves the members; with const keys every growth deep-copied all
// members parsed so far, which doubled the parse time of large replies.
//
// Small objects are searched by a linear scan. Past kIndexedFrom members an object also keeps a
// hash index of member positions (open addressing, first member of a key wins, like the scan),
// so parsing a reply with many members stays linear instead of quadratic. The index is only
// changed by operations that add or remove members: lookups never write, so readers on several
// threads stay safe.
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

    static constexpr size_type kIndexedFrom = 16;

    template <class K> static constexpr bool isKey = requires(const Key &a, const K &b)
    {
        {
            a == b
            } -> std::convertible_to<bool>;
    };

    OrderedObject() = default;
    template <class It> OrderedObject(It first, It last) : Container(first, last) { reindex(); }
    OrderedObject(std::initializer_list<value_type> init) : Container(init) { reindex(); }
    OrderedObject(const OrderedObject &other)
        : Container(other), m_index(other.m_index ? std::make_unique<Index>(*other.m_index) : nullptr)
    {}
    OrderedObject(OrderedObject &&) noexcept = default;
    OrderedObject &operator=(const OrderedObject &other)
    {
        if (this != &other) {
            Container::operator=(other);
            m_index = other.m_index ? std::make_unique<Index>(*other.m_index) : nullptr;
        }
        return *this;
    }
    OrderedObject &operator=(OrderedObject &&) noexcept = default;

    template <class K>
    requires isKey<K> iterator find(const K &key) { return this->begin() + (findPosition(key) - this->cbegin()); }
    template <class K>
    requires isKey<K> const_iterator find(const K &key)
    const { return findPosition(key); }
    template <class K>
    requires isKey<K> size_type count(const K &key)
    const { return find(key) == this->end() ? 0 : 1; }

    template <class K>
    requires isKey<K> std::pair<iterator, bool> emplace(K &&key, T &&value)
    {
        if (auto it = find(key); it != this->end())
            return {it, false};
        Container::emplace_back(std::forward<K>(key), std::move(value));
        indexLast();
        return {std::prev(this->end()), true};
    }

    template <class K>
    requires isKey<K> T &operator[](K &&key) { return emplace(std::forward<K>(key), T{}).first->second; }
    template <class K>
    requires isKey<K>
    const T &operator[](const K &key) const { return at(key); }

    template <class K>
    requires isKey<K> T &at(const K &key)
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

    iterator erase(const_iterator pos)
    {
        auto next = Container::erase(pos);
        reindex();
        return next;
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        auto next = Container::erase(first, last);
        reindex();
        return next;
    }
    template <class K>
    requires isKey<K> size_type erase(const K &key)
    {
        auto it = find(key);
        if (it == this->end())
            return 0;
        erase(it);
        return 1;
    }
    void clear() noexcept
    {
        Container::clear();
        m_index.reset();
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
        indexLast();
        return {std::prev(this->end()), true};
    }
    template <class InputIt>
    requires std::input_iterator<InputIt>
    void insert(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            insert(*first);
    }

private:
    // Bucket values are member positions + 1; 0 marks an empty bucket. At most half the buckets are used.
    struct Index
    {
        std::vector<std::uint32_t> buckets;
        size_type indexed = 0; // members [0, indexed) are in the buckets
    };

    template <class K> static std::size_t hashOf(const K &key)
    {
        return std::hash<std::string_view>{}(std::string_view(key));
    }

    // Without a current index (small object, or members added behind its back) the scan answers.
    template <class K> const_iterator findPosition(const K &key) const
    {
        if constexpr (std::is_convertible_v<const K &, std::string_view>) {
            if (m_index && m_index->indexed == this->size()) {
                const auto &buckets = m_index->buckets;
                const std::size_t mask = buckets.size() - 1;
                for (std::size_t s = hashOf(key) & mask; buckets[s] != 0; s = (s + 1) & mask) {
                    const auto it = this->cbegin() + (buckets[s] - 1);
                    if (it->first == key)
                        return it;
                }
                return this->cend();
            }
        }
        return std::find_if(this->cbegin(), this->cend(), [&](const value_type &m) { return m.first == key; });
    }

    // Adds member `position` unless an earlier member has the same key.
    void addToIndex(size_type position)
    {
        auto &buckets = m_index->buckets;
        const std::size_t mask = buckets.size() - 1;
        const Key &key = Container::operator[](position).first;
        std::size_t s = hashOf(key) & mask;
        for (; buckets[s] != 0; s = (s + 1) & mask)
            if (Container::operator[](buckets[s] - 1).first == key)
                return;
        buckets[s] = std::uint32_t(position + 1);
    }

    void reindex()
    {
        if (this->size() < kIndexedFrom) {
            m_index.reset();
            return;
        }
        std::size_t capacity = 64;
        while (capacity < 2 * this->size())
            capacity *= 2;
        if (!m_index)
            m_index = std::make_unique<Index>();
        m_index->buckets.assign(capacity, 0);
        for (size_type p = 0; p < this->size(); ++p)
            addToIndex(p);
        m_index->indexed = this->size();
    }

    void indexLast()
    {
        if (this->size() < kIndexedFrom)
            return;
        if (!m_index || m_index->indexed + 1 != this->size() || 2 * this->size() > m_index->buckets.size()) {
            reindex();
            return;
        }
        addToIndex(this->size() - 1);
        m_index->indexed = this->size();
    }

    std::unique_ptr<Index> m_index;
};
