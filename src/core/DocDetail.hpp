#pragma once
// Internal controls of documents for the library's own printers.

#include <QZBrastovin/core/Doc.hpp>

namespace QZBrastovin::core::detail {

// Keeps the document's root node, and so everything under it, for the whole process: copies of
// it are no longer counted (or its count is made sticky when other handles hold it too).
void keepForever(const Doc& doc) noexcept;

}  // namespace QZBrastovin::core::detail
