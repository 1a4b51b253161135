/*
 * Holds a fixed table of sixteen formula records, each an id, a work, a role, a formula and a
 * source, and publishes it together with its length and a flag that is true when every row has
 * both a source and a formula. The module initialiser builds the table once, after the core
 * module, then derives the count and the flag from the stored table. The three accessors only read
 * those constants, so they have values only once initialisation has succeeded. Records print as a
 * record of their five texts and compare field by field.
 */
#include <QZBrastovin/CertificateFormulas.hpp>

#include <algorithm>

#include <QZBrastovin/core/Repr.hpp>

namespace QZBrastovin::CertificateFormulas {

namespace {

QZBrastovin::core::ModuleState moduleState;
// Set once by the initialiser; the count and the completeness flag are both derived from what is
// stored here.
core::Constant<core::List<FormulaRecord>> recordsSlot("QZBrastovin.CertificateFormulas.records");
core::Constant<core::Nat> recordCountSlot("QZBrastovin.CertificateFormulas.recordCount");
core::Constant<bool> sourceCompleteSlot("QZBrastovin.CertificateFormulas.sourceComplete");

// The certificate web page that rows 10 to 16 cite. It is named only, never opened.
constexpr std::string_view kCertificateScheme = "https://";
constexpr std::string_view kCertificateHost = "qz.example.org";
constexpr std::string_view kCertificatePath = "/cert-trans-govern-001/";

// The three parts are joined in order; reserving their summed length first means the appends need
// no further allocation.
core::Text certificateAddress() {
  core::Text address;
  address.reserve(kCertificateScheme.size() + kCertificateHost.size() + kCertificatePath.size());
  address.append(kCertificateScheme).append(kCertificateHost).append(kCertificatePath);
  return address;
}

// The rows in table order. A text that an earlier row already holds is built once and
// handed on: rows 4 and 5 share their work and source, rows 10 to 16 their work and address.
core::List<FormulaRecord> buildRows() {
  core::List<FormulaRecord> rows;
  // Sixteen matches the rows pushed below; adding a row costs only a reallocation, not a failure.
  rows.reserve(16);

  rows.push_back({"RANK-LHOPITAL-CROSSING", "Rank L'Hopital", "equal-order crossing",
                  "f(x)=A(x-a)^r+o((x-a)^r); g(x)=B(x-a)^r+o((x-a)^r); lim f(x)/g(x)=A/B",
                  "Rank LHopital.pdf"});
  rows.push_back({"POINCARE-RICCI", "Poincare Without Surgery", "governing flow",
                  "partial_t g = -2 Ric(g)", "Poincare Without Surgery.pdf"});
  rows.push_back({"NAVIER-STOKES", "Navier-Stokes Global Regularity", "governing system",
                  "partial_t u + (u dot nabla)u = -nabla p + nu Delta u; div u = 0",
                  "Navier-Stokes Global Regularity.pdf"});

  const core::Text massGapWork = "Yang-Mills Mass Gap";
  const core::Text massGapSource = "Yang-Mills Mass Gap.pdf";
  rows.push_back(
      {"YANG-MILLS-CURVATURE", massGapWork, "curvature", "F_A = dA + A wedge A", massGapSource});
  rows.push_back({"YANG-MILLS-ACTION", massGapWork, "Euclidean action",
                  "S[A] = (1/(4 g^2)) integral tr(F_{mu nu} F_{mu nu}) d^4x", massGapSource});

  rows.push_back({"BSD-L-FUNCTION", "Birch-Swinnerton-Dyer", "rank equality",
                  "ord_{s=1} L(E,s) = rank E(Q)", "Birch-Swinnerton-Dyer.pdf"});
  rows.push_back({"HODGE-DECOMPOSITION", "Hodge Conjecture", "Hodge type",
                  "H^k(X,C) = direct_sum_{p+q=k} H^{p,q}(X)", "Hodge Conjecture.pdf"});
  rows.push_back({"P-VS-NP-TOLL", "P versus NP", "thermodynamic winding toll",
                  "E_min >= k_B T ln(2) times winding_demand(SEARCH)",
                  "MILLENNIUM-007; P versus NP.pdf"});
  rows.push_back({"RIEMANN-ZETA", "Riemann Hypothesis", "governing function",
                  "zeta(s) = sum_{n>=1} n^(-s); nontrivial zeros satisfy Re(s)=1/2",
                  "Riemann Hypothesis.pdf"});

  const core::Text certificateWork = "TRANS-GOVERN-001";
  const core::Text address = certificateAddress();
  rows.push_back({"TRANS-PI-SEAT", certificateWork, "phase-circle seat", "y'' + y = 0", address});
  rows.push_back({"TRANS-E", certificateWork, "rank-1 fixed point", "(D-1)y = 0", address});
  rows.push_back({"TRANS-LN2", certificateWork, "rank-1 lane", "y' = 1/(1+t)", address});
  rows.push_back({"TRANS-APERY", certificateWork, "zeta(3) recurrence",
                  "(n+1)^3 u_(n+1) = (34 n^3 + 51 n^2 + 27 n + 5) u_n - n^3 u_(n-1)", address});
  rows.push_back(
      {"TRANS-2PI", certificateWork, "2pi identity", "zeta'(0) = -(1/2) ln(2 pi)", address});
  rows.push_back({"TRANS-SQRT2", certificateWork, "rank-0 algebraic control", "y^2 = 2", address});
  rows.push_back({"TRANS-GAMMA", certificateWork, "pole coefficient",
                  "(s-1) zeta(s) = 1 + gamma (s-1) + ...", address});
  return rows;
}

}  // namespace

// A record has a single constructor, so its index is always 0.
core::Nat FormulaRecord::ctorIdx(const FormulaRecord&) {
  return 0;
}

core::Doc instReprFormulaRecord(const FormulaRecord& record, const core::Nat&) {
  return core::reprRecord({{"id", core::reprText(record.id)},
                           {"work", core::reprText(record.work)},
                           {"role", core::reprText(record.role)},
                           {"formula", core::reprText(record.formula)},
                           {"source", core::reprText(record.source)}});
}

bool instBEqFormulaRecord(const FormulaRecord& a, const FormulaRecord& b) {
  // Comparing an object with itself skips the five text comparisons.
  if (&a == &b) return true;
  return core::equalTexts(a.id, b.id) && core::equalTexts(a.work, b.work) &&
         core::equalTexts(a.role, b.role) && core::equalTexts(a.formula, b.formula) &&
         core::equalTexts(a.source, b.source);
}

// Only the source and the formula are checked; id, work and role may be empty. A row with an empty
// source fails whatever its formula holds.
bool passesCompleteness(const FormulaRecord& record) {
  if (record.source.empty()) return false;
  return !record.formula.empty();
}

const core::List<FormulaRecord>& records() {
  return recordsSlot.get();
}

const core::Nat& recordCount() {
  return recordCountSlot.get();
}

const bool& sourceComplete() {
  return sourceCompleteSlot.get();
}

}  // namespace QZBrastovin::CertificateFormulas

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_CertificateFormulas(bool builtin) {
  namespace self = QZBrastovin::CertificateFormulas;
  // The printer and the equality are stateless functions over fixed labels, so the
  // constants to build are the table, its length and its completeness flag.
  return QZBrastovin::core::initializeModule(
      self::moduleState, builtin, "QZBrastovin.CertificateFormulas", {initialize_QZBrastovin_core},
      [] {
        // The table must be stored before the reads below, since records() reads this slot.
        self::recordsSlot.set(self::buildRows());
        const QZBrastovin::core::List<self::FormulaRecord>& table = self::records();
        // The count comes from the stored table, so it cannot drift from the rows; with the rows
        // built above it is 16.
        self::recordCountSlot.set(QZBrastovin::core::Nat(table.size()));
        // all_of is true on an empty table. Every row above has a non-empty source and formula, so
        // the flag is set true.
        self::sourceCompleteSlot.set(
            std::all_of(table.begin(), table.end(), self::passesCompleteness));
      });
}
