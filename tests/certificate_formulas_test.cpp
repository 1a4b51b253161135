// The certificate formula table: its rows, their printed layout, record equality and the
// completeness test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/TestText.hpp"

namespace core = QZBrastovin::core;

namespace {

using test_text::lines;

namespace CF = QZBrastovin::CertificateFormulas;
using CF::FormulaRecord;

// Source text of the seven TRANS-GOVERN-001 rows; its 45 characters are the last entry of rows 10
// to 16 in kExpectedLengths, so changing it means changing those seven lengths as well.
const core::Text kAddress = "https://qz.example.org/cert-trans-govern-001/";

// The sixteen rows the table must hold, row 1 first.
const std::vector<FormulaRecord> kExpectedRows = {
    {"RANK-LHOPITAL-CROSSING", "Rank L'Hopital", "equal-order crossing",
     "f(x)=A(x-a)^r+o((x-a)^r); g(x)=B(x-a)^r+o((x-a)^r); lim f(x)/g(x)=A/B", "Rank LHopital.pdf"},
    {"POINCARE-RICCI", "Poincare Without Surgery", "governing flow", "partial_t g = -2 Ric(g)",
     "Poincare Without Surgery.pdf"},
    {"NAVIER-STOKES", "Navier-Stokes Global Regularity", "governing system",
     "partial_t u + (u dot nabla)u = -nabla p + nu Delta u; div u = 0",
     "Navier-Stokes Global Regularity.pdf"},
    {"YANG-MILLS-CURVATURE", "Yang-Mills Mass Gap", "curvature", "F_A = dA + A wedge A",
     "Yang-Mills Mass Gap.pdf"},
    {"YANG-MILLS-ACTION", "Yang-Mills Mass Gap", "Euclidean action",
     "S[A] = (1/(4 g^2)) integral tr(F_{mu nu} F_{mu nu}) d^4x", "Yang-Mills Mass Gap.pdf"},
    {"BSD-L-FUNCTION", "Birch-Swinnerton-Dyer", "rank equality", "ord_{s=1} L(E,s) = rank E(Q)",
     "Birch-Swinnerton-Dyer.pdf"},
    {"HODGE-DECOMPOSITION", "Hodge Conjecture", "Hodge type",
     "H^k(X,C) = direct_sum_{p+q=k} H^{p,q}(X)", "Hodge Conjecture.pdf"},
    {"P-VS-NP-TOLL", "P versus NP", "thermodynamic winding toll",
     "E_min >= k_B T ln(2) times winding_demand(SEARCH)", "MILLENNIUM-007; P versus NP.pdf"},
    {"RIEMANN-ZETA", "Riemann Hypothesis", "governing function",
     "zeta(s) = sum_{n>=1} n^(-s); nontrivial zeros satisfy Re(s)=1/2", "Riemann Hypothesis.pdf"},
    {"TRANS-PI-SEAT", "TRANS-GOVERN-001", "phase-circle seat", "y'' + y = 0", kAddress},
    {"TRANS-E", "TRANS-GOVERN-001", "rank-1 fixed point", "(D-1)y = 0", kAddress},
    {"TRANS-LN2", "TRANS-GOVERN-001", "rank-1 lane", "y' = 1/(1+t)", kAddress},
    {"TRANS-APERY", "TRANS-GOVERN-001", "zeta(3) recurrence",
     "(n+1)^3 u_(n+1) = (34 n^3 + 51 n^2 + 27 n + 5) u_n - n^3 u_(n-1)", kAddress},
    {"TRANS-2PI", "TRANS-GOVERN-001", "2pi identity", "zeta'(0) = -(1/2) ln(2 pi)", kAddress},
    {"TRANS-SQRT2", "TRANS-GOVERN-001", "rank-0 algebraic control", "y^2 = 2", kAddress},
    {"TRANS-GAMMA", "TRANS-GOVERN-001", "pole coefficient", "(s-1) zeta(s) = 1 + gamma (s-1) + ...",
     kAddress},
};

// Length in characters of id, work, role, formula and source, row by row.
const std::vector<std::array<std::size_t, 5>> kExpectedLengths = {
    {22, 14, 20, 69, 17}, {14, 24, 14, 23, 28}, {13, 31, 16, 63, 35}, {20, 19, 9, 20, 23},
    {17, 19, 16, 56, 23}, {14, 21, 13, 28, 25}, {19, 16, 10, 40, 20}, {12, 11, 26, 49, 31},
    {12, 18, 18, 63, 22}, {13, 16, 17, 11, 45}, {7, 16, 18, 10, 45},  {9, 16, 11, 12, 45},
    {11, 16, 18, 64, 45}, {9, 16, 12, 26, 45},  {11, 16, 24, 7, 45},  {11, 16, 16, 37, 45},
};

// The five fields in declared order.
constexpr std::array<core::Text FormulaRecord::*, 5> kFields = {
    &FormulaRecord::id, &FormulaRecord::work, &FormulaRecord::role, &FormulaRecord::formula,
    &FormulaRecord::source};

// Prints a record at precedence 0 and lays it out at the given width. PrecedenceIsIgnored shows
// the precedence makes no difference, so every test here goes through this helper.
std::string render(const FormulaRecord& record, std::size_t width = 120) {
  return core::render(CF::instReprFormulaRecord(record, 0), width);
}

// Initialises the module before each test so that CF::records() is built. A failing ASSERT in
// SetUp stops the test body from running.
class CertificateFormulasTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(initialize_QZBrastovin_CertificateFormulas(true).ok()); }
};

// Compares every field of every row through the member pointers in kFields, both by text and by
// length, so an edit to kExpectedRows must be matched in kExpectedLengths. For example, row 4's
// formula "F_A = dA + A wedge A" has 20 characters.
TEST_F(CertificateFormulasTest, EveryRowHoldsItsExpectedTextsInOrder) {
  const core::List<FormulaRecord>& rows = CF::records();
  // ASSERT rather than EXPECT, because the loop below indexes kExpectedRows by the actual row
  // count.
  ASSERT_EQ(rows.size(), kExpectedRows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row + 1));
    for (std::size_t field = 0; field < kFields.size(); ++field) {
      const core::Text& actual = rows[row].*kFields[field];
      EXPECT_EQ(actual, kExpectedRows[row].*kFields[field]) << "field " << field;
      EXPECT_EQ(actual.size(), kExpectedLengths[row][field]) << "field " << field;
    }
  }
  // The two ends are checked by literal, so reordering the table and kExpectedRows together still
  // fails here.
  EXPECT_EQ(rows.front().id, "RANK-LHOPITAL-CROSSING");
  EXPECT_EQ(rows.back().id, "TRANS-GAMMA");
}

TEST_F(CertificateFormulasTest, TextsAreAsciiWithoutStrayBlanksAndIdentifiersAreDistinct) {
  std::set<core::Text> ids;
  std::set<core::Text> distinctTexts;
  for (const FormulaRecord& record : CF::records()) {
    ids.insert(record.id);
    for (auto field : kFields) {
      const core::Text& text = record.*field;
      distinctTexts.insert(text);
      // An empty text would make front() and back() undefined, so the test stops before reaching
      // them.
      ASSERT_FALSE(text.empty());
      EXPECT_NE(text.front(), ' ') << text;
      EXPECT_NE(text.back(), ' ') << text;
      EXPECT_EQ(text.find("  "), core::Text::npos) << text;
      for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Only printable ASCII is allowed, excluding the double quote and the backslash. Each text
        // therefore appears unchanged between quotes in the printed form that
        // RowFourPrintsOneFieldALine expects.
        EXPECT_TRUE(c >= 0x20 && c < 0x7f && c != '"' && c != '\\') << text;
      }
    }
  }
  // 80 texts collapse to 66: 16 ids, 9 works, 16 roles, 16 formulas and 9 sources, because the
  // Yang-Mills rows share a work and a source and the seven TRANS rows share both.
  EXPECT_EQ(ids.size(), 16u);
  EXPECT_EQ(distinctTexts.size(), 66u);
}

// The record count and the completeness flag come straight from the module. Every record has
// constructor index 0 because the record type has a single constructor.
TEST_F(CertificateFormulasTest, CountAndCompletenessAreComputedAtStartUp) {
  EXPECT_EQ(CF::recordCount(), core::Nat(16));
  EXPECT_TRUE(CF::sourceComplete());
  for (const FormulaRecord& record : CF::records()) {
    EXPECT_EQ(FormulaRecord::ctorIdx(record), core::Nat(0));
  }
}

// The cases show that a record passes only when both formula and source are non-empty; a single
// blank counts as non-empty, and id, work and role are never consulted.
TEST_F(CertificateFormulasTest, CompletenessNeedsASourceThenAFormula) {
  struct Case {
    FormulaRecord record;
    bool passes;
  };
  const Case cases[] = {
      {{"ID", "w", "r", "x", ""}, false},      // no source, whatever the formula
      {{"ID", "w", "r", "", ""}, false},       // neither
      {{"ID", "w", "r", "x", " "}, true},      // a blank is not empty
      {{"ID", "w", "r", "", "a.pdf"}, false},  // no formula
      {{"", "", "", "x", "a.pdf"}, true},      // id, work and role take no part
      {{"", "", "", " ", " "}, true},          // blanks on both sides
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CF::passesCompleteness(c.record), c.passes)
        << "formula \"" << c.record.formula << "\", source \"" << c.record.source << "\"";
  }
}

// The layout is all or nothing: either the whole record fits on one line or each field gets its
// own line.
TEST_F(CertificateFormulasTest, RowFourPrintsOneFieldALine) {
  const std::vector<std::string> expected = {
      "{ id := \"YANG-MILLS-CURVATURE\",",
      "  work := \"Yang-Mills Mass Gap\",",
      "  role := \"curvature\",",
      "  formula := \"F_A = dA + A wedge A\",",
      "  source := \"Yang-Mills Mass Gap.pdf\" }",
  };
  EXPECT_EQ(lines(render(CF::records()[3])), expected);
  // Flat it needs 156 columns, so it fits only from that width on.
  EXPECT_EQ(lines(render(CF::records()[3], 155)), expected);
  // At exactly the flat length the record fits, so the test for fitting is width >= length.
  EXPECT_EQ(render(CF::records()[3], 156),
            "{ id := \"YANG-MILLS-CURVATURE\", work := \"Yang-Mills Mass Gap\", role := "
            "\"curvature\", formula := \"F_A = dA + A wedge A\", source := \"Yang-Mills Mass "
            "Gap.pdf\" }");
}

// The flat layout adds 65 columns of punctuation and labels to the field texts. Row 4 gives 91 +
// 65 = 156, and row 12, the shortest of rows 10 to 16, gives 93 + 65 = 158, exactly meeting the
// bound below.
TEST_F(CertificateFormulasTest, NoRowFitsOneLineAtTheDefaultWidth) {
  const core::List<FormulaRecord>& rows = CF::records();
  std::size_t widestLineOfFirstNine = 0;
  std::size_t narrowestFlatOfFirstNine = SIZE_MAX;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row + 1));
    const std::vector<std::string> printed = lines(render(rows[row]));
    ASSERT_EQ(printed.size(), 5u);
    // A width of 100000 forces the one-line form, so its size is the flat width.
    const std::size_t flatWidth = render(rows[row], 100000).size();
    if (row < 9) {
      narrowestFlatOfFirstNine = std::min(narrowestFlatOfFirstNine, flatWidth);
      for (const std::string& line : printed) {
        widestLineOfFirstNine = std::max(widestLineOfFirstNine, line.size());
      }
    } else {
      EXPECT_GE(flatWidth, 144u + 14u);
    }
  }
  EXPECT_EQ(narrowestFlatOfFirstNine, 156u);
  EXPECT_EQ(widestLineOfFirstNine, 85u);
  // The widest line is row 1's formula line: 14 columns of indent, label and opening quote, 69 of
  // formula and 2 for the closing quote and comma, giving 85.
  EXPECT_EQ(lines(render(rows[0]))[3].size(), 85u);
}

// Apostrophes are not escaped. Index 3 of the printed lines is the formula line and index 1 is the
// work line.
TEST_F(CertificateFormulasTest, ApostrophesPrintUnchanged) {
  EXPECT_EQ(lines(render(CF::records()[9]))[3], "  formula := \"y'' + y = 0\",");
  EXPECT_EQ(lines(render(CF::records()[0]))[1], "  work := \"Rank L'Hopital\",");
}

// Unlike the Direction printer, which adds parentheses from precedence 1024, the record printer
// produces the same text at any precedence.
TEST_F(CertificateFormulasTest, PrecedenceIsIgnored) {
  const FormulaRecord& row = CF::records()[0];
  EXPECT_EQ(core::render(CF::instReprFormulaRecord(row, 1024)),
            core::render(CF::instReprFormulaRecord(row, 0)));
}

TEST_F(CertificateFormulasTest, EqualityComparesEveryFieldByContent) {
  const core::List<FormulaRecord>& rows = CF::records();
  EXPECT_TRUE(CF::instBEqFormulaRecord(rows[3], rows[3]));
  // Rows 4 and 5 share work and source, so they differ only in id, role and formula.
  EXPECT_FALSE(CF::instBEqFormulaRecord(rows[3], rows[4]));  // same work and source

  // Built apart from equal texts: equal.
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // kExpectedRows holds separately built strings, so this shows equality compares content, not
    // identity.
    EXPECT_TRUE(CF::instBEqFormulaRecord(rows[row], kExpectedRows[row])) << row + 1;
  }

  // A change in any one field, of the same byte length or not, makes the records differ.
  for (std::size_t field = 0; field < 5; ++field) {
    for (bool sameLength : {true, false}) {
      FormulaRecord changed = rows[12];
      core::Text& text = changed.*kFields[field];
      if (sameLength) {
        text.back() = text.back() == 'Z' ? 'Y' : 'Z';
      } else {
        text += '.';
      }
      EXPECT_FALSE(CF::instBEqFormulaRecord(rows[12], changed)) << field << sameLength;
      EXPECT_FALSE(CF::instBEqFormulaRecord(changed, rows[12])) << field << sameLength;
    }
  }

  const FormulaRecord empty{};
  EXPECT_TRUE(CF::instBEqFormulaRecord(empty, FormulaRecord{}));
  // A lone blank source is enough to make a record differ from the default record with all fields
  // empty.
  EXPECT_FALSE(CF::instBEqFormulaRecord(empty, FormulaRecord{"", "", "", "", " "}));
}

// Uses no fixture, so it calls the initialiser itself. The second call must neither rebuild the
// table nor move it. The log shows core built before this module and each built only once.
TEST(CertificateFormulasConstruction, BuildsOnceAfterTheCore) {
  ASSERT_TRUE(initialize_QZBrastovin_CertificateFormulas(true).ok());
  const core::List<FormulaRecord>* first = &CF::records();
  ASSERT_TRUE(initialize_QZBrastovin_CertificateFormulas(true).ok());
  EXPECT_EQ(&CF::records(), first);
  const std::vector<std::string> expected = {"core", "QZBrastovin.CertificateFormulas"};
  EXPECT_EQ(core::constructionLog(), expected);
}

}  // namespace
