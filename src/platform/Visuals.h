#pragma once
// What the renderer draws: primitive meshes or models with a colour, and the camera. Sizes
// come from the node's scale (a unit box, a cylinder of diameter 1 and height 1 along y, …).

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Plane };
template <class E> struct EnumNames;
template <> struct EnumNames<MeshShape> {
    static constexpr std::array<const char*, 5> names{"box", "cylinder", "sphere", "capsule", "plane"};
};

class MeshRenderer : public Component {
    OFFROAD_COMPONENT(MeshRenderer)
public:
    MeshShape shape = MeshShape::Box;  ///< drawn when there is no model, or it cannot be read
    /// A model file under assets/models and the node in it, drawn in this node's frame and
    /// scale like the shape. Only windowed builds read models.
    std::string model, modelNode;
    Color color{0.8f, 0.8f, 0.8f, 1};  ///< tints a model's own colours
    float emissive = 0.0f;      ///< 0 … 1, glow independent of the sun
    bool castShadow = true;
};

class CameraView : public Component {
    OFFROAD_COMPONENT(CameraView)
public:
    float fieldOfView = 60.0f;  ///< degrees, vertical
    float nearClip = 0.3f;      ///< m
    float farClip = 1000.0f;    ///< m
    Color clearColor{0.55f, 0.7f, 0.9f, 1};
};
