// The host's own header at a path the library's core also uses; the library must not see it.
#pragma once

namespace core {
inline constexpr const char* hostText = "host";
}  // namespace core
