#pragma once

// What the author has selected in Edit mode: items of the scene document, the first one the
// primary (the one the fields show). The Outline window, the Problems list, clicks in the world
// and the edit keys all read and write this one record.

#include <algorithm>
#include <vector>

#include "SceneDocument.h"

namespace skyrig {

struct EditSelection {
    std::vector<authoring::ItemRef> items;

    bool Empty() const { return items.empty(); }
    bool Contains(const authoring::ItemRef& item) const {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // The item the fields show; the world when nothing is selected.
    authoring::ItemRef Primary() const {
        return items.empty() ? authoring::ItemRef::World() : items.front();
    }
    void Clear() { items.clear(); }
    // A plain click: this item alone.
    void Select(const authoring::ItemRef& item) { items.assign(1, item); }
    // A Shift+click: added when absent, taken out when present.
    void Toggle(const authoring::ItemRef& item) {
        auto at = std::find(items.begin(), items.end(), item);
        if (at == items.end())
            items.push_back(item);
        else
            items.erase(at);
    }
    // The selected bodies' indices, in selection order (a fixture counts for its body).
    std::vector<int> Bodies() const {
        std::vector<int> bodies;
        for (const auto& item : items) {
            if (item.kind != authoring::ItemKind::Body && item.kind != authoring::ItemKind::Fixture)
                continue;
            if (std::find(bodies.begin(), bodies.end(), item.index) == bodies.end())
                bodies.push_back(item.index);
        }
        return bodies;
    }
};

}  // namespace skyrig
