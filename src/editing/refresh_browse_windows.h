// Bringing the open search and viewer windows up to date after the editors changed photos.
#pragma once

#include <optional>

namespace tresko {

struct AppContext;

struct RefreshRequest {
    // The data editor refills the search window's criteria lists; the batch editor does not.
    bool refillCriteriaLists = true;
    // The search page to return to (rows before it), when the caller saved one.
    std::optional<int> searchPageStart;
};

// A window that shows photos of the album through a recordset of its own.
class BrowseWindow {
public:
    virtual ~BrowseWindow() = default;
    // Requeries its recordset and redraws the page it showed (or unloads itself).
    virtual void refreshAfterEdits(const RefreshRequest& request) = 0;
};

// Gives rsAppearances back all people, then refreshes every open browse window in the
// order they were loaded.
void RefreshBrowseWindows(AppContext& context, const RefreshRequest& request);

}  // namespace tresko
