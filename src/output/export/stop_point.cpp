/*
 * Raises SIGKILL at the moment TRESKO_STOP_AT names, read once at the first call.
 */
#include "output/export/stop_point.h"

#include <csignal>

namespace tresko {

void stopPoint(const QString& moment) {
    static const QString wanted = qEnvironmentVariable("TRESKO_STOP_AT");
    if (!wanted.isEmpty() && moment == wanted) std::raise(SIGKILL);
}

}  // namespace tresko
