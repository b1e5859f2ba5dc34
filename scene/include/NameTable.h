// Names of one kind of object, kept in the order the objects were first named: lookups by name
// walk that order, so "the first object with this name" is the first one read from the file (or
// registered), whatever addresses the allocator handed out. Worldsnap keeps one table for each
// kind of object; programs use them through its getBodyByName() and friends. The table holds
// pointers it does not own.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename T>
class NameTable {
public:
    // Records the name; renaming an object keeps its place in the order.
    void set(T* object, const char* name) {
        const std::string text = name ? name : "";
        const auto found = m_position.find(object);
        if (found != m_position.end()) {
            m_entries[found->second].second = text;
            return;
        }
        m_position.emplace(object, m_entries.size());
        m_entries.emplace_back(object, text);
    }

    // The recorded name, or the empty string.
    std::string get(T* object) const {
        const auto found = m_position.find(object);
        return found == m_position.end() ? std::string() : m_entries[found->second].second;
    }

    T* first(const std::string& name) const {
        for (const auto& entry : m_entries)
            if (entry.second == name) return entry.first;
        return nullptr;
    }

    // Appends every object with that name; returns the list's size.
    int all(const std::string& name, std::vector<T*>& out) const {
        for (const auto& entry : m_entries)
            if (entry.second == name) out.push_back(entry.first);
        return static_cast<int>(out.size());
    }

    // Every named object with its name, in the order they were first named.
    const std::vector<std::pair<T*, std::string>>& entries() const { return m_entries; }

    void clear() {
        m_entries.clear();
        m_position.clear();
    }

private:
    std::vector<std::pair<T*, std::string>> m_entries;
    std::unordered_map<T*, size_t> m_position;
};
