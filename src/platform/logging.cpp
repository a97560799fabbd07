/*
 * Defines the categories the header declares, one a layer. By default each passes info and above,
 * and debug messages only when logging rules turn them on.
 */
#include "platform/logging.h"

namespace tresko {

Q_LOGGING_CATEGORY(logPlatform, "tresko.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(logAlbum, "tresko.album", QtInfoMsg)
Q_LOGGING_CATEGORY(logShell, "tresko.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(logEditing, "tresko.editing", QtInfoMsg)
Q_LOGGING_CATEGORY(logBrowsing, "tresko.browsing", QtInfoMsg)
Q_LOGGING_CATEGORY(logMedia, "tresko.media", QtInfoMsg)
Q_LOGGING_CATEGORY(logOutput, "tresko.output", QtInfoMsg)

}  // namespace tresko
