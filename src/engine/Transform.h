#pragma once
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent. Y is up, +Z is forward and
// +X is right; a positive rotation about X pitches the view down. World matrices are computed
// on demand and cached until the object or one of its parents moves.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const;
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& r);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& r);
    void setEulerAngles(const Vec3& degrees);
    void setPositionAndRotation(const Vec3& p, const Quat& r);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;
    Vec3 inverseTransformDirection(const Vec3& d) const;

    void translate(const Vec3& delta, Space relativeTo = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world pose by default, like re-parenting in an editor.
    void setParent(Transform* parent, bool worldPositionStays = true);
    bool isChildOf(const Transform& ancestor) const;

    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    int siblingIndex() const;
    // A direct child by name, or a path of names "Arm/Hand".
    Transform* find(std::string_view path) const;

private:
    void markDirty();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_ = quatIdentity();
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable Quat worldRotation_ = quatIdentity();
    mutable bool dirty_ = true;
};

}  // namespace engine
