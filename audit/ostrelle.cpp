// ostrelle: the axiom-audit program.
#include "audit/AxiomAudit.hpp"
#include "entry/ProcessEntry.hpp"

int main() {
  return report::runProcess(initialize_AxiomAudit, AxiomAudit::main);
}
