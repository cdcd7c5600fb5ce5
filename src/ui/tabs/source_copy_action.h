#pragma once

#include "core/source_copy.h"
#include "core/storage_format.h"

#include <QString>
#include <QVector>

class QWidget;
class SizingModel;

// "Copy sources from the other format" as a tab offers it: asks first,
// replaces the tab's sources in the model and says which values had to be
// brought into the tab's ranges.
namespace SourceCopyAction {

// The other format of the two.
StorageFormat otherFormat(StorageFormat format);

// One line per value that was changed, in the language installed now.
QString clampedList(const QVector<ClampedValue>& clamped);

// Runs the action for the tab of `target`; true when the sources were replaced.
bool run(QWidget* parent, SizingModel& model, StorageFormat target);

} // namespace SourceCopyAction
