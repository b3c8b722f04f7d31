/*
 * Tests two ways to call behaviour methods by name: messages sent to a game object, its parents or
 * its children, and Event with its listeners and bindings. Listener writes each call, with its
 * object's name and argument, into one static list shared by all instances, so the list shows who
 * was reached, in what order and through which overload. The list outlives a test, so it has to be
 * cleared before use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

class Listener : public Behaviour {
public:
    void ping() { got.push_back(gameObject().name() + ":ping"); }
    // The cast drops the fraction, so 2.5 is recorded as "damage 2".
    void damage(float amount) { got.push_back(gameObject().name() + ":damage " + std::to_string(static_cast<int>(amount))); }
    void label(std::string text) { got.push_back(gameObject().name() + ":" + text); }
    void choose(int i) { got.push_back(gameObject().name() + ":int " + std::to_string(i)); }
    void choose(std::string s) { got.push_back(gameObject().name() + ":string " + s); }
    void flag(bool b) { got.push_back(gameObject().name() + (b ? ":on" : ":off")); }

    static inline std::vector<std::string> got;
};

STEADY_REGISTER(Listener) {
    // Messages go by the registered name, which may differ from the C++ one: damage answers to
    // "Damage". The two choose overloads share a name, and the casts pick which one each entry
    // points to.
    r.method("ping", &Listener::ping)
        .method("Damage", &Listener::damage)
        .method("label", &Listener::label)
        .method("choose", static_cast<void (Listener::*)(int)>(&Listener::choose))
        .method("choose", static_cast<void (Listener::*)(std::string)>(&Listener::choose))
        .method("flag", &Listener::flag);
}

// Registers no methods, so its object has a component but no receiver for any message.
class Deaf : public Behaviour {};
STEADY_REGISTER(Deaf) { (void)r; }

struct MessageTest : ::testing::Test {
    // Runs after the members below are initialised, so the objects exist and can be linked as top,
    // mid, leaf from the root down.
    MessageTest() {
        Listener::got.clear();
        mid.transform().setParent(&top.transform());
        leaf.transform().setParent(&mid.transform());
        for (GameObject* o : {&top, &mid, &leaf}) o->addComponent<Listener>();
    }
    Runtime runtime;
    GameObject& top = runtime.createObject("top");
    GameObject& mid = runtime.createObject("mid");
    GameObject& leaf = runtime.createObject("leaf");
    using Got = std::vector<std::string>;
};

TEST_F(MessageTest, SendReachesOnlyTheObjectUpwardsItsParentsBroadcastItsChildren) {
    mid.sendMessage("ping");
    EXPECT_EQ(Listener::got, Got{"mid:ping"});
    Listener::got.clear();
    mid.sendMessageUpwards("ping");
    // The object itself comes first, then its parents outwards.
    EXPECT_EQ(Listener::got, (Got{"mid:ping", "top:ping"}));
    Listener::got.clear();
    mid.broadcastMessage("ping");
    EXPECT_EQ(Listener::got, (Got{"mid:ping", "leaf:ping"}));
}

TEST_F(MessageTest, ArgumentsPickTheMatchingOverloadAndIntsWidenToFloat) {
    // No int version of Damage is registered, so 40 is widened to float. choose does have one, so
    // 3 further down stays an int.
    leaf.sendMessage("Damage", 40);
    leaf.sendMessage("Damage", 2.5f);
    leaf.sendMessage("label", std::string("hi"));
    leaf.sendMessage("choose", 3);
    leaf.sendMessage("choose", std::string("x"));
    leaf.sendMessage("flag", true);
    EXPECT_EQ(Listener::got, (Got{"leaf:damage 40", "leaf:damage 2", "leaf:hi", "leaf:int 3", "leaf:string x", "leaf:on"}));
}

TEST_F(MessageTest, MissingReceiverIsAnErrorOnlyWhenRequired) {
    GameObject& lonely = runtime.createObject("lonely");
    lonely.addComponent<Deaf>();
    LogCapture log;
    // The mode decides only whether a missing receiver is logged; the result is false either way.
    EXPECT_FALSE(lonely.sendMessage("ping", {}, SendMode::DontRequireReceiver));
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_FALSE(lonely.sendMessage("ping"));
    EXPECT_TRUE(log.contains("SendMessage ping has no receiver!"));
    // A wrong argument type does not reach a method that takes another.
    EXPECT_FALSE(leaf.sendMessage("label", 5, SendMode::DontRequireReceiver));
}

TEST_F(MessageTest, InactiveObjectsHearNothingDisabledComponentsDo) {
    leaf.setActive(false);
    // Being disabled doesn't stop a component from receiving messages; only the inactive leaf
    // drops out of the broadcast.
    mid.getComponent<Listener>()->setEnabled(false);
    top.broadcastMessage("ping");
    EXPECT_EQ(Listener::got, (Got{"top:ping", "mid:ping"}));
}

}  // namespace

namespace {

TEST(Event, ListenersMayRemoveThemselvesOrAddOthersWhileItRuns) {
    Event event;
    int once = 0, later = 0, steady = 0;
    int onceId = 0;
    // The listener goes on using its captures after removing itself, so Event has to keep the
    // running callable alive until it returns.
    onceId = event.addListener([&](const Arg&) {
        ++once;
        event.removeListener(onceId);
        event.addListener([&](const Arg&) { ++later; });
    });
    event.addListener([&](const Arg&) { ++steady; });
    event.invoke();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 0) << "added during a raise, heard from the next one";
    event.invoke();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(steady, 2);
    // The steady listener and the one added in the first raise; the remover is gone and so added
    // no second one.
    EXPECT_EQ(event.listenerCount(), 2);
}

TEST(Event, BindingsCallTheirMethodWithTheirOwnOrTheEventsArgument) {
    Runtime runtime;
    GameObject& target = runtime.createObject("target");
    target.addComponent<Listener>();
    Listener::got.clear();
    Event event;
    // The last value picks the argument: true uses the binding's own, here 7, and false passes on
    // the one given to invoke, here 2.0.
    event.bindings.push_back({Ref<Behaviour>(target.getComponent<Listener>()), "choose", Arg{7}, true});
    event.bindings.push_back({Ref<Behaviour>(target.getComponent<Listener>()), "Damage", {}, false});
    event.invoke(2.0f);
    EXPECT_EQ(Listener::got, (std::vector<std::string>{"target:int 7", "target:damage 2"}));
}

}  // namespace
