/*
 * Turns table data into one XML row by adding attributes to a single element. The constructor
 * appends that element to the list while it is still bare except for its name, and each later call
 * adds to it at once, so call order becomes attribute order and no closing step is needed. The
 * adding methods return the writer for chaining and all end in the two-argument add, which does no
 * filtering.
 */
#include "creatures/CreatureRowWriter.h"

#include "xml/XMLNode.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace quarn {

namespace {

struct Entry {
    int face;
    std::string item;
};

std::string joined(const CreatureRowWriter::Vector& values) {
    std::string text;
    for (int value : values) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(value);
    }
    return text;
}

} // namespace

CreatureRowWriter::CreatureRowWriter(const std::shared_ptr<XMLNode>& list, const char* name)
    : row_(XMLNode::create("class")) {
    list->addChild(row_);
    row_->addAttribute("name", std::string(name));
}

CreatureRowWriter& CreatureRowWriter::add(const char* attribute, const std::string& value) {
    row_->addAttribute(attribute, value);
    return *this;
}

CreatureRowWriter&
CreatureRowWriter::add(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [attribute, value] : values) {
        // The dash is dropped only here; the other methods would write it as a value.
        if (std::string_view(value) != "-") {
            add(attribute, value);
        }
    }
    return *this;
}

CreatureRowWriter& CreatureRowWriter::levels(const Table& table) {
    for (int band = 0; band < BANDS; ++band) {
        add(BAND_NAMES[std::size_t(band)], joined(table[std::size_t(band)]));
    }
    return *this;
}

CreatureRowWriter&
CreatureRowWriter::numbered(const char* prefix,
                            std::initializer_list<std::pair<int, const char*>> entries) {
    for (const auto& [number, value] : entries) {
        add((std::string(prefix) + std::to_string(number)).c_str(), value);
    }
    return *this;
}

CreatureRowWriter& CreatureRowWriter::effects(std::initializer_list<const char*> entries) {
    int number = 0;
    for (const char* entry : entries) {
        add(("effect" + std::to_string(number++)).c_str(), entry);
    }
    return *this;
}

CreatureRowWriter& CreatureRowWriter::gear(const char* slot, const Gear& entries) {
    std::vector<Entry> faces;
    std::optional<std::string> any;
    std::optional<std::string> strong;
    // Indexed by the face itself, 1 to 6, so element 0 stays unused.
    bool covered[7] = {};
    for (const auto& [which, item] : entries) {
        const std::string_view range(which);
        if (range == "*") {
            any = item;
        } else if (range == "+") {
            strong = item;
        } else {
            // A single face such as "4" has the same front and back character, so first and last
            // are both 4; "3-4" gives 3 and 4.
            const int first = range.front() - '0';
            const int last = range.back() - '0';
            for (int face = first; face <= last; ++face) {
                faces.push_back({face, item});
                covered[face] = true;
            }
        }
    }
    std::sort(faces.begin(), faces.end(),
              [](const Entry& a, const Entry& b) { return a.face < b.face; });
    // With faces 1, 4 and 5 given, this stops at 2, so "*" is written between 1 and 4. With all
    // six covered it reaches 7 and "*" follows the last face.
    int anyFace = 1;
    while (anyFace <= 6 && covered[anyFace]) {
        ++anyFace;
    }
    const std::string name(slot);
    bool anyWritten = !any;
    for (const auto& entry : faces) {
        if (!anyWritten && entry.face > anyFace) {
            add((name + "*").c_str(), *any);
            anyWritten = true;
        }
        add((name + std::to_string(entry.face)).c_str(), entry.item);
    }
    if (!anyWritten) {
        add((name + "*").c_str(), *any);
    }
    if (strong) {
        add((name + "+").c_str(), *strong);
    }
    return *this;
}

CreatureRowWriter::Table
CreatureRowWriter::withBands(Table table, std::initializer_list<std::pair<int, Vector>> bands) {
    // Bands are indices, not levels: 2 replaces "level5". A band given twice keeps the later
    // vector.
    for (const auto& [band, vector] : bands) {
        table[std::size_t(band)] = vector;
    }
    return table;
}

} // namespace quarn
