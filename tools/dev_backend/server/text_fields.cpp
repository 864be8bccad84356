#include "dev_backend/server/text_fields.h"

#include "dev_backend/server/http_util.h"

#include <algorithm>

namespace devbackend {

namespace {

// Walks a body's events without building it, keeping the name of the member each value belongs
// to: an array's items belong to the array's member.
class TextWalk final : public nlohmann::json_sax<Json> {
public:
    explicit TextWalk(const TextFields &fields)
        : m_fields(fields)
    {
    }

    // The first refusal, when the whole body was JSON.
    std::optional<std::string> result() const { return m_malformed ? std::nullopt : m_refusal; }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool binary(binary_t &) override { return true; }
    bool string(string_t &text) override
    {
        // A body that is a text, or a list of them, is no object: the route refuses it whole.
        if (!m_levels.empty() && m_levels.back().named)
            keep(m_fields.refusalOf(m_levels.back().member, text));
        return true;
    }
    bool start_object(std::size_t) override
    {
        m_levels.push_back({{}, true});
        return true;
    }
    bool key(string_t &name) override
    {
        keep(FieldLimits::text(name, "A field's name", TextKind::Line));
        m_levels.back().member = name;
        return true;
    }
    bool end_object() override
    {
        m_levels.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        m_levels.push_back(m_levels.empty() ? Level{} : m_levels.back());
        return true;
    }
    bool end_array() override
    {
        m_levels.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        m_malformed = true;
        return false;
    }

private:
    struct Level {
        std::string member;
        bool named = false; // inside an object, at any depth
    };

    void keep(std::optional<std::string> refusal)
    {
        if (refusal && !m_refusal)
            m_refusal = std::move(refusal);
    }

    const TextFields &m_fields;
    std::vector<Level> m_levels;
    std::optional<std::string> m_refusal;
    bool m_malformed = false;
};

} // namespace

TextFields::TextFields(std::initializer_list<Field> fields)
    : m_fields(fields)
{
}

std::optional<std::string> TextFields::refusal(std::string_view body) const
{
    if (!withinJsonDepth(body))
        return std::nullopt;
    TextWalk walk(*this);
    Json::sax_parse(body, &walk);
    return walk.result();
}

std::optional<std::string> TextFields::refusalOf(const std::string &member, std::string_view text) const
{
    const auto declared =
        std::find_if(m_fields.begin(), m_fields.end(), [&member](const Field &field) { return field.member == member; });
    if (declared == m_fields.end())
        return FieldLimits::text(text, member, TextKind::Line);
    return FieldLimits::text(text, declared->label, declared->kind);
}

} // namespace devbackend
