#pragma once

#include <memory>

namespace quarn {

class XMLNode;
class XMLTree;

// The persistence contract of saved objects.
class Extensible {
public:
    virtual ~Extensible() = default;
    // A new tree whose root is the object's own element: its state as attributes, its parts as
    // child elements (each part's own root, deep-copied in).
    virtual std::shared_ptr<XMLTree> toXMLTree() const = 0;
    // Loads the state from such an element; an absent attribute leaves the field as it is.
    virtual void fromXMLNode(const std::shared_ptr<XMLNode>& node) = 0;

protected:
    Extensible() = default;
    Extensible(const Extensible&) = default;
    Extensible& operator=(const Extensible&) = default;
};

} // namespace quarn
