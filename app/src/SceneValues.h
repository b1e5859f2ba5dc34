#pragma once

// The values of the authored scene as the windows show them: the document's text parsed once
// per change, each item's entry found by its ItemRef, and each key's value read as the scene
// reader reads it (a missing key gives what the reader assumes). Reading only: every change goes
// through the document's Set* calls.

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

#include "SceneDocument.h"
#include "SceneKeys.h"

namespace skyrig {

class SceneValues {
public:
    // Parses the document's text again when it (or its file) changed since the last call; true
    // when it did.
    bool Refresh(const authoring::SceneDocument& document);
    // The problems of the document's text, found once per change (the strict check reads the
    // pictures); while the document's group is open, those found before it.
    const std::vector<authoring::Problem>& Problems(const authoring::SceneDocument& document);

    // The item's object in the file (null when there is none: an index beyond the entries, or a
    // text that does not parse). The world is the root.
    const Json::Value* Entry(const authoring::ItemRef& item) const;
    // The fixture's shape key ("circle", "edge", "loop", "chain", "polygon"; the first present,
    // as the reader takes it), or "" when it has none.
    std::string ShapeKey(const authoring::ItemRef& fixture) const;

    // The keys the fields show for the item: a body's, a fixture's, the keys of a joint's type, an
    // image's, the world's (arrays of entries left out). A fixture's shape keys come after its own,
    // named through the shape ("circle.radius").
    std::vector<worldsnap::SceneKey> Keys(const authoring::ItemRef& item) const;

    // Whether the entry writes the key (a dotted key looks inside the shape).
    bool Has(const authoring::ItemRef& item, const std::string& key) const;
    float Float(const authoring::ItemRef& item, const worldsnap::SceneKey& key) const;
    b2Vec2 Vector(const authoring::ItemRef& item, const worldsnap::SceneKey& key) const;
    std::vector<b2Vec2> Vertices(const authoring::ItemRef& item, const std::string& key) const;
    std::vector<float> Floats(const authoring::ItemRef& item, const std::string& key) const;
    bool Bool(const authoring::ItemRef& item, const worldsnap::SceneKey& key) const;
    long Integer(const authoring::ItemRef& item, const worldsnap::SceneKey& key) const;
    std::string String(const authoring::ItemRef& item, const std::string& key) const;
    // Elements of an array of integers (a mesh's "glDrawElements"); 0 when missing.
    int ListSize(const authoring::ItemRef& item, const std::string& key) const;

    // How the windows name an item: a body by its name, or "body N" when it has none or shares
    // it; a fixture by its shape; a joint by its type and name; a picture by its name, else its
    // file, else "picture N".
    std::string Label(const authoring::ItemRef& item) const;

private:
    // The object holding the key's last part ("radius" of "circle.radius") and that part.
    const Json::Value* Holder(const authoring::ItemRef& item, const std::string& key,
                              std::string* last) const;

    std::string text_;
    std::string path_;
    bool parsed_ = false;
    bool problemsKnown_ = false;
    bool problemsEverKnown_ = false;
    Json::Value root_;
    // How many bodies go by each name.
    std::map<std::string, int> bodyNames_;
    std::vector<authoring::Problem> problems_;
};

// The number a key's "when missing" stands for: "1", "65535", "true"; -1 for an image's body
// ("fixed in the world"); 0 for the rest.
double MissingNumber(const worldsnap::SceneKey& key);

}  // namespace skyrig
