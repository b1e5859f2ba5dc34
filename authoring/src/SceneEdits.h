// The edits that add, copy and remove whole entries, and renumber every index that shifts.
// They change the text only; the document checks the result with the scene reader.
#pragma once

#include <box2d/box2d.h>

#include <set>
#include <string>
#include <vector>

#include "SceneDocument.h"
#include "SceneText.h"

namespace authoring {

// Joint entries (file indices) in the reader's order, the order a gear's "joint1" and "joint2"
// count: every non-gear entry in file order, then the gears.
std::vector<int> ReaderJointOrder(const SceneText& text);

// Every name the root's array gives its entries.
std::set<std::string> NamesOf(const SceneText& text, const char* arrayKey);

// base when no entry has it, else base (less a number it ends with) and the first free number:
// "box" → "box 2", "crate 2" → "crate 3". The name is added to taken.
std::string UniqueName(const std::string& base, std::set<std::string>& taken);

// A new body entry (laid out like the others), appended; `created` gets its index.
EditResult AppendBody(SceneText& text, const OutValue& body);
// A new joint entry, appended; `created` gets its index.
EditResult AppendJoint(SceneText& text, const OutValue& joint);
// A new image record, appended; `created` gets its index.
EditResult AppendImage(SceneText& text, const OutValue& image);

EditResult DuplicateEntries(SceneText& text, const std::vector<int>& bodies, b2Vec2 offset);
EditResult DeleteEntries(SceneText& text, const std::vector<int>& bodies);

}  // namespace authoring
