#include "logic/Damage.h"

#include "logic/Dice.h"
#include "xml/XMLNode.h"
#include "xml/XMLTree.h"

namespace quarn {

Damage::Damage(const std::optional<std::string>& text) : Damage(text, PHYSICAL) {}

Damage::Damage(const std::optional<std::string>& text, int bits) : properties(bits) {
    setExpression(text);
}

Damage::Damage(const std::shared_ptr<XMLNode>& node) {
    fromXMLNode(node);
}

int Damage::getDamage() const {
    return Dice::roll(expression);
}

void Damage::setExpression(const std::optional<std::string>& text) {
    expression = text && *text != "null" ? text : std::nullopt;
}

std::shared_ptr<XMLTree> Damage::toXMLTree() const {
    // Built as a node, not as text, so that the expression is entity-coded on its way out and
    // can never add attributes of its own.
    auto node = XMLNode::create("damage");
    if (expression) {
        node->addAttribute("expression", expression);
    }
    node->addAttribute("properties", std::to_string(properties));
    return XMLTree::create(node);
}

void Damage::fromXMLNode(const std::shared_ptr<XMLNode>& node) {
    if (!node) {
        return;
    }
    setExpression(node->getAttribute("expression"));
    if (node->getAttribute("properties")) {
        properties = node->getIntAttribute("properties");
    }
}

} // namespace quarn
