// Worldsnap: reads a Box2D world from a JSON scene, writes a world back as one, and keeps a
// registry of names, of the objects made by the last read and of image records. Link the scene
// library (CMake Worldsnap::scene, pkg-config worldsnap) and include <worldsnap/Worldsnap.h>.
//
//   Worldsnap scene;
//   std::string error;
//   std::unique_ptr<b2World> world(scene.readFromFile("level.json", error));
//   if (!world) { /* error names the file and the place */ }
//   b2Body* hero = scene.getBodyByName("hero");     // null when no body has that name
//   world->Step(1.0f / 60, 8, 3);
//   scene.writeToFile(world.get(), "saved.json", &error);
//
// Ownership: the caller owns the world a read returns (delete it, or hold it in a unique_ptr);
// this object keeps pointers to its bodies, fixtures and joints for the names, so look them up
// only while the world lives (clear() forgets them). The image records of the last read belong
// to this object and are deleted with it; a later read or clear() hands them over instead to
// whoever took them (with getAllImages()), who then deletes them.
//
// Failures: reading never aborts on a bad file: a malformed scene gives a null world and a
// message naming the place; an entry the physics library could not build is skipped and reported
// as a warning (getReadWarnings()). Writing a file returns false with the reason.
#pragma once

#include <box2d/box2d.h>
#include <json/json.h>

#include <map>
#include <string>
#include <vector>

// The registry's name tables are members, so their header is installed beside this one.
#include "NameTable.h"

class WorldsnapImage;
namespace worldsnap {
class SceneValue;
}

class Worldsnap {
public:
    // decimalFloats selects how floats are written: false gives exact eight-digit hexadecimal
    // strings, true gives decimal JSON numbers. Reading accepts both.
    explicit Worldsnap(bool decimalFloats = false);
    ~Worldsnap();
    Worldsnap(const Worldsnap&) = delete;
    Worldsnap& operator=(const Worldsnap&) = delete;

    // ---- Reading. Each read first empties the registry. The caller owns the returned world.
    // On failure: null, errorMsg replaced by the reason (untouched for a null file name).
    b2World* readFromFile(const char* filename, std::string& errorMsg);
    b2World* readFromString(const std::string& str, std::string& errorMsg);
    // Null on failure; the reason is then in getReadError().
    b2World* readFromValue(const Json::Value& value);
    // Reason of the last failed read (empty after a successful one).
    const std::string& getReadError() const { return m_readError; }
    // One line per entry the last read skipped or corrected; past the first 1,000
    // (kMaxListedWarnings) one last line says how many more there were.
    const std::vector<std::string>& getReadWarnings() const { return m_readWarnings; }

    // ---- Writing. Uses the registry's names and writes the images it knows.
    Json::Value writeToValue(b2World* world);
    // The scene text, in the same layout as a file gets (three-space indent, brackets on their
    // own lines).
    std::string writeToString(b2World* world);
    // Writes writeToString's text so that a regular file is replaced only once the new one is
    // whole (written beside it, then renamed over it): a reader sees the old file or the new. On
    // failure prints "Could not open file ..." or "Could not write file ..." with the reason on
    // stdout.
    bool writeToFile(b2World* world, const char* filename);
    // The same, printing nothing: on failure *error says which step failed, on which path and why.
    bool writeToFile(b2World* world, const char* filename, std::string* error);

    Json::Value b2j(b2World* world);
    Json::Value b2j(b2Body* body);
    Json::Value b2j(b2Fixture* fixture);
    Json::Value b2j(b2Joint* joint);
    Json::Value b2j(WorldsnapImage* image);

    // ---- Float and vector encodings.
    void floatToJson(const char* name, float f, Json::Value& value);
    static std::string floatToHex(float f);
    void vecToJson(const char* name, float f, Json::Value& value, int index);
    void vecToJson(const char* name, b2Vec2 vec, Json::Value& value, int index = -1);
    // Eight hexadecimal digits (either case) to the float with those bits; anything else gives 0.
    static float hexToFloat(const std::string& str);
    // Lenient look-ups: a missing, null or unreadable value gives the default.
    float jsonToFloat(const char* name, const Json::Value& value, int index = -1,
                      float defaultValue = 0);
    b2Vec2 jsonToVec(const char* name, const Json::Value& value, int index = -1,
                     b2Vec2 defaultValue = b2Vec2(0, 0));

    // A body the program added for its own use (the static body a player lends the mouse joint
    // when the scene has none): writes leave it out, with every joint on it. Null for none.
    void setUnwrittenBody(b2Body* body) { m_unwrittenBody = body; }

    // ---- Registry: names.
    void setBodyName(b2Body* body, const char* name);
    void setFixtureName(b2Fixture* fixture, const char* name);
    void setJointName(b2Joint* joint, const char* name);
    void setImageName(WorldsnapImage* image, const char* name);

    std::string getBodyName(b2Body* body);
    std::string getFixtureName(b2Fixture* fixture);
    std::string getJointName(b2Joint* joint);
    std::string getImageName(WorldsnapImage* image);

    // First object with that name, in the order the objects were read from the file or first
    // named; null when none.
    b2Body* getBodyByName(const std::string& name);
    b2Fixture* getFixtureByName(const std::string& name);
    b2Joint* getJointByName(const std::string& name);
    WorldsnapImage* getImageByName(const std::string& name);

    // Appends every object with that name, in the same order; returns the list's size.
    int getBodiesByName(const std::string& name, std::vector<b2Body*>& bodies);
    int getFixturesByName(const std::string& name, std::vector<b2Fixture*>& fixtures);
    int getJointsByName(const std::string& name, std::vector<b2Joint*>& joints);
    int getImagesByName(const std::string& name, std::vector<WorldsnapImage*>& images);

    // ---- Registry: images.
    // Registers a record made elsewhere under its own name; it stays with its maker.
    void addImage(WorldsnapImage* image);
    // Puts the images of the last read in front of the list, sorts the whole list by render
    // order (equal orders keep their places, so file order breaks ties) and returns its size.
    int getAllImages(std::vector<WorldsnapImage*>& images);

    // Position of the body in the "body" array of the file last read; -1 for any other body.
    int readIndexOf(const b2Body* body) const;
    // The body's name, without a non-const look-up.
    std::string nameOfBody(const b2Body* body) const;

    // ---- Registry: index maps.
    int lookupBodyIndex(b2Body* body);
    int lookupJointIndex(b2Joint* joint);
    b2Body* lookupBodyFromIndex(unsigned int index);

    // Forgets everything; image records of the last read pass to whoever holds them.
    void clear();

private:
    struct ReadContext;

    // The read itself, over a parsed scene from either JSON library.
    b2World* readFromScene(const worldsnap::SceneValue& root);
    b2World* j2b2World(const worldsnap::SceneValue& worldValue, ReadContext& ctx);
    b2Body* j2b2Body(b2World* world, const worldsnap::SceneValue& bodyValue, ReadContext& ctx);
    // The fixtures and mass data of a body entry; true when the mass data was applied.
    bool j2b2BodyParts(b2Body* body, const worldsnap::SceneValue& fixtures, bool storedMass,
                       const b2MassData& massData, ReadContext& ctx);
    // The definition velocity that leaves a body kept asleep with `bd`'s velocity.
    b2Vec2 sleepingStartVelocity(const b2BodyDef& bd, const worldsnap::SceneValue& fixtures,
                                 bool storedMass, const b2MassData& massData,
                                 const ReadContext& ctx);
    b2Fixture* j2b2Fixture(b2Body* body, const worldsnap::SceneValue& fixtureValue,
                           ReadContext& ctx);
    b2Joint* j2b2Joint(b2World* world, const worldsnap::SceneValue& jointValue, ReadContext& ctx);
    WorldsnapImage* j2WorldsnapImage(const worldsnap::SceneValue& imageValue, ReadContext& ctx);
    void destroyReadImages();

    // Encoders that fill a slot already chosen in a JSON object or array; the public encoders
    // and the writer (which names its keys with static strings, sparing key copies) share them.
    void encodeFloat(float f, Json::Value& slot) const;
    void encodeArrayFloat(float f, Json::Value& slot) const;
    void encodeVector(b2Vec2 vec, Json::Value& slot) const;
    // Vertex index of vertex arrays {"x": [...], "y": [...]}.
    void encodeVertex(b2Vec2 vec, Json::Value& arrays, int index) const;

    bool m_decimalFloats;
    std::map<b2Body*, int> m_bodyToIndex;
    std::map<b2Joint*, int> m_jointToIndex;
    std::vector<b2Body*> m_readBodies;
    std::vector<b2Joint*> m_readJoints;
    std::vector<WorldsnapImage*> m_readImages;
    NameTable<b2Body> m_bodyNames;
    NameTable<b2Fixture> m_fixtureNames;
    NameTable<b2Joint> m_jointNames;
    // Also the images a world write emits, in this order.
    NameTable<WorldsnapImage> m_imageNames;

    b2Body* m_unwrittenBody = nullptr;
    std::string m_readError;
    std::vector<std::string> m_readWarnings;
};
