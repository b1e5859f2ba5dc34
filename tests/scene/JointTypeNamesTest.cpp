// The name the program shows for a joint's type is the "type" its scene entry is written and read
// with: one table serves the reader, the writer's check below and the Body window.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "JointTypeNames.h"
#include "ShowcaseWorld.h"

namespace {

TEST(JointTypeNames, EveryWrittenJointReadsBackAsTheTypeItsEntryNames) {
    Worldsnap writer(false);
    std::unique_ptr<Showcase> showcase = makeShowcase(writer);
    testing::internal::CaptureStdout();  // the notice about the motor joint the format lacks
    const Json::Value scene = writer.writeToValue(showcase->world.get());
    testing::internal::GetCapturedStdout();

    Worldsnap reader(false);
    std::unique_ptr<b2World> world(reader.readFromValue(scene));
    ASSERT_TRUE(world) << reader.getReadError();
    std::set<std::string> types;
    for (const Json::Value& entry : scene["joint"]) {
        const std::string type = entry["type"].asString();
        if (type.empty()) continue;  // the motor joint: written with the common keys only
        SCOPED_TRACE(entry["name"].asString() + " written as " + type);
        b2Joint* joint = reader.getJointByName(entry["name"].asString());
        ASSERT_NE(joint, nullptr);
        // A rope entry reads into a distance joint: the library has no rope joint.
        EXPECT_STREQ(worldsnap::jointTypeName(joint->GetType()),
                     type == "rope" ? "distance" : type.c_str());
        types.insert(type);
    }
    // Every type the format stores was written (the showcase holds one of each).
    EXPECT_EQ(types.size(), 10u);
}

TEST(JointTypeNames, NamesAreDistinctAndAnUnknownTypeSaysSo) {
    std::set<std::string> names;
    for (const worldsnap::JointTypeName& entry : worldsnap::kJointTypeNames) {
        EXPECT_STREQ(worldsnap::jointTypeName(entry.type), entry.name);
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }
    EXPECT_STREQ(worldsnap::jointTypeName(e_unknownJoint), "unknown");
    EXPECT_STREQ(worldsnap::jointTypeName(static_cast<b2JointType>(99)), "unknown");
}

}  // namespace
