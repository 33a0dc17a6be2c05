/*
 * Turns name and value pairs into XML text, and numbers and lists into the text they are stored
 * as. Outside text passes through appendEntities, while flags and numbers go through fragment
 * uncoded, since their text is made here from letters, digits, sign and point. formatDouble takes
 * the shortest digits from to_chars and lays them out again in its own plain or E form.
 */
#include "xml/XMLAttribute.h"

#include "xml/EntityCodec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quarn {

XMLAttribute::XMLAttribute(std::string name, std::optional<std::string> value)
    : name_(std::move(name)), value_(std::move(value)) {}

std::string XMLAttribute::toString() const {
    if (!value_) {
        return {};
    }
    std::string out = name_;
    out += "=\"";
    xml_detail::appendEntities(out, *value_);
    out += '"';
    return out;
}

namespace {

// codedValue goes in as it is, so a caller must pass text that needs no entities. The 4 reserved
// units are the blank, the = and two quotes.
std::string fragment(const std::string& name, std::string_view codedValue) {
    std::string out;
    out.reserve(name.size() + codedValue.size() + 4);
    out += ' ';
    out += name;
    out += "=\"";
    out += codedValue;
    out += '"';
    return out;
}

} // namespace

std::string XMLAttribute::toString(const std::string& name, const std::string& text) {
    if (name.empty()) {
        return {};
    }
    std::string out;
    out.reserve(name.size() + text.size() + 4);
    out += ' ';
    out += name;
    out += "=\"";
    xml_detail::appendEntities(out, text);
    out += '"';
    return out;
}

std::string XMLAttribute::toString(const std::string& name, const char* text) {
    if (text == nullptr) {
        return {};
    }
    return toString(name, std::string(text));
}

std::string XMLAttribute::toString(const std::string& name, bool flag) {
    if (name.empty()) {
        return {};
    }
    return fragment(name, flag ? "true" : "false");
}

std::string XMLAttribute::toString(const std::string& name, int number) {
    if (name.empty()) {
        return {};
    }
    return fragment(name, std::to_string(number));
}

std::string XMLAttribute::toString(const std::string& name, double number) {
    if (name.empty()) {
        return {};
    }
    return fragment(name, formatDouble(number));
}

std::string XMLAttribute::formatDouble(double number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number > 0 ? "Infinity" : "-Infinity";
    }
    std::string out;
    // signbit also catches negative zero, which a comparison with 0 would miss: -0.0 gives "-0.0".
    if (std::signbit(number)) {
        out += '-';
        number = -number;
    }
    if (number == 0.0) {
        return out + "0.0";
    }
    // The shortest round-trip digits, as d.ddddde±x.
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    (void)ec;
    const std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
    // 1234.5 arrives as 1.2345e+03, so digits becomes 12345 and exponent 3. A single digit such as
    // 5e+00 has no point: e is 1 and nothing is appended.
    const std::size_t e = sci.find('e');
    std::string digits;
    digits += sci[0];
    if (e > 2) {
        digits.append(sci.substr(2, e - 2));
    }
    // atoi takes the plus sign that from_chars would refuse.
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    if (number >= 1e-3 && number < 1e7) {
        if (exponent >= 0) {
            const auto intDigits = static_cast<std::size_t>(exponent) + 1;
            // 1200 has digits 12 and intDigits 4, so two zeros fill it up to 1200.0; 1234.5 takes
            // the other branch and is cut after four digits.
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
                out += ".0";
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        } else {
            out += "0.";
            // 0.0012 is 1.2e-03: two zeros go between the point and 12.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits[0];
    out += '.';
    out += digits.size() > 1 ? digits.substr(1) : std::string("0");
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

// Commas inside an item are not marked, so stringToVector splits there.
std::string XMLAttribute::vectorToString(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += items[i];
    }
    return out;
}

std::vector<std::string> XMLAttribute::stringToVector(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) {
        return items;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            items.push_back(text.substr(start));
            break;
        }
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // "a,,b,," gives a, an empty item and b; "," gives no items.
    while (!items.empty() && items.back().empty()) {
        items.pop_back();
    }
    return items;
}

} // namespace quarn
