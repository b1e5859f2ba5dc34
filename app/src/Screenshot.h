#pragma once

// Naming and claiming screenshot files: skyrig-YYYYMMDD-HHMMSS.png, never over an existing file.

#include <ctime>
#include <string>

// "skyrig-YYYYMMDD-HHMMSS.png" for the given local time; from the second try on, "-N" before
// ".png" (try 2 gives "...-2.png").
std::string ScreenshotName(const std::tm& local, int attempt);

// Creates the first free name of ScreenshotName in `folder` as an empty file (O_CREAT | O_EXCL, so
// no existing file is ever opened) and gives its path. False with the reason when no file could
// be created there.
bool ClaimScreenshotFile(const std::string& folder, const std::tm& local, std::string* path,
                         std::string* error);
