#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

class XMLTree;

// One loaded creature list: the kind index, the list tree (owned, never changed after loading)
// and the three band weights of its root's "probabilities".
class CreatureList {
public:
    static constexpr int PROBABILITIES = 3;

    // One kind of list: its file, the title and weights its built-in list writes, and the
    // builder that returns the file's tree or the built-in one.
    struct Kind {
        const char* word;
        const char* path;
        const char* title;
        const char* probabilities;
        std::shared_ptr<XMLTree> (*builder)();
        // The built-in list alone, without the file.
        std::shared_ptr<XMLTree> (*builtIn)();
    };
    // Beasts, humans, daemons, undead, orcs, monsters and bosses, by kind index.
    static const std::array<Kind, 7>& kinds();

    // Reads the weights; a missing attribute, other than three numbers or no root give zeros.
    CreatureList(int type, std::shared_ptr<XMLTree> data);

    int getType() const { return type_; }
    const std::shared_ptr<XMLTree>& getData() const { return data_; }
    // The weight of band 0, 1 or 2; 0 for any other band.
    int getProbability(int band) const;

    // The seven lists, by kind index, loaded once on first use while other threads wait.
    static const std::vector<std::shared_ptr<CreatureList>>& getLists();

    // The file's tree when it reads and its checksum verifies; else the built-in tree, written
    // back with a fresh checksum (a failed write is logged and changes nothing else).
    static std::shared_ptr<XMLTree> readOrBuild(const std::string& path,
                                                std::shared_ptr<XMLTree> (*builtIn)());
    // A tree whose root "list" carries the title and the weights.
    static std::shared_ptr<XMLTree> emptyList(const std::string& title,
                                              const std::string& probabilities);

private:
    int type_;
    std::shared_ptr<XMLTree> data_;
    std::array<int, PROBABILITIES> probabilities_{};
};

} // namespace quarn
