#pragma once

#include "xml/TextPiece.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// One name="value" pair of an element. The value is absent only after a failed entity decoding
// or when a caller passes none; such an attribute reads as missing and is not written.
class XMLAttribute {
public:
    // An attribute with neither name nor value.
    XMLAttribute() = default;
    XMLAttribute(std::string name, std::optional<std::string> value);

    // Lets only the reader make attributes straight from the text, which it has already found
    // free of entities; textEnd is the end of the text read.
    class ReaderKey {
        friend class XMLTree;
        ReaderKey() = default;
    };
    XMLAttribute(ReaderKey, std::string_view name, std::string_view value, const char* textEnd)
        : name_(xml_detail::copyPiece(name, textEnd)) {
        xml_detail::emplacePiece(value_, value, textEnd);
    }

    const std::string& getName() const { return name_; }
    const std::optional<std::string>& getValue() const { return value_; }
    void setName(std::string name) { name_ = std::move(name); }
    void setValue(std::optional<std::string> value) { value_ = std::move(value); }

    // name="value" with the value entity-coded and no blank in front; the empty text for an
    // attribute without value.
    std::string toString() const;

    // Fragment builders: a blank, the name, =, and the quoted value. Every value is entity-coded,
    // so outside text can never add an attribute or an element, and the reader gives it back.
    // The empty text when the name is empty or the text is null.
    static std::string toString(const std::string& name, const std::string& text);
    static std::string toString(const std::string& name, const char* text);
    static std::string toString(const std::string& name, bool flag);
    static std::string toString(const std::string& name, int number);
    // The shortest decimal that reads back as the same double, always with a point ("1.0"), in
    // the form mantissa "E" exponent below 0.001 and from 10,000,000 on ("1.0E-4", "1.0E7").
    static std::string toString(const std::string& name, double number);

    // The items joined by "," without blanks.
    static std::string vectorToString(const std::vector<std::string>& items);
    // The text split at every ","; empty items at the end are dropped.
    static std::vector<std::string> stringToVector(const std::string& text);

    // The double's text as toString(name, double) writes it.
    static std::string formatDouble(double number);

private:
    friend class XMLTree;

    std::string name_;
    std::optional<std::string> value_;
};

} // namespace quarn
