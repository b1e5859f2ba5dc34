#pragma once

// Watches a scene file and the picture files it names, with no window and no GL: a look compares
// the files on disk with the versions last read, and reports a change only once the files have
// stayed the same between two looks (an editor may be writing them right now).

#include <string>
#include <vector>

// What identifies one version of a file on disk; equal signatures mean "not changed".
struct FileSignature {
    bool exists = false;
    long long size = 0;
    long long modifiedNs = 0;
    unsigned long long inode = 0;
    bool operator==(const FileSignature& other) const;
    bool operator!=(const FileSignature& other) const { return !(*this == other); }
};
FileSignature SignatureOf(const std::string& path);

// What one look at the files found.
enum class FileChange {
    None,      // as last read
    Settling,  // different from the previous look: wait for the writer to finish
    Removed,   // the scene file has gone and stayed away since the previous look
    Changed,   // different from the last read, and the same as at the previous look: read it
};

class FileWatch {
public:
    explicit FileWatch(std::string scenePath);

    // The files as they are now were read: the scene as `sceneAsRead` says (taken before its
    // read, so that a change made while reading is seen at the next look) and `picturePaths`
    // as they are now.
    void Read(const FileSignature& sceneAsRead, std::vector<std::string> picturePaths);
    // A read of the scene failed: the scene is taken as read in the version `sceneAsRead`; the
    // pictures of the running world stay under watch.
    void ReadFailed(const FileSignature& sceneAsRead);
    FileChange Look();
    // True from the look that found the scene removed until a look finds it back.
    bool SceneRemoved() const { return m_sceneRemoved; }

    const std::string& ScenePath() const { return m_scenePath; }
    const std::vector<std::string>& PicturePaths() const { return m_picturePaths; }

private:
    // The scene's signature, then every picture's.
    std::vector<FileSignature> Signatures() const;

    std::string m_scenePath;
    std::vector<std::string> m_picturePaths;
    std::vector<FileSignature> m_read;  // the versions last read
    std::vector<FileSignature> m_seen;  // the versions at the previous look
    bool m_sceneRemoved = false;
};
