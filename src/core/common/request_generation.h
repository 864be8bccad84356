#pragma once

#include <QtGlobal>

// Tells the latest of overlapping requests (loads after a filter or period change, searches,
// previews) from those it superseded. Take a token with next() before each request starts; when
// its reply or failure arrives, apply it (and clear the loading flag) only if isCurrent(token).
// Taking a token without a request drops every reply still on its way.
class RequestGeneration {
public:
    using Token = quint64;

    Token next();
    bool isCurrent(Token token) const;

private:
    Token m_current = 0;
};
