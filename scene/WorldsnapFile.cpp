// Scene text and files: parsing, reporting, and replacing a file only once the new one is whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

#include "SceneFileText.h"
#include "SceneLimits.h"
#include "Worldsnap.h"

namespace {

// Parses with comments allowed. The parser throws on absurd nesting; that counts as a parse
// failure like any other.
bool parseScene(const std::string& text, Json::Value& root, std::string& errors) {
    try {
        Json::Reader reader;
        if (reader.parse(text, root, true)) return true;
        errors = reader.getFormattedErrorMessages();
    } catch (const Json::Exception& e) {
        errors = std::string("* ") + e.what() + "\n";
    } catch (const std::bad_alloc&) {
        errors = "* out of memory\n";
    }
    return false;
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The file a write really replaces: a symbolic link is followed so that it stays a link.
std::string replacedPath(const char* filename) {
    struct stat st;
    if (lstat(filename, &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(filename, resolved)) return resolved;
    }
    return filename;
}

mode_t newFileMode(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

b2World* Worldsnap::readFromFile(const char* filename, std::string& errorMsg) {
    if (!filename) return nullptr;
    std::string text;
    switch (worldsnap::readSceneText(filename, worldsnap::kMaxSceneFileBytes, text)) {
        case worldsnap::TextRead::Ok:
            break;
        case worldsnap::TextRead::CannotOpen:
            errorMsg = std::string("Could not open file '") + filename + "' for reading";
            return nullptr;
        case worldsnap::TextRead::TooLarge:
            errorMsg = std::string("Could not read '") + filename + "' : it is larger than " +
                       std::to_string(worldsnap::kMaxSceneFileBytes >> 20) +
                       " MiB, the largest scene file read";
            return nullptr;
        case worldsnap::TextRead::OutOfMemory:
            errorMsg = std::string("Could not read '") + filename + "' : out of memory";
            return nullptr;
    }
    Json::Value root;
    std::string errors;
    if (!parseScene(text, root, errors)) {
        errorMsg = std::string("Failed to parse '") + filename + "' : " + errors;
        return nullptr;
    }
    b2World* world = readFromValue(root);
    if (!world) errorMsg = std::string("Invalid scene '") + filename + "' : " + m_readError;
    return world;
}

b2World* Worldsnap::readFromString(const std::string& str, std::string& errorMsg) {
    Json::Value root;
    std::string errors;
    if (!parseScene(str, root, errors)) {
        errorMsg = "Failed to parse JSON:\n" + errors;
        return nullptr;
    }
    b2World* world = readFromValue(root);
    if (!world) errorMsg = "Invalid scene: " + m_readError;
    return world;
}

bool Worldsnap::writeToFile(b2World* world, const char* filename) {
    if (!world || !filename) return false;

    std::ostringstream out;
    Json::StyledStreamWriter writer("   ");
    writer.write(out, b2j(world));
    const std::string text = out.str();

    const std::string target = replacedPath(filename);
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        std::cout << "Could not open file " << filename << " for writing\n" << std::flush;
        return false;
    }
    bool ok = fchmod(fd, newFileMode(target)) == 0;
    ok = ok && writeAll(fd, text);
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        std::cout << "Could not write file " << filename << "\n" << std::flush;
    }
    return ok;
}
