// The two ways a replacement writes: a temporary file renamed over the target, or the target
// itself overwritten in place.
#pragma once

#include <string>
#include <string_view>

#include "DescriptorWrite.h"
#include "FileReplace.h"
#include "FileTarget.h"

// A new, empty file in the folder of targetPath, named ".tmp" and six random characters and
// made with mode 0666 less the umask. Invalid, with errno set, when none can be made.
UniqueFd CreateTemporaryBeside(const std::string& targetPath, std::string* temporaryPath);

// Fills the temporary file, gives it the mode (and, where allowed, the owner) of the file it
// replaces, flushes it to disk, renames it over target.path and flushes the folder. The
// temporary file is removed when any step before the rename fails.
bool CompleteReplacement(UniqueFd file, const std::string& temporaryPath, const FileTarget& target,
                         std::string_view bytes, std::string* error);

// Opens the existing target for writing, without creating or replacing anything, and writes the
// bytes from its start. A regular file is then cut to the new length and flushed to disk.
bool WriteInPlace(const FileTarget& target, std::string_view bytes, std::string* error,
                  FileReplaceStep* step);
