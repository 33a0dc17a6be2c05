#pragma once

#include <memory>

namespace quarn {

class Animation;

// What game code, views and screens may ask of the application. They never switch screens,
// send requests or save themselves: they report a command code and the application decides.
class ClientInterface {
public:
    virtual ~ClientInterface() = default;

    // True when the program was started with "-uselocal".
    virtual bool useLocalServerList() = 0;
    // The background reports each of its eight pictures once loading ended (also on failure).
    virtual void imageLoaded(int index) = 0;
    // A command code of ButtonDefines.
    virtual void buttonPressed(int code) = 0;
    virtual void requestFocus(const std::shared_ptr<Animation>& node) = 0;
    virtual void forwardFocusTo(const std::shared_ptr<Animation>& node) = 0;
    // True in offline mode (the account is a local profile).
    virtual bool isOffline() = 0;
};

} // namespace quarn
