// Names, the objects of the last read, image records and the index maps of a write.
#include <algorithm>
#include <cmath>

#include "Worldsnap.h"
#include "images/WorldsnapImage.h"

namespace {

template <typename T>
void setName(std::map<T*, std::string>& names, T* object, const char* name) {
    names[object] = name ? name : "";
}

template <typename T>
std::string getName(const std::map<T*, std::string>& names, T* object) {
    const auto it = names.find(object);
    return it == names.end() ? std::string() : it->second;
}

// Maps keyed by pointer iterate in ascending address order.
template <typename T>
T* firstByName(const std::map<T*, std::string>& names, const std::string& name) {
    for (const auto& entry : names) {
        if (entry.second == name) return entry.first;
    }
    return nullptr;
}

template <typename T>
int allByName(const std::map<T*, std::string>& names, const std::string& name,
              std::vector<T*>& out) {
    for (const auto& entry : names) {
        if (entry.second == name) out.push_back(entry.first);
    }
    return static_cast<int>(out.size());
}

}  // namespace

Worldsnap::Worldsnap(bool decimalFloats) : m_decimalFloats(decimalFloats) {}

Worldsnap::~Worldsnap() {
    destroyReadImages();
}

void Worldsnap::destroyReadImages() {
    for (WorldsnapImage* image : m_readImages) delete image;
    m_readImages.clear();
}

void Worldsnap::setBodyName(b2Body* body, const char* name) {
    setName(m_bodyNames, body, name);
}
void Worldsnap::setFixtureName(b2Fixture* fixture, const char* name) {
    setName(m_fixtureNames, fixture, name);
}
void Worldsnap::setJointName(b2Joint* joint, const char* name) {
    setName(m_jointNames, joint, name);
}
void Worldsnap::setImageName(WorldsnapImage* image, const char* name) {
    setName(m_imageNames, image, name);
}

std::string Worldsnap::getBodyName(b2Body* body) {
    return getName(m_bodyNames, body);
}
std::string Worldsnap::getFixtureName(b2Fixture* fixture) {
    return getName(m_fixtureNames, fixture);
}
std::string Worldsnap::getJointName(b2Joint* joint) {
    return getName(m_jointNames, joint);
}
std::string Worldsnap::getImageName(WorldsnapImage* image) {
    return getName(m_imageNames, image);
}

b2Body* Worldsnap::getBodyByName(const std::string& name) {
    return firstByName(m_bodyNames, name);
}
b2Fixture* Worldsnap::getFixtureByName(const std::string& name) {
    return firstByName(m_fixtureNames, name);
}
b2Joint* Worldsnap::getJointByName(const std::string& name) {
    return firstByName(m_jointNames, name);
}
WorldsnapImage* Worldsnap::getImageByName(const std::string& name) {
    return firstByName(m_imageNames, name);
}

int Worldsnap::getBodiesByName(const std::string& name, std::vector<b2Body*>& bodies) {
    return allByName(m_bodyNames, name, bodies);
}
int Worldsnap::getFixturesByName(const std::string& name, std::vector<b2Fixture*>& fixtures) {
    return allByName(m_fixtureNames, name, fixtures);
}
int Worldsnap::getJointsByName(const std::string& name, std::vector<b2Joint*>& joints) {
    return allByName(m_jointNames, name, joints);
}
int Worldsnap::getImagesByName(const std::string& name, std::vector<WorldsnapImage*>& images) {
    return allByName(m_imageNames, name, images);
}

void Worldsnap::addImage(WorldsnapImage* image) {
    if (image) setImageName(image, image->name.c_str());
}

int Worldsnap::getAllImages(std::vector<WorldsnapImage*>& images) {
    images.insert(images.begin(), m_readImages.begin(), m_readImages.end());
    // A NaN render order compares false both ways and would break the sort's ordering
    // requirement; such records go last, the rest are sorted as usual.
    const auto ordered = std::stable_partition(
        images.begin(), images.end(),
        [](const WorldsnapImage* image) { return image && !std::isnan(image->renderOrder); });
    std::sort(images.begin(), ordered, WorldsnapImage_renderOrder_ascending);
    return static_cast<int>(images.size());
}

int Worldsnap::lookupBodyIndex(b2Body* body) {
    const auto it = m_bodyToIndex.find(body);
    return it == m_bodyToIndex.end() ? -1 : it->second;
}

int Worldsnap::lookupJointIndex(b2Joint* joint) {
    const auto it = m_jointToIndex.find(joint);
    return it == m_jointToIndex.end() ? -1 : it->second;
}

b2Body* Worldsnap::lookupBodyFromIndex(unsigned int index) {
    const auto it = m_indexToBody.find(static_cast<int>(index));
    return it == m_indexToBody.end() ? nullptr : it->second;
}

void Worldsnap::clear() {
    m_indexToBody.clear();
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
}
