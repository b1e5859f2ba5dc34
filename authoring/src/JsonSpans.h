// A JSON parse that keeps where every value sits in the text, so that an edit can splice the
// text at the one value it changes. Accepts what the scene reader accepts: JSON with comments
// in // and /* */ form between tokens; duplicate keys are kept (look-ups take the last, as the
// reader does); anything after the root value is left alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace authoring {

enum class NodeKind { Object, Array, String, Number, True, False, Null };

struct Member;

struct Node {
    NodeKind kind = NodeKind::Null;
    size_t begin = 0;  // the value's text is [begin, end)
    size_t end = 0;
    std::string str;              // a string's decoded characters
    std::vector<Member> members;  // an object's members in text order
    std::vector<Node> elements;   // an array's elements in text order
};

struct Member {
    std::string key;
    size_t keyBegin = 0;  // the key's text (quotes included) is [keyBegin, keyEnd)
    size_t keyEnd = 0;
    Node value;
};

// False with *error (the offset and what was expected) when text is not one JSON value.
bool ParseSpans(const std::string& text, Node& root, std::string* error);

// The last member of that key in an object; null when none (or not an object).
const Node* Find(const Node& object, const std::string& key);
const Member* FindMember(const Node& object, const std::string& key);

// Elements before the first null, as the reader takes entry arrays.
size_t EntryCount(const Node& array);

// A string as a JSON string literal, escaped.
std::string Quote(const std::string& s);

}  // namespace authoring
