#pragma once

#include "core/plan_settings.h"
#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QMetaType>
#include <QObject>

#include <memory>

// The inputs of both formats and each format's last successful run. Views
// edit the inputs through it; the results panel, the report and the plan read
// the runs. A run remembers the inputs it used, so a later edit never changes
// what an earlier result says.
class SizingModel : public QObject {
    Q_OBJECT
public:
    explicit SizingModel(QObject* parent = nullptr);
    ~SizingModel() override;

    const FormatInputs& inputs(StorageFormat format) const;
    // Replaces the inputs of inputs.format; signals only when something changed.
    void setInputs(const FormatInputs& inputs);

    // The last successful run of the format, or null before the first one.
    const CalculationRun* lastRun(StorageFormat format) const;
    // Whether the most recent attempt of the format was rejected.
    bool lastAttemptFailed(StorageFormat format) const;
    // A run exists but the inputs no longer match it, or the last attempt failed.
    bool isOutdated(StorageFormat format) const;

    // Calculates the format's current inputs. On success the run is kept and
    // returned; a rejection (CalculationError) is remembered and rethrown.
    // engine replaces the format's calculator (tests); null takes the format's own.
    const CalculationRun& calculate(StorageFormat format, const MemoryCalculator* engine = nullptr);

    // Forgets every run (a new or opened project).
    void clearRuns();

    const PlanSettings& planSettings() const { return plan_; }
    // Signals only when something changed.
    void setPlanSettings(const PlanSettings& plan);

signals:
    void inputsChanged(StorageFormat format);
    void runFinished(StorageFormat format);
    void runFailed(StorageFormat format);
    void runsCleared();
    void planSettingsChanged();

private:
    struct FormatState {
        FormatInputs inputs;
        std::unique_ptr<CalculationRun> lastRun;
        bool lastAttemptFailed = false;
    };
    FormatState& state(StorageFormat format);
    const FormatState& state(StorageFormat format) const;

    PerFormat<FormatState> states_;
    PlanSettings plan_;
};

Q_DECLARE_METATYPE(StorageFormat)
