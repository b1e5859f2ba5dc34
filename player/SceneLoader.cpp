#include "SceneLoader.h"

#include <filesystem>
#include <utility>

#include "PictureFile.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

namespace {

b2World* ReadSceneFile(Worldsnap& registry, const std::string& path, std::string& error) {
    return registry.readFromFile(path.c_str(), error);
}

}  // namespace

SceneLoader::SceneLoader(std::string path) : m_path(std::move(path)), m_reader(ReadSceneFile) {}

// The future of std::async waits for its task as it goes.
SceneLoader::~SceneLoader() = default;

void SceneLoader::SetReader(Reader reader) {
    m_reader = reader ? std::move(reader) : Reader(ReadSceneFile);
}

LoadedScene SceneLoader::Read(const Reader& reader, const std::string& path) {
    LoadedScene read;
    // Taken before the read: a change made while reading is seen at the next look.
    read.signature = SignatureOf(path);
    read.registry = std::make_shared<Worldsnap>(false);
    read.world.reset(reader(*read.registry, path, read.error));
    if (!read.world) return read;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::vector<WorldsnapImage*> records;
    read.registry->getAllImages(records);
    for (const WorldsnapImage* record : records) {
        if (record->file.empty()) continue;
        read.picturePaths.push_back(PathInFolder(folder, record->file));
        read.pictures.Decode(read.picturePaths.back());
    }
    return read;
}

LoadedScene SceneLoader::ReadNow() const {
    return Read(m_reader, m_path);
}

bool SceneLoader::Start() {
    if (Pending()) {
        m_readAgain = true;
        return false;
    }
    // The task gets its own copies: it may outlive a frame, and runs while the frame draws.
    m_pending = std::async(std::launch::async, Read, m_reader, m_path);
    return true;
}

bool SceneLoader::Wait(std::chrono::milliseconds timeout) const {
    return !Pending() || m_pending.wait_for(timeout) == std::future_status::ready;
}

std::optional<LoadedScene> SceneLoader::TakeEnded() {
    if (!Pending() || m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return std::nullopt;
    return m_pending.get();
}

bool SceneLoader::StartAskedRead() {
    if (!m_readAgain || Pending()) return false;
    m_readAgain = false;
    return Start();
}
