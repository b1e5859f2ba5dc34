// Joint entries of a scene: the keys every joint has (type, name, bodies, collideConnected),
// read and written here; each type's own keys are in joints/<Type>JointCodec.cpp. The library
// asserts on several joint settings (same body twice, inverted limits, a zero pulley ratio,
// gears on the wrong joints or bodies), so each is checked and such an entry is skipped with a
// warning.
#include <iostream>

#include "ReadContext.h"
#include "Worldsnap.h"
#include "joints/JointCodecs.h"

using worldsnap::EntryReader;
using worldsnap::JointIn;
using worldsnap::JointOut;
using worldsnap::key;

b2Joint* Worldsnap::j2b2Joint(b2World* world, const worldsnap::SceneValue& jointValue,
                              ReadContext& ctx) {
    const std::string& place = ctx.place;  // unchanged while the entry is read
    const EntryReader e(jointValue, place);

    const int indexA = e.getInt("bodyA", 0);
    const int indexB = e.getInt("bodyB", 0);
    const std::string type = e.getString("type");
    const bool collideConnected = e.getBool("collideConnected", false);
    const std::string name = e.getString("name");

    // A gear's bodies are those of its two joints; the ones the file names are not used.
    const bool isGear = type == "gear";
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    const int bodyCount = static_cast<int>(m_readBodies.size());
    if (!isGear) {
        if (indexA < 0 || indexA >= bodyCount || indexB < 0 || indexB >= bodyCount) {
            ctx.warn(place, "\"bodyA\" or \"bodyB\" is not the index of a body; joint skipped");
            return nullptr;
        }
        bodyA = m_readBodies[static_cast<size_t>(indexA)];
        bodyB = m_readBodies[static_cast<size_t>(indexB)];
    }

    JointIn in(e, world, m_readJoints, bodyA, bodyB, collideConnected);
    if (!isGear && (!bodyA || !bodyB))
        in.refuse("its body was skipped");
    else if (!isGear && bodyA == bodyB)
        in.refuse("\"bodyA\" and \"bodyB\" are the same body");

    const worldsnap::JointReadFn read = worldsnap::jointReaderFor(type);
    if (!read) {
        ctx.warn(place, type.empty()
                            ? std::string("no \"type\"; joint skipped")
                            : "unknown type \"" + type.substr(0, 40) + "\"; joint skipped");
        return nullptr;
    }
    b2Joint* joint = read(in);
    if (!joint) {
        ctx.warn(place, in.refusal() + "; joint skipped");
        return nullptr;
    }
    if (!name.empty()) setJointName(joint, name.c_str());
    return joint;
}

Json::Value Worldsnap::b2j(b2Joint* joint) {
    // Gives the joint codecs the writer's float encoding and joint numbering.
    class Encoding final : public worldsnap::SceneEncoding {
    public:
        explicit Encoding(Worldsnap& snap) : m_snap(snap) {}
        void encodeFloat(float f, Json::Value& slot) const override { m_snap.encodeFloat(f, slot); }
        void encodeVector(b2Vec2 vec, Json::Value& slot) const override {
            m_snap.encodeVector(vec, slot);
        }
        int jointIndex(b2Joint* geared) const override { return m_snap.lookupJointIndex(geared); }

    private:
        Worldsnap& m_snap;
    };

    Json::Value jointValue(Json::objectValue);
    b2Body* bodyA = joint->GetBodyA();
    b2Body* bodyB = joint->GetBodyB();
    jointValue[key("bodyA")] = lookupBodyIndex(bodyA);
    jointValue[key("bodyB")] = lookupBodyIndex(bodyB);
    if (joint->GetCollideConnected()) jointValue[key("collideConnected")] = true;
    const std::string name = getJointName(joint);
    if (!name.empty()) jointValue[key("name")] = name;

    const worldsnap::JointWriteFn write = worldsnap::jointWriterFor(joint->GetType());
    if (!write) {
        std::cout << "Unknown joint type not stored in snapshot : " << joint->GetType()
                  << std::endl;
        return jointValue;
    }
    const Encoding encoding(*this);
    JointOut out(jointValue, encoding, bodyA, bodyB);
    jointValue[key("type")] = write(joint, out);
    return jointValue;
}
