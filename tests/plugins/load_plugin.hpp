// Loading a plugin and calling its entry point, for the loader and the host.
#pragma once

#include <dlfcn.h>

#include <cstdio>

#include "plugin.hpp"

// Loads the plugin with the given dlopen mode and prints its report on a line of its own;
// false, with the loader's message on standard error, when it cannot be loaded.
inline bool printPluginReport(const char* path, int mode) {
  void* plugin = dlopen(path, mode);
  if (plugin == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return false;
  }
  const auto report = reinterpret_cast<PluginReport>(dlsym(plugin, kPluginReportName));
  if (report == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return false;
  }
  std::printf("%s\n", report());
  return true;
}
