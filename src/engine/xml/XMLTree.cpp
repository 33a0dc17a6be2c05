#include "xml/XMLTree.h"

#include "util/Debugger.h"
#include "xml/EntityCodec.h"
#include "xml/XMLArena.h"
#include "xml/XMLName.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quarn {

XMLTree::XMLTree(std::string_view text) : root_(read(text)) {}

XMLTree::XMLTree(const char* text)
    : root_(text != nullptr ? read(std::string_view(text)) : nullptr) {}

XMLTree::XMLTree(const XMLTree& other)
    : root_(other.root_ ? XMLNode::copy(other.root_) : nullptr) {}

XMLTree& XMLTree::operator=(const XMLTree& other) {
    if (this != &other) {
        root_ = other.root_ ? XMLNode::copy(other.root_) : nullptr;
    }
    return *this;
}

XMLTree::XMLTree(const Ptr& node) : root_(node ? XMLNode::copy(node) : nullptr) {}

// --- entity coding ----------------------------------------------------------------------------

std::string XMLTree::addEntities(const std::string& text) {
    if (!xml_detail::needsEntities(text)) {
        return text;
    }
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 8);
    xml_detail::appendEntities(out, text);
    return out;
}

std::optional<std::string> XMLTree::parseEntities(const std::string& text) {
    if (text.find('&') == std::string::npos) {
        return text;
    }
    std::optional<std::string> decoded = xml_detail::decodeEntities(text);
    if (!decoded) {
        Debugger::println("XMLTree.parseEntities failed to parse:\n" + text, Debugger::ERROR);
    }
    return decoded;
}

// --- writer -----------------------------------------------------------------------------------

std::string XMLTree::toString() const {
    std::string out;
    if (!root_) {
        return out;
    }
    // Iterative pre-order walk: each open element waits on the stack with the position of the
    // next child to write, so depth costs heap, not call stack.
    struct Open {
        const XMLNode* node;
        std::size_t next;
    };
    std::vector<Open> open;
    root_->appendLine(out, 0);
    out += '\n';
    if (!root_->children_.empty()) {
        open.push_back({root_.get(), 0});
    }
    while (!open.empty()) {
        Open& top = open.back();
        const int depth = static_cast<int>(open.size());
        if (top.next == top.node->children_.size()) {
            XMLNode::appendCloseTag(out, top.node->name_, depth - 1);
            out += '\n';
            open.pop_back();
            continue;
        }
        const XMLNode* child = top.node->children_[top.next++].get();
        child->appendLine(out, depth);
        out += '\n';
        if (!child->children_.empty()) {
            open.push_back({child, 0});
        }
    }
    return out;
}

// --- reader -----------------------------------------------------------------------------------

namespace {

// The units that end a tag name (blank, "/", ">") or are skipped inside it (line feed).
constexpr auto TAG_NAME_STOPS = [] {
    std::array<bool, 256> stops{};
    for (unsigned char c : {' ', '/', '>', '\n'}) {
        stops[c] = true;
    }
    return stops;
}();

std::string refusedName(std::string_view name) {
    return "XMLTree refused a malformed text: the name \"" + XMLName::excerpt(name) +
           "\" cannot be written back";
}

} // namespace

XMLTree::Ptr XMLTree::read(std::string_view text) {
    // A state machine over the text. The writer's own form (name="value" pairs after a tag name,
    // single blanks between them) is taken in runs; anything else falls back to the unit-by-unit
    // states, which accept exactly the same text with the same result.
    if (text.find('<') == std::string_view::npos) {
        return nullptr;
    }
    // Sealed when the reading ends: nothing more is written into the arena afterwards.
    const XMLArenaHold hold(text.size());
    XMLArena* const arena = hold.get();
    Ptr root;
    // The open elements, innermost last; the current element is open.back().
    std::vector<XMLNode*> open;
    // The pending pieces of the unit-by-unit states.
    std::string name;
    std::string attrName;
    std::string attrValue;
    std::string data;
    State state = PRE_TAG;
    // Set by the first name the writer could not give back, or the first element nested too
    // deep; the reading stops after the step that met it.
    std::optional<std::string> refusal;

    const char* const begin = text.data();
    const std::size_t n = text.size();
    auto at = [begin](const void* found) {
        return static_cast<std::size_t>(static_cast<const char*>(found) - begin);
    };

    auto checkName = [&](std::string_view readName) {
        if (!refusal && !XMLName::isValid(readName)) {
            refusal = refusedName(readName);
        }
    };
    // The element is made even when refused, so the step that met it ends with its usual state.
    auto startElement = [&](std::string_view elementName) {
        checkName(elementName);
        if (!refusal && open.size() > MAX_DEPTH) {
            refusal = "XMLTree refused a text nested deeper than " + std::to_string(MAX_DEPTH) +
                      " levels";
        }
        auto node = std::allocate_shared<XMLNode>(XMLArenaAllocator<XMLNode>(arena),
                                                  XMLNode::ReaderKey(), arena);
        node->name_.assign(elementName);
        XMLNode* raw = node.get();
        if (open.empty()) {
            root = std::move(node);
        } else {
            open.back()->appendChild(std::move(node));
        }
        open.push_back(raw);
    };
    auto addAttribute = [&](std::string_view attributeName, std::string_view value) {
        checkName(attributeName);
        if (refusal) {
            // The tree is dropped: no need to decode (and perhaps log) the value.
            return;
        }
        XMLAttribute& attribute = open.back()->attributes_.emplace_back();
        attribute.name_.assign(attributeName);
        if (value.find('&') == std::string_view::npos) {
            attribute.value_.emplace(value);
        } else {
            attribute.value_ = parseEntities(std::string(value));
        }
    };
    // Closes the current element: its parent becomes current.
    auto closeElement = [&] {
        open.pop_back();
        state = open.empty() ? END_OF_DATA : TAG_CLOSE;
    };
    // After an attribute's closing quote: the unit at k decides what follows.
    auto afterValue = [&](std::size_t k) {
        const char c = begin[k];
        if (c == ' ') {
            state = TAG_SPACE;
        } else if (c == '/') {
            state = TAG_SLASH;
        } else if (c == '>') {
            data.clear();
            state = ELEM_DATA;
        } else {
            state = PARSE_ERROR;
        }
    };

    // The attributes of one tag in the writer's form, gathered so that the list is allocated once.
    std::vector<std::pair<std::string_view, std::string_view>> gathered;
    auto flushGathered = [&] {
        auto& attributes = open.back()->attributes_;
        attributes.reserve(attributes.size() + gathered.size());
        for (const auto& [attributeName, value] : gathered) {
            addAttribute(attributeName, value);
        }
        gathered.clear();
    };
    auto readAttributeRun = [&](std::size_t i) -> std::size_t {
        while (true) {
            // The first unit always belongs to the name; the name runs to "=".
            std::size_t e = i + 1;
            while (e < n && begin[e] != '=' && begin[e] != '\n') {
                ++e;
            }
            const bool equals = e < n && begin[e] == '=';
            if (!equals || e + 1 >= n || begin[e + 1] != '"') {
                attrName.assign(begin + i, std::min(e, n) - i);
                state = equals ? ATTR_EQUAL : ATTR_NAME;
                return equals ? e + 1 : e;
            }
            const std::size_t v = e + 2;
            const void* quote = std::memchr(begin + v, '"', n - v);
            if (quote == nullptr) {
                attrName.assign(begin + i, e - i);
                attrValue.assign(begin + v, n - v);
                state = ATTR_VALUE;
                return n;
            }
            const std::size_t q = at(quote);
            const std::size_t k = q + 1;
            if (k >= n || begin[k] == '\n') {
                // The attribute completes with the next unit the states see.
                attrName.assign(begin + i, e - i);
                attrValue.assign(begin + v, q - v);
                state = ATTR_2ND_QUOTE;
                return k;
            }
            gathered.emplace_back(std::string_view(begin + i, e - i),
                                  std::string_view(begin + v, q - v));
            afterValue(k);
            if (state == TAG_SPACE && k + 1 < n && begin[k + 1] != '\n') {
                i = k + 1;
                continue;
            }
            return k + 1;
        }
    };

    // Attributes in the writer's form from the first unit of a name at i; returns where the
    // unit-by-unit states go on.
    auto readAttributes = [&](std::size_t i) -> std::size_t {
        const std::size_t next = readAttributeRun(i);
        flushGathered();
        return next;
    };

    // A start tag from the first unit of its name at i.
    auto readTag = [&](std::size_t i) -> std::size_t {
        std::size_t e = i + 1;
        while (e < n && !TAG_NAME_STOPS[static_cast<unsigned char>(begin[e])]) {
            ++e;
        }
        if (e >= n || begin[e] == '\n') {
            name.assign(begin + i, std::min(e, n) - i);
            state = TAG_NAME;
            return e;
        }
        startElement(std::string_view(begin + i, e - i));
        const char stop = begin[e];
        if (stop == ' ') {
            state = TAG_SPACE;
            if (e + 1 < n && begin[e + 1] != '\n') {
                return readAttributes(e + 1);
            }
        } else if (stop == '/') {
            state = TAG_SLASH;
        } else {
            data.clear();
            state = ELEM_DATA;
        }
        return e + 1;
    };

    std::size_t i = 0;
    while (i < n && state != END_OF_DATA && state != PARSE_ERROR && !refusal) {
        const char c = begin[i];
        if (c == '\n' && state != ATTR_1ST_QUOTE && state != ATTR_VALUE && state != ELEM_DATA) {
            ++i;
            continue;
        }
        switch (state) {
        case PRE_TAG:
        case TAG_CLOSE: {
            // Free text before or between elements is skipped in one step.
            const void* lt = std::memchr(begin + i, '<', n - i);
            if (lt == nullptr) {
                i = n;
                break;
            }
            i = at(lt) + 1;
            state = TAG_OPEN;
            break;
        }
        case TAG_OPEN:
            if (c == '/') {
                // A close tag closes the current element whatever name it carries.
                const void* gt = std::memchr(begin + i, '>', n - i);
                if (gt == nullptr) {
                    // The text ends inside the close tag: keep what was built.
                    i = n;
                    break;
                }
                if (open.empty()) {
                    // A close tag before any start tag.
                    return nullptr;
                }
                i = at(gt) + 1;
                closeElement();
            } else {
                i = readTag(i);
            }
            break;
        case TAG_NAME:
            if (c == ' ' || c == '/' || c == '>') {
                startElement(name);
                name.clear();
                state = c == ' ' ? TAG_SPACE : (c == '/' ? TAG_SLASH : ELEM_DATA);
                data.clear();
            } else {
                name += c;
            }
            ++i;
            break;
        case TAG_SPACE:
            i = readAttributes(i);
            break;
        case TAG_SLASH:
            closeElement();
            ++i;
            break;
        case ATTR_NAME:
            if (c == '=') {
                state = ATTR_EQUAL;
            } else {
                attrName += c;
            }
            ++i;
            break;
        case ATTR_EQUAL:
            if (c == '"') {
                attrValue.clear();
                state = ATTR_1ST_QUOTE;
            }
            ++i;
            break;
        case ATTR_1ST_QUOTE:
        case ATTR_VALUE: {
            // Everything up to the closing quote, line feeds included, is the value.
            const void* quote = std::memchr(begin + i, '"', n - i);
            const std::size_t end = quote == nullptr ? n : at(quote);
            attrValue.append(begin + i, end - i);
            i = quote == nullptr ? n : end + 1;
            state = quote == nullptr ? ATTR_VALUE : ATTR_2ND_QUOTE;
            break;
        }
        case ATTR_2ND_QUOTE:
            addAttribute(attrName, attrValue);
            attrName.clear();
            attrValue.clear();
            afterValue(i);
            ++i;
            break;
        case ELEM_DATA: {
            const void* lt = std::memchr(begin + i, '<', n - i);
            if (lt == nullptr) {
                // The text ends inside the element's text: it is dropped.
                i = n;
                break;
            }
            const std::size_t end = at(lt);
            data.append(begin + i, end - i);
            if (end + 1 < n && begin[end + 1] == '/') {
                // A leaf's text: the writer put its indentation again in front of the close
                // tag; take exactly that away so the text does not grow with every save.
                const std::size_t indent = (open.size() - 1) * 2;
                if (indent > 0 && data.size() >= indent &&
                    data.find_first_not_of(' ', data.size() - indent) == std::string::npos) {
                    data.resize(data.size() - indent);
                }
                if (data.find('&') == std::string::npos) {
                    open.back()->extras().data.emplace(data);
                } else {
                    open.back()->setData(parseEntities(data));
                }
            }
            data.clear();
            i = end + 1;
            state = TAG_OPEN;
            break;
        }
        case END_OF_DATA:
        case PARSE_ERROR:
            break;
        }
    }
    if (refusal) {
        Debugger::println(*refusal, Debugger::ERROR);
        return nullptr;
    }
    if (state == PARSE_ERROR) {
        return nullptr;
    }
    return root;
}

// --- searches ---------------------------------------------------------------------------------

template <typename Visitor>
void XMLTree::walk(const Ptr& start, Visitor&& visit) {
    if (!start) {
        return;
    }
    // The start element and its following siblings in ring order, up to the one before it.
    std::vector<Ptr> tops;
    if (const XMLNode* parent = start->parent_) {
        const auto& ring = parent->children_;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            tops.push_back(ring[(start->index_ + k) % ring.size()]);
        }
    } else {
        tops.push_back(start);
    }
    std::vector<Ptr> stack;
    for (const Ptr& top : tops) {
        stack.push_back(top);
        while (!stack.empty()) {
            Ptr node = std::move(stack.back());
            stack.pop_back();
            if (!visit(node)) {
                return;
            }
            // The visitor may have reordered the children: read them afterwards.
            const auto& children = node->children_;
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(*it);
            }
        }
    }
}

XMLTree::Ptr XMLTree::findNode(const std::string& name) const {
    Ptr found;
    walk(root_, [&](const Ptr& node) {
        if (node->name_ == name) {
            found = node;
            return false;
        }
        return true;
    });
    return found;
}

XMLTree::Ptr XMLTree::findNodeByAttribute(const std::string& name, const std::string& value) const {
    return findNodeByAttribute(root_, name, value);
}

std::vector<XMLTree::Ptr> XMLTree::listNodesByName(const std::string& name) const {
    return listNodesByName(root_, name);
}

std::vector<XMLTree::Ptr> XMLTree::listNodesByAttribute(const std::string& name,
                                                        const std::string& value) const {
    return listNodesByAttribute(root_, name, value);
}

void XMLTree::sortChildrenByAttribute(const std::string& attribute, bool descending) {
    sortChildrenByAttribute(root_, attribute, descending);
}

void XMLTree::sortChildrenByNameAndAttribute(const std::string& attribute, bool descending) {
    sortChildrenByNameAndAttribute(root_, attribute, descending);
}

std::vector<XMLTree::Ptr> XMLTree::toVector() const {
    std::vector<Ptr> all;
    walk(root_, [&](const Ptr& node) {
        all.push_back(node);
        return true;
    });
    return all;
}

XMLTree::Ptr XMLTree::findNodeByAttribute(const Ptr& start, const std::string& name,
                                          const std::string& value) {
    Ptr found;
    walk(start, [&](const Ptr& node) {
        if (node->getAttribute(name) == value) {
            found = node;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<XMLTree::Ptr> XMLTree::listNodesByName(const Ptr& start, const std::string& name) {
    std::vector<Ptr> found;
    walk(start, [&](const Ptr& node) {
        if (node->name_ == name) {
            found.push_back(node);
        }
        return true;
    });
    return found;
}

std::vector<XMLTree::Ptr> XMLTree::listNodesByAttribute(const Ptr& start, const std::string& name,
                                                        const std::string& value) {
    std::vector<Ptr> found;
    walk(start, [&](const Ptr& node) {
        if (node->getAttribute(name) == value) {
            found.push_back(node);
        }
        return true;
    });
    return found;
}

void XMLTree::sortChildrenByAttribute(const Ptr& start, const std::string& attribute,
                                      bool descending) {
    walk(start, [&](const Ptr& node) {
        node->sortChildrenByAttribute(attribute, descending);
        return true;
    });
}

void XMLTree::sortChildrenByNameAndAttribute(const Ptr& start, const std::string& attribute,
                                             bool descending) {
    walk(start, [&](const Ptr& node) {
        node->sortChildrenByNameAndAttribute(attribute, descending);
        return true;
    });
}

} // namespace quarn
