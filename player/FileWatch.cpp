/*
 * Tells whether a scene file or its pictures changed on disk by comparing stat signatures:
 * existence, size, nanosecond modification time and inode. Slot 0 is always the scene file. Read
 * or ReadFailed records the state as read. Look reports Settling while the signatures still differ
 * between consecutive looks. It reports Changed or Removed only once two looks agree and differ
 * from what was read.
 */
#include "FileWatch.h"

#include <sys/stat.h>

#include <utility>

bool FileSignature::operator==(const FileSignature& other) const {
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
           inode == other.inode;
}

FileSignature SignatureOf(const std::string& path) {
    FileSignature signature;
    struct stat st;
    // A file that cannot be stat'ed gives the signature as default-constructed, with exists left
    // unset.
    if (stat(path.c_str(), &st) != 0) return signature;
    signature.exists = true;
    signature.size = static_cast<long long>(st.st_size);
    signature.modifiedNs =
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    signature.inode = static_cast<unsigned long long>(st.st_ino);
    return signature;
}

FileWatch::FileWatch(std::string scenePath) : m_scenePath(std::move(scenePath)) {}

std::vector<FileSignature> FileWatch::Signatures() const {
    std::vector<FileSignature> signatures{SignatureOf(m_scenePath)};
    for (const std::string& path : m_picturePaths) signatures.push_back(SignatureOf(path));
    return signatures;
}

void FileWatch::Read(const FileSignature& sceneAsRead, std::vector<std::string> picturePaths) {
    m_picturePaths = std::move(picturePaths);
    ReadFailed(sceneAsRead);
}

void FileWatch::ReadFailed(const FileSignature& sceneAsRead) {
    m_read = Signatures();
    // The scene's slot holds the signature taken before the read, so an edit made during the read
    // differs from it and is seen at a later look.
    m_read[0] = sceneAsRead;
    m_seen = m_read;
}

FileChange FileWatch::Look() {
    const std::vector<FileSignature> now = Signatures();
    // The removed flag is cleared as soon as the scene exists again, even before the change
    // settles.
    if (now[0].exists) m_sceneRemoved = false;
    if (now == m_read) {
        m_seen = now;
        return FileChange::None;
    }
    if (now != m_seen) {
        m_seen = now;
        return FileChange::Settling;
    }
    if (!now[0].exists) {
        m_sceneRemoved = true;
        return FileChange::Removed;
    }
    return FileChange::Changed;
}
