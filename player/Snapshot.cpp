/*
 * Builds snapshot file names and saves a world into the first one that is free. SnapshotPath joins
 * folder and name. SaveWorldSnapshot gets a path from CreateFirstFreeFile, trying numbers up to
 * k_maxSnapshots, then has the registry write the world there.
 */
#include "Snapshot.h"

#include <unistd.h>

#include "FileReplace.h"
#include "Worldsnap.h"

namespace {

// More snapshots than anyone keeps beside one scene; the search stops there.
constexpr int k_maxSnapshots = 100000;

}  // namespace

std::string SnapshotPath(const std::string& folder, const std::string& stem, int n) {
    const std::string name = stem + "-snapshot-" + std::to_string(n) + ".json";
    // With no folder, the bare name is returned. For example, stem "ramp" and n 3 give
    // "ramp-snapshot-3.json".
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SaveWorldSnapshot(Worldsnap& registry, b2World* world, const std::string& folder,
                       const std::string& stem, std::string* savedPath, std::string* error) {
    if (!world) {
        *error = "there is no world to save";
        return false;
    }
    std::string path;
    const auto candidate = [&](int n) { return SnapshotPath(folder, stem, n); };
    if (!CreateFirstFreeFile(candidate, k_maxSnapshots, &path, error)) return false;
    std::string reason;
    if (!registry.writeToFile(world, path.c_str(), &reason)) {
        // A failed write unlinks the file, so no partial snapshot keeps that number.
        unlink(path.c_str());
        *error = reason;
        return false;
    }
    *savedPath = path;
    return true;
}
