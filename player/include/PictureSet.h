#pragma once

// The pictures of one world's image records: uploaded from their decodes, kept in drawing order
// (render order, ties in file order) and drawn in one batch. Needs the window's GL context.

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DecodedPictures;
class Worldsnap;
class WorldsnapImage_OpenGL;

class PictureSet {
public:
    using Picture = std::unique_ptr<WorldsnapImage_OpenGL>;
    // The colour `picture` is drawn with this frame: (1, 1, 1, 1) on entry, its alpha scaled by
    // the picture's own opacity as it is drawn. False leaves it out of this frame.
    using Colouring = std::function<bool(const WorldsnapImage_OpenGL& picture, b2Color* colour)>;
    // Where a body stands for this drawing (a recorded step of the run): false leaves its
    // pictures out.
    using Posing = std::function<bool(const b2Body* body, b2Transform* pose)>;

    PictureSet();
    ~PictureSet();

    // Lets every picture go (they show bodies of a world that is about to go).
    void Clear();
    // Uploads the pictures of the registry's image records, relative files taken from `folder`
    // and their pixels from `decoded` where they were decoded; replaces any held before. A
    // picture that cannot be used is left out; the lines returned say so, once per real file, by
    // the first name a record gives it (the renderer reports each on stderr).
    std::vector<std::string> Upload(Worldsnap& registry, const std::string& folder,
                                    const DecodedPictures& decoded);

    // The pictures that could be loaded, in drawing order.
    const std::vector<Picture>& All() const { return m_pictures; }
    bool Empty() const { return m_pictures.empty(); }
    // The first picture whose record has that name, or null.
    const WorldsnapImage_OpenGL* Named(const std::string& name) const;
    // Every one whose record has that name, in drawing order.
    std::vector<const WorldsnapImage_OpenGL*> AllNamed(const std::string& name) const;
    // True when a picture is drawn on the body.
    bool OnBody(const b2Body* body) const;

    // The world's origin moved by `newOrigin`: pictures without a body stay where the scene put
    // them.
    void ShiftOrigin(const b2Vec2& newOrigin) { m_originShift += newOrigin; }
    // The pictures `which` accepts (every one when empty), in drawing order, each in the colour
    // `colouring` gives it.
    // With `posing`, pictures on bodies are drawn where it puts their bodies.
    void Draw(const std::function<bool(const WorldsnapImage_OpenGL&)>& which,
              const Colouring& colouring, const Posing& posing = {}) const;

private:
    std::vector<Picture> m_pictures;
    std::vector<const b2Body*> m_bodies;  // sorted
    b2Vec2 m_originShift{0.0f, 0.0f};     // for pictures fixed in the world
};
