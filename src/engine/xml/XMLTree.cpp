#include "xml/XMLTree.h"

#include "util/Debugger.h"
#include "xml/EntityCodec.h"
#include "xml/XMLArena.h"
#include "xml/XMLName.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// What a unit means to the runs that take the writer's form in one sweep. Every unit that
// XMLName refuses is other than ORDINARY, so a name swept without stopping needs no second look.
enum UnitClass : unsigned char {
    ORDINARY = 0,
    // Ends a tag name (blank, "/", ">") or is skipped inside it (line feed).
    NAME_STOP = 1,
    // "=": ends an attribute name.
    EQUALS = 2,
    // Any other unit a name may not hold.
    REFUSED = 3,
};

constexpr auto UNIT_CLASS = [] {
    std::array<UnitClass, 256> classes{};
    for (unsigned char c : {'\t', '\v', '\f', '\r', '<', '"', '\'', '&'}) {
        classes[c] = REFUSED;
    }
    for (unsigned char c : {' ', '/', '>', '\n'}) {
        classes[c] = NAME_STOP;
    }
    classes['='] = EQUALS;
    return classes;
}();

UnitClass unitClass(char c) {
    return UNIT_CLASS[static_cast<unsigned char>(c)];
}

// The units that end a tag name (blank, "/", ">") or are skipped inside it (line feed).
constexpr auto TAG_NAME_STOPS = [] {
    std::array<bool, 256> stops{};
    for (unsigned char c : {' ', '/', '>', '\n'}) {
        stops[c] = true;
    }
    return stops;
}();

#if defined(__SSE2__)
__m128i load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// The lanes of v whose unsigned value is at most limit.
__m128i atMost(__m128i v, char limit) {
    return _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(limit)), v);
}
int firstLane(int mask) {
    return __builtin_ctz(static_cast<unsigned>(mask));
}
#endif

// The position of the first c at or after from, or n. Sixteen units are looked at in one step
// where the processor can: the runs between the writer's tags and inside its values are short, so
// a unit-by-unit loop would mostly pay for guessing wrong where it ends.
std::size_t findUnit(const char* text, std::size_t from, std::size_t n, char c) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; from + 16 <= n; from += 16) {
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(load16(text + from), wanted))) {
            return from + firstLane(mask);
        }
    }
#endif
    for (; from < n; ++from) {
        if (text[from] == c) {
            return from;
        }
    }
    return n;
}

// The position of the first unit at or after from that is not ORDINARY, or n. Sixteen at a time
// the test is coarser (it also stops at the other units up to the blank and at "#", "$" and
// "%"), which only sends a few acceptable names the slow way.
std::size_t skipOrdinary(const char* text, std::size_t from, std::size_t n) {
#if defined(__SSE2__)
    for (; from + 16 <= n; from += 16) {
        const __m128i v = load16(text + from);
        const __m128i quoteToApostrophe = atMost(_mm_sub_epi8(v, _mm_set1_epi8('"')), '\'' - '"');
        const __m128i ltToGt = atMost(_mm_sub_epi8(v, _mm_set1_epi8('<')), '>' - '<');
        const __m128i slash = _mm_cmpeq_epi8(v, _mm_set1_epi8('/'));
        const __m128i stops = _mm_or_si128(_mm_or_si128(atMost(v, ' '), quoteToApostrophe),
                                           _mm_or_si128(ltToGt, slash));
        if (const int mask = _mm_movemask_epi8(stops)) {
            return from + firstLane(mask);
        }
    }
#endif
    while (from < n && unitClass(text[from]) == ORDINARY) {
        ++from;
    }
    return from;
}

// The position of the double quote that ends a value starting at from, or n; sets hasEntities
// when an ampersand comes first.
std::size_t findValueEnd(const char* text, std::size_t from, std::size_t n, bool& hasEntities) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i ampersand = _mm_set1_epi8('&');
    for (; from + 16 <= n; from += 16) {
        const __m128i v = load16(text + from);
        const int quotes = _mm_movemask_epi8(_mm_cmpeq_epi8(v, quote));
        const int ampersands = _mm_movemask_epi8(_mm_cmpeq_epi8(v, ampersand));
        if (quotes != 0) {
            const int lane = firstLane(quotes);
            hasEntities |= (ampersands & ((1 << lane) - 1)) != 0;
            return from + lane;
        }
        hasEntities |= ampersands != 0;
    }
#endif
    for (; from < n && text[from] != '"'; ++from) {
        hasEntities |= text[from] == '&';
    }
    return from;
}

std::string refusedName(std::string_view name) {
    return "XMLTree refused a malformed text: the name \"" + XMLName::excerpt(name) +
           "\" cannot be written back";
}

// One name="value" pair of a tag in the writer's form, waiting for the tag's list to be made.
struct GatheredAttribute {
    std::string_view name;
    std::string_view value;
    // Whether the sweep already found the name acceptable.
    bool nameChecked;
    bool hasEntities;
};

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
    // The children of open[k] so far, in children[k]: an element's list is made once, in its
    // final size, when the element closes (or the text ends), instead of growing child by child.
    std::vector<std::vector<Ptr>> children;
    // The pending pieces of the unit-by-unit states.
    std::string name;
    std::string attrName;
    std::string attrValue;
    State state = PRE_TAG;
    // Set by the first name the writer could not give back, or the first element nested too
    // deep; the reading stops after the step that met it.
    std::optional<std::string> refusal;

    const char* const begin = text.data();
    const std::size_t n = text.size();

    auto checkName = [&](std::string_view readName) {
        if (!refusal && !XMLName::isValid(readName)) {
            refusal = refusedName(readName);
        }
    };
    // The element is made even when refused, so the step that met it ends with its usual state.
    auto startElement = [&](std::string_view elementName, bool nameChecked) {
        if (!nameChecked) {
            checkName(elementName);
        }
        if (!refusal && open.size() > MAX_DEPTH) {
            refusal = "XMLTree refused a text nested deeper than " + std::to_string(MAX_DEPTH) +
                      " levels";
        }
        auto node = std::allocate_shared<XMLNode>(
            XMLArenaAllocator<XMLNode>(arena), XMLNode::ReaderKey(), arena, elementName, begin + n);
        XMLNode* raw = node.get();
        if (open.empty()) {
            root = std::move(node);
        } else {
            std::vector<Ptr>& siblings = children[open.size() - 1];
            raw->parent_ = open.back();
            raw->index_ = siblings.size();
            siblings.push_back(std::move(node));
        }
        open.push_back(raw);
        if (children.size() < open.size()) {
            children.emplace_back();
        }
    };
    // Hands the current element its children and closes it: its parent becomes current.
    auto finishElement = [&] {
        std::vector<Ptr>& own = children[open.size() - 1];
        if (!own.empty()) {
            auto& list = open.back()->children_;
            list.reserve(own.size());
            std::move(own.begin(), own.end(), std::back_inserter(list));
            own.clear();
        }
        open.pop_back();
    };
    auto closeElement = [&] {
        finishElement();
        state = open.empty() ? END_OF_DATA : TAG_CLOSE;
    };
    auto addAttribute = [&](std::string_view attributeName, std::string_view value,
                            bool nameChecked, bool hasEntities) {
        if (!nameChecked) {
            checkName(attributeName);
        }
        if (refusal) {
            // The tree is dropped: no need to decode (and perhaps log) the value.
            return;
        }
        auto& attributes = open.back()->attributes_;
        if (!hasEntities) {
            attributes.emplace_back(XMLAttribute::ReaderKey(), attributeName, value, begin + n);
        } else {
            attributes.emplace_back(std::string(attributeName), parseEntities(std::string(value)));
        }
    };
    // After an attribute's closing quote: the unit at k decides what follows.
    auto afterValue = [&](std::size_t k) {
        const char c = begin[k];
        if (c == ' ') {
            state = TAG_SPACE;
        } else if (c == '/') {
            state = TAG_SLASH;
        } else if (c == '>') {
            state = ELEM_DATA;
        } else {
            state = PARSE_ERROR;
        }
    };

    // The attributes of one tag in the writer's form, gathered so that the list is allocated once.
    std::vector<GatheredAttribute> gathered;
    auto flushGathered = [&] {
        auto& attributes = open.back()->attributes_;
        attributes.reserve(attributes.size() + gathered.size());
        for (const GatheredAttribute& attribute : gathered) {
            if (attribute.nameChecked && !attribute.hasEntities && !refusal) {
                // The usual case, kept apart so that it stays small enough to inline.
                attributes.emplace_back(XMLAttribute::ReaderKey(), attribute.name, attribute.value,
                                        begin + n);
            } else {
                addAttribute(attribute.name, attribute.value, attribute.nameChecked,
                             attribute.hasEntities);
            }
        }
        gathered.clear();
    };
    auto readAttributeRun = [&](std::size_t i) -> std::size_t {
        while (true) {
            // The first unit always belongs to the name; the name runs to "=".
            bool nameChecked = unitClass(begin[i]) == ORDINARY;
            std::size_t e = skipOrdinary(begin, i + 1, n);
            if (e < n && begin[e] != '=' && begin[e] != '\n') {
                // A unit no name may hold: the name is read as the states would, then refused.
                nameChecked = false;
                while (e < n && begin[e] != '=' && begin[e] != '\n') {
                    ++e;
                }
            }
            const bool equals = e < n && begin[e] == '=';
            if (!equals || e + 1 >= n || begin[e + 1] != '"') {
                attrName.assign(begin + i, std::min(e, n) - i);
                state = equals ? ATTR_EQUAL : ATTR_NAME;
                return equals ? e + 1 : e;
            }
            // The value runs to the next double quote, line feeds and all.
            const std::size_t v = e + 2;
            bool hasEntities = false;
            const std::size_t q = findValueEnd(begin, v, n, hasEntities);
            if (q == n) {
                attrName.assign(begin + i, e - i);
                attrValue.assign(begin + v, n - v);
                state = ATTR_VALUE;
                return n;
            }
            const std::size_t k = q + 1;
            if (k >= n || begin[k] == '\n') {
                // The attribute completes with the next unit the states see.
                attrName.assign(begin + i, e - i);
                attrValue.assign(begin + v, q - v);
                state = ATTR_2ND_QUOTE;
                return k;
            }
            gathered.push_back({std::string_view(begin + i, e - i),
                                std::string_view(begin + v, q - v), nameChecked, hasEntities});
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
        bool nameChecked = unitClass(begin[i]) == ORDINARY;
        std::size_t e = skipOrdinary(begin, i + 1, n);
        if (e < n && unitClass(begin[e]) != NAME_STOP) {
            // A unit no name may hold: the name is read as the states would, then refused.
            nameChecked = false;
            while (e < n && !TAG_NAME_STOPS[static_cast<unsigned char>(begin[e])]) {
                ++e;
            }
        }
        if (e >= n || begin[e] == '\n') {
            name.assign(begin + i, std::min(e, n) - i);
            state = TAG_NAME;
            return e;
        }
        startElement(std::string_view(begin + i, e - i), nameChecked);
        const char stop = begin[e];
        if (stop == ' ') {
            state = TAG_SPACE;
            if (e + 1 < n && begin[e + 1] != '\n') {
                return readAttributes(e + 1);
            }
        } else if (stop == '/') {
            state = TAG_SLASH;
        } else {
            state = ELEM_DATA;
        }
        return e + 1;
    };

    // The pending text of ELEM_DATA at i: everything up to the next "<", all taken in this step.
    auto readData = [&](std::size_t i) -> std::size_t {
        const std::size_t end = findUnit(begin, i, n, '<');
        if (end == n) {
            // The text ends inside the element's text: it is dropped.
            return n;
        }
        if (end + 1 < n && begin[end + 1] == '/') {
            std::string_view data(begin + i, end - i);
            // A leaf's text: the writer put its indentation again in front of the close tag;
            // take exactly that away so the text does not grow with every save.
            const std::size_t indent = (open.size() - 1) * 2;
            if (indent > 0 && data.size() >= indent &&
                data.find_first_not_of(' ', data.size() - indent) == std::string_view::npos) {
                data.remove_suffix(indent);
            }
            if (data.find('&') == std::string_view::npos) {
                open.back()->extras().data.emplace(data);
            } else {
                open.back()->setData(parseEntities(std::string(data)));
            }
        }
        state = TAG_OPEN;
        return end + 1;
    };

    // TAG_OPEN at i, which is no line feed: a close tag, or a start tag with what directly
    // follows it in the writer's form (the "/>" of an empty element, a leaf's text).
    auto openTag = [&](std::size_t i) -> std::size_t {
        if (begin[i] == '/') {
            // A close tag closes the current element whatever name it carries.
            const std::size_t gt = findUnit(begin, i, n, '>');
            if (gt == n) {
                // The text ends inside the close tag: keep what was built.
                return n;
            }
            if (open.empty()) {
                // A close tag before any start tag: no tree, as for malformed text.
                state = PARSE_ERROR;
                return gt + 1;
            }
            closeElement();
            return gt + 1;
        }
        i = readTag(i);
        if (refusal || i >= n) {
            return i;
        }
        if (state == TAG_SLASH && begin[i] != '\n') {
            closeElement();
            return i + 1;
        }
        return state == ELEM_DATA ? readData(i) : i;
    };

    // From i on in the states between tags, for as long as the text keeps the writer's form.
    auto readRun = [&](std::size_t i) -> std::size_t {
        while (i < n && !refusal) {
            if (state == PRE_TAG || state == TAG_CLOSE) {
                // Free text before or between elements is skipped in one step.
                const std::size_t lt = findUnit(begin, i, n, '<');
                if (lt == n) {
                    return n;
                }
                i = lt + 1;
                state = TAG_OPEN;
            } else if (state == TAG_OPEN && begin[i] != '\n') {
                i = openTag(i);
            } else {
                return i;
            }
        }
        return i;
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
        case TAG_CLOSE:
        case TAG_OPEN:
            i = readRun(i);
            break;
        case TAG_NAME:
            if (c == ' ' || c == '/' || c == '>') {
                startElement(name, false);
                name.clear();
                state = c == ' ' ? TAG_SPACE : (c == '/' ? TAG_SLASH : ELEM_DATA);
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
            const std::size_t end =
                quote == nullptr
                    ? n
                    : static_cast<std::size_t>(static_cast<const char*>(quote) - begin);
            attrValue.append(begin + i, end - i);
            i = quote == nullptr ? n : end + 1;
            state = quote == nullptr ? ATTR_VALUE : ATTR_2ND_QUOTE;
            break;
        }
        case ATTR_2ND_QUOTE:
            addAttribute(attrName, attrValue, false, attrValue.find('&') != std::string::npos);
            attrName.clear();
            attrValue.clear();
            afterValue(i);
            ++i;
            break;
        case ELEM_DATA:
            i = readData(i);
            break;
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
    // Elements left open keep what was read of them.
    while (!open.empty()) {
        finishElement();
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
