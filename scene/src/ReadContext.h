// State shared by the parts of one scene read: where it is and what it skipped.
#pragma once

#include <string>
#include <vector>

#include "SceneLimits.h"
#include "Worldsnap.h"

struct Worldsnap::ReadContext {
    std::vector<std::string>& warnings;
    std::string place;  // the entry being read, e.g. "body 3 fixture 1"
    // Building a scratch copy of an entry: nothing is reported or named.
    bool scratch = false;

    // Warnings past the listed ones (kMaxListedWarnings), only counted.
    size_t unlisted = 0;

    void warn(const std::string& where, const std::string& what) {
        if (scratch) return;
        if (warnings.size() < worldsnap::kMaxListedWarnings)
            warnings.push_back(where + ": " + what);
        else
            ++unlisted;
    }
    // Ends the list with how many were left out, if any.
    void closeWarnings() {
        if (unlisted > 0)
            warnings.push_back("and " + std::to_string(unlisted) + " more warnings not listed");
        unlisted = 0;
    }
};
