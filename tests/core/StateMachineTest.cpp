/*
 * Checks the state machine's transitions by having states and a listener write into one shared
 * journal, so hooks and events can be compared as a single ordered list. A transition makes the
 * new state current, calls the old state's exit hook, sends the exit event, then does the same for
 * entry, and ends with a change event if the two states differ. Other tests cover registration,
 * removal, requests made inside a hook, logging and the text of events. States and listener hold
 * references to the journal, which therefore has to outlive them.
 */
#include "util/StateMachine.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

using Journal = std::vector<std::string>;

std::string nameOf(const State* state) {
    return state ? state->getName() : "null";
}

// A state that writes its hooks into a shared journal, with the machine's current state as
// seen from inside the hook, and can run extra code in them.
class JournalState : public State {
public:
    // The base constructor registers the state with the machine, unless the name is empty or
    // already taken, so creating one is enough to make it reachable.
    JournalState(StateMachine& machine, std::string name, Journal& journal)
        : State(machine, std::move(name)), journal_(journal) {}

    // Called after the journal entry is written, so whatever they trigger appears behind the hook
    // that caused it. Left empty, they are skipped.
    std::function<void()> onExit;
    std::function<void()> onEntry;
    int steps = 0;

    void proceed() override { ++steps; }
    void handleStateEntry(State* previous) override {
        // The current state is read from the machine, not from the arguments, which shows when the
        // machine switches: it already names the new state in the exit hook.
        journal_.push_back("entry " + getName() + " from " + nameOf(previous) + " current " +
                           nameOf(getStateMachine().getState()));
        if (onEntry) {
            onEntry();
        }
    }
    void handleStateExit(State* next) override {
        journal_.push_back("exit " + getName() + " to " + nameOf(next) + " current " +
                           nameOf(getStateMachine().getState()));
        if (onExit) {
            onExit();
        }
    }

private:
    Journal& journal_;
};

class JournalListener : public StateListener {
public:
    explicit JournalListener(Journal& journal) : journal_(journal) {}
    void handleStateEvent(const StateEvent& event) override {
        std::string text = event.toString();
        text.pop_back(); // the line feed
        journal_.push_back(text);
    }

private:
    Journal& journal_;
};

class StateMachineTest : public ::testing::Test {
protected:
    // Order matters here: the listener needs the journal, the machine the listener, and the states
    // the machine. Destruction runs the other way, so the states go before the machine they refer
    // to.
    Journal journal;
    JournalListener listener{journal};
    StateMachine machine{&listener};
    JournalState a{machine, "a", journal};
    JournalState b{machine, "b", journal};
};

TEST(StateMachineBasics, ANewMachineIsEmptyAndStatesRegisterInCreationOrder) {
    Journal journal;
    StateMachine machine;
    EXPECT_EQ(machine.getState(), nullptr);
    EXPECT_EQ(machine.getStateCount(), 0);
    JournalState first(machine, "first", journal);
    JournalState second(machine, "second", journal);
    // Neither this twin nor the unnamed state below is registered, so the count stays at 2 and the
    // lookup still finds the first holder of the name.
    JournalState twin(machine, "first", journal);
    JournalState unnamed(machine, "", journal);
    EXPECT_EQ(machine.getStateCount(), 2);
    EXPECT_EQ(machine.findState("first"), &first);
    EXPECT_EQ(machine.findState("second"), &second);
    EXPECT_EQ(machine.findState("First"), nullptr);
    EXPECT_EQ(machine.findState(""), nullptr);
    EXPECT_EQ(machine.removeState(0), &first);
    // Removal closes the gap, so index 0 now gives the second state, and a third call finds
    // nothing.
    EXPECT_EQ(machine.removeState(0), &second);
    EXPECT_EQ(machine.removeState(0), nullptr);
}

TEST_F(StateMachineTest, TheFirstTransitionOnlyEntersTheNewState) {
    machine.setState(&a);
    EXPECT_EQ(machine.getState(), &a);
    // There is no old state to leave, so no exit entries appear, yet the change event is still
    // sent with a null source.
    EXPECT_EQ(journal, (Journal{
                           "entry a from null current a",
                           "StateEvent (id=STATE_ENTERED, source=a, opposite=null)",
                           "StateEvent (id=STATE_CHANGED, source=null, opposite=a)",
                       }));
}

TEST_F(StateMachineTest, ATransitionExitsTheOldStateThenEntersTheNewOne) {
    machine.setState(&a);
    journal.clear();
    machine.setState(&b);
    EXPECT_EQ(machine.getState(), &b);
    EXPECT_EQ(journal, (Journal{
                           "exit a to b current b",
                           "StateEvent (id=STATE_EXITED, source=a, opposite=b)",
                           "entry b from a current b",
                           "StateEvent (id=STATE_ENTERED, source=b, opposite=a)",
                           "StateEvent (id=STATE_CHANGED, source=a, opposite=b)",
                       }));
}

TEST_F(StateMachineTest, ReEntryExitsAndEntersTheSameStateWithoutAChange) {
    machine.setState(&a);
    journal.clear();
    // Asking for the current state is not ignored: both hooks run again. No change event follows,
    // since the old and new state are the same.
    machine.setStateByName("a");
    EXPECT_EQ(journal, (Journal{
                           "exit a to a current a",
                           "StateEvent (id=STATE_EXITED, source=a, opposite=a)",
                           "entry a from a current a",
                           "StateEvent (id=STATE_ENTERED, source=a, opposite=a)",
                       }));
}

TEST_F(StateMachineTest, RequestsForUnknownStatesChangeNothing) {
    machine.setState(&a);
    journal.clear();
    Journal otherJournal;
    StateMachine other;
    JournalState foreign(other, "c", otherJournal);
    JournalState twin(machine, "b", journal); // name taken: never registered
    machine.setStateByName("B");
    machine.setStateByName("c");
    machine.setStateByName("");
    machine.setState(nullptr);
    machine.setState(&foreign);
    // A matching name is not enough: b is registered, but this is a different object, so the
    // request is dropped.
    machine.setState(&twin);
    EXPECT_EQ(machine.getState(), &a);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(otherJournal.empty());
    machine.setStateByName("b");
    EXPECT_EQ(machine.getState(), &b);
}

TEST_F(StateMachineTest, RemovingStatesKeepsTheCurrentOneButBlocksTransitionsToRemovedOnes) {
    machine.setState(&a);
    // Removal takes the state off the list but leaves it current, so getState and the list can
    // disagree until the next transition.
    EXPECT_TRUE(machine.removeState(&a));
    EXPECT_FALSE(machine.removeState(&a));
    EXPECT_FALSE(machine.removeState(static_cast<State*>(nullptr)));
    EXPECT_EQ(machine.removeState(-1), nullptr);
    EXPECT_EQ(machine.removeState(1), nullptr);
    EXPECT_EQ(machine.getState(), &a);
    EXPECT_EQ(machine.getStateCount(), 1);

    journal.clear();
    machine.setState(&a); // no longer registered
    EXPECT_TRUE(journal.empty());
    machine.setState(&b); // the removed current state is still exited normally
    EXPECT_EQ(journal.front(), "exit a to b current b");

    machine.removeAllStates();
    EXPECT_EQ(machine.getStateCount(), 0);
    EXPECT_EQ(machine.getState(), &b);
    journal.clear();
    // b is still current but no longer registered, so not even re-entry happens; addState below
    // makes a reachable again.
    machine.setState(&b);
    machine.setStateByName("a");
    EXPECT_TRUE(journal.empty());

    machine.addState(&a);
    machine.setState(&a);
    EXPECT_EQ(machine.getState(), &a);
}

TEST_F(StateMachineTest, ATransitionAskedForInsideAHookRunsNestedAndTheOuterOneFinishes) {
    JournalState c(machine, "c", journal);
    machine.setState(&a);
    journal.clear();
    // The machine switches to b before calling this hook, so the nested request leaves b, not a,
    // and the hook does not call itself again. Nested steps finish first; then the outer
    // transition resumes with its own a and b without switching back, so b's entry hook sees c as
    // current.
    a.onExit = [&] { machine.setState(&c); };
    machine.setState(&b);
    EXPECT_EQ(journal, (Journal{
                           "exit a to b current b",
                           // nested: b is current, so b is left for c
                           "exit b to c current c",
                           "StateEvent (id=STATE_EXITED, source=b, opposite=c)",
                           "entry c from b current c",
                           "StateEvent (id=STATE_ENTERED, source=c, opposite=b)",
                           "StateEvent (id=STATE_CHANGED, source=b, opposite=c)",
                           // the outer transition goes on with its own steps
                           "StateEvent (id=STATE_EXITED, source=a, opposite=b)",
                           "entry b from a current c",
                           "StateEvent (id=STATE_ENTERED, source=b, opposite=a)",
                           "StateEvent (id=STATE_CHANGED, source=a, opposite=b)",
                       }));
    // The last event reports a change from a to b although c is current: after nested requests,
    // getState tells the present state, not the final event.
    EXPECT_EQ(machine.getState(), &c);
}

TEST(StateMachineBasics, TransitionsAreLoggedAtTheFloodLevelWithOrWithoutAListener) {
    test::TempDir dir;
    Journal journal;
    StateMachine machine;
    JournalState a(machine, "a", journal);
    JournalState b(machine, "b", journal);
    {
        // Three transitions: into a gives 3 lines, from a to b gives 5, and b to itself gives 4,
        // with no change line.
        test::LogCapture log(dir / "log.txt", Debugger::FLOOD);
        machine.setState(&a);
        machine.setState(&b);
        machine.setState(&b);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                   "State entering: a",
                                   "State entered: a",
                                   "State changed from null to a",
                                   "State exiting: a",
                                   "State exited: a",
                                   "State entering: b",
                                   "State entered: b",
                                   "State changed from a to b",
                                   "State exiting: b",
                                   "State exited: b",
                                   "State entering: b",
                                   "State entered: b",
                               }));
    }
    // One entry for a, then an exit and an entry for each of the other two transitions: 1 + 2 + 2.
    EXPECT_EQ(journal.size(), 5U); // the hooks ran; there was no listener to send events to
    {
        test::LogCapture quiet(dir / "quiet.txt", Debugger::DEBUG);
        machine.setState(&a);
        EXPECT_TRUE(quiet.lines().empty());
    }
}

TEST(StateMachineBasics, ASubclassMayRedefineHowEventsAreSent) {
    // Overriding processStateEvent puts the subclass in charge of delivery; it receives events
    // even though no listener was given.
    struct Counting : StateMachine {
        std::vector<int> kinds;
        void processStateEvent(const StateEvent& event) override { kinds.push_back(event.getID()); }
    };
    Journal journal;
    Counting machine;
    JournalState a(machine, "a", journal);
    machine.setState(&a);
    EXPECT_EQ(machine.kinds,
              (std::vector<int>{StateEvent::STATE_ENTERED, StateEvent::STATE_CHANGED}));
}

TEST(StateMachineBasics, StatesKeepTheOwnersLinksAndTheirNameAsText) {
    Journal journal;
    StateMachine machine;
    JournalState wait(machine, "wait", journal);
    JournalState work(machine, "work", journal);
    EXPECT_EQ(wait.getPrevState(), nullptr);
    wait.setNextState(&work);
    work.setPrevState(&wait);
    EXPECT_EQ(wait.getNextState(), &work);
    EXPECT_EQ(work.getPrevState(), &wait);
    EXPECT_EQ(wait.toString(), "wait");
    EXPECT_EQ(&wait.getStateMachine(), &machine);
    machine.setState(&wait);
    machine.getState()->proceed();
    EXPECT_EQ(wait.steps, 1);
}

TEST(StateMachineBasics, StateEventTextNamesTheKindAndBothStates) {
    Journal journal;
    StateMachine machine;
    JournalState a(machine, "a", journal);
    JournalState b(machine, "b", journal);
    const struct {
        int id;
        State* source;
        State* opposite;
        const char* text;
    } cases[] = {
        {StateEvent::STATE_CHANGED, &a, &b,
         "StateEvent (id=STATE_CHANGED, source=a, opposite=b)\n"},
        {StateEvent::STATE_ENTERED, &b, nullptr,
         "StateEvent (id=STATE_ENTERED, source=b, opposite=null)\n"},
        {StateEvent::STATE_EXITED, nullptr, nullptr,
         "StateEvent (id=STATE_EXITED, source=null, opposite=null)\n"},
        {StateEvent::UNKNOWN_EVENT, &a, &a,
         "StateEvent (id=UNKNOWN_EVENT, source=a, opposite=a)\n"},
        {17, &a, &b, "StateEvent (id=UNKNOWN_EVENT, source=a, opposite=b)\n"},
    };
    // Events are built directly, without a transition. An unlisted kind such as 17 prints as
    // UNKNOWN_EVENT while getID still returns 17.
    for (const auto& c : cases) {
        const StateEvent event(c.id, c.source, c.opposite);
        EXPECT_EQ(event.toString(), c.text);
        EXPECT_EQ(event.getID(), c.id);
        EXPECT_EQ(event.getSource(), c.source);
        EXPECT_EQ(event.getOpposite(), c.opposite);
    }
}

} // namespace
} // namespace quarn
