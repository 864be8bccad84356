#pragma once

#include "dev_backend/server/field_limits.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devbackend {

// The texts a write route's JSON body carries, declared where the route is registered: each
// member by its name, with its kind and the label a refusal names. The route table checks every
// string of the body against them before the route runs, wherever it sits (a bill's line, a
// payment): a declared member by its kind, any other member as one line under its own name (an
// id, a date, a word from a list), and every member's name as one line too. So a route can't
// store a text unchecked, a field it forgot to declare included.
class TextFields {
public:
    struct Field {
        std::string member;
        TextKind kind = TextKind::Line;
        std::string label;
    };

    TextFields() = default;
    TextFields(std::initializer_list<Field> fields);

    // The refusal of the first text of body its member's kind does not take, or nothing. A body
    // that is no JSON, or nests deeper than maxJsonDepth, is left to the route to refuse.
    std::optional<std::string> refusal(std::string_view body) const;
    // The refusal of text held by a member of that name, or nothing.
    std::optional<std::string> refusalOf(const std::string &member, std::string_view text) const;
    const std::vector<Field> &fields() const { return m_fields; }

private:
    std::vector<Field> m_fields;
};

} // namespace devbackend
