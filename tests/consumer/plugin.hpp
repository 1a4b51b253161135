// The host's plugin: a shared library of its own into which the library is linked.
#pragma once

#include <string>

// The gate's verdict and a product held in GMP, computed inside the plugin.
std::string pluginSummary();
