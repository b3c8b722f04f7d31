#pragma once
#include <span>

#include "engine/Math.h"
#include "platform/render/Mesh.h"

// Procedural meshes, centred on the origin, each one white submesh. Sizes are full extents.
// Bad parameters (negative sizes, too few points or segments) throw std::invalid_argument.
namespace engine::shapes {

Mesh box(Vec3 size = Vec3(1));
Mesh sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Upright along Y, with flat caps.
Mesh cylinder(float radius = 0.5f, float height = 2, int segments = 24);
// Base at y = -height/2, apex at +height/2.
Mesh cone(float radius = 0.5f, float height = 1, int segments = 24);
// Upright along Y; `height` includes both hemispheres and is at least 2 × radius.
Mesh capsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 16);
// On the XZ plane, facing +Y.
Mesh plane(Vec2 size = Vec2(10));
// On the XY plane, facing -Z (towards a camera looking along +Z).
Mesh quad(Vec2 size = Vec2(1));

// Revolves a profile of (radius, height) points, listed from the bottom up, about the Y axis.
// A point on the axis (radius 0) closes the surface there. Neighbouring profile edges meeting
// at less than `creaseDegrees` share a smooth normal; sharper corners stay hard.
Mesh lathe(std::span<const Vec2> profile, int segments = 24, float creaseDegrees = 35);

// Extrudes a simple polygon on the XY plane (either winding) along Z by `depth`, with caps.
Mesh extrude(std::span<const Vec2> polygon, float depth, float creaseDegrees = 35);

}  // namespace engine::shapes
