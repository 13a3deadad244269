#include "midi/api_ports.h"

namespace sonvirel {

std::vector<std::string> joinedNames(const std::vector<ApiPortNames>& lists) {
  std::vector<std::string> names;
  for (const ApiPortNames& list : lists)
    names.insert(names.end(), list.names.begin(), list.names.end());
  return names;
}

std::optional<ApiPort> findApiPort(const std::vector<ApiPortNames>& lists, const std::string& name,
                                   std::size_t index) {
  std::optional<ApiPort> first;
  std::size_t joined = 0;
  for (const ApiPortNames& list : lists) {
    for (std::size_t i = 0; i < list.names.size(); ++i, ++joined) {
      if (list.names[i] != name)
        continue;
      const ApiPort port{list.api, static_cast<unsigned>(i)};
      if (joined == index)
        return port;
      if (!first)
        first = port;
    }
  }
  return first;
}

} // namespace sonvirel
