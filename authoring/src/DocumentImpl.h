// The document's state, shared by the files that carry out its parts: the text, its history,
// the open group and the warnings an edit may not add to.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "History.h"
#include "NumberText.h"
#include "SceneDocument.h"
#include "SceneKeys.h"
#include "SceneText.h"
#include "Worldsnap.h"

namespace authoring {

using worldsnap::KeyValue;
using worldsnap::SceneKey;
using worldsnap::SceneObjectKind;

// The shape keys a fixture may hold. Locate takes the first one present, in this order, as the
// fixture's shape, and a shape key's prefix must be one of these.
inline const char* const kShapes[] = {"circle", "edge", "loop", "chain", "polygon"};

// The place that starts refusal messages; Fixture(3, 1) gives "body 3 fixture 1".
inline std::string ItemName(const ItemRef& item) {
    switch (item.kind) {
        case ItemKind::World:
            return "the world";
        case ItemKind::Body:
            return "body " + std::to_string(item.index);
        case ItemKind::Fixture:
            return "body " + std::to_string(item.index) + " fixture " + std::to_string(item.sub);
        case ItemKind::Joint:
            return "joint " + std::to_string(item.index);
        case ItemKind::Image:
            return "image " + std::to_string(item.index);
    }
    return "";
}

// False when either component is NaN or infinite.
inline bool Finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// -0 is written as 0, as the writer does; editing with it would only change a bit on reading.
inline float Plain(float f) {
    // -0.0f compares equal to 0.0f and comes back as +0; every other value, NaN included, passes
    // through unchanged.
    return f == 0.0f ? 0.0f : f;
}
inline b2Vec2 Plain(b2Vec2 v) {
    return b2Vec2(Plain(v.x), Plain(v.y));
}

// Always decimal, whatever the file's style, so messages read the same for hex files.
inline std::string Show(float f) {
    return FloatText(f, NumberStyle::Decimal);
}

struct SceneDocument::Impl {
    SceneText doc;
    std::string path;
    // Edit refuses every change while this is false.
    bool loaded = false;
    History history;
    uint64_t savedState = 0;
    // Nesting depth of open groups; Edit records a history step only at depth 0.
    int groupDepth = 0;
    std::string groupStart;
    // The warnings of the text as it stands; an edit may not add to them.
    std::vector<std::string> warnings;

    // Reads text with the scene reader: false with the reason when it is refused, or when it
    // skips an entry that `warnings` does not (then *why is that warning).
    bool Accept(const std::string& text, std::string* why, std::vector<std::string>* out) const {
        // A whole world is built and thrown away; only whether it builds and the warnings it gives
        // matter.
        Worldsnap reader;
        std::string error;
        std::unique_ptr<b2World> world(reader.readFromString(text, error));
        if (!world) {
            *why = error;
            return false;
        }
        const std::vector<std::string>& now = reader.getReadWarnings();
        // Only a longer list counts as a new skip, so an edit that trades one warning for a
        // different one with the same count is accepted. For example, 2 warnings before and 3 now
        // is refused.
        if (now.size() > warnings.size()) {
            const std::set<std::string> before(warnings.begin(), warnings.end());
            // Starts as the last warning in case every new line repeats a message already in
            // `warnings`.
            std::string first = now.back();
            for (const std::string& w : now) {
                if (!before.count(w)) {
                    first = w;
                    break;
                }
            }
            *why = "the reader would skip it: " + first;
            return false;
        }
        *out = now;
        return true;
    }

    void Restore(const std::string& text) {
        // The style is taken before Reset and set again after, so putting a text back keeps the
        // style that new numbers are written in.
        const NumberStyle style = doc.Style();
        doc.Reset(text, nullptr);
        doc.SetStyle(style);
    }

    template <typename Change>
    EditResult Edit(Change change) {
        if (!loaded) return EditResult::Refused("no scene is loaded");
        const std::string before = doc.Text();
        EditResult r = change();
        if (r.ok && doc.Broken()) r = EditResult::Refused("the text could not be changed there");
        if (r.ok && doc.Text() != before) {
            std::string why;
            std::vector<std::string> now;
            if (Accept(doc.Text(), &why, &now)) {
                warnings = std::move(now);
            } else {
                r = EditResult::Refused(why);
            }
        }
        if (!r.ok) {
            Restore(before);
            r.created.clear();
            return r;
        }
        // Inside a group nothing is recorded here.
        if (groupDepth == 0) history.Record(before, doc.Text());
        return r;
    }

    // Re-reads the warnings after the text moved in the history.
    void TextMoved(const std::string& text) {
        // The reader's warnings for the new text replace the list; when the reader refuses the
        // text, the list is emptied.
        Restore(text);
        Worldsnap reader;
        std::string error;
        std::unique_ptr<b2World> world(reader.readFromString(text, error));
        warnings = world ? reader.getReadWarnings() : std::vector<std::string>();
    }

    bool ValidBody(int b) const { return b >= 0 && static_cast<size_t>(b) < doc.Entries("body"); }

    // The checked list of bodies an edit works on: in range, each once, in the order given.
    EditResult Bodies(const std::vector<int>& bodies, std::vector<int>& out) const {
        // An empty list is refused, and duplicates are dropped, keeping the first: {2, 0, 2} gives
        // {2, 0}. `out` is appended to, not cleared, and keeps what was pushed before a refusal.
        if (bodies.empty()) return EditResult::Refused("no bodies are given");
        std::set<int> seen;
        for (const int b : bodies) {
            if (!ValidBody(b)) return EditResult::Refused("there is no body " + std::to_string(b));
            if (seen.insert(b).second) out.push_back(b);
        }
        return EditResult();
    }

    // Where an item's keys live and which kind of object it is.
    EditResult Locate(const ItemRef& item, std::string key, JsonPath& object,
                      const SceneObjectKind*& kind, std::string& leaf) const {
        // The whole key is the leaf unless a fixture key names a shape.
        leaf = key;
        switch (item.kind) {
            case ItemKind::World:
                object = {};
                kind = worldsnap::sceneObjectKind("world");
                break;
            case ItemKind::Body:
                if (!ValidBody(item.index))
                    return EditResult::Refused("there is no " + ItemName(item));
                object = BodyPath(item.index);
                kind = worldsnap::sceneObjectKind("body");
                break;
            case ItemKind::Fixture: {
                if (!ValidBody(item.index) || item.sub < 0 ||
                    static_cast<size_t>(item.sub) >= doc.FixtureEntries(item.index))
                    return EditResult::Refused("there is no " + ItemName(item));
                object = FixturePath(item.index, item.sub);
                kind = worldsnap::sceneObjectKind("fixture");
                // The key is split at its first dot: "circle.radius" gives shape "circle" and leaf
                // "radius". A key with no dot is one of the fixture's own keys.
                const size_t dot = key.find('.');
                if (dot == std::string::npos) break;
                const std::string shape = key.substr(0, dot);
                leaf = key.substr(dot + 1);
                const Node* fixture = doc.Resolve(object);
                std::string present;
                for (const char* s : kShapes) {
                    if (fixture && Find(*fixture, s)) {
                        present = s;
                        break;
                    }
                }
                // An unknown shape name is refused before the fixture's actual shape is compared.
                if (std::find(std::begin(kShapes), std::end(kShapes), shape) == std::end(kShapes))
                    return EditResult::Refused("\"" + shape + "\" is not a shape of the format");
                if (shape != present)
                    return EditResult::Refused(ItemName(item) + " holds " +
                                               (present.empty() ? "no shape" : "a " + present) +
                                               ", not a " + shape);
                // From here the key lives in the shape's object and is checked against the shape's
                // keys.
                object = Append(object, shape);
                kind = worldsnap::sceneObjectKind(shape);
                break;
            }
            case ItemKind::Joint: {
                if (item.index < 0 || static_cast<size_t>(item.index) >= doc.Entries("joint"))
                    return EditResult::Refused("there is no " + ItemName(item));
                object = JointPath(item.index);
                // A missing "type" reads as "", which jointKind must reject for the refusal below.
                const std::string type = doc.StringOr(object, "type", "");
                kind = worldsnap::jointKind(type);
                if (!kind)
                    return EditResult::Refused(ItemName(item) + " has no type the format knows");
                if (leaf == "type")
                    return EditResult::Refused("a joint's type cannot be changed; join anew");
                break;
            }
            case ItemKind::Image:
                if (item.index < 0 || static_cast<size_t>(item.index) >= doc.Entries("image"))
                    return EditResult::Refused("there is no " + ItemName(item));
                object = ImagePath(item.index);
                kind = worldsnap::sceneObjectKind("image");
                break;
        }
        if (!kind) return EditResult::Refused("there is no such item");
        // Refuses a dotted key on any item other than a fixture, and a second dot on a fixture
        // key, such as "circle.radius.x".
        if (leaf.find('.') != std::string::npos)
            return EditResult::Refused("\"" + key + "\" is not a key of " + ItemName(item));
        return EditResult();
    }

    // Checks that key is a settable key of the item holding `expected` values; sets `object`
    // and `leaf` to where it goes.
    EditResult Settable(const ItemRef& item, const std::string& key, KeyValue expected,
                        JsonPath& object, std::string& leaf) const {
        const SceneObjectKind* kind = nullptr;
        EditResult r = Locate(item, key, object, kind, leaf);
        if (!r) return r;
        const SceneKey* found = nullptr;
        // A linear scan over the kind's keys; if a name appeared twice, the last one would win.
        for (const SceneKey& k : kind->keys)
            if (leaf == k.name) found = &k;
        if (!found) {
            std::vector<const char*> names;
            for (const SceneKey& k : kind->keys) names.push_back(k.name);
            // The suggestion is added to the message only when nearestKey returns a name.
            const std::string near = worldsnap::nearestKey(leaf, names);
            return EditResult::Refused("\"" + leaf + "\" is not a key of a " + kind->name +
                                       (near.empty() ? "" : " (\"" + near + "\"?)"));
        }
        // Object and entry-list keys are refused; only their leaves can be set.
        if (found->value == KeyValue::Object || found->value == KeyValue::Entries)
            return EditResult::Refused("\"" + leaf + "\" is changed through its own keys");
        // The setter's kind must match the key's, so SetFloat on a vector key like "position" is
        // refused.
        if (found->value != expected)
            return EditResult::Refused("\"" + leaf + "\" holds a " +
                                       worldsnap::keyValueName(*found));
        return EditResult();
    }
};

}  // namespace authoring
