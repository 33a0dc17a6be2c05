/*
 * Checks an event object's accessors and text form, and the way a source passes events on to its
 * registered listeners. Recorders write what they hear into a log shared by the test, so one
 * comparison of that log covers who was called, in which order and with which id. A recorder can
 * also carry an action that runs during delivery, which lets a test change the listener list while
 * the source is still working through it.
 */
#include "animations/events/MouseInterfaceEvent.h"
#include "animations/events/MouseInterfaceSource.h"
#include "equipment/Tool.h"
#include "gfx/animations/LayerAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Writes "name:id" for every event it gets; may run an extra action while it handles one.
class Recorder : public MouseInterfaceListener {
public:
    // The log is held by reference, so it has to be declared before the recorders that write to
    // it; the tests share one log to see the order across listeners.
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void handleMouseInterfaceEvent(MouseInterfaceEvent& event) override {
        // The entry is written before the extra action runs, so a listener that removes itself
        // still leaves a trace of the event it was handling.
        log_.push_back(name_ + ":" + std::to_string(event.getID()));
        if (then) {
            then();
        }
    }
    // Left empty, it is skipped; set it after construction, since the action usually needs the
    // recorders and the window by reference.
    std::function<void()> then;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class Window : public MouseInterfaceSource {};

TEST(MouseInterfaceEventTest, KeepsWhatItWasGivenAndPrintsMissingObjectsAsNull) {
    auto item = std::make_shared<Tool>();
    item->setName("Rusty dagger");
    auto window = std::make_shared<LayerAnimation>(1, 2, 3, 4, "LootWindow");
    struct Case {
        MouseInterfaceEvent event;
        std::string text;
    };
    // Ids with a name print that name, while 99 and -1 print as plain numbers. Each of the three
    // objects prints as null on its own, whatever the other two hold.
    const std::vector<Case> cases = {
        {MouseInterfaceEvent(MouseInterfaceEvent::ITEM_SELECTED_1, item, window, nullptr),
         "MouseInterfaceEvent (id=ITEM_SELECTED_1, item=Rusty dagger, src=LootWindow [1,2,3,4], "
         "dst=null)\n"},
        {MouseInterfaceEvent(MouseInterfaceEvent::ITEM_D_N_D, item, nullptr, window),
         "MouseInterfaceEvent (id=ITEM_D_N_D, item=Rusty dagger, src=null, dst=LootWindow "
         "[1,2,3,4])\n"},
        {MouseInterfaceEvent(MouseInterfaceEvent::UNKNOWN_EVENT, nullptr, nullptr, nullptr),
         "MouseInterfaceEvent (id=UNKNOWN_EVENT, item=null, src=null, dst=null)\n"},
        {MouseInterfaceEvent(MouseInterfaceEvent::FINISH_QUEST, nullptr, window, nullptr),
         "MouseInterfaceEvent (id=FINISH_QUEST, item=null, src=LootWindow [1,2,3,4], "
         "dst=null)\n"},
        // No range test on the id; the text form still prints something.
        {MouseInterfaceEvent(99, nullptr, nullptr, nullptr),
         "MouseInterfaceEvent (id=99, item=null, src=null, dst=null)\n"},
        {MouseInterfaceEvent(-1, nullptr, nullptr, nullptr),
         "MouseInterfaceEvent (id=-1, item=null, src=null, dst=null)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.event.toString(), c.text);
    }
    EXPECT_EQ(cases[0].event.getItem(), item);
    EXPECT_EQ(cases[0].event.getSource(), window);
    EXPECT_EQ(cases[1].event.getTarget(), window);
    EXPECT_EQ(cases[1].event.getSource(), nullptr);
    EXPECT_EQ(cases[4].event.getID(), 99);
    EXPECT_STREQ(MouseInterfaceEvent::NAMES[MouseInterfaceEvent::HOTKEY_6], "HOTKEY_6");
    EXPECT_STREQ(MouseInterfaceEvent::NAMES[MouseInterfaceEvent::TILE_SELECTED], "TILE_SELECTED");
}

TEST(MouseInterfaceEventTest, ListenersRegisterOnceAndHearInTheOrderAdded) {
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log);
    Window window;
    window.addMouseInterfaceListener(&a);
    window.addMouseInterfaceListener(&b);
    window.addMouseInterfaceListener(&a);
    window.addMouseInterfaceListener(nullptr);
    Recorder stranger("c", log);
    window.removeMouseInterfaceListener(&stranger);
    window.removeMouseInterfaceListener(nullptr);
    MouseInterfaceEvent event(MouseInterfaceEvent::HOTKEY_3, nullptr, nullptr, nullptr);
    window.processMouseInterfaceEvent(event);
    // HOTKEY_3 has id 14. The second registration of a adds no second entry, and neither the null
    // pointers nor the removal of an unregistered listener disturbs the list.
    EXPECT_EQ(log, (std::vector<std::string>{"a:14", "b:14"}));

    log.clear();
    window.removeMouseInterfaceListener(&a);
    window.processMouseInterfaceEvent(event);
    EXPECT_EQ(log, std::vector<std::string>{"b:14"});
}

TEST(MouseInterfaceEventTest, ListenersMayChangeTheListWhileAnEventIsDelivered) {
    std::vector<std::string> log;
    Recorder a("a", log), b("b", log), c("c", log);
    Window window;
    window.addMouseInterfaceListener(&a);
    window.addMouseInterfaceListener(&b);
    // The first listener closes the window's second listener out and brings in a third.
    a.then = [&] {
        // Listener b is registered but not yet reached when it is removed, so it must miss even
        // the event now being delivered.
        window.removeMouseInterfaceListener(&b);
        window.addMouseInterfaceListener(&c);
        window.removeMouseInterfaceListener(&a);
    };
    MouseInterfaceEvent event(MouseInterfaceEvent::DIALOGUE_LEAVE, nullptr, nullptr, nullptr);
    window.processMouseInterfaceEvent(event);
    // The newcomer c does not hear the event during which it was added; it starts with the next
    // one, by which time a has gone.
    EXPECT_EQ(log, std::vector<std::string>{"a:19"});
    window.processMouseInterfaceEvent(event);
    EXPECT_EQ(log, (std::vector<std::string>{"a:19", "c:19"}));
}

} // namespace
} // namespace quarn
