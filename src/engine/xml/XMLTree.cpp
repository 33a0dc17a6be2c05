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

// The reading of one text: a state machine over its units. The writer's own form (name="value"
// pairs after a tag name, single blanks between them) is taken in runs; anything else falls back
// to the unit-by-unit states, which accept exactly the same text with the same result. Each step
// takes the position of its first unit and returns where the next step goes on.
class XMLTree::Reader {
public:
    Reader(std::string_view text, XMLArena* arena)
        : begin_(text.data()), n_(text.size()), arena_(arena) {}

    // Whether another step is due at i.
    bool goesOn(std::size_t i) const {
        return i < n_ && state_ != END_OF_DATA && state_ != PARSE_ERROR && !refusal_;
    }
    std::size_t step(std::size_t i);
    // The tree, or none for a text refused or malformed.
    Ptr finish();

private:
    enum State {
        PRE_TAG,
        TAG_OPEN,
        TAG_NAME,
        TAG_SPACE,
        TAG_SLASH,
        TAG_CLOSE,
        ATTR_NAME,
        ATTR_EQUAL,
        ATTR_1ST_QUOTE,
        ATTR_VALUE,
        ATTR_2ND_QUOTE,
        ELEM_DATA,
        END_OF_DATA,
        PARSE_ERROR,
    };

    // Runs between tags.
    std::size_t readRun(std::size_t i);
    std::size_t openTag(std::size_t i);
    // Names.
    std::size_t readTag(std::size_t i);
    std::size_t stepTagName(std::size_t i);
    void checkName(std::string_view name);
    // Attributes.
    std::size_t readAttributes(std::size_t i);
    std::size_t readAttributeRun(std::size_t i);
    void flushGathered();
    void addAttribute(std::string_view name, std::string_view value, bool nameChecked,
                      bool hasEntities);
    std::size_t stepAttributeName(std::size_t i);
    std::size_t stepEquals(std::size_t i);
    std::size_t stepValue(std::size_t i);
    std::size_t stepAfterValue(std::size_t i);
    void afterValue(std::size_t k);
    // Text.
    std::size_t readData(std::size_t i);
    // Nesting.
    void startElement(std::string_view name, bool nameChecked);
    void finishElement();
    void closeElement();

    const char* const begin_;
    const std::size_t n_;
    XMLArena* const arena_;
    Ptr root_;
    // The open elements, innermost last; the current element is open_.back().
    std::vector<XMLNode*> open_;
    // The children of open_[k] so far, in children_[k]: an element's list is made once, in its
    // final size, when the element closes (or the text ends), instead of growing child by child.
    std::vector<std::vector<Ptr>> children_;
    // The attributes of one tag in the writer's form, gathered so that the list is allocated
    // once.
    std::vector<GatheredAttribute> gathered_;
    // The pending pieces of the unit-by-unit states.
    std::string name_;
    std::string attrName_;
    std::string attrValue_;
    State state_ = PRE_TAG;
    // Set by the first name the writer could not give back, or the first element nested too
    // deep; the reading stops after the step that met it.
    std::optional<std::string> refusal_;
};

XMLTree::Ptr XMLTree::read(std::string_view text) {
    if (text.find('<') == std::string_view::npos) {
        return nullptr;
    }
    // Sealed when the reading ends: nothing more is written into the arena afterwards.
    const XMLArenaHold hold(text.size());
    Reader reader(text, hold.get());
    std::size_t i = 0;
    while (reader.goesOn(i)) {
        i = reader.step(i);
    }
    return reader.finish();
}

std::size_t XMLTree::Reader::step(std::size_t i) {
    const char c = begin_[i];
    if (c == '\n' && state_ != ATTR_1ST_QUOTE && state_ != ATTR_VALUE && state_ != ELEM_DATA) {
        return i + 1;
    }
    switch (state_) {
    case PRE_TAG:
    case TAG_CLOSE:
    case TAG_OPEN:
        return readRun(i);
    case TAG_NAME:
        return stepTagName(i);
    case TAG_SPACE:
        return readAttributes(i);
    case TAG_SLASH:
        closeElement();
        return i + 1;
    case ATTR_NAME:
        return stepAttributeName(i);
    case ATTR_EQUAL:
        return stepEquals(i);
    case ATTR_1ST_QUOTE:
    case ATTR_VALUE:
        return stepValue(i);
    case ATTR_2ND_QUOTE:
        return stepAfterValue(i);
    case ELEM_DATA:
        return readData(i);
    case END_OF_DATA:
    case PARSE_ERROR:
        break;
    }
    return i;
}

// --- errors -----------------------------------------------------------------------------------

XMLTree::Ptr XMLTree::Reader::finish() {
    if (refusal_) {
        Debugger::println(*refusal_, Debugger::ERROR);
        return nullptr;
    }
    if (state_ == PARSE_ERROR) {
        return nullptr;
    }
    // Elements left open keep what was read of them.
    while (!open_.empty()) {
        finishElement();
    }
    return std::move(root_);
}

// --- runs between tags ------------------------------------------------------------------------

// From i on in the states between tags, for as long as the text keeps the writer's form.
std::size_t XMLTree::Reader::readRun(std::size_t i) {
    while (i < n_ && !refusal_) {
        if (state_ == PRE_TAG || state_ == TAG_CLOSE) {
            // Free text before or between elements is skipped in one step.
            const std::size_t lt = findUnit(begin_, i, n_, '<');
            if (lt == n_) {
                return n_;
            }
            i = lt + 1;
            state_ = TAG_OPEN;
        } else if (state_ == TAG_OPEN && begin_[i] != '\n') {
            i = openTag(i);
        } else {
            return i;
        }
    }
    return i;
}

// TAG_OPEN at i, which is no line feed: a close tag, or a start tag with what directly follows
// it in the writer's form (the "/>" of an empty element, a leaf's text).
std::size_t XMLTree::Reader::openTag(std::size_t i) {
    if (begin_[i] == '/') {
        // A close tag closes the current element whatever name it carries.
        const std::size_t gt = findUnit(begin_, i, n_, '>');
        if (gt == n_) {
            // The text ends inside the close tag: keep what was built.
            return n_;
        }
        if (open_.empty()) {
            // A close tag before any start tag: no tree, as for malformed text.
            state_ = PARSE_ERROR;
            return gt + 1;
        }
        closeElement();
        return gt + 1;
    }
    i = readTag(i);
    if (refusal_ || i >= n_) {
        return i;
    }
    if (state_ == TAG_SLASH && begin_[i] != '\n') {
        closeElement();
        return i + 1;
    }
    return state_ == ELEM_DATA ? readData(i) : i;
}

// --- names ------------------------------------------------------------------------------------

// A start tag from the first unit of its name at i.
std::size_t XMLTree::Reader::readTag(std::size_t i) {
    bool nameChecked = unitClass(begin_[i]) == ORDINARY;
    std::size_t e = skipOrdinary(begin_, i + 1, n_);
    if (e < n_ && unitClass(begin_[e]) != NAME_STOP) {
        // A unit no name may hold: the name is read as the states would, then refused.
        nameChecked = false;
        while (e < n_ && !TAG_NAME_STOPS[static_cast<unsigned char>(begin_[e])]) {
            ++e;
        }
    }
    if (e >= n_ || begin_[e] == '\n') {
        name_.assign(begin_ + i, std::min(e, n_) - i);
        state_ = TAG_NAME;
        return e;
    }
    startElement(std::string_view(begin_ + i, e - i), nameChecked);
    const char stop = begin_[e];
    if (stop == ' ') {
        state_ = TAG_SPACE;
        if (e + 1 < n_ && begin_[e + 1] != '\n') {
            return readAttributes(e + 1);
        }
    } else if (stop == '/') {
        state_ = TAG_SLASH;
    } else {
        state_ = ELEM_DATA;
    }
    return e + 1;
}

// TAG_NAME, unit by unit: a tag name that a line feed interrupted.
std::size_t XMLTree::Reader::stepTagName(std::size_t i) {
    const char c = begin_[i];
    if (c == ' ' || c == '/' || c == '>') {
        startElement(name_, false);
        name_.clear();
        state_ = c == ' ' ? TAG_SPACE : (c == '/' ? TAG_SLASH : ELEM_DATA);
    } else {
        name_ += c;
    }
    return i + 1;
}

void XMLTree::Reader::checkName(std::string_view name) {
    if (!refusal_ && !XMLName::isValid(name)) {
        refusal_ = refusedName(name);
    }
}

// --- attributes -------------------------------------------------------------------------------

// Attributes in the writer's form from the first unit of a name at i; returns where the
// unit-by-unit states go on.
std::size_t XMLTree::Reader::readAttributes(std::size_t i) {
    const std::size_t next = readAttributeRun(i);
    flushGathered();
    return next;
}

std::size_t XMLTree::Reader::readAttributeRun(std::size_t i) {
    while (true) {
        // The first unit always belongs to the name; the name runs to "=".
        bool nameChecked = unitClass(begin_[i]) == ORDINARY;
        std::size_t e = skipOrdinary(begin_, i + 1, n_);
        if (e < n_ && begin_[e] != '=' && begin_[e] != '\n') {
            // A unit no name may hold: the name is read as the states would, then refused.
            nameChecked = false;
            while (e < n_ && begin_[e] != '=' && begin_[e] != '\n') {
                ++e;
            }
        }
        const bool equals = e < n_ && begin_[e] == '=';
        if (!equals || e + 1 >= n_ || begin_[e + 1] != '"') {
            attrName_.assign(begin_ + i, std::min(e, n_) - i);
            state_ = equals ? ATTR_EQUAL : ATTR_NAME;
            return equals ? e + 1 : e;
        }
        // The value runs to the next double quote, line feeds and all.
        const std::size_t v = e + 2;
        bool hasEntities = false;
        const std::size_t q = findValueEnd(begin_, v, n_, hasEntities);
        if (q == n_) {
            attrName_.assign(begin_ + i, e - i);
            attrValue_.assign(begin_ + v, n_ - v);
            state_ = ATTR_VALUE;
            return n_;
        }
        const std::size_t k = q + 1;
        if (k >= n_ || begin_[k] == '\n') {
            // The attribute completes with the next unit the states see.
            attrName_.assign(begin_ + i, e - i);
            attrValue_.assign(begin_ + v, q - v);
            state_ = ATTR_2ND_QUOTE;
            return k;
        }
        gathered_.push_back({std::string_view(begin_ + i, e - i),
                             std::string_view(begin_ + v, q - v), nameChecked, hasEntities});
        afterValue(k);
        if (state_ == TAG_SPACE && k + 1 < n_ && begin_[k + 1] != '\n') {
            i = k + 1;
            continue;
        }
        return k + 1;
    }
}

void XMLTree::Reader::flushGathered() {
    auto& attributes = open_.back()->attributes_;
    attributes.reserve(attributes.size() + gathered_.size());
    for (const GatheredAttribute& attribute : gathered_) {
        if (attribute.nameChecked && !attribute.hasEntities && !refusal_) {
            // The usual case, kept apart so that it stays small enough to inline.
            attributes.emplace_back(XMLAttribute::ReaderKey(), attribute.name, attribute.value,
                                    begin_ + n_);
        } else {
            addAttribute(attribute.name, attribute.value, attribute.nameChecked,
                         attribute.hasEntities);
        }
    }
    gathered_.clear();
}

void XMLTree::Reader::addAttribute(std::string_view name, std::string_view value, bool nameChecked,
                                   bool hasEntities) {
    if (!nameChecked) {
        checkName(name);
    }
    if (refusal_) {
        // The tree is dropped: no need to decode (and perhaps log) the value.
        return;
    }
    auto& attributes = open_.back()->attributes_;
    if (!hasEntities) {
        attributes.emplace_back(XMLAttribute::ReaderKey(), name, value, begin_ + n_);
    } else {
        attributes.emplace_back(std::string(name), parseEntities(std::string(value)));
    }
}

// ATTR_NAME, unit by unit: an attribute name that a line feed or a stray unit interrupted.
std::size_t XMLTree::Reader::stepAttributeName(std::size_t i) {
    const char c = begin_[i];
    if (c == '=') {
        state_ = ATTR_EQUAL;
    } else {
        attrName_ += c;
    }
    return i + 1;
}

// ATTR_EQUAL: anything up to the opening quote is skipped.
std::size_t XMLTree::Reader::stepEquals(std::size_t i) {
    if (begin_[i] == '"') {
        attrValue_.clear();
        state_ = ATTR_1ST_QUOTE;
    }
    return i + 1;
}

// ATTR_1ST_QUOTE or ATTR_VALUE: everything up to the closing quote, line feeds included, is the
// value.
std::size_t XMLTree::Reader::stepValue(std::size_t i) {
    const void* quote = std::memchr(begin_ + i, '"', n_ - i);
    const std::size_t end =
        quote == nullptr ? n_ : static_cast<std::size_t>(static_cast<const char*>(quote) - begin_);
    attrValue_.append(begin_ + i, end - i);
    state_ = quote == nullptr ? ATTR_VALUE : ATTR_2ND_QUOTE;
    return quote == nullptr ? n_ : end + 1;
}

// ATTR_2ND_QUOTE: the attribute is complete; the unit at i decides what follows.
std::size_t XMLTree::Reader::stepAfterValue(std::size_t i) {
    addAttribute(attrName_, attrValue_, false, attrValue_.find('&') != std::string::npos);
    attrName_.clear();
    attrValue_.clear();
    afterValue(i);
    return i + 1;
}

// After an attribute's closing quote: the unit at k decides what follows.
void XMLTree::Reader::afterValue(std::size_t k) {
    const char c = begin_[k];
    if (c == ' ') {
        state_ = TAG_SPACE;
    } else if (c == '/') {
        state_ = TAG_SLASH;
    } else if (c == '>') {
        state_ = ELEM_DATA;
    } else {
        state_ = PARSE_ERROR;
    }
}

// --- text -------------------------------------------------------------------------------------

// The pending text of ELEM_DATA at i: everything up to the next "<", all taken in this step.
std::size_t XMLTree::Reader::readData(std::size_t i) {
    const std::size_t end = findUnit(begin_, i, n_, '<');
    if (end == n_) {
        // The text ends inside the element's text: it is dropped.
        return n_;
    }
    if (end + 1 < n_ && begin_[end + 1] == '/') {
        std::string_view data(begin_ + i, end - i);
        // A leaf's text: the writer put its indentation again in front of the close tag; take
        // exactly that away so the text does not grow with every save.
        const std::size_t indent = (open_.size() - 1) * 2;
        if (indent > 0 && data.size() >= indent &&
            data.find_first_not_of(' ', data.size() - indent) == std::string_view::npos) {
            data.remove_suffix(indent);
        }
        if (data.find('&') == std::string_view::npos) {
            open_.back()->extras().data.emplace(data);
        } else {
            open_.back()->setData(parseEntities(std::string(data)));
        }
    }
    state_ = TAG_OPEN;
    return end + 1;
}

// --- nesting ----------------------------------------------------------------------------------

// The element is made even when refused, so the step that met it ends with its usual state.
void XMLTree::Reader::startElement(std::string_view name, bool nameChecked) {
    if (!nameChecked) {
        checkName(name);
    }
    if (!refusal_ && open_.size() > MAX_DEPTH) {
        refusal_ =
            "XMLTree refused a text nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
    }
    auto node = std::allocate_shared<XMLNode>(XMLArenaAllocator<XMLNode>(arena_),
                                              XMLNode::ReaderKey(), arena_, name, begin_ + n_);
    XMLNode* raw = node.get();
    if (open_.empty()) {
        root_ = std::move(node);
    } else {
        std::vector<Ptr>& siblings = children_[open_.size() - 1];
        raw->parent_ = open_.back();
        raw->index_ = siblings.size();
        siblings.push_back(std::move(node));
    }
    open_.push_back(raw);
    if (children_.size() < open_.size()) {
        children_.emplace_back();
    }
}

// Hands the current element its children and closes it: its parent becomes current.
void XMLTree::Reader::finishElement() {
    std::vector<Ptr>& own = children_[open_.size() - 1];
    if (!own.empty()) {
        auto& list = open_.back()->children_;
        list.reserve(own.size());
        std::move(own.begin(), own.end(), std::back_inserter(list));
        own.clear();
    }
    open_.pop_back();
}

void XMLTree::Reader::closeElement() {
    finishElement();
    state_ = open_.empty() ? END_OF_DATA : TAG_CLOSE;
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
