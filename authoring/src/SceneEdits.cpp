/*
 * Whole-entry edits on the scene text: appending, duplicating and deleting bodies together with
 * the joints and images that hang on them, and renumbering the indices that point between entries.
 * Each write goes through SceneText, which re-parses after every splice, so each read sees the
 * text exactly as the previous write left it. Joints name bodies by entry index in bodyA and
 * bodyB, and images name them in body. Gears name joints by their place in ReaderJointOrder rather
 * than by entry index, so both edits build that order before changing anything and map through it.
 * Duplication appends all copies first and then rewrites their references, while deletion rewrites
 * references first and removes entries last.
 */
#include "SceneEdits.h"

#include <algorithm>
#include <map>

namespace authoring {

namespace {

// A joint is a gear only when its type is the string "gear"; a missing or non-string type counts
// as not a gear.
bool IsGear(const SceneText& text, int joint) {
    return text.StringOr(JointPath(joint), "type", "") == "gear";
}

// The entry's exact text span, with any comments inside it; empty when the index does not resolve.
std::string EntryText(const SceneText& text, const char* arrayKey, int index) {
    const Node* n = text.Resolve({arrayKey, index});
    return n ? text.Text().substr(n->begin, n->end - n->begin) : std::string();
}

// Keys of a joint that are points in the world rather than in a body's frame.
std::vector<const char*> WorldPointKeys(const std::string& type) {
    // Only these keys get the duplicate's offset added besides the body position; any other type
    // gets none.
    if (type == "mouse") return {"target", "anchorB"};
    if (type == "pulley") return {"groundAnchorA", "groundAnchorB"};
    return {};
}

// The names a copy gets: its original's, made unique; an entry without a name stays without.
void RenameCopies(SceneText& text, const char* arrayKey, int first, int count) {
    // Starts from every existing name, including the copies' own, which they carried over from
    // their originals. Every named copy therefore gets a numbered name, and because taken grows as
    // names are handed out, two copies of "box" become "box 2" and "box 3".
    std::set<std::string> taken = NamesOf(text, arrayKey);
    for (int i = first; i < first + count; ++i) {
        const JsonPath at{arrayKey, i};
        const std::string name = text.StringOr(at, "name", "");
        if (!name.empty()) text.SetRaw(at, "name", Quote(UniqueName(name, taken)));
    }
}

}  // namespace

// Two passes: non-gears in file order, then gears in file order. For entries [gear, weld,
// revolute] the order is [1, 2, 0], so a gear's joint1 of 0 means entry 1.
std::vector<int> ReaderJointOrder(const SceneText& text) {
    const int n = static_cast<int>(text.Entries("joint"));
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < n; ++j)
            if (IsGear(text, j) == (pass == 1)) order.push_back(j);
    return order;
}

std::set<std::string> NamesOf(const SceneText& text, const char* arrayKey) {
    std::set<std::string> names;
    const int n = static_cast<int>(text.Entries(arrayKey));
    // An entry without a string name contributes the empty string.
    for (int i = 0; i < n; ++i) names.insert(text.StringOr({arrayKey, i}, "name", ""));
    return names;
}

// Only a run of digits after the last space is dropped: "crate 2" has the stem "crate", while "v2"
// keeps its stem and becomes "v2 2". Numbering starts at 2 and takes the first free number.
std::string UniqueName(const std::string& base, std::set<std::string>& taken) {
    std::string name = base;
    if (taken.count(name)) {
        std::string stem = base;
        const size_t space = stem.find_last_of(' ');
        if (space != std::string::npos && space + 1 < stem.size() &&
            std::all_of(stem.begin() + static_cast<long>(space) + 1, stem.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            stem.erase(space);
        for (int n = 2;; ++n) {
            name = stem + " " + std::to_string(n);
            if (!taken.count(name)) break;
        }
    }
    taken.insert(name);
    return name;
}

EditResult AppendBody(SceneText& text, const OutValue& body) {
    EditResult r;
    // The new index is the entry count before appending, because AppendEntries places the text
    // right after the last counted entry, ahead of any nulls.
    r.created.push_back(static_cast<int>(text.Entries("body")));
    // The entry is laid out at the indentation the array's existing entries use.
    text.AppendEntries("body", {text.LayoutAt(body, text.EntryIndent("body"))});
    return r;
}

EditResult AppendJoint(SceneText& text, const OutValue& joint) {
    EditResult r;
    r.created.push_back(static_cast<int>(text.Entries("joint")));
    text.AppendEntries("joint", {text.LayoutAt(joint, text.EntryIndent("joint"))});
    return r;
}

EditResult AppendImage(SceneText& text, const OutValue& image) {
    EditResult r;
    r.created.push_back(static_cast<int>(text.Entries("image")));
    text.AppendEntries("image", {text.LayoutAt(image, text.EntryIndent("image"))});
    return r;
}

EditResult DuplicateEntries(SceneText& text, const std::vector<int>& bodies, b2Vec2 offset) {
    const int bodyCount = static_cast<int>(text.Entries("body"));
    std::map<int, int> newBody;  // original body → its copy
    std::vector<std::string> bodyTexts;
    // Copies take indices after the existing bodies, in the order given: with 6 bodies, bodies [4,
    // 1] map 4→6 and 1→7.
    for (const int b : bodies) {
        newBody[b] = bodyCount + static_cast<int>(bodyTexts.size());
        bodyTexts.push_back(EntryText(text, "body", b));
    }

    // Joints whose bodies are all copied, and gears whose two joints are.
    const int jointCount = static_cast<int>(text.Entries("joint"));
    // Reader order puts every non-gear before any gear, so when a gear is checked, copied already
    // holds every non-gear that will be copied.
    const std::vector<int> order = ReaderJointOrder(text);
    std::vector<int> copiedJoints;
    std::set<int> copied;
    for (const int j : order) {
        const JsonPath at = JointPath(j);
        if (IsGear(text, j)) {
            // A gear is copied only when both joints it gears are; its joint1 and joint2 are
            // places in the reader's order, so order maps them to entries.
            const int j1 = text.IntOr(at, "joint1", 0), j2 = text.IntOr(at, "joint2", 0);
            const auto inRange = [&](int k) {
                return k >= 0 && k < static_cast<int>(order.size());
            };
            if (!inRange(j1) || !inRange(j2) || !copied.count(order[static_cast<size_t>(j1)]) ||
                !copied.count(order[static_cast<size_t>(j2)]))
                continue;
        } else if (!newBody.count(text.IntOr(at, "bodyA", 0)) ||
                   !newBody.count(text.IntOr(at, "bodyB", 0))) {
            continue;
        }
        copied.insert(j);
        copiedJoints.push_back(j);
    }
    // Copies go in the reader's order (non-gears, then gears), so that a copied gear's joints
    // are made before it.
    std::map<int, int> newJoint;  // original joint entry → its copy
    std::vector<std::string> jointTexts;
    // copiedJoints is in reader order, so copies are appended as non-gears then gears.
    for (const int j : copiedJoints) {
        newJoint[j] = jointCount + static_cast<int>(jointTexts.size());
        jointTexts.push_back(EntryText(text, "joint", j));
    }

    const int imageCount = static_cast<int>(text.Entries("image"));
    std::vector<std::pair<int, int>> copiedImages;  // (original image, its body)
    std::vector<std::string> imageTexts;
    // An image follows its body; a missing body reads as -1, which is never a copied body.
    for (int i = 0; i < imageCount; ++i) {
        const int body = text.IntOr(ImagePath(i), "body", -1);
        if (!newBody.count(body)) continue;
        copiedImages.emplace_back(i, body);
        imageTexts.push_back(EntryText(text, "image", i));
    }

    // Every copy is appended before any reference is rewritten; until then the copies hold their
    // originals' indices and names.
    text.AppendEntries("body", bodyTexts);
    text.AppendEntries("joint", jointTexts);
    text.AppendEntries("image", imageTexts);

    for (const auto& [original, copy] : newBody) {
        const JsonPath at = BodyPath(copy);
        // A missing position reads as the origin, so the copy gets the offset itself written as
        // its position.
        text.SetVector(at, "position", text.VectorOr(at, "position", b2Vec2_zero) + offset);
    }
    // The order is rebuilt because the appended non-gears come before every gear. With welds 0 and
    // 1 and gear 2 gearing them, all copied, the new order is [0, 1, 3, 4, 2, 5], so the copied
    // gear's joint1 and joint2 become 2 and 3.
    const std::vector<int> newOrder = ReaderJointOrder(text);
    std::map<int, int> ordinalOf;  // joint entry → its place in the reader's order
    for (size_t k = 0; k < newOrder.size(); ++k) ordinalOf[newOrder[k]] = static_cast<int>(k);
    for (const auto& [original, copy] : newJoint) {
        const JsonPath at = JointPath(copy);
        for (const char* key : {"bodyA", "bodyB"}) {
            const int b = text.IntOr(at, key, 0);
            // A copied gear can name bodies that were not copied; those references keep pointing
            // at the originals.
            if (newBody.count(b)) text.SetRaw(at, key, std::to_string(newBody[b]));
        }
        if (IsGear(text, copy)) {
            for (const char* key : {"joint1", "joint2"}) {
                // The copy still holds its original's ordinals in the old order; those were
                // range-checked when the gear was chosen.
                const int geared = order[static_cast<size_t>(text.IntOr(at, key, 0))];
                text.SetRaw(at, key, std::to_string(ordinalOf[newJoint[geared]]));
            }
        }
        for (const char* key : WorldPointKeys(text.StringOr(at, "type", ""))) {
            // The offset is applied only to world points the entry already has, so no key is
            // added.
            const Node* v = text.Resolve(Append(at, key));
            if (v) text.SetVector(at, key, text.VectorOr(at, key, b2Vec2_zero) + offset);
        }
    }
    for (size_t k = 0; k < copiedImages.size(); ++k) {
        const JsonPath at = ImagePath(imageCount + static_cast<int>(k));
        // Image copies were appended in copiedImages order, so the k-th copy sits at imageCount +
        // k.
        text.SetRaw(at, "body", std::to_string(newBody[copiedImages[k].second]));
    }
    // Renaming runs over just the appended ranges, after every other write.
    RenameCopies(text, "body", bodyCount, static_cast<int>(bodyTexts.size()));
    RenameCopies(text, "joint", jointCount, static_cast<int>(jointTexts.size()));
    RenameCopies(text, "image", imageCount, static_cast<int>(imageTexts.size()));

    EditResult r;
    // created lists the body copies in the order bodies were given; copied joints and images are
    // not reported.
    for (const int b : bodies) r.created.push_back(newBody[b]);
    return r;
}

EditResult DeleteEntries(SceneText& text, const std::vector<int>& bodyList) {
    const std::set<int> bodies(bodyList.begin(), bodyList.end());
    // How many removed bodies lie below b, which is how far b moves down: with {1, 3} removed,
    // body 4 becomes 2 and body 2 becomes 1.
    const auto bodyShift = [&](int b) {
        return static_cast<int>(std::distance(bodies.begin(), bodies.lower_bound(b)));
    };

    // Joints on removed bodies, then gears on removed joints, until none is left to remove.
    const std::vector<int> order = ReaderJointOrder(text);
    std::set<int> removedJoints;
    for (const int j : order) {
        const JsonPath at = JointPath(j);
        // A joint goes with either of its bodies; gears are checked here too. A missing body reads
        // as 0, so deleting body 0 also takes joints that lack one.
        if (bodies.count(text.IntOr(at, "bodyA", 0)) || bodies.count(text.IntOr(at, "bodyB", 0)))
            removedJoints.insert(j);
    }
    // Repeats until a pass removes nothing, so a gear on a removed gear also goes, however long
    // the chain.
    for (bool more = true; more;) {
        more = false;
        for (const int j : order) {
            if (removedJoints.count(j) || !IsGear(text, j)) continue;
            for (const char* key : {"joint1", "joint2"}) {
                const int k = text.IntOr(JointPath(j), key, 0);
                if (k >= 0 && k < static_cast<int>(order.size()) &&
                    removedJoints.count(order[static_cast<size_t>(k)])) {
                    removedJoints.insert(j);
                    more = true;
                    break;
                }
            }
        }
    }
    // Ordinals of removed joints in the old reader order, used to shift the kept gears' joint
    // references.
    std::set<int> removedOrdinals;
    for (size_t k = 0; k < order.size(); ++k)
        if (removedJoints.count(order[k])) removedOrdinals.insert(static_cast<int>(k));

    // Renumber what stays, while every entry is still where it was.
    for (const int j : order) {
        if (removedJoints.count(j)) continue;
        const JsonPath at = JointPath(j);
        for (const char* key : {"bodyA", "bodyB"}) {
            const int b = text.IntOr(at, key, 0);
            // Body 0 never shifts. A kept joint never names a removed body, since any joint on one
            // was removed above.
            if (b > 0 && bodyShift(b) > 0) text.SetRaw(at, key, std::to_string(b - bodyShift(b)));
        }
        if (!IsGear(text, j)) continue;
        for (const char* key : {"joint1", "joint2"}) {
            const int k = text.IntOr(at, key, 0);
            // Ordinal 0 never shifts, and an out-of-range reference is left as it is.
            if (k <= 0 || k >= static_cast<int>(order.size())) continue;
            // Counts removed ordinals below k: with {1} removed, 3 becomes 2. Removal keeps the
            // relative order of what stays, so this is the ordinal in the order after removal.
            const int shift = static_cast<int>(
                std::distance(removedOrdinals.begin(), removedOrdinals.lower_bound(k)));
            if (shift > 0) text.SetRaw(at, key, std::to_string(k - shift));
        }
    }
    const int imageCount = static_cast<int>(text.Entries("image"));
    std::vector<int> removedImages;
    for (int i = 0; i < imageCount; ++i) {
        // Images on removed bodies are listed for removal; the rest shift their body index like
        // the joints do.
        const int b = text.IntOr(ImagePath(i), "body", -1);
        if (bodies.count(b)) {
            removedImages.push_back(i);
        } else if (b > 0 && bodyShift(b) > 0) {
            text.SetRaw(ImagePath(i), "body", std::to_string(b - bodyShift(b)));
        }
    }

    // Then remove, from the back so that earlier indices hold.
    for (auto it = removedImages.rbegin(); it != removedImages.rend(); ++it)
        text.RemoveEntry("image", *it);
    // A set iterates ascending, so its reverse removes the highest joint index first.
    for (auto it = removedJoints.rbegin(); it != removedJoints.rend(); ++it)
        text.RemoveEntry("joint", *it);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) text.RemoveEntry("body", *it);
    // Nothing is created, so the result is empty.
    return EditResult();
}

}  // namespace authoring
