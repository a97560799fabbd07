// Named moments inside the writes that take several steps (a web album, the designer's
// page). When the environment names one in TRESKO_STOP_AT, the process kills itself there
// with SIGKILL, as a power cut or a kill -9 would stop it, so that the tests can check what
// the next start or the next write finds on the disk after a stop at that very moment.
#pragma once

#include <QString>

namespace tresko {

void stopPoint(const QString& moment);

}  // namespace tresko
