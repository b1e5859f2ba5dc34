#pragma once

// A test that plays any scene file: its world runs under the shell, its image records are drawn
// attached to their bodies in render order (ties in file order), bodies without a picture are
// drawn as solid shapes, and the Draw switches draw over the pictures. The file is watched while
// the test runs and read again when it changes; the running world can be saved as a snapshot
// beside the scene.
//
// A file that cannot be read leaves an empty world and says why, in the window and on stderr; a
// change that cannot be read keeps the running world and says why.
//
// A test built on the player (the demo) reads through it and adds what is its own through the
// hooks SceneRead and PictureColour, drawing with the stages its Step is made of.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Test.h"
#include "WorldGuard.h"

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

// How a player reports a file that cannot be read when it starts.
struct SceneReportStyle {
    std::string failureHeadline = "Could not load scene file.";
    // The headline also goes to standard output (the reader's message always goes to stderr).
    bool headlineOnStdout = false;
};

class ScenePlayer : public Test {
public:
    using Picture = std::unique_ptr<WorldsnapImage_OpenGL>;
    using TimePoint = std::chrono::steady_clock::time_point;
    // Where the file watch reads the time; the steady clock unless a caller gives another.
    using Clock = std::function<TimePoint()>;

    // Reads the scene at `path`; relative picture names are taken from the scene's folder.
    explicit ScenePlayer(const std::string& path);
    ~ScenePlayer() override;

    void Step(Settings* settings) override;
    void ShiftOrigin(const b2Vec2& newOrigin) override;
    // A scene with pictures is seen through them: outlines of shapes and joints start switched
    // off. A scene without pictures keeps the switches as they are.
    void ChooseStartSettings(Settings* settings) override;
    // Writes the running world with the scene's names and pictures as STEM-snapshot-N.json
    // (the first free N) beside the scene.
    bool SaveSnapshot(std::string* savedPath, std::string* error) override;
    std::string BodyName(b2Body* body) const override;
    std::string JointName(b2Joint* joint) const override;

    const std::string& ScenePath() const { return m_path; }
    bool SceneLoaded() const { return m_loaded; }
    // Lines the overlay shows: a read failure, or the count of read warnings.
    const std::vector<std::string>& Report() const { return m_report; }
    // Looks at the file now (the step does so a few times a second) and reads it again when it
    // changed and has stayed unchanged since the previous look. True when a new world was read.
    // A change to a picture file the scene uses counts as a change of the scene.
    bool ReloadIfChanged();
    // Reads the file again now, changed or not (F5).
    void Reload() override;
    int ReloadCount() const { return m_reloads; }
    // The step looks at the file once a watch period has passed on this clock.
    void SetClock(Clock clock);

    // The pictures of the last good read that could be loaded, in drawing order.
    const std::vector<Picture>& Pictures() const { return m_pictures; }
    // The first of them whose record has that name, or null.
    const WorldsnapImage_OpenGL* PictureNamed(const std::string& name) const;
    // Every one whose record has that name, in drawing order.
    std::vector<const WorldsnapImage_OpenGL*> PicturesNamed(const std::string& name) const;
    // True when a picture is drawn on the body.
    bool HasPicture(const b2Body* body) const;
    // A short line about the file under the report: "Reloaded NAME" for two seconds after a
    // reload, or that the file was removed while it stays away. Empty when there is none.
    std::string Notice() const;

    // How often the file is looked at.
    static constexpr std::chrono::milliseconds k_watchPeriod{250};

protected:
    // For a test built on the player: nothing is read until it calls ReadFirst, from its own
    // constructor, so that the hooks reach it.
    ScenePlayer(const std::string& path, const SceneReportStyle& style);
    void ReadFirst();

    // Called after every good read, once the world and the pictures are in place.
    virtual void SceneRead(Worldsnap& registry) { B2_NOT_USED(registry); }
    // The colour `picture` is drawn with this frame: (1, 1, 1, 1) on entry, its alpha scaled by
    // the picture's own opacity as it is drawn. False leaves it out of this frame.
    virtual bool PictureColour(const WorldsnapImage_OpenGL& picture, b2Color* colour) const {
        B2_NOT_USED(picture);
        B2_NOT_USED(colour);
        return true;
    }

    // ---- Stages of Step, in its order ----

    // Looks at the file when a watch period has passed since the last look.
    void WatchFile();
    // Steps the world under the guard: a body that leaves the region the scene format holds or
    // stops being finite is taken out of the simulation, the player pauses and the overlay says
    // which body and at which step.
    void GuardedStep(Settings* settings);
    // The pictures `which` accepts (every one when empty), in drawing order.
    void DrawPictures(const std::function<bool(const WorldsnapImage_OpenGL&)>& which = {});
    // Bodies without a picture, or every body when `all` (the pictures are hidden), as solid
    // shapes (with Shapes on the world's drawing shows them).
    void DrawBodiesWithoutPictures(bool all = false);
    void DrawReport();

private:
    // Reads the file into a new world; on success replaces the running one. Reports either way.
    bool Load(bool initial);

    std::string m_path;
    std::string m_folder;
    SceneReportStyle m_style;
    bool m_loaded = false;
    std::vector<std::string> m_report;
    // The registry of the last good read: names and image records for a snapshot. The world
    // keeps it alive too (AdoptWorld).
    std::shared_ptr<Worldsnap> m_registry;
    std::vector<Picture> m_pictures;             // render order, ties in file order
    std::vector<const b2Body*> m_pictureBodies;  // sorted
    b2Vec2 m_originShift{0.0f, 0.0f};            // for pictures fixed in the world

    // Signatures of the scene file and then of every picture file it names.
    std::vector<FileSignature> Signatures() const;
    // Takes the files' signatures as read now, `scene` (taken before the read) for the scene.
    void RememberSignatures(const FileSignature& scene);
    bool ReloadNow();

    Clock m_clock;
    std::vector<std::string> m_picturePaths;
    std::vector<FileSignature> m_loadedSignature;
    std::vector<FileSignature> m_seenSignature;
    std::string m_notice;
    bool m_fileRemoved = false;  // the notice says the scene file was removed
    TimePoint m_noticeUntil;
    TimePoint m_nextLook;

    WorldGuard m_guard;
    // The overlay keeps at most this many lines of guard notices.
    static constexpr size_t k_maxGuardLines = 12;
    int m_reloads = 0;
};
