#include "ReplaceSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace {

// Short and fixed in length, so that the temporary name never passes NAME_MAX even when the
// target's own name is at the limit.
std::string TemporaryName() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    std::string name = ".tmp";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(device)];
    return name;
}

// Gives the new file the permission bits and, as far as allowed, the owner of the file it
// replaces. The owner goes first: changing it clears set-user-ID bits.
bool CopyOwnerAndMode(int fd, const struct stat& old) {
    struct stat now;
    if (fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only the owner can be given away, not the file's contents: keep going.
        }
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself durable. A folder that cannot be opened for reading, or a file
// system that does not flush folders (EINVAL), is left as it is.
bool FlushFolder(const std::string& folder, std::string* error) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return true;
    if (fsync(dir.get()) != 0 && errno != EINVAL) {
        *error = Failure("replaced the file but cannot flush its folder", folder, errno);
        return false;
    }
    return true;
}

}  // namespace

UniqueFd CreateTemporaryBeside(const std::string& targetPath, std::string* temporaryPath) {
    const std::string folder = FolderOf(targetPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporaryPath = folder + "/" + TemporaryName();
        const int fd = ::open(temporaryPath->c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return UniqueFd(fd);
    }
    return UniqueFd(-1);  // errno is still EEXIST
}

bool CompleteReplacement(UniqueFd file, const std::string& temporaryPath, const FileTarget& target,
                         std::string_view bytes, std::string* error) {
    const std::string& path = target.path;
    if (target.exists && !CopyOwnerAndMode(file.get(), target.info)) {
        *error = Failure("cannot set the permissions of the new", path, errno);
    } else if (!WriteAll(file.get(), bytes)) {
        *error = Failure("cannot write", path, errno);
    } else if (fsync(file.get()) != 0) {
        *error = Failure("cannot flush to disk", path, errno);
    } else if (file.Close() != 0) {
        *error = Failure("cannot close", path, errno);
    } else if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        *error = Failure("cannot rename the temporary file over", path, errno);
    } else {
        return FlushFolder(FolderOf(path), error);
    }
    file.Close();
    ::unlink(temporaryPath.c_str());
    return false;
}

bool WriteInPlace(const FileTarget& target, std::string_view bytes, std::string* error,
                  FileReplaceStep* step) {
    const std::string& path = target.path;
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) {
        *step = FileReplaceStep::kOpen;
        *error = Failure("cannot open for writing", path, errno);
        return false;
    }
    *step = FileReplaceStep::kWrite;
    // Devices, FIFOs and sockets have no length to cut and nothing to flush.
    const bool regular = S_ISREG(target.info.st_mode);
    if (!WriteAll(file.get(), bytes)) {
        *error = Failure("cannot write", path, errno);
    } else if (regular && ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) {
        *error = Failure("cannot cut to its new length", path, errno);
    } else if (regular && fsync(file.get()) != 0) {
        *error = Failure("cannot flush to disk", path, errno);
    } else if (file.Close() != 0) {
        *error = Failure("cannot close", path, errno);
    } else {
        return true;
    }
    return false;
}
