#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devbackend {

// zlib or gzip data undone under a cap on what it becomes, so a small body or file cannot grow
// into gigabytes in memory.
class BoundedInflate {
public:
    enum class Outcome { Done, Corrupt, CutShort, TooLarge };
    struct Result {
        Outcome outcome = Outcome::Corrupt;
        std::string text; // whole only when Done
    };

    static Result run(std::string_view data, std::size_t maxBytes);
};

} // namespace devbackend
