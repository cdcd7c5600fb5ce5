#pragma once

// Stable Latin names of every step and result the calculators record, for
// scripts that read the command line's output. The engine's own texts are
// Russian and may be reworded; these names do not change. The list is in
// docs/command-line.md.

#include "core/memory_calculator.h"
#include "core/storage_format.h"

#include <QString>

#include <string>

namespace FigureIds {

// The id of a step of the format by its description; empty for a text the
// table does not hold.
QString stepId(StorageFormat format, const std::string& description);

// The id of a result of the format by its name; a result and the step it
// comes from share one id. Empty for a name the table does not hold.
QString resultId(StorageFormat format, const std::string& name);

// The same ids as static ASCII text ("" when unknown), for writers that
// print thousands of them.
const char* stepIdText(StorageFormat format, const std::string& description);
const char* resultIdText(StorageFormat format, const std::string& name);

inline QString idOf(StorageFormat format, const CalculationStep& step)
{
    return stepId(format, step.description);
}

inline QString idOf(StorageFormat format, const MemoryResult& result)
{
    return resultId(format, result.name);
}

} // namespace FigureIds
