// The program's icon: the picture of every window's title bar, the task bar and the
// about box, read from the installation's Media folder.
#pragma once

namespace tresko {

class ProgramFolder;

// Makes it the application's window icon; called once the application object exists.
// The desktop file laid out beside the executable names the same picture.
void useProgramIcon(const ProgramFolder& folder);

}  // namespace tresko
