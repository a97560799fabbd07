// The selection of search results: the rsSearch positions (from 1) of the selected
// thumbnails, kept in gSelected with gSelCount entries in use.
#pragma once

#include <vector>

namespace tresko {

struct ProgramState;

// Puts the selection into ascending order, without free entries or repeats, and returns
// the selected positions. Every user of the selection reaches the rows through it.
std::vector<int> SelectedSearchRows(ProgramState& state);

}  // namespace tresko
