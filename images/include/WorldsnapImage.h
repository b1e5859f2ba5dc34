// An image overlay placed in the physics world: a picture drawn as a textured quad or triangle
// mesh, optionally attached to a body. This record and its geometry need no OpenGL; the drawable
// form derives from it and overrides loadImage() and render().
//
// The scene reader makes one for each "image" entry of a scene (Worldsnap::getAllImages() lists
// them in render order); those belong to the Worldsnap object that read them. A record owns its
// mesh arrays and never its body.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <string>

class WorldsnapImage {
public:
    WorldsnapImage();
    // Deep copy: the mesh arrays are duplicated, the body pointer is shared.
    explicit WorldsnapImage(const WorldsnapImage* other);
    WorldsnapImage(const WorldsnapImage& other);
    WorldsnapImage& operator=(const WorldsnapImage& other);
    virtual ~WorldsnapImage();

    // Hooks for a drawable subclass; the record itself loads and draws nothing.
    virtual bool loadImage();
    virtual void render();

    // Recomputes corners from center, angle, scale and aspect (width / height).
    void updateCorners(float aspect);
    // Rebuilds points, uvCoords and indices as the two triangles of the same quad.
    void updateUVs(float aspect);
    // World-space bounding box of the corners, through the body's transform when attached.
    b2AABB getAABB();

    std::string name;
    std::string file;
    b2Body* body;  // not owned
    b2Vec2 center;
    float angle;
    float scale;
    // Widens the picture beyond its own width-to-height ratio when it is drawn from center,
    // angle and scale (a record without a mesh or corners).
    float aspectScale;
    bool flip;
    float opacity;
    int32_t filter;
    float renderOrder;
    b2Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left

    int32_t numPoints;
    float* points;    // 2 * numPoints, owned
    float* uvCoords;  // 2 * numPoints, owned
    int32_t numIndices;
    uint16_t* indices;  // numIndices, owned

private:
    void copyFrom(const WorldsnapImage& other);
    void releaseArrays();
};

// Strict ordering by draw order: lower renderOrder first.
bool WorldsnapImage_renderOrder_ascending(const WorldsnapImage* a, const WorldsnapImage* b);

// 3x3 matrices used as affine transforms of the plane (third row 0, 0, 1).
void _setMat33Translation(b2Mat33& mat, b2Vec2 t);
void _setMat33Rotation(b2Mat33& mat, float angle);
void _setMat33Scale(b2Mat33& mat, float xfactor, float yfactor);
b2Vec2 _b2Mul(const b2Mat33& m, const b2Vec2& v);
// The product that applies a first and b second.
b2Mat33 _b2Mul(const b2Mat33& a, const b2Mat33& b);
