#include "core/common/request_generation.h"

RequestGeneration::Token RequestGeneration::next()
{
    return ++m_current;
}

bool RequestGeneration::isCurrent(Token token) const
{
    return token == m_current;
}
