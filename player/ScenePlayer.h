#pragma once

// A test that plays any scene file: its world runs under the shell like the demo's, its image
// records are drawn attached to their bodies in render order (ties in file order), bodies without
// a picture are drawn as solid shapes, and the Draw switches draw over the pictures. The file is
// watched while the test runs and read again when it changes; the running world can be saved as a
// snapshot beside the scene.
//
// A file that cannot be read leaves an empty world and says why, in the window and on stderr; a
// change that cannot be read keeps the running world and says why.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Test.h"

class Worldsnap;
class WorldsnapImage_OpenGL;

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

class ScenePlayer : public Test {
public:
    // Reads the scene at `path`; relative picture names are taken from the scene's folder.
    explicit ScenePlayer(const std::string& path);
    ~ScenePlayer() override;

    void Step(Settings* settings) override;
    void ShiftOrigin(const b2Vec2& newOrigin) override;
    // A scene with pictures is seen through them, as the demo is: outlines of shapes and joints
    // start switched off. A scene without pictures keeps the switches as they are.
    void ChooseStartSettings(Settings* settings) override;
    bool SaveSnapshot(std::string* savedPath, std::string* error) override;
    std::string BodyName(b2Body* body) const override;
    std::string JointName(b2Joint* joint) const override;

    const std::string& ScenePath() const { return m_path; }
    bool SceneLoaded() const { return m_loaded; }
    // Lines the overlay shows under the title: a read failure, or the count of read warnings.
    const std::vector<std::string>& Report() const { return m_report; }
    // Looks at the file now (the step does so a few times a second) and reads it again when it
    // changed and has stayed unchanged since the previous look. True when a new world was read.
    bool ReloadIfChanged();
    int ReloadCount() const { return m_reloads; }

    // How often the file is looked at.
    static constexpr std::chrono::milliseconds k_watchPeriod{250};

private:
    // Reads the file into a new world; on success replaces the running one. Reports either way.
    bool Load(bool initial);
    void DrawPictures();
    // Every body when `all`, else those no picture shows.
    void DrawBodiesWithoutPictures(bool all);

    std::string m_path;
    std::string m_folder;
    bool m_loaded = false;
    std::vector<std::string> m_report;
    // The registry of the last good read: names and image records for a snapshot.
    std::unique_ptr<Worldsnap> m_registry;
    std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> m_pictures;  // render order
    std::vector<const b2Body*> m_pictureBodies;                      // sorted
    b2Vec2 m_originShift{0.0f, 0.0f};  // for pictures fixed in the world

    FileSignature m_loadedSignature;
    FileSignature m_seenSignature;
    std::chrono::steady_clock::time_point m_nextLook;
    int m_reloads = 0;
};
