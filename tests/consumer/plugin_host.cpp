// A host program that uses the library only through its plugin.
#include <cstdio>

#include "plugin.hpp"

int main() {
  std::printf("plugin: %s\n", pluginSummary().c_str());
  return 0;
}
