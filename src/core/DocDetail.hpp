#pragma once
// Internal controls of documents for the library's own printers and its tests.
#include <cstdint>

#include <QZBrastovin/core/Doc.hpp>

namespace QZBrastovin::core::detail {

// Keeps the document's root node, and so everything under it, for the whole process: copies of
// it are no longer counted (or its count is made sticky when other handles hold it too).
void keepForever(const Doc& doc) noexcept;

// For tests: whether the root is kept for the whole process, its reference count, and a way to
// set that count.
bool keptForever(const Doc& doc) noexcept;
std::uint32_t referenceCount(const Doc& doc) noexcept;
void setReferenceCount(const Doc& doc, std::uint32_t count) noexcept;

}  // namespace QZBrastovin::core::detail
