#pragma once

#include "xml/XMLNode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// An element tree with one root (or none) and its one text form.
//
// The writer emits a fixed layout: one element per line, two blanks of indentation per level,
// every line ended by a line feed, values and leaf texts entity-coded. A leaf with text carries
// its indentation again in front of its close tag; the reader removes exactly that indentation,
// so a leaf's text stays the same over any number of writes and reads.
//
// The reader is a character-driven state machine that accepts that layout plus free text between
// elements and carriage returns at line ends. Text it rejects gives a tree without root. Besides
// a stray unit after a value's closing quote it rejects, with one log line, two things the writer
// could not give back: a name that XMLName refuses, and nesting deeper than MAX_DEPTH (the writer
// indents every level, so an unbounded depth would cost the square of the text's length).
class XMLTree {
public:
    using Ptr = XMLNode::Ptr;

    // The most ancestors an element of a read text may have (the root has none).
    static constexpr std::size_t MAX_DEPTH = 256;

    // A tree without root.
    XMLTree() = default;
    // Reads the text form; empty or malformed text gives a tree without root.
    explicit XMLTree(std::string_view text);
    explicit XMLTree(const std::string& text) : XMLTree(std::string_view(text)) {}
    explicit XMLTree(const char* text);
    // A deep copy of the other tree's root.
    XMLTree(const XMLTree& other);
    XMLTree& operator=(const XMLTree& other);
    XMLTree(XMLTree&&) noexcept = default;
    XMLTree& operator=(XMLTree&&) noexcept = default;
    ~XMLTree() = default;
    // A deep copy of the node and its subtree as the root; a null node gives no root.
    explicit XMLTree(const Ptr& node);

    static std::shared_ptr<XMLTree> create(std::string_view text) {
        return std::make_shared<XMLTree>(text);
    }
    static std::shared_ptr<XMLTree> create(const Ptr& node) {
        return std::make_shared<XMLTree>(node);
    }

    Ptr getRoot() const { return root_; }
    // Takes a detached node (a fresh node or a copy).
    void setRoot(const Ptr& root) { root_ = root; }

    // The text form; the empty text for a tree without root.
    std::string toString() const;

    static std::string addEntities(const std::string& text);
    // Absent when an ampersand has no later semicolon or a numeric reference is not a decimal
    // integer; the failure is logged at ERROR.
    static std::optional<std::string> parseEntities(const std::string& text);

    // Searches in document order (an element, then its children's subtrees in order).
    Ptr findNode(const std::string& name) const;
    Ptr findNodeByAttribute(const std::string& name, const std::string& value) const;
    std::vector<Ptr> listNodesByName(const std::string& name) const;
    std::vector<Ptr> listNodesByAttribute(const std::string& name, const std::string& value) const;
    // Sorts the children of every element, each element before its children.
    void sortChildrenByAttribute(const std::string& attribute, bool descending = false);
    void sortChildrenByNameAndAttribute(const std::string& attribute, bool descending = false);
    // Every element in document order.
    std::vector<Ptr> toVector() const;

    // The same from a start element: it, then its following siblings in ring order up to the
    // one before it, each with all its descendants.
    static Ptr findNodeByAttribute(const Ptr& start, const std::string& name,
                                   const std::string& value);
    static std::vector<Ptr> listNodesByName(const Ptr& start, const std::string& name);
    static std::vector<Ptr> listNodesByAttribute(const Ptr& start, const std::string& name,
                                                 const std::string& value);
    static void sortChildrenByAttribute(const Ptr& start, const std::string& attribute,
                                        bool descending = false);
    static void sortChildrenByNameAndAttribute(const Ptr& start, const std::string& attribute,
                                               bool descending = false);

private:
    // The reading of one text, in named steps (XMLTree.cpp).
    class Reader;

    static Ptr read(std::string_view text);
    // Visits the start element and its following siblings with their subtrees in document order
    // until the visitor returns false.
    template <typename Visitor>
    static void walk(const Ptr& start, Visitor&& visit);

    Ptr root_;
};

} // namespace quarn
