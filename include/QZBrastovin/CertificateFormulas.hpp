#pragma once
// The package's certificate formula table: sixteen named formulas with their works, roles
// and sources, the number of rows and whether every row names both a source and a formula.
#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::CertificateFormulas {

// One formula of the table. Any five texts make a record, empty ones included.
struct FormulaRecord {
  core::Text id;       // upper-case letters, digits and hyphens
  core::Text work;     // a problem's title, or the certificate identifier
  core::Text role;     // what the formula is within its work
  core::Text formula;  // ASCII notation, never parsed
  core::Text source;   // a proof document's file name, or the certificate web address

  // The index of the only constructor: always 0.
  QZBRASTOVIN_EXPORT static core::Nat ctorIdx(const FormulaRecord& record);
};

// The record printer; the precedence is ignored.
QZBRASTOVIN_EXPORT core::Doc instReprFormulaRecord(const FormulaRecord& record,
                                                   const core::Nat& precedence);
// Field by field in declared order; texts compared by bytes.
QZBRASTOVIN_EXPORT bool instBEqFormulaRecord(const FormulaRecord& a, const FormulaRecord& b);

// A record is complete when its source and its formula are both non-empty (the source is
// looked at first). Identifier, work and role play no part.
QZBRASTOVIN_EXPORT bool passesCompleteness(const FormulaRecord& record);

// The table, row 1 at the head.
QZBRASTOVIN_EXPORT const core::List<FormulaRecord>& records();
// The number of rows, counted when the module was built: 16.
QZBRASTOVIN_EXPORT const core::Nat& recordCount();
// Whether every row passes the completeness test: true.
QZBRASTOVIN_EXPORT const bool& sourceComplete();

}  // namespace QZBrastovin::CertificateFormulas

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_CertificateFormulas(
    bool builtin);
