#pragma once

#include "xml/Extensible.h"

#include <memory>
#include <optional>
#include <string>

namespace quarn {

class XMLNode;
class XMLTree;

// A creature's tie to a conversation: the dialogue file, the choice list where the next talk
// starts, and the alias the creature is shown under once the hero knows it. The file's tree is
// read through the checksummed data store on first need and kept until the file changes.
class Dialogue : public Extensible {
public:
    // The file as given ("null" is kept here); no entry, no alias.
    explicit Dialogue(std::optional<std::string> file);
    // The other's file and entry; neither its alias nor its loaded tree.
    Dialogue(const Dialogue& other);
    explicit Dialogue(const std::shared_ptr<XMLNode>& node);
    Dialogue& operator=(const Dialogue&) = delete;

    const std::optional<std::string>& getFile() const { return file; }
    const std::optional<std::string>& getEntry() const { return entry; }
    const std::optional<std::string>& getAlias() const { return alias; }
    // Drops the loaded tree, so the next getData reads the new file.
    void setFile(const std::optional<std::string>& path);
    void setEntry(const std::optional<std::string>& id);
    void setAlias(const std::optional<std::string>& name);

    // The file's tree, read once; a tree without root for no file, a file outside the
    // dialogue folder, or one that is missing, damaged or tampered with. An unset entry is
    // taken from the root's "entry".
    std::shared_ptr<XMLTree> getData();

    // "dialogue" with "file", "entry" and "alias", each left out when unset.
    std::shared_ptr<XMLTree> toXMLTree() const override;
    // Every field from its attribute; an absent one clears the field. None does nothing.
    void fromXMLNode(const std::shared_ptr<XMLNode>& node) override;

    // "Dialogue [file: merchant.xml, entry: intro]".
    std::string toString() const;

    // Whether the path names a file the dialogues may be read from: "data/dialogues/", letters
    // and digits, ".xml".
    static bool isDialoguePath(const std::string& path);

private:
    std::optional<std::string> file;
    std::optional<std::string> entry;
    std::shared_ptr<XMLTree> data;
    std::optional<std::string> alias;
};

} // namespace quarn
