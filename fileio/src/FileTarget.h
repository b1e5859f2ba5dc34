// The file a write to a path really reaches: symbolic links followed to the end of the chain.
#pragma once

#include <sys/stat.h>

#include <string>

struct FileTarget {
    std::string path;  // the last name of the chain: the path itself when it is no link
    bool exists = false;
    struct stat info = {};  // lstat of path, when it exists
};

// Follows path's symbolic links (relative ones from the folder of the link). False with *error
// when a name cannot be examined, a link cannot be read, or the chain does not end (a loop).
bool ResolveFileTarget(const std::string& path, FileTarget* target, std::string* error);

// The folder holding a path's last name: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
