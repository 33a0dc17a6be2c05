#pragma once

#include <memory>

namespace quarn {

// An optional attachment of an XMLNode, owned by the node and copied with it.
class XMLObject {
public:
    virtual ~XMLObject() = default;
    // A new, independent copy.
    virtual std::unique_ptr<XMLObject> Clone() const = 0;

protected:
    XMLObject() = default;
    XMLObject(const XMLObject&) = default;
    XMLObject& operator=(const XMLObject&) = default;
};

} // namespace quarn
