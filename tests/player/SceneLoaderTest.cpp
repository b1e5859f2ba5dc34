// Reading a scene without a window: the world, the picture files its records name in drawing
// order, decoded on the reading thread, and reads away from the caller's thread, one at a time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "BmpBuilder.h"
#include "SceneLoader.h"
#include "TempDir.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

namespace {

constexpr std::chrono::milliseconds k_readDeadline{30000};

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// 2 x 2 pixels, 24 bits, rows padded to 8 bytes.
Bytes SolidBitmap() {
    return BmpBuilder(2, 2, 24).data(Bytes(16, 0x80)).bytes();
}

WorldsnapImage Record(const std::string& name, const std::string& file, float renderOrder) {
    WorldsnapImage record;
    record.name = name;
    record.file = file;
    record.renderOrder = renderOrder;
    record.scale = 1.0f;
    record.updateCorners(1.0f);
    record.updateUVs(1.0f);
    return record;
}

// One static body and three image records: "late" (the bitmap, drawn last), "early" (a missing
// picture, drawn first) and "bare" (no file at all).
void WriteScene(const std::string& path) {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    world.CreateBody(&def);
    Worldsnap writer(false);
    WorldsnapImage late = Record("late", "solid.bmp", 2.0f);
    WorldsnapImage early = Record("early", "missing.png", 1.0f);
    WorldsnapImage bare = Record("bare", "", 0.0f);
    writer.addImage(&late);
    writer.addImage(&early);
    writer.addImage(&bare);
    ASSERT_TRUE(writer.writeToFile(&world, path.c_str()));
}

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        scene = dir.path() + "/scene.json";
        bitmap = dir.path() + "/solid.bmp";
        WriteBytes(bitmap, SolidBitmap());
        WriteScene(scene);
    }
    TempDir dir{"skyrig-loader"};
    std::string scene;
    std::string bitmap;
};

// A reader that waits until the test opens the gate, and says on which thread it ran.
struct GatedReads {
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::atomic<int> reads{0};
    std::thread::id lastThread;  // written by the read, seen after its future is ready

    SceneLoader::Reader Reader() {
        return [this](Worldsnap& registry, const std::string& path, std::string& error) {
            gate.wait();
            ++reads;
            lastThread = std::this_thread::get_id();
            return registry.readFromFile(path.c_str(), error);
        };
    }
};

}  // namespace

TEST_F(Loader, AReadGivesTheWorldAndItsPicturesDecodedInDrawingOrder) {
    SceneLoader loader(scene);
    LoadedScene read = loader.ReadNow();
    ASSERT_NE(read.world, nullptr) << read.error;
    EXPECT_EQ(read.world->GetBodyCount(), 1);
    ASSERT_NE(read.registry, nullptr);
    EXPECT_EQ(read.signature, SignatureOf(scene));

    const std::string missing = dir.path() + "/missing.png";
    EXPECT_EQ(read.picturePaths, (std::vector<std::string>{missing, bitmap}));
    const DecodedPicture* solid = read.pictures.Find(bitmap);
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->usable) << solid->reason;
    EXPECT_EQ(solid->picture.width, 2u);
    const DecodedPicture* absent = read.pictures.Find(missing);
    ASSERT_NE(absent, nullptr);
    EXPECT_FALSE(absent->usable);
    EXPECT_FALSE(absent->reason.empty());
}

TEST_F(Loader, AFileThatCannotBeReadGivesNoWorldAndSaysWhy) {
    std::ofstream(scene, std::ios::trunc) << "{ \"body\": [ {\"type\"";
    SceneLoader loader(scene);
    LoadedScene read = loader.ReadNow();
    EXPECT_EQ(read.world, nullptr);
    EXPECT_NE(read.error.find(scene), std::string::npos) << read.error;
    EXPECT_TRUE(read.picturePaths.empty());
    EXPECT_EQ(read.pictures.Find(bitmap), nullptr);
    EXPECT_EQ(read.signature, SignatureOf(scene));
}

// A read away from the caller's thread decodes the pictures there: the picture spoilt after the
// read has ended is still whole in what the read gives. A start asked for while a read runs is
// one more read after it, never two at once.
TEST_F(Loader, ReadsAwayFromTheCallerRunOneAtATimeAndDecodeThere) {
    SceneLoader loader(scene);
    GatedReads gated;
    loader.SetReader(gated.Reader());
    EXPECT_FALSE(loader.TakeEnded().has_value());  // none started

    EXPECT_TRUE(loader.Start());
    EXPECT_TRUE(loader.Pending());
    EXPECT_FALSE(loader.Start());  // asked again while it runs
    EXPECT_FALSE(loader.StartAskedRead());
    EXPECT_FALSE(loader.TakeEnded().has_value());

    gated.open.set_value();
    ASSERT_TRUE(loader.Wait(k_readDeadline));
    EXPECT_EQ(gated.reads, 1);
    EXPECT_NE(gated.lastThread, std::this_thread::get_id());
    WriteBytes(bitmap, Bytes{'n', 'o'});
    std::optional<LoadedScene> first = loader.TakeEnded();
    ASSERT_TRUE(first.has_value());
    ASSERT_NE(first->world, nullptr) << first->error;
    const DecodedPicture* solid = first->pictures.Find(bitmap);
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->usable) << solid->reason;
    EXPECT_FALSE(loader.Pending());

    EXPECT_TRUE(loader.StartAskedRead());
    EXPECT_FALSE(loader.StartAskedRead());
    ASSERT_TRUE(loader.Wait(k_readDeadline));
    std::optional<LoadedScene> second = loader.TakeEnded();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(gated.reads, 2);
    EXPECT_FALSE(second->pictures.Find(bitmap)->usable);
    EXPECT_FALSE(loader.StartAskedRead());
}
