#pragma once

// The fields of Settings by their names in the code, with the limits the control panel keeps them
// in, so that drivers and tests can set any switch from text ("drawAABBs=1", "hz=30").

#include <string>
#include <vector>

#include "Settings.h"

// Sets the named field from its text. False, with a one-line reason, for an unknown name or a
// value that is not a number of the field's kind within its limits; the settings are then
// unchanged.
bool SetSettingByName(Settings* settings, const std::string& name, const std::string& value,
                      std::string* error);

// "NAME=VALUE" split and applied as above.
bool SetSettingFromAssignment(Settings* settings, const std::string& assignment,
                              std::string* error);

// Every name SetSettingByName knows, in declaration order.
std::vector<std::string> SettingNames();

// The named field's value as text that SetSettingByName reads back exactly; empty for an unknown
// name.
std::string SettingValueText(const Settings& settings, const std::string& name);
