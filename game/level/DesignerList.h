// Indexing designer lists (stages, styles, templates): a bad index is a designer error that stops
// the step using it, with a message saying which list, which index and how many entries it has.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

template <class List>
auto& DesignerAt(List& list, int index, std::string_view listName) {
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    throw std::out_of_range(std::string(listName) + "[" + std::to_string(index) + "] does not exist (" +
                            std::to_string(list.size()) + " entries); add it to the level assets or pick another");
  return list[static_cast<size_t>(index)];
}
