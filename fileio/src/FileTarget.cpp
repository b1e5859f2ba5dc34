/*
 * This file finds the file a write really reaches by walking symbolic links with lstat and
 * readlink. The walk stops at the first name that is not a link, or that does not exist yet.
 * FolderOf supplies the folder used to resolve relative links, and the temporary file is placed in
 * that same folder.
 */
#include "FileTarget.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "DescriptorWrite.h"

namespace {

// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

// readlink neither terminates nor reports truncation, so a result that fills the buffer may be cut
// short. The buffer then doubles, 256 to 512 and so on, until the text fits with room to spare.
bool ReadLink(const std::string& link, std::string* contents) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) < buffer.size()) {
            contents->assign(buffer.data(), static_cast<size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);  // the name may have been cut: read again
    }
}

}  // namespace

// For example, "a/b/c" gives "a/b", "c" gives ".", "/c" gives "/", and "a/" gives "a".
std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool ResolveFileTarget(const std::string& path, FileTarget* target, std::string* error) {
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat info;
        // A name that does not exist ends the walk with exists false, so a dangling link yields
        // the file to create.
        if (lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                *error = Failure("cannot examine", current, errno);
                return false;
            }
            target->path = current;
            target->exists = false;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            target->path = current;
            target->exists = true;
            target->info = info;
            return true;
        }
        // hops counts the links already followed, so up to 40 are followed and a chain of 41
        // fails.
        if (hops == kMaxLinkHops) {
            *error = Failure("cannot follow the symbolic links from", path, ELOOP);
            return false;
        }
        std::string next;
        if (!ReadLink(current, &next)) {
            *error = Failure("cannot read the symbolic link", current, errno);
            return false;
        }
        // Relative link text is taken from the link's own folder: link "d/l" holding "x" leads to
        // "d/x".
        current = !next.empty() && next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
}
