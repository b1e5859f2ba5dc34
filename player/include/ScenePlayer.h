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
// The player's parts each do one job: the file watch (FileWatch.h) says when the files have
// changed, the loader (SceneLoader.h) reads the scene and decodes its pictures away from the
// frame, and the picture set (PictureSet.h) uploads and draws them. The player adopts the read
// world, reports, guards the step and saves.
//
// A test built on the player (the demo) keeps the player's Step and adds what is its own through
// the hooks: SceneRead, PictureColour, and the stages BeforeStep, AfterStep, DrawPictureLayer,
// OverlayLines and AfterFrame that Step calls in its order.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileWatch.h"
#include "PictureSet.h"
#include "SceneLoader.h"
#include "Test.h"
#include "WorldGuard.h"

class Worldsnap;
class WorldsnapImage_OpenGL;

// How a player reports a file that cannot be read when it starts.
struct SceneReportStyle {
    std::string failureHeadline = "Could not load scene file.";
    // The headline also goes to standard output (the reader's message always goes to stderr).
    bool headlineOnStdout = false;
};

class ScenePlayer : public Test {
public:
    // While one lives, the players made on its thread read worlds only: they upload no pictures
    // and make no GL call, so that a replay can run on a worker thread (the GL context and the
    // texture cache belong to the frame's thread). Such a player is stepped with
    // StepWithoutDrawing.
    // With `readNoFile`, they do not read their file when made either: a replay gives them the
    // scene's text (ReadSceneFrom, AdoptRead), so it runs where the file is gone or changed.
    class WorldOnlyScope {
    public:
        explicit WorldOnlyScope(bool readNoFile = false);
        ~WorldOnlyScope();
        WorldOnlyScope(const WorldOnlyScope&) = delete;
        WorldOnlyScope& operator=(const WorldOnlyScope&) = delete;

    private:
        bool m_previous;
        bool m_previousReadNoFile;
    };

    using Picture = PictureSet::Picture;
    using TimePoint = std::chrono::steady_clock::time_point;
    // Where the file watch reads the time; the steady clock unless a caller gives another.
    using Clock = std::function<TimePoint()>;
    // Reads a scene file into a world, filling `registry`; null with `error` set when it cannot.
    // A reload runs it away from the frame, so it may use nothing but its arguments.
    using SceneReader = SceneLoader::Reader;

    // Reads the scene at `path`; relative picture names are taken from the scene's folder.
    explicit ScenePlayer(const std::string& path);
    ~ScenePlayer() override;

    void Step(Settings* settings) override;
    // The world's work of one frame, as Step does it, without drawing: the file watch (left out
    // while replaying), BeforeStep, the guarded step, AfterStep and AfterFrame.
    void StepWithoutDrawing(Settings* settings);
    // Made while a WorldOnlyScope lived: no pictures.
    bool WorldOnly() const { return m_worldOnly; }
    // A player made world-only that becomes the running test (a run going on from a replayed
    // step): from now on it draws as any player does; its scene's pictures are decoded and
    // uploaded here, on the thread of the GL context.
    void ShowPictures();
    void ShiftOrigin(const b2Vec2& newOrigin) override;
    // A scene with pictures is seen through them: outlines of shapes and joints start switched
    // off. A scene without pictures keeps the switches as they are.
    void ChooseStartSettings(Settings* settings) override;
    // Writes the running world with the scene's names and pictures as STEM-snapshot-N.json
    // (the first free N) beside the scene.
    bool SaveSnapshot(std::string* savedPath, std::string* error) override;
    bool SaveWorld(const std::string& path, std::string* error) override;
    // The running world as SaveWorld writes it. False, with the reason, when there is none.
    bool WorldText(std::string* text, std::string* error) const;
    // While a read runs away from the frame, and while a notice counts down.
    bool Animating(const Settings& settings) const override;
    // Looks at the file as a frame would (when a watch period has passed): true when a read
    // started or ended or the notice changed.
    bool LookForChanges() override;
    std::string BodyName(b2Body* body) const override;
    std::string JointName(b2Joint* joint) const override;
    std::string SceneFile() const override { return m_path; }
    void ReadSceneFrom(std::shared_ptr<const std::string> text) override;
    void TakeFileAsRead() override;

    const std::string& ScenePath() const { return m_path; }
    bool SceneLoaded() const { return m_loaded; }
    // Lines the overlay shows: a read failure, or the count of read warnings.
    const std::vector<std::string>& Report() const { return m_report; }
    // Why the last read failed, whole; empty after a good read.
    const std::string& ReadError() const { return m_readError; }
    // Looks at the file now and reads it again, on this thread, when it changed and has stayed
    // unchanged since the previous look. True when a new world was read. A change to a picture
    // file the scene uses counts as a change of the scene. (The step looks a few times a second
    // and reads away from the frame.) While a read runs away from the frame it reads nothing.
    bool ReloadIfChanged();
    // F5: starts reading the file again, changed or not, away from the frame; the frame swaps the
    // new world in when the read has ended. Asked while a read is under way, it reads once more
    // after that one.
    void Reload() override;
    // Takes the world of the read that has ended, or of the file read now when none has (a
    // replay); the AdoptRead command calls it, so the log records the step it happened before.
    std::string AdoptRead() override;
    int ReloadCount() const { return m_reloads; }
    // The step looks at the file once a watch period has passed on this clock.
    void SetClock(Clock clock);
    // The reader of every later read; null gives back the scene file reader.
    void SetSceneReader(SceneReader reader);
    // True while a read runs away from the frame (until the frame takes its world).
    bool ReadPending() const { return m_loader.Pending(); }
    // Waits at most `timeout` for a read away from the frame to end; true when none is running
    // any more. The next frame takes its world.
    bool WaitForRead(std::chrono::milliseconds timeout) const;

    // The pictures of the last good read that could be loaded, in drawing order.
    const std::vector<Picture>& Pictures() const { return m_pictures.All(); }
    // The first of them whose record has that name, or null.
    const WorldsnapImage_OpenGL* PictureNamed(const std::string& name) const;
    // Every one whose record has that name, in drawing order.
    std::vector<const WorldsnapImage_OpenGL*> PicturesNamed(const std::string& name) const;
    // True when a picture is drawn on the body.
    bool HasPicture(const b2Body* body) const override;
    void DrawPicturesPosed(const Settings& settings,
                           const std::function<bool(const b2Body*, b2Transform*)>& posing) override;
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

    // ---- Hooks of Step, in its order ----
    //
    // A frame: the file watch; BeforeStep; the world's step under the guard; AfterStep;
    // DrawPictureLayer; the bodies without pictures as solid shapes (unless Shapes is on); the
    // debug layer; OverlayLines, the report and the base overlay; AfterFrame. `running` says
    // whether this frame steps the world, as read before the step (the step clears singleStep).

    virtual void BeforeStep(const Settings& settings, bool running) {
        B2_NOT_USED(settings);
        B2_NOT_USED(running);
    }
    virtual void AfterStep(const Settings& settings, bool running) {
        B2_NOT_USED(settings);
        B2_NOT_USED(running);
    }
    // Draws the scene's pictures when the Pictures switch is on; called whether it is or not.
    virtual void DrawPictureLayer(const Settings& settings, bool running);
    // Lines the overlay shows first, before the report.
    virtual std::vector<std::string> OverlayLines() const { return {}; }
    // After everything is drawn (in a frame without drawing, after AfterStep): the world's work
    // that ends the frame. It draws nothing.
    virtual void AfterFrame(const Settings& settings) { B2_NOT_USED(settings); }

    // The pictures `which` accepts (every one when empty), in drawing order.
    void DrawPictures(const std::function<bool(const WorldsnapImage_OpenGL&)>& which = {});

private:
    // On success replaces the running world with the read one and uploads its pictures; reports
    // either way.
    bool Adopt(LoadedScene read, bool initial);
    // Reads the file into a new world on this thread and adopts it.
    bool Load(bool initial);
    // Starts a read away from the frame, or asks for one more when one is under way.
    void StartRead();
    // Adopts the world of a read away from the frame that has ended; true when a new world is in.
    bool TakeEndedRead();
    // Says what a reload did: the notice, the count.
    bool Reloaded(bool read);
    // True when the files changed and have stayed unchanged since the previous look; says when
    // the scene file has gone or come back.
    bool LookForChange();

    // Swaps in the world of a read that has ended away from the frame; then looks at the file
    // when a watch period has passed since the last look and no read is under way.
    void WatchFile();
    // Steps the world under the guard: a body that leaves the region the scene format holds or
    // stops being finite is taken out of the simulation, the player pauses and the overlay says
    // which body and at which step.
    void GuardedStep(Settings* settings);
    // Bodies without a picture, or every body when `all` (the pictures are hidden), as solid
    // shapes (with Shapes on the world's drawing shows them).
    void DrawBodiesWithoutPictures(bool all);
    void DrawReport();

    std::string m_path;
    std::string m_folder;
    bool m_worldOnly;
    const bool m_readNoFile;
    SceneReportStyle m_style;
    bool m_loaded = false;
    std::vector<std::string> m_report;
    std::string m_readError;
    // The registry of the last good read: names and image records for a snapshot. The world
    // keeps it alive too (AdoptWorld).
    std::shared_ptr<Worldsnap> m_registry;
    PictureSet m_pictures;

    Clock m_clock;
    FileWatch m_watch;
    std::string m_notice;
    TimePoint m_noticeUntil;
    TimePoint m_nextLook;

    SceneLoader m_loader;
    // A read that has ended, waiting for its AdoptRead command.
    std::optional<LoadedScene> m_readToAdopt;
    // Reads take the author's text in place of the file (ReadSceneFrom).
    bool m_readsText = false;
    // The version of the file last read (a read of the text leaves it).
    FileSignature m_fileAsRead;

    WorldGuard m_guard;
    // The overlay keeps at most this many lines of guard notices.
    static constexpr size_t k_maxGuardLines = 12;
    int m_reloads = 0;
};
