// The one entry point of a plugin, looked up by name once the plugin is loaded.
#pragma once

// The plugin's name and what it reads through its own copy of the library: the gate's verdict,
// the number of certificate formulas and a product held in GMP; or the failure it met.
extern "C" const char* qzbPluginReport();
using PluginReport = const char* (*)();
inline constexpr const char* kPluginReportName = "qzbPluginReport";
