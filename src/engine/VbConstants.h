#pragma once

#include "engine/VbValue.h"

#include <QStringView>
#include <optional>

// The language's named constants an expression may use: True, False, Empty,
// Null, Nothing and the vb... constants for text and comparisons (vbCrLf,
// vbTab, vbTextCompare, ...). Lookup ignores letter case.
namespace VbConstants {

std::optional<VbValue> find(QStringView name);

}  // namespace VbConstants
