#include "Snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Worldsnap.h"

namespace {

// More snapshots than anyone keeps beside one scene; the search stops there.
constexpr int k_maxSnapshots = 100000;

}  // namespace

std::string SnapshotPath(const std::string& folder, const std::string& stem, int n) {
    const std::string name = stem + "-snapshot-" + std::to_string(n) + ".json";
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SaveWorldSnapshot(Worldsnap& registry, b2World* world, const std::string& folder,
                       const std::string& stem, std::string* savedPath, std::string* error) {
    if (!world) {
        *error = "there is no world to save";
        return false;
    }
    for (int n = 1; n <= k_maxSnapshots; ++n) {
        const std::string path = SnapshotPath(folder, stem, n);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            *error = "cannot create " + path + ": " + std::strerror(errno);
            return false;
        }
        close(fd);
        if (!registry.writeToFile(world, path.c_str())) {
            unlink(path.c_str());
            *error = "cannot write " + path + " (the reason is on standard output)";
            return false;
        }
        *savedPath = path;
        return true;
    }
    *error =
        "every snapshot name up to " + SnapshotPath(folder, stem, k_maxSnapshots) + " is taken";
    return false;
}
