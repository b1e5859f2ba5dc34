// `worldsnap check --strict`: what a scene's author may not have meant, beyond what the reader
// refuses. Reports, one a line with its place: keys the object's kind does not have, at every
// level (with the nearest known key), pictures that cannot be used, picture records drawn with no
// size for want of "scale", dynamic bodies that start asleep only because "awake" is missing or
// whose fixtures give them no mass, and fixtures without "friction".
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

// The lines for the parsed scene; pictures are looked for in folder (the scene's folder).
std::vector<std::string> StrictFindings(const Json::Value& scene, const std::string& folder);
