// What every window of a running Tresko reaches: its program folder, the album's data,
// the album store and the program-wide state.
#pragma once

#include "platform/program_folder.h"
#include "shell/album_data.h"
#include "shell/album_store.h"
#include "shell/photo_paths.h"
#include "shell/program_state.h"

namespace tresko {

struct AppContext {
    explicit AppContext(const QString& programFolder)
        : folder(programFolder), store(folder, data), paths(folder) {
        for (db::Recordset* browse : {&state.rsSearch, &state.rsViewer, &state.rsZoom})
            browse->setConnection(&data.AlbumDB);
    }

    ProgramFolder folder;
    AlbumData data;
    AlbumStore store;
    PhotoPaths paths;
    ProgramState state;
};

}  // namespace tresko
