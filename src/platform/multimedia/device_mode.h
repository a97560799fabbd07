// The state of a sound device, which its transport buttons follow.
#pragma once

namespace tresko {

enum class DeviceMode { NotOpen, Stopped, Playing, Paused, Recording };

}  // namespace tresko
