// What every source of the back-end parses: JSON and the standard library under it. The few
// sources that face the HTTP server include it themselves.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>
