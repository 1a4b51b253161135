#pragma once
// Test-only access to the reference counts of documents and expressions, so that a count near
// the ceiling is reached without billions of copies. Linked into tests only, never into the
// programs.
#include <cstdint>

#include <QZBrastovin/Foundation/Symbolic.hpp>
#include <QZBrastovin/core/Doc.hpp>

namespace QZBrastovin::core::testing {

// The reference count of the root node of a non-empty document, and a way to set it.
std::uint32_t referenceCount(const Doc& doc) noexcept;
void setReferenceCount(const Doc& doc, std::uint32_t count) noexcept;
// Whether the root of the document is kept for the whole process: permanent, or its count at
// the ceiling.
bool keptForever(const Doc& doc) noexcept;

// The reference count of an expression's root node, and a way to set it.
std::uint32_t referenceCount(const Foundation::Symbolic::Expr& e) noexcept;
void setReferenceCount(const Foundation::Symbolic::Expr& e, std::uint32_t count) noexcept;

}  // namespace QZBrastovin::core::testing
