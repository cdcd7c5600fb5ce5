#include "core/sizing_model.h"

#include <QLoggingCategory>
#include <QTimer>

#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcLive, "lumetra.model.live")
}

SizingModel::SizingModel(QObject* parent)
    : QObject(parent)
{
    for (StorageFormat format : kStorageFormats) {
        FormatState& current = state(format);
        current.inputs = FormatInputs::defaults(format);
        current.liveTimer = new QTimer(this);
        current.liveTimer->setSingleShot(true);
        current.liveTimer->setInterval(kLiveDelayMs);
        connect(current.liveTimer, &QTimer::timeout, this, [this, format]() { runLive(format); });
    }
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
    if (target.inputs == inputs && target.inputs.database4X == inputs.database4X
        && target.inputs.database3X == inputs.database3X)
        return;
    target.inputs = inputs;
    emit inputsChanged(inputs.format);
    scheduleLive(inputs.format);
}

void SizingModel::setLive(bool live)
{
    live_ = live;
    for (StorageFormat format : kStorageFormats) {
        if (live)
            scheduleLive(format);
        else
            state(format).liveTimer->stop();
    }
}

void SizingModel::scheduleLive(StorageFormat format)
{
    if (live_)
        state(format).liveTimer->start();
}

void SizingModel::flushLive()
{
    for (StorageFormat format : kStorageFormats) {
        if (state(format).liveTimer->isActive())
            runLive(format);
    }
}

void SizingModel::runLive(StorageFormat format)
{
    FormatState& current = state(format);
    current.liveTimer->stop();
    // Text the user has not finished is no input yet: no run, no box.
    if (current.invalidFields > 0)
        return;
    try {
        calculate(format);
    } catch (const std::exception& e) {
        // Remembered and announced by calculate(); the window shows it inline.
        qCDebug(lcLive).noquote() << storageFormatName(format) << "live run rejected:" << e.what();
    } catch (...) {
        qCDebug(lcLive).noquote() << storageFormatName(format) << "live run failed";
    }
}

int SizingModel::invalidFieldCount(StorageFormat format) const
{
    return state(format).invalidFields;
}

void SizingModel::setInvalidFieldCount(StorageFormat format, int count)
{
    FormatState& current = state(format);
    if (current.invalidFields == count)
        return;
    current.invalidFields = count;
    emit invalidFieldsChanged(format);
    // Fixed again: the inputs may have changed meanwhile.
    if (count == 0)
        scheduleLive(format);
}

QString SizingModel::lastError(StorageFormat format) const
{
    return state(format).lastError;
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
    current.liveTimer->stop();
    try {
        auto run = std::make_unique<CalculationRun>(
            engine ? SizingCalculation::calculate(current.inputs, *engine) : SizingCalculation::calculate(current.inputs));
        current.lastRun = std::move(run);
        current.lastAttemptFailed = false;
        current.lastError.clear();
    } catch (const std::exception& e) {
        current.lastAttemptFailed = true;
        current.lastError = QString::fromUtf8(e.what());
        emit runFailed(format);
        throw;
    } catch (...) {
        current.lastAttemptFailed = true;
        current.lastError.clear();
        emit runFailed(format);
        throw;
    }
    emit runFinished(format);
    return *current.lastRun;
}

void SizingModel::clearRuns()
{
    for (FormatState& current : states_) {
        current.lastRun.reset();
        current.lastAttemptFailed = false;
        current.lastError.clear();
    }
    emit runsCleared();
    for (StorageFormat format : kStorageFormats)
        scheduleLive(format);
}

void SizingModel::setPlanSettings(const PlanSettings& plan)
{
    if (plan_ == plan)
        return;
    plan_ = plan;
    emit planSettingsChanged();
}
