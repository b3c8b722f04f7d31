/*
 * Clones a small object tree with Runtime::instantiate and checks what the copy holds. Part
 * registers four fields by name, and the test compares them on the source and the copy: plain
 * values must match, references into the tree must point at the copies, and references out of it
 * must stay.
 */
#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

class Part : public Behaviour {
public:
    int health = 100;
    ObjectRef partner;
    Ref<Part> sibling;
    std::vector<float> weights;
    // Not registered below. The source's own awake() stored 100 here, so 7 in the copy proves that
    // the copy's awake() ran after health was filled in.
    int awakeHealth = -1;
    void awake() override { awakeHealth = health; }
};
STEADY_REGISTER(Part) {
    r.field("health", &Part::health)
        .field("partner", &Part::partner)
        .field("sibling", &Part::sibling)
        .field("weights", &Part::weights);
}

TEST(Instantiate, CopiesFieldsAndRepointsInnerReferences) {
    Runtime runtime;
    GameObject& outside = runtime.createObject("outside");
    GameObject& root = runtime.createObject("root");
    GameObject& arm = runtime.createObject("arm", &root.transform());
    auto& rootPart = root.addComponent<Part>();
    auto& armPart = arm.addComponent<Part>();
    rootPart.health = 7;
    rootPart.weights = {1, 2};
    rootPart.partner = arm;          // inside the copied tree
    rootPart.sibling = &armPart;     // inside too
    armPart.partner = outside;       // outside: stays
    // Set after addComponent, so the source arm is already awake; the copy has to take over the
    // inactive flag.
    arm.setActive(false);
    root.transform().setPosition(Vec3(5, 0, 0));

    GameObject& copy = runtime.instantiate(root, Vec3(0, 1, 0), quatIdentity());
    auto* copyPart = copy.getComponent<Part>();
    ASSERT_NE(copyPart, nullptr);
    EXPECT_EQ(copy.name(), "root(Clone)");
    EXPECT_EQ(copyPart->health, 7);
    EXPECT_EQ(copyPart->awakeHealth, 7) << "fields are in place before awake";
    EXPECT_EQ(copyPart->weights, (std::vector<float>{1, 2}));
    GameObject* copyArm = &copy.transform().child(0)->gameObject();
    EXPECT_EQ(copyPart->partner.get(), copyArm);
    EXPECT_EQ(copyPart->sibling.get(), copyArm->getComponent<Part>());
    EXPECT_EQ(copyArm->getComponent<Part>()->partner.get(), &outside);
    EXPECT_FALSE(copyArm->activeSelf());
    // The position given to instantiate replaces the source's (5, 0, 0).
    EXPECT_FLOAT_EQ(copy.transform().position().y, 1.0f);
    EXPECT_EQ(runtime.find("(clone holder)"), nullptr);
}

}  // namespace
