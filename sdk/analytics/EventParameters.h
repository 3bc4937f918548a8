// Parameters of an analytics event: names to values of any JSON kind (text, numbers, flags).
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

using EventParameters = std::map<std::string, nlohmann::json>;

}  // namespace sdk
