#pragma once

#include "core/api/json.h"

#include <string>
#include <vector>

// Builds the same value the library's own parser does, fed by its event-driven reader: members
// and elements wait in buffers shared by the whole text, and each object or array is made once
// at its full size. The library's builder grows every object member by member (an object is a
// list of pairs, to keep the written order) and a busy year's reply has a hundred thousand of
// them. A key written twice keeps its first place and takes the last value, as there.
class JsonTreeBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null();
    bool boolean(bool value);
    bool number_integer(number_integer_t value);
    bool number_unsigned(number_unsigned_t value);
    bool number_float(number_float_t value, const string_t &text);
    bool string(string_t &value);
    bool binary(binary_t &value);
    bool start_object(std::size_t elements);
    bool key(string_t &name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string &token, const nlohmann::detail::exception &error);

    // The whole value, once the reader has accepted the text.
    Json take() { return std::move(m_root); }

private:
    struct Open {
        bool object;
        // Where its members or elements start in the buffers.
        std::size_t first;
        // The member the next value goes to.
        std::size_t target;
    };

    bool put(Json value);

    std::vector<Open> m_open;
    std::vector<std::pair<std::string, Json>> m_members;
    std::vector<Json> m_elements;
    Json m_root;
};
