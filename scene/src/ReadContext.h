// State shared by the parts of one scene read: where it is and what it skipped.
#pragma once

#include <string>
#include <vector>

#include "Worldsnap.h"

struct Worldsnap::ReadContext {
    std::vector<std::string>& warnings;
    std::string place;  // the entry being read, e.g. "body 3 fixture 1"
    // Building a scratch copy of an entry: nothing is reported or named.
    bool scratch = false;

    void warn(const std::string& where, const std::string& what) {
        if (!scratch) warnings.push_back(where + ": " + what);
    }
};
