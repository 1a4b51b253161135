// A host program with a copy of the library of its own, linked with its symbols exported (so
// that a plugin's references may resolve to it). It reads through its copy, loads the plugin
// given and prints both reports.
#include <dlfcn.h>

#include <cstdio>

#include <QZBrastovin/QZBrastovin.hpp>

#include "load_plugin.hpp"

int main(int argc, char** argv) {
  if (argc != 2 || !initialize_QZBrastovin(true).ok()) return 2;
  std::printf("host: %s\n", QZBrastovin::CertificateFormulas::recordCount().toDecimal().c_str());
  return printPluginReport(argv[1], RTLD_NOW | RTLD_LOCAL) ? 0 : 1;
}
