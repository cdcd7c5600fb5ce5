/*
 * Keeps, for each storage format, the current inputs, the last successful run and whether the
 * latest attempt failed, and signals changes to them. Inputs enter through setInputs, and
 * calculate turns the stored ones into a run. A run is never updated by later edits; isOutdated
 * compares its own copy of the inputs with the current ones. Plan settings are held once for both
 * formats.
 */
#include "core/sizing_model.h"

SizingModel::SizingModel(QObject* parent)
    : QObject(parent)
{
    for (StorageFormat format : kStorageFormats)
        state(format).inputs = FormatInputs::defaults(format);
}

SizingModel::~SizingModel() = default;

SizingModel::FormatState& SizingModel::state(StorageFormat format)
{
    return states_[storageFormatIndex(format)];
}

const SizingModel::FormatState& SizingModel::state(StorageFormat format) const
{
    return states_[storageFormatIndex(format)];
}

const FormatInputs& SizingModel::inputs(StorageFormat format) const
{
    return state(format).inputs;
}

void SizingModel::setInputs(const FormatInputs& inputs)
{
    FormatState& target = state(inputs.format);
    // FormatInputs equality skips the other format's database record, so both records are compared
    // here; otherwise an edit to that record alone would be dropped.
    if (target.inputs == inputs && target.inputs.database4X == inputs.database4X
        && target.inputs.database3X == inputs.database3X)
        return;
    target.inputs = inputs;
    emit inputsChanged(inputs.format);
}

const CalculationRun* SizingModel::lastRun(StorageFormat format) const
{
    return state(format).lastRun.get();
}

bool SizingModel::lastAttemptFailed(StorageFormat format) const
{
    return state(format).lastAttemptFailed;
}

bool SizingModel::isOutdated(StorageFormat format) const
{
    const FormatState& current = state(format);
    if (!current.lastRun)
        return false;
    return current.lastAttemptFailed || current.lastRun->inputs != current.inputs;
}

const CalculationRun& SizingModel::calculate(StorageFormat format, const MemoryCalculator* engine)
{
    FormatState& current = state(format);
    try {
        auto run = std::make_unique<CalculationRun>(
            engine ? SizingCalculation::calculate(current.inputs, *engine) : SizingCalculation::calculate(current.inputs));
        // Reached only when the calculation did not throw, so a failed attempt leaves the previous
        // run in place, and isOutdated then reports it as outdated.
        current.lastRun = std::move(run);
        current.lastAttemptFailed = false;
    } catch (...) {
        current.lastAttemptFailed = true;
        emit runFailed(format);
        throw;
    }
    // Sent after the state is stored, so directly connected slots already read the new run.
    emit runFinished(format);
    return *current.lastRun;
}

void SizingModel::clearRuns()
{
    for (FormatState& current : states_) {
        current.lastRun.reset();
        current.lastAttemptFailed = false;
    }
    emit runsCleared();
}

void SizingModel::setPlanSettings(const PlanSettings& plan)
{
    if (plan_ == plan)
        return;
    plan_ = plan;
    emit planSettingsChanged();
}
