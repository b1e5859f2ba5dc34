// Names, the objects of the last read, image records and the index maps of a write.
#include <algorithm>
#include <cmath>

#include "Worldsnap.h"
#include "WorldsnapImage.h"

// Keeps the bookkeeping that ties scene files to live objects: one NameTable each for bodies,
// fixtures, joints and image records, the bodies and image records of the last read, and the body
// and joint index maps that a write fills. Name lookups go through the tables, so they follow
// first-naming order rather than addresses. The image records listed by the last read are owned
// here and deleted by the destructor, while clear() only forgets them. The index maps hold entries
// only while b2j(b2World*) runs, so the lookup methods return -1 at any other time.
Worldsnap::Worldsnap(bool decimalFloats) : m_decimalFloats(decimalFloats) {}

Worldsnap::~Worldsnap() {
    destroyReadImages();
}

// Deletes every record the read made, then empties the list so a second call or the destructor
// cannot delete a record twice.
void Worldsnap::destroyReadImages() {
    for (WorldsnapImage* image : m_readImages) delete image;
    m_readImages.clear();
}

// A null name is stored as the empty string; renaming keeps the body's first place in the order.
void Worldsnap::setBodyName(b2Body* body, const char* name) {
    m_bodyNames.set(body, name);
}
void Worldsnap::setFixtureName(b2Fixture* fixture, const char* name) {
    m_fixtureNames.set(fixture, name);
}
void Worldsnap::setJointName(b2Joint* joint, const char* name) {
    m_jointNames.set(joint, name);
}
void Worldsnap::setImageName(WorldsnapImage* image, const char* name) {
    m_imageNames.set(image, name);
}

std::string Worldsnap::getBodyName(b2Body* body) {
    return m_bodyNames.get(body);
}
// The table is keyed by non-const pointers, so the cast is needed only to match the key type;
// get() does not change the body.
std::string Worldsnap::nameOfBody(const b2Body* body) const {
    return m_bodyNames.get(const_cast<b2Body*>(body));
}
// A linear scan over the bodies read; a null body always gives -1, so skipped entries (null slots)
// never match.
int Worldsnap::readIndexOf(const b2Body* body) const {
    for (size_t i = 0; i < m_readBodies.size(); ++i)
        if (body && m_readBodies[i] == body) return static_cast<int>(i);
    return -1;
}
std::string Worldsnap::getFixtureName(b2Fixture* fixture) {
    return m_fixtureNames.get(fixture);
}
std::string Worldsnap::getJointName(b2Joint* joint) {
    return m_jointNames.get(joint);
}
std::string Worldsnap::getImageName(WorldsnapImage* image) {
    return m_imageNames.get(image);
}

// The earliest named body with that name, or null when none has it.
b2Body* Worldsnap::getBodyByName(const std::string& name) {
    return m_bodyNames.first(name);
}
b2Fixture* Worldsnap::getFixtureByName(const std::string& name) {
    return m_fixtureNames.first(name);
}
b2Joint* Worldsnap::getJointByName(const std::string& name) {
    return m_jointNames.first(name);
}
WorldsnapImage* Worldsnap::getImageByName(const std::string& name) {
    return m_imageNames.first(name);
}

// Appends to whatever the vector already holds and returns its whole size: with two bodies already
// in it and one match, it returns 3.
int Worldsnap::getBodiesByName(const std::string& name, std::vector<b2Body*>& bodies) {
    return m_bodyNames.all(name, bodies);
}
int Worldsnap::getFixturesByName(const std::string& name, std::vector<b2Fixture*>& fixtures) {
    return m_fixtureNames.all(name, fixtures);
}
int Worldsnap::getJointsByName(const std::string& name, std::vector<b2Joint*>& joints) {
    return m_jointNames.all(name, joints);
}
int Worldsnap::getImagesByName(const std::string& name, std::vector<WorldsnapImage*>& images) {
    return m_imageNames.all(name, images);
}

void Worldsnap::addImage(WorldsnapImage* image) {
    // A null record is ignored; a registered record enters the image table even under an empty
    // name, and that table is what a write lists.
    if (image) setImageName(image, image->name.c_str());
}

int Worldsnap::getAllImages(std::vector<WorldsnapImage*>& images) {
    // Inserts the records at the front, so the partition and the sort below also reorder anything
    // the caller had already put in the vector.
    images.insert(images.begin(), m_readImages.begin(), m_readImages.end());
    // A NaN render order compares false both ways and would break the sort's ordering
    // requirement; such records go last, the rest are sorted as usual.
    const auto ordered = std::stable_partition(
        images.begin(), images.end(),
        [](const WorldsnapImage* image) { return image && !std::isnan(image->renderOrder); });
    // Only the prefix is sorted; null records and NaN orders stay in the tail, keeping their
    // relative order.
    std::stable_sort(images.begin(), ordered, WorldsnapImage_renderOrder_ascending);
    return static_cast<int>(images.size());
}

// Gives -1 for any body not written, and for every body outside a write, because the write clears
// the map at its end.
int Worldsnap::lookupBodyIndex(b2Body* body) {
    const auto it = m_bodyToIndex.find(body);
    return it == m_bodyToIndex.end() ? -1 : it->second;
}

int Worldsnap::lookupJointIndex(b2Joint* joint) {
    const auto it = m_jointToIndex.find(joint);
    return it == m_jointToIndex.end() ? -1 : it->second;
}

// An index at or past the end gives null, the same as a skipped entry.
b2Body* Worldsnap::lookupBodyFromIndex(unsigned int index) {
    // The bodies read, by position in the file (null where an entry was skipped).
    return index < m_readBodies.size() ? m_readBodies[index] : nullptr;
}

// Keeps the float-format setting; resetting the unwritten body means the next write includes every
// body.
void Worldsnap::clear() {
    m_bodyToIndex.clear();
    m_jointToIndex.clear();
    m_readBodies.clear();
    m_readJoints.clear();
    // The records pass to whoever holds pointers to them.
    m_readImages.clear();
    m_bodyNames.clear();
    m_fixtureNames.clear();
    m_jointNames.clear();
    m_imageNames.clear();
    m_unwrittenBody = nullptr;
}
