// Parsing scene text. RapidJSON builds a compact tree quickly; JsonCpp, as the public functions
// taking a Json::Value know it, parses the text only where RapidJSON refuses it (for JsonCpp's
// messages, or because JsonCpp accepts more) or where the two would read it differently, so a
// text gives the same scene, or the same message, either way.
#pragma once

#include <json/json.h>

#include <string>

#include "FastJson.h"
#include "SceneValue.h"

namespace worldsnap {

class ParsedScene {
public:
    ParsedScene();
    ParsedScene(const ParsedScene&) = delete;
    ParsedScene& operator=(const ParsedScene&) = delete;

    // Parses text with comments allowed; false with the parser's messages (or the reason the
    // text is refused unparsed: too many values) in errors, formatted as JsonCpp formats them.
    bool parse(const std::string& text, std::string& errors);
    // The parsed root.
    SceneValue root() const;
    // Whether RapidJSON's tree holds the scene (false: JsonCpp's).
    bool fast() const { return m_fast; }

private:
    bool parseWithJsonCpp(const std::string& text, std::string& errors);

    FastJsonDocument m_document;
    Json::Value m_tree;
    bool m_fast = false;
};

}  // namespace worldsnap
