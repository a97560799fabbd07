// The way into the batch editor: the search window's Batch Edit.
#pragma once

namespace tresko {

struct AppContext;

// Offers the batch editor, modal on the selected search results, to the search window.
void wireBatchEditor(AppContext& context);

}  // namespace tresko
