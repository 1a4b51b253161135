// corvenda: the verification report program.
#include "report/Main.hpp"
#include "report/ProcessEntry.hpp"

int main() {
  return report::runProcess(initialize_Main, Main::main);
}
