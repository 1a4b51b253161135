// corvenda: the verification report program.
#include "entry/ProcessEntry.hpp"
#include "report/Main.hpp"

int main() {
  return report::runProcess(initialize_Main, Main::main);
}
