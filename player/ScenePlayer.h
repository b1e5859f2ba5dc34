#pragma once

// A test that plays any scene file: its world runs under the shell, its image records are drawn
// attached to their bodies in render order (ties in file order), bodies without a picture are
// drawn as solid shapes, and the Draw switches draw over the pictures. The file is watched while
// the test runs and read again when it changes; the running world can be saved as a snapshot
// beside the scene.
//
// A file that cannot be read leaves an empty world and says why, in the window and on stderr; a
// change that cannot be read keeps the running world and says why. A changed file (and F5) is
// read and built into a world away from the frame, while the running world goes on and the
// window says "Reading NAME ..."; the frame swaps the new world in once the read has ended.
//
// A test built on the player (the demo) reads through it and adds what is its own through the
// hooks SceneRead and PictureColour, drawing with the stages its Step is made of.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "DecodedPictures.h"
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
    // Reads a scene file into a world, filling `registry`; null with `error` set when it cannot.
    // A reload runs it away from the frame, so it may use nothing but its arguments.
    using SceneReader =
        std::function<b2World*(Worldsnap& registry, const std::string& path, std::string& error)>;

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
    bool SaveWorld(const std::string& path, std::string* error) override;
    std::string BodyName(b2Body* body) const override;
    std::string JointName(b2Joint* joint) const override;

    const std::string& ScenePath() const { return m_path; }
    bool SceneLoaded() const { return m_loaded; }
    // Lines the overlay shows: a read failure, or the count of read warnings.
    const std::vector<std::string>& Report() const { return m_report; }
    // Looks at the file now and reads it again, on this thread, when it changed and has stayed
    // unchanged since the previous look. True when a new world was read. A change to a picture
    // file the scene uses counts as a change of the scene. (The step looks a few times a second
    // and reads away from the frame.) While a read runs away from the frame it reads nothing.
    bool ReloadIfChanged();
    // F5: starts reading the file again, changed or not, away from the frame; the frame swaps the
    // new world in when the read has ended. Asked while a read is under way, it reads once more
    // after that one.
    void Reload() override;
    int ReloadCount() const { return m_reloads; }
    // The step looks at the file once a watch period has passed on this clock.
    void SetClock(Clock clock);
    // The reader of every later read; null gives back the scene file reader.
    void SetSceneReader(SceneReader reader);
    // True while a read runs away from the frame (until the frame takes its world).
    bool ReadPending() const { return m_pending.valid(); }
    // Waits at most `timeout` for a read away from the frame to end; true when none is running
    // any more. The next frame takes its world.
    bool WaitForRead(std::chrono::milliseconds timeout) const;

    // The pictures of the last good read that could be loaded, in drawing order.
    const std::vector<Picture>& Pictures() const { return m_pictures; }
    // The first of them whose record has that name, or null.
    const WorldsnapImage_OpenGL* PictureNamed(const std::string& name) const;
    // Every one whose record has that name, in drawing order.
    std::vector<const WorldsnapImage_OpenGL*> PicturesNamed(const std::string& name) const;
    // True when a picture is drawn on the body.
    bool HasPicture(const b2Body* body) const;
    // A short line about the file under the report: "Reading NAME ..." while a reload reads it,
    // "Reloaded NAME" for two seconds after a reload, or that the file was removed while it stays
    // away. Empty when there is none.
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

    // Swaps in the world of a read that has ended away from the frame; then looks at the file
    // when a watch period has passed since the last look and no read is under way.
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
    // What one read of the file gives: made without GL, so that it can run away from the frame.
    // The pictures are decoded there too; the frame only uploads them.
    struct ReadResult {
        FileSignature signature;  // taken before the read
        std::shared_ptr<Worldsnap> registry;
        std::unique_ptr<b2World> world;
        std::string error;
        DecodedPictures pictures;
    };
    static ReadResult ReadScene(const SceneReader& reader, const std::string& path);
    // On success replaces the running world with the read one and loads its pictures; reports
    // either way.
    bool Adopt(ReadResult read, bool initial);
    // Reads the file into a new world on this thread and adopts it.
    bool Load(bool initial);
    // Starts a read away from the frame, or asks for one more when one is under way.
    void StartRead();
    // Adopts the world of a read away from the frame that has ended; true when a new world is in.
    bool TakeEndedRead();
    // Says what a reload did: the notice, the count.
    bool Reloaded(bool read);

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
    // True when the files changed and have stayed unchanged since the previous look.
    bool LookForChange();
    bool ReloadNow();

    Clock m_clock;
    std::vector<std::string> m_picturePaths;
    std::vector<FileSignature> m_loadedSignature;
    std::vector<FileSignature> m_seenSignature;
    std::string m_notice;
    bool m_fileRemoved = false;  // the notice says the scene file was removed
    TimePoint m_noticeUntil;
    TimePoint m_nextLook;

    SceneReader m_reader;
    // The read running away from the frame, if any; its task holds copies of what it uses.
    std::future<ReadResult> m_pending;
    bool m_readAgain = false;  // F5 came while a read was under way

    WorldGuard m_guard;
    // The overlay keeps at most this many lines of guard notices.
    static constexpr size_t k_maxGuardLines = 12;
    int m_reloads = 0;
};
