#pragma once

// Snapshots of a running world: written with the scene writer (hexadecimal floats, so that
// reading the file back gives every position, angle and velocity bit for bit) under the first
// free name FOLDER/STEM-snapshot-N.json. An existing file is never overwritten.

#include <string>

class Worldsnap;
struct b2World;

// The file the snapshot number `n` of STEM goes to.
std::string SnapshotPath(const std::string& folder, const std::string& stem, int n);

// Claims the first free number (creating the file exclusively, so that two savers never share
// one) and writes the world with the registry's names and image records into it. On failure the
// claimed file is removed and *error says why.
bool SaveWorldSnapshot(Worldsnap& registry, b2World* world, const std::string& folder,
                       const std::string& stem, std::string* savedPath, std::string* error);
