#pragma once

#include "xml/XMLAttribute.h"
#include "xml/XMLObject.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// One element: a name, ordered attributes, ordered children and an optional leaf text.
//
// Nodes live in std::shared_ptr (make them with create()); a child links back to the element
// that holds it without owning it. The children of one element form a ring: after the last child
// comes the first again, and a node in no ring is its own neighbour. A node is a child of at most
// one element: to put a node of one tree into another, append a copy (copy()).
class XMLNode : public std::enable_shared_from_this<XMLNode> {
public:
    using Ptr = std::shared_ptr<XMLNode>;
    using Attributes = std::vector<XMLAttribute>;

    static constexpr int INT_FALLBACK = INT32_MIN;
    static constexpr std::int64_t LONG_FALLBACK = INT64_MIN;

    // Lets only the reader and the copy make nodes whose lists live in an arena.
    class ReaderKey {
        friend class XMLTree;
        friend class XMLNode;
        ReaderKey() = default;
    };

    // An empty node: no name, attributes, text, children or parent.
    XMLNode() = default;
    XMLNode(ReaderKey, std::pmr::memory_resource* memory);
    // A node of that name from the text the reader reads (textEnd is the text's end).
    XMLNode(ReaderKey, std::pmr::memory_resource* memory, std::string_view name,
            const char* textEnd);
    // A node with that name and nothing else; a name the writer could not write back (see
    // XMLName) is refused with a log line and leaves the node without name.
    explicit XMLNode(std::string name);
    // A deep copy (name, text, attributes, attached object through Clone, every child in order);
    // the copy is detached.
    XMLNode(const XMLNode& other);
    XMLNode& operator=(const XMLNode&) = delete;
    ~XMLNode();

    static Ptr create();
    static Ptr create(std::string name);
    // A deep copy of the node; an empty node for a null one.
    static Ptr copy(const Ptr& other);

    // Attributes. Lookups by name take the first match; case counts.
    std::optional<std::string> getAttribute(const std::string& name) const;
    // An optional minus sign and decimal digits, nothing else; INT_FALLBACK (-2147483648) when
    // missing, absent, malformed or out of range.
    int getIntAttribute(const std::string& name) const;
    // The same for 64 bits; LONG_FALLBACK (-9223372036854775808).
    std::int64_t getLongAttribute(const std::string& name) const;
    // A decimal floating-point number; the smallest positive double when missing or malformed.
    double getDoubleAttribute(const std::string& name) const;
    // True only for exactly "true", "yes" or "y".
    bool getBooleanAttribute(const std::string& name) const;
    // The attributes in order; absent (not an empty list) when there are none.
    std::optional<Attributes> getAttributes() const;
    void setAttributes(const std::optional<Attributes>& attributes);
    void addAttributes(const std::optional<Attributes>& attributes);
    // Appends without looking for an attribute of the same name. Here and in every operation that
    // brings in or renames an attribute, a name that XMLName refuses changes nothing and is logged.
    void addAttribute(const std::string& name, const std::optional<std::string>& value);
    // Replaces the value of the first attribute of that name, in its place; nothing when none.
    void setAttribute(const std::string& name, const std::optional<std::string>& value);
    void setOrAddAttribute(const std::string& name, const std::optional<std::string>& value);
    void setAttributeName(const std::string& oldName, const std::string& newName);
    // Removes the first attribute of that name and returns its value.
    std::optional<std::string> removeAttribute(const std::string& name);

    // Children.
    // Appends the node as the last child; a node that is a child elsewhere is moved. A null
    // node, this node itself or one of its ancestors is refused.
    void addChild(const Ptr& node);
    // Inserts so that the node takes the position (0 = first); a negative index or one at or
    // past the number of children appends.
    void addChild(const Ptr& node, int index);
    Ptr getChild() const;
    // A negative index gives the last child; one at or past the number of children gives null.
    Ptr getChild(int index) const;
    Ptr getLastChild() const;
    Ptr getNext();
    Ptr getPrev();
    Ptr getParent() const;
    // Sets the link getParent answers with, nothing else; the link is dropped again when the node
    // is added to or removed from an element.
    void setParent(const Ptr& parent);
    // Makes the node's ring (starting at the node) this element's children; a node that is not
    // a child anywhere becomes the only child. A null node lets go of all children.
    void setChild(const Ptr& node);
    int countChildren() const;
    int indexOf(const Ptr& node) const;
    Ptr findChild(const std::string& name) const;
    Ptr findChildByAttribute(const std::string& name, const std::string& value) const;
    // Every i-th name must have the i-th value; null when the lists differ in length.
    Ptr findChildByAttributes(const std::vector<std::string>& names,
                              const std::vector<std::string>& values) const;
    // Takes the node out of the ring and detaches it; a node that is not a child changes nothing.
    void removeChild(const Ptr& node);
    Ptr removeChild(const std::string& name);
    Ptr removeChild(int index);
    Ptr removeFirstChild();
    Ptr removeLastChild();
    Ptr removeChildByAttribute(const std::string& name, const std::string& value);
    void reverseChildren();
    // The children that have the attribute in ascending order of value, then the others; with
    // descending the whole order is reversed. Values compare byte by byte.
    void sortChildrenByAttribute(const std::string& attribute, bool descending = false);
    // The children that have a name and the attribute ordered by name (descending names when
    // asked) and within one name by ascending value, then the others.
    void sortChildrenByNameAndAttribute(const std::string& attribute, bool descending = false);

    const std::string& getName() const { return name_; }
    // A name that XMLName refuses leaves the name unchanged and is logged.
    void setName(std::string name);
    const std::optional<std::string>& getData() const;
    void setData(std::optional<std::string> data);
    XMLObject* getObject() const { return extras_ ? extras_->object.get() : nullptr; }
    void setObject(std::unique_ptr<XMLObject> object);
    // The number of ancestors (0 for a root).
    int getHeight() const;

    // The element's own line as the writer makes it at that depth, without line feed and
    // without its children.
    std::string toString(int depth = 0) const;
    int compareTo(const XMLNode& other) const;
    int compareTo(const std::string& text) const;
    bool equals(const std::string& name) const { return name_ == name; }
    // Equal own lines at depth 0 (the children themselves are not compared).
    bool equals(const XMLNode& other) const;

    // The children in order (a read-only view for walks).
    std::span<const Ptr> children() const { return children_; }

private:
    friend class XMLTree;

    const XMLAttribute* find(const std::string& name) const;
    XMLAttribute* find(const std::string& name);
    bool isChildOf(const XMLNode* parent) const;
    bool hasAncestor(const XMLNode* node) const;
    void detach();
    // Appends a fresh child without checks (the reader's and the copy's path).
    void appendChild(Ptr node);
    void insertAt(Ptr node, std::size_t index);
    Ptr removeAt(std::size_t index);
    void renumberFrom(std::size_t index);
    // Appends the own line, with its close tag when it is a leaf with text.
    void appendLine(std::string& out, int depth) const;
    static void appendCloseTag(std::string& out, const std::string& name, int depth);
    // Copies the subtrees of source into the childless target, level by level.
    template <typename MakeNode>
    static void copyChildren(const XMLNode& source, XMLNode& target, MakeNode&& make);

    std::string name_;
    std::pmr::vector<XMLAttribute> attributes_;
    std::pmr::vector<Ptr> children_;
    // The element whose children hold this node; null otherwise. The element's destructor and
    // every removal reset it, so it never dangles.
    XMLNode* parent_ = nullptr;
    // The position in parent_'s children.
    std::size_t index_ = 0;
    // What most elements lack, kept apart so that a node stays small.
    struct Extras {
        std::optional<std::string> data;
        // A link set by setParent, answered instead of parent_ while present.
        std::optional<std::weak_ptr<XMLNode>> linkedParent;
        std::unique_ptr<XMLObject> object;
    };
    Extras& extras();
    void dropLinkedParent();
    // Copies the name, text, attributes and attached object (not the children).
    void copyOwnPart(const XMLNode& source);
    std::unique_ptr<Extras> extras_;
};

} // namespace quarn
