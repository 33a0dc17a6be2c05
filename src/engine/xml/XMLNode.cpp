/*
 * Holds one element of an XML tree: its attributes, its children and, in extras made only on
 * demand, data, an object and a linked parent. A parent owns its children through shared pointers,
 * while a child knows its parent by a raw pointer and its place by an index. A change to the list
 * of children therefore has to set both again, which is what appendChild, insertAt, removeAt and
 * renumberFrom are there for. Names pass XMLName before setName or the attribute methods store
 * them, and appendLine builds the text form, one element at a time.
 */
#include "xml/XMLNode.h"

#include "xml/EntityCodec.h"
#include "xml/TextPiece.h"
#include "xml/XMLArena.h"
#include "xml/XMLName.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace quarn {

// Goes through setName, so an invalid name is logged and leaves the node without a name.
XMLNode::XMLNode(std::string name) {
    setName(std::move(name));
}

void XMLNode::setName(std::string name) {
    if (!XMLName::isValid(name)) {
        XMLName::refuse("XMLNode.setName", name);
        return;
    }
    name_ = std::move(name);
}

// Both lists take their memory from the given resource for as long as the node lives; copy fills
// in the rest through copyOwnPart.
XMLNode::XMLNode(ReaderKey, std::pmr::memory_resource* memory)
    : attributes_(memory), children_(memory) {}

XMLNode::XMLNode(ReaderKey, std::pmr::memory_resource* memory, std::string_view name,
                 const char* textEnd)
    : name_(xml_detail::copyPiece(name, textEnd)), attributes_(memory), children_(memory) {}

// Copies the whole subtree onto the heap. The new node starts without a parent, and copying the
// enable_shared_from_this base does not tie it to the other node's owner.
XMLNode::XMLNode(const XMLNode& other) : std::enable_shared_from_this<XMLNode>(other) {
    copyOwnPart(other);
    copyChildren(other, *this, [] { return std::make_shared<XMLNode>(); });
}

// Takes over everything except the children and the place in a tree: neither parent_ nor a linked
// parent is copied. assign keeps this node's own memory resource, and extras are made only when
// there is data or an object to put in them.
void XMLNode::copyOwnPart(const XMLNode& source) {
    name_ = source.name_;
    attributes_.assign(source.attributes_.begin(), source.attributes_.end());
    if (source.extras_) {
        if (source.extras_->data) {
            extras().data = source.extras_->data;
        }
        if (source.extras_->object) {
            extras().object = source.extras_->object->Clone();
        }
    }
}

// Works for both kinds of copy: make decides where the new nodes live. Subtrees are finished in
// stack order, but the children of one node are appended in a single loop, so siblings keep their
// order.
template <typename MakeNode>
void XMLNode::copyChildren(const XMLNode& source, XMLNode& target, MakeNode&& make) {
    // An explicit stack, so depth costs no call stack.
    std::vector<std::pair<const XMLNode*, XMLNode*>> pending;
    pending.emplace_back(&source, &target);
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        to->children_.reserve(from->children_.size());
        for (const Ptr& child : from->children_) {
            Ptr copy = make();
            copy->copyOwnPart(*child);
            // Taken before the move empties copy. The pointer stays valid on the stack because the
            // target tree owns the node from then on.
            XMLNode* raw = copy.get();
            to->appendChild(std::move(copy));
            pending.emplace_back(child.get(), raw);
        }
    }
}

XMLNode::~XMLNode() {
    if (children_.empty()) {
        return;
    }
    // Take deep subtrees apart iteratively: a chain of owners would otherwise recurse once per
    // level in the destructors. Children that someone else still holds stay whole, detached.
    // Nodes go in document order, the order the reader made them in.
    std::vector<Ptr> doomed(std::make_move_iterator(children_.rbegin()),
                            std::make_move_iterator(children_.rend()));
    children_.clear();
    while (!doomed.empty()) {
        Ptr node = std::move(doomed.back());
        doomed.pop_back();
        // The vector holds the only reference, so the node dies at the end of this pass, and its
        // children are moved out first to let it die childless. With children A(A1, A2) and B the
        // order is A, A1, A2, B.
        if (node.use_count() == 1) {
            auto& children = node->children_;
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                doomed.push_back(std::move(*it));
            }
            children.clear();
        } else {
            // The parent is going away, and the raw pointer to it would dangle in a node that
            // lives on.
            node->parent_ = nullptr;
            node->index_ = 0;
        }
    }
}

XMLNode::Ptr XMLNode::create() {
    return std::make_shared<XMLNode>();
}

XMLNode::Ptr XMLNode::create(std::string name) {
    return std::make_shared<XMLNode>(std::move(name));
}

// A null pointer gives a new empty node, never null.
XMLNode::Ptr XMLNode::copy(const Ptr& other) {
    if (!other) {
        return create();
    }
    // The copy's nodes share one arena, as a read tree's do.
    const XMLArenaHold hold(0);
    // The hold ends when this method returns; after that the arena lives as long as one of the
    // nodes made in it. All copying has to be finished before then, since make allocates from it.
    XMLArena* const arena = hold.get();
    auto make = [arena] {
        return std::allocate_shared<XMLNode>(XMLArenaAllocator<XMLNode>(arena), ReaderKey(), arena);
    };
    Ptr root = make();
    root->copyOwnPart(*other);
    copyChildren(*other, *root, make);
    return root;
}

namespace {
// Gives getData something to refer to when a node has no extras.
const std::optional<std::string> NO_DATA;
} // namespace

// Makes the extras on first use, so code that only reads or clears should test extras_ first, as
// setData and setObject do.
XMLNode::Extras& XMLNode::extras() {
    if (!extras_) {
        extras_ = std::make_unique<Extras>();
    }
    return *extras_;
}

// Afterwards getParent answers with the real parent again.
void XMLNode::dropLinkedParent() {
    if (extras_) {
        extras_->linkedParent.reset();
    }
}

const std::optional<std::string>& XMLNode::getData() const {
    return extras_ ? extras_->data : NO_DATA;
}

void XMLNode::setData(std::optional<std::string> data) {
    // Clearing data that was never set makes no extras; with extras present, an absent value
    // clears what was there.
    if (data || extras_) {
        extras().data = std::move(data);
    }
}

void XMLNode::setObject(std::unique_ptr<XMLObject> object) {
    if (object || extras_) {
        extras().object = std::move(object);
    }
}

// --- attributes -------------------------------------------------------------------------------

const XMLAttribute* XMLNode::find(const std::string& name) const {
    // The first match wins. Names may occur twice, and reading, changing and removing by name all
    // reach the earlier one.
    for (const XMLAttribute& attribute : attributes_) {
        if (attribute.getName() == name) {
            return &attribute;
        }
    }
    return nullptr;
}

XMLAttribute* XMLNode::find(const std::string& name) {
    // Casting const away is allowed because this overload runs on a node that is not const.
    return const_cast<XMLAttribute*>(std::as_const(*this).find(name));
}

// An attribute without value and a missing attribute both give nullopt.
std::optional<std::string> XMLNode::getAttribute(const std::string& name) const {
    const XMLAttribute* attribute = find(name);
    if (attribute == nullptr) {
        return std::nullopt;
    }
    return attribute->getValue();
}

namespace {

// The whole text has to be one decimal number within the range of Int. "-5" is read, while "+5", "
// 5", "5x" and a number too large for Int all give the fallback, because from_chars takes no plus
// sign or leading blank and ptr must reach the end.
template <typename Int>
Int parseInteger(const std::optional<std::string>& value, Int fallback) {
    if (!value || value->empty()) {
        return fallback;
    }
    const char* first = value->data();
    const char* last = first + value->size();
    Int number = 0;
    auto [ptr, ec] = std::from_chars(first, last, number);
    if (ec != std::errc() || ptr != last) {
        return fallback;
    }
    return number;
}

// Accepts an optional sign, digits with at most one point, and an optional exponent, up to the end
// of the text. It keeps out words such as "inf" that from_chars would read as numbers.
bool isDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return false;
        }
    }
    return i == n;
}

} // namespace

int XMLNode::getIntAttribute(const std::string& name) const {
    return parseInteger<int>(getAttribute(name), INT_FALLBACK);
}

std::int64_t XMLNode::getLongAttribute(const std::string& name) const {
    return parseInteger<std::int64_t>(getAttribute(name), LONG_FALLBACK);
}

double XMLNode::getDoubleAttribute(const std::string& name) const {
    // The smallest positive double stands for "no number", so a real 0 can be told from a missing
    // or unreadable value.
    constexpr double fallback = std::numeric_limits<double>::denorm_min();
    const std::optional<std::string> value = getAttribute(name);
    if (!value) {
        return fallback;
    }
    // Blanks and control characters around the number are allowed, as the writer's readers
    // have always accepted them.
    std::string_view text(*value);
    // The cast keeps bytes from 128 up, negative in a signed char, from being trimmed as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    bool negative = false;
    // from_chars takes no plus sign, so the sign is split off here and put back at the end.
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // These words are the ones XMLAttribute::formatDouble writes, so such values read back.
    if (body == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (body == "Infinity") {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    // Checks text with its sign, not body: for "+-5" body is "-5", which from_chars would accept.
    if (!isDecimalNumber(text)) {
        return fallback;
    }
    double number = 0.0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), number);
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small zero; a negative exponent or a zero integer part
        // means the number was too small.
        const std::size_t e = body.find_first_of("eE");
        // "1e-400" meets the first test and becomes 0; "1e400" meets none and becomes infinity.
        // The last test asks whether only zeros stand before the point, as in a long 0.000...1
        // without exponent.
        const bool tiny =
            (e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-') ||
            body.find_first_not_of("0.") == std::string_view::npos ||
            body.find_first_not_of('0') == body.find('.');
        number = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return fallback;
    }
    // "-0.0" comes back as negative zero.
    return negative ? -number : number;
}

// The words are compared exactly: "TRUE", "1" and a missing attribute are all false.
bool XMLNode::getBooleanAttribute(const std::string& name) const {
    const std::optional<std::string> value = getAttribute(name);
    return value && (*value == "true" || *value == "yes" || *value == "y");
}

// Returns a copy, and nullopt instead of an empty list.
std::optional<XMLNode::Attributes> XMLNode::getAttributes() const {
    if (attributes_.empty()) {
        return std::nullopt;
    }
    return Attributes(attributes_.begin(), attributes_.end());
}

// An absent list just removes all attributes.
void XMLNode::setAttributes(const std::optional<Attributes>& attributes) {
    attributes_.clear();
    addAttributes(attributes);
}

// Each pair goes through addAttribute, so one with an invalid name is logged and left out while
// the others are still added.
void XMLNode::addAttributes(const std::optional<Attributes>& attributes) {
    if (!attributes) {
        return;
    }
    attributes_.reserve(attributes_.size() + attributes->size());
    for (const XMLAttribute& attribute : *attributes) {
        addAttribute(attribute.getName(), attribute.getValue());
    }
}

// Does not look for an attribute of the same name. A second one is written by appendLine, but
// lookups still find the first.
void XMLNode::addAttribute(const std::string& name, const std::optional<std::string>& value) {
    if (!XMLName::isValid(name)) {
        XMLName::refuse("XMLNode.addAttribute", name);
        return;
    }
    attributes_.emplace_back(name, value);
}

// Does nothing when the name is not there. An absent value keeps the attribute in the list, where
// it reads as missing.
void XMLNode::setAttribute(const std::string& name, const std::optional<std::string>& value) {
    if (XMLAttribute* attribute = find(name)) {
        attribute->setValue(value);
    }
}

void XMLNode::setOrAddAttribute(const std::string& name, const std::optional<std::string>& value) {
    if (getAttribute(name)) {
        setAttribute(name, value);
    } else {
        addAttribute(name, value);
    }
}

// The attribute keeps its place and value; only the new name is checked, as the old one is merely
// looked up.
void XMLNode::setAttributeName(const std::string& oldName, const std::string& newName) {
    if (!XMLName::isValid(newName)) {
        XMLName::refuse("XMLNode.setAttributeName", newName);
        return;
    }
    if (XMLAttribute* attribute = find(oldName)) {
        attribute->setName(newName);
    }
}

std::optional<std::string> XMLNode::removeAttribute(const std::string& name) {
    for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
        if (it->getName() == name) {
            // Copied before erase destroys the attribute.
            std::optional<std::string> value = it->getValue();
            attributes_.erase(it);
            return value;
        }
    }
    return std::nullopt;
}

// --- children ---------------------------------------------------------------------------------

bool XMLNode::isChildOf(const XMLNode* parent) const {
    // Goes by the real parent; a parent linked by setParent does not count.
    return parent != nullptr && parent_ == parent;
}

// Starts at this node itself, so a node counts as its own ancestor. addChild and setChild rely on
// that to refuse a node as its own child.
bool XMLNode::hasAncestor(const XMLNode* node) const {
    for (const XMLNode* up = this; up != nullptr; up = up->parent_) {
        if (up == node) {
            return true;
        }
    }
    return false;
}

// Drops the pointer removeAt returns, so the caller must hold a reference of its own or the node
// may be destroyed here.
void XMLNode::detach() {
    if (parent_ != nullptr) {
        parent_->removeAt(index_);
    }
}

// Restores the rule that index_ equals the position in the parent's list. Needed after each
// insertion, removal or reordering, since getNext, detach and indexOf trust it.
void XMLNode::renumberFrom(std::size_t index) {
    for (std::size_t i = index; i < children_.size(); ++i) {
        children_[i]->index_ = i;
    }
}

// The node must not be null or still stand in another list. Nothing shifts at the end, so no other
// child needs a new number.
void XMLNode::appendChild(Ptr node) {
    node->parent_ = this;
    node->dropLinkedParent();
    node->index_ = children_.size();
    children_.push_back(std::move(node));
}

// index may be at most the number of children, and the node must already be detached.
void XMLNode::insertAt(Ptr node, std::size_t index) {
    node->parent_ = this;
    node->dropLinkedParent();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
    renumberFrom(index);
}

// index must be in range. The pointer is moved out first so that erase cannot destroy the node;
// removing b from a, b, c then changes the index of c from 2 to 1.
XMLNode::Ptr XMLNode::removeAt(std::size_t index) {
    Ptr node = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    renumberFrom(index);
    node->parent_ = nullptr;
    node->index_ = 0;
    node->dropLinkedParent();
    return node;
}

void XMLNode::addChild(const Ptr& node) {
    addChild(node, -1);
}

void XMLNode::addChild(const Ptr& node, int index) {
    // A node may not become its own descendant: the tree would own itself.
    if (!node || hasAncestor(node.get())) {
        return;
    }
    // The caller's reference may be the very slot in the old parent's list that detach empties, so
    // a pointer of its own keeps the node alive.
    Ptr keep = node;
    keep->detach();
    // Counted after detaching, so within one parent the index refers to the list without the node:
    // moving a to 2 in a, b, c gives b, c, a.
    const std::size_t count = children_.size();
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        appendChild(std::move(keep));
    } else {
        insertAt(std::move(keep), static_cast<std::size_t>(index));
    }
}

XMLNode::Ptr XMLNode::getChild() const {
    return children_.empty() ? nullptr : children_.front();
}

// Any negative index means the last child; one past the end gives null.
XMLNode::Ptr XMLNode::getChild(int index) const {
    if (children_.empty()) {
        return nullptr;
    }
    if (index < 0) {
        return children_.back();
    }
    if (static_cast<std::size_t>(index) >= children_.size()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

XMLNode::Ptr XMLNode::getLastChild() const {
    return getChild(-1);
}

// Siblings form a ring: after the last comes the first, and a node without parent is its own
// neighbour. A loop over siblings must therefore stop where it began instead of waiting for null.
XMLNode::Ptr XMLNode::getNext() {
    if (parent_ == nullptr) {
        return weak_from_this().lock();
    }
    const auto& ring = parent_->children_;
    return ring[(index_ + 1) % ring.size()];
}

XMLNode::Ptr XMLNode::getPrev() {
    if (parent_ == nullptr) {
        return weak_from_this().lock();
    }
    const auto& ring = parent_->children_;
    // Adding the size first keeps the unsigned index from wrapping below zero: for index 0 of 3,
    // (0 + 3 - 1) % 3 is 2.
    return ring[(index_ + ring.size() - 1) % ring.size()];
}

// A linked parent goes before the real one, and gives null once it has expired.
XMLNode::Ptr XMLNode::getParent() const {
    if (extras_ && extras_->linkedParent) {
        return extras_->linkedParent->lock();
    }
    return parent_ != nullptr ? parent_->weak_from_this().lock() : nullptr;
}

// Changes only what getParent returns; the lists, isChildOf and getHeight still follow parent_.
// The link is weak and is dropped when the node is next attached or removed.
void XMLNode::setParent(const Ptr& parent) {
    extras().linkedParent = parent;
}

// Replaces all children by the node together with its siblings, turned so that the node comes
// first: taking c out of a, b, c, d gives c, d, a, b. Null leaves this element without children.
void XMLNode::setChild(const Ptr& node) {
    std::pmr::vector<Ptr> ring;
    if (node) {
        XMLNode* old = node->parent_;
        if (old != nullptr) {
            ring = old->children_;
            std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(node->index_),
                        ring.end());
        } else {
            ring.push_back(node);
        }
        // A ring that holds this element or one of its ancestors would own itself.
        for (const Ptr& member : ring) {
            // Tested for the whole ring before anything is changed, so a refused call leaves both
            // trees as they were.
            if (hasAncestor(member.get())) {
                return;
            }
        }
        if (old != nullptr && old != this) {
            old->children_.clear();
        }
    }
    // Must come before the new list is set: when the ring came from this same node, these are the
    // same children and get their parent back below.
    for (const Ptr& child : children_) {
        child->parent_ = nullptr;
        child->index_ = 0;
    }
    children_ = std::move(ring);
    for (const Ptr& child : children_) {
        child->parent_ = this;
        child->dropLinkedParent();
    }
    renumberFrom(0);
}

int XMLNode::countChildren() const {
    return static_cast<int>(children_.size());
}

// Reads the stored index instead of searching, and gives -1 for null or a node that is not a child
// of this one.
int XMLNode::indexOf(const Ptr& node) const {
    if (node && node->isChildOf(this)) {
        return static_cast<int>(node->index_);
    }
    return -1;
}

// Looks at direct children only and returns the first match.
XMLNode::Ptr XMLNode::findChild(const std::string& name) const {
    for (const Ptr& child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

XMLNode::Ptr XMLNode::findChildByAttribute(const std::string& name,
                                           const std::string& value) const {
    for (const Ptr& child : children_) {
        const XMLAttribute* attribute = child->find(name);
        // An attribute without value equals no text, not even the empty one.
        if (attribute != nullptr && attribute->getValue() == value) {
            return child;
        }
    }
    return nullptr;
}

// Names and values are paired by position, and all pairs must match. Lists of different length
// give null; two empty lists match the first child.
XMLNode::Ptr XMLNode::findChildByAttributes(const std::vector<std::string>& names,
                                            const std::vector<std::string>& values) const {
    if (names.size() != values.size()) {
        return nullptr;
    }
    for (const Ptr& child : children_) {
        bool all = true;
        for (std::size_t i = 0; i < names.size() && all; ++i) {
            const XMLAttribute* attribute = child->find(names[i]);
            all = attribute != nullptr && attribute->getValue() == values[i];
        }
        if (all) {
            return child;
        }
    }
    return nullptr;
}

void XMLNode::removeChild(const Ptr& node) {
    // A node of another parent is left alone, since its index would point into the wrong list.
    if (node && node->isChildOf(this)) {
        removeAt(node->index_);
    }
}

XMLNode::Ptr XMLNode::removeChild(const std::string& name) {
    // The local pointer keeps the child alive past its removal, so the caller receives it; when
    // nothing matches, null passes through harmlessly.
    Ptr child = findChild(name);
    removeChild(child);
    return child;
}

// The index is read as in getChild, so a negative one removes the last child.
XMLNode::Ptr XMLNode::removeChild(int index) {
    Ptr child = getChild(index);
    removeChild(child);
    return child;
}

XMLNode::Ptr XMLNode::removeFirstChild() {
    return removeChild(0);
}

XMLNode::Ptr XMLNode::removeLastChild() {
    return removeChild(-1);
}

XMLNode::Ptr XMLNode::removeChildByAttribute(const std::string& name, const std::string& value) {
    Ptr child = findChildByAttribute(name, value);
    removeChild(child);
    return child;
}

void XMLNode::reverseChildren() {
    std::reverse(children_.begin(), children_.end());
    renumberFrom(0);
}

namespace {

// The position of the smallest value of the attribute among children[from..]; the first wins
// ties. With a name, only children of that name count. npos when none qualifies.
std::size_t smallest(std::span<const XMLNode::Ptr> children, std::size_t from,
                     const std::string& attribute, const std::string* name) {
    std::size_t best = std::string::npos;
    std::optional<std::string> bestValue;
    for (std::size_t i = from; i < children.size(); ++i) {
        if (name != nullptr && children[i]->getName() != *name) {
            continue;
        }
        std::optional<std::string> value = children[i]->getAttribute(attribute);
        // Values compare as text, not as numbers: "10" comes before "9".
        if (value && (!bestValue || *value < *bestValue)) {
            best = i;
            bestValue = std::move(value);
        }
    }
    return best;
}

} // namespace

void XMLNode::sortChildrenByAttribute(const std::string& attribute, bool descending) {
    // A selection sort over the ring: the smallest value is turned to the front (the others keep
    // their cyclic order), then each further position is swapped into place. Children without
    // the attribute end up behind the sorted ones.
    const std::size_t first = smallest(children_, 0, attribute, nullptr);
    if (first != std::string::npos) {
        std::rotate(children_.begin(), children_.begin() + static_cast<std::ptrdiff_t>(first),
                    children_.end());
        // With values 3, 1, 4, 2 the rotation gives 1, 4, 2, 3, and the swaps then give 1, 2, 4, 3
        // and 1, 2, 3, 4. A swap can change the order of children with equal values.
        for (std::size_t pos = 1; pos + 1 < children_.size(); ++pos) {
            const std::size_t next = smallest(children_, pos, attribute, nullptr);
            if (next != std::string::npos && next != pos) {
                std::swap(children_[pos], children_[next]);
            }
        }
    }
    // Turns the whole list around, so children without the attribute now stand in front.
    if (descending) {
        std::reverse(children_.begin(), children_.end());
    }
    renumberFrom(0);
}

// Sorts by name first and by the attribute's text within a name. names gets one entry per child
// that has both, so each entry stands for one place. For b2, a2, b1, a1 it is a, a, b, b and the
// result a1, a2, b1, b2.
void XMLNode::sortChildrenByNameAndAttribute(const std::string& attribute, bool descending) {
    std::vector<std::string> names;
    for (const Ptr& child : children_) {
        if (!child->name_.empty() && child->getAttribute(attribute)) {
            names.insert(std::upper_bound(names.begin(), names.end(), child->name_), child->name_);
        }
    }
    if (names.empty()) {
        return;
    }
    // Only the order of the names is reversed; within one name the values still rise.
    if (descending) {
        std::reverse(names.begin(), names.end());
    }
    const std::size_t first = smallest(children_, 0, attribute, &names.front());
    if (first == std::string::npos) {
        return;
    }
    std::rotate(children_.begin(), children_.begin() + static_cast<std::ptrdiff_t>(first),
                children_.end());
    // Every listed entry gets its place, so the children without a name or the attribute
    // follow the sorted ones.
    std::size_t pos = 1;
    for (std::size_t entry = 1; entry < names.size() && pos < children_.size(); ++entry, ++pos) {
        const std::size_t next = smallest(children_, pos, attribute, &names[entry]);
        if (next != std::string::npos && next != pos) {
            std::swap(children_[pos], children_[next]);
        }
    }
    renumberFrom(0);
}

// Counts the steps up to the root, so a root has height 0.
int XMLNode::getHeight() const {
    int height = 0;
    for (const XMLNode* up = parent_; up != nullptr; up = up->parent_) {
        ++height;
    }
    return height;
}

// --- text form --------------------------------------------------------------------------------

void XMLNode::appendCloseTag(std::string& out, const std::string& name, int depth) {
    // A negative depth counts as 0; cast to size_t it would ask for a huge run of blanks.
    out.append(static_cast<std::size_t>(std::max(depth, 0)) * 2, ' ');
    out += "</";
    out += name;
    out += '>';
}

// Writes this element only, without a line break. With children the tag is left open, and writing
// them and the close tag is up to the caller.
void XMLNode::appendLine(std::string& out, int depth) const {
    const std::size_t indent = static_cast<std::size_t>(std::max(depth, 0)) * 2;
    out.append(indent, ' ');
    out += '<';
    out += name_;
    for (const XMLAttribute& attribute : attributes_) {
        // An attribute without value reads as missing, so it is not written either.
        if (!attribute.getValue()) {
            continue;
        }
        out += ' ';
        out += attribute.getName();
        out += "=\"";
        xml_detail::appendEntities(out, *attribute.getValue());
        out += '"';
    }
    // Children go before data: an element that has both does not get its data written here.
    if (!children_.empty()) {
        out += '>';
    } else if (const auto& data = getData()) {
        out += '>';
        xml_detail::appendEntities(out, *data);
        appendCloseTag(out, name_, depth);
    } else {
        out += "/>";
    }
}

std::string XMLNode::toString(int depth) const {
    std::string out;
    appendLine(out, depth);
    return out;
}

int XMLNode::compareTo(const XMLNode& other) const {
    return compareTo(other.toString(0));
}

// Compares this element's own line at depth 0, so the order of attributes counts and the contents
// of children do not. The result is cut down to -1, 0 or 1.
int XMLNode::compareTo(const std::string& text) const {
    const int result = toString(0).compare(text);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Two elements with the same name and attributes but different children are equal here, since
// toString stops at the open tag.
bool XMLNode::equals(const XMLNode& other) const {
    return toString(0) == other.toString(0);
}

} // namespace quarn
