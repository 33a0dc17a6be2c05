#pragma once

#include <optional>
#include <string>

namespace quarn {

class Animation;

// What a widget sends its one action listener: the sending widget, the id ACTION_PERFORMED and a
// command text, which may be none.
class ActionEvent {
public:
    static constexpr int ACTION_PERFORMED = 1001;

    ActionEvent(Animation* source, int id, std::optional<std::string> command)
        : source_(source), id_(id), command_(std::move(command)) {}

    Animation* getSource() const { return source_; }
    int getID() const { return id_; }
    const std::optional<std::string>& getActionCommand() const { return command_; }
    // "ActionEvent (id=1001, command=...)"; "null" for no command.
    std::string toString() const;

private:
    Animation* source_;
    int id_;
    std::optional<std::string> command_;
};

} // namespace quarn
