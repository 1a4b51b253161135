// Loads the two plugins given, the first into the global scope (its symbols then take part in
// resolving the second's), and prints each one's report. The loader holds no copy of the
// library itself.
#include <dlfcn.h>

#include "load_plugin.hpp"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const bool loaded = printPluginReport(argv[1], RTLD_NOW | RTLD_GLOBAL) &&
                      printPluginReport(argv[2], RTLD_NOW | RTLD_LOCAL);
  return loaded ? 0 : 1;
}
