#pragma once

// Reads a scene file into a world, either now on the caller's thread or away from it, with no
// window and no GL: the reading thread also decodes the pictures the scene's image records name,
// so that what is left for the frame is to upload them.

#include <box2d/box2d.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DecodedPictures.h"
#include "FileWatch.h"

class Worldsnap;

// What one read of a scene file gives.
struct LoadedScene {
    FileSignature signature;  // of the scene file, taken before the read
    std::shared_ptr<Worldsnap> registry;
    std::unique_ptr<b2World> world;  // null when the file could not be read
    std::string error;               // why, then
    // The picture files the image records name, as paths from the current folder, in the
    // records' drawing order; each decoded into `pictures`. Empty when no world was read.
    std::vector<std::string> picturePaths;
    DecodedPictures pictures;
};

class SceneLoader {
public:
    // Reads a scene file into a world, filling `registry`; null with `error` set when it cannot.
    // A read away from the caller's thread runs it there, so it may use nothing but its
    // arguments.
    using Reader =
        std::function<b2World*(Worldsnap& registry, const std::string& path, std::string& error)>;

    // Reads the scene at `path` with the scene file reader; relative picture names are taken
    // from the scene's folder.
    explicit SceneLoader(std::string path);
    // A read under way is waited for: it holds only copies, and its world goes with it.
    ~SceneLoader();

    // The reader of every later read; null gives back the scene file reader.
    void SetReader(Reader reader);

    // Reads the file on this thread.
    LoadedScene ReadNow() const;
    // Starts a read away from this thread and returns true; asked while one is under way, it
    // returns false and reads once more after that one (see TakeEnded).
    bool Start();
    // True from Start until TakeEnded has taken the read.
    bool Pending() const { return m_pending.valid(); }
    // Waits at most `timeout` for a read under way to end; true when none is running any more.
    bool Wait(std::chrono::milliseconds timeout) const;
    // The read away from this thread once it has ended; nothing while it runs or when none was
    // started.
    std::optional<LoadedScene> TakeEnded();
    // Starts the read Start was asked for while the last one ran, if it was; true when it did.
    bool StartAskedRead();

private:
    static LoadedScene Read(const Reader& reader, const std::string& path);

    std::string m_path;
    Reader m_reader;
    // The read running away from this thread, if any; its task holds copies of what it uses.
    std::future<LoadedScene> m_pending;
    bool m_readAgain = false;
};
