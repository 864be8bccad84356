#include "core/api/json_tree_builder.h"

#include <algorithm>

bool JsonTreeBuilder::put(Json value)
{
    if (m_open.empty())
        m_root = std::move(value);
    else if (m_open.back().object)
        m_members[m_open.back().target].second = std::move(value);
    else
        m_elements.push_back(std::move(value));
    return true;
}

bool JsonTreeBuilder::null()
{
    return put(Json());
}

bool JsonTreeBuilder::boolean(bool value)
{
    return put(Json(value));
}

bool JsonTreeBuilder::number_integer(number_integer_t value)
{
    return put(Json(value));
}

bool JsonTreeBuilder::number_unsigned(number_unsigned_t value)
{
    return put(Json(value));
}

bool JsonTreeBuilder::number_float(number_float_t value, const string_t &)
{
    return put(Json(value));
}

bool JsonTreeBuilder::string(string_t &value)
{
    return put(Json(std::move(value)));
}

bool JsonTreeBuilder::binary(binary_t &value)
{
    return put(Json(std::move(value)));
}

bool JsonTreeBuilder::start_object(std::size_t)
{
    m_open.push_back({true, m_members.size(), m_members.size()});
    return true;
}

bool JsonTreeBuilder::key(string_t &name)
{
    Open &open = m_open.back();
    const auto begin = m_members.begin() + std::ptrdiff_t(open.first);
    const auto known = std::find_if(begin, m_members.end(), [&name](const auto &member) { return member.first == name; });
    if (known != m_members.end()) {
        open.target = std::size_t(known - m_members.begin());
        return true;
    }
    open.target = m_members.size();
    m_members.emplace_back(std::move(name), Json());
    return true;
}

bool JsonTreeBuilder::end_object()
{
    const std::size_t first = m_open.back().first;
    m_open.pop_back();
    Json object(Json::value_t::object);
    auto &members = object.get_ref<Json::object_t &>();
    members.reserve(m_members.size() - first);
    for (std::size_t i = first; i < m_members.size(); ++i)
        members.emplace_back(std::move(m_members[i].first), std::move(m_members[i].second));
    m_members.resize(first);
    return put(std::move(object));
}

bool JsonTreeBuilder::start_array(std::size_t)
{
    m_open.push_back({false, m_elements.size(), 0});
    return true;
}

bool JsonTreeBuilder::end_array()
{
    const std::size_t first = m_open.back().first;
    m_open.pop_back();
    Json array(Json::value_t::array);
    auto &elements = array.get_ref<Json::array_t &>();
    elements.assign(std::make_move_iterator(m_elements.begin() + std::ptrdiff_t(first)),
                    std::make_move_iterator(m_elements.end()));
    m_elements.resize(first);
    return put(std::move(array));
}

bool JsonTreeBuilder::parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
{
    return false;
}
