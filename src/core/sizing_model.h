#pragma once

#include "core/plan_settings.h"
#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QMetaType>
#include <QObject>

#include <memory>

class QTimer;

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

    // The message of the most recent rejected attempt, empty after a success.
    QString lastError(StorageFormat format) const;

    // Forgets every run (a new or opened project).
    void clearRuns();

    // Live: every change of a format's inputs recalculates it once the
    // edits pause (kLiveDelayMs), and so do cleared runs; the window's model
    // is live, a bare model runs only when asked.
    static constexpr int kLiveDelayMs = 20;
    void setLive(bool live);
    bool isLive() const { return live_; }
    // Runs a pending live recalculation now (tests, and before a report).
    void flushLive();

    // Fields the user left with text that is no value (their last valid
    // values are in the inputs); a format with any gets no live run.
    int invalidFieldCount(StorageFormat format) const;
    void setInvalidFieldCount(StorageFormat format, int count);

    const PlanSettings& planSettings() const { return plan_; }
    // Signals only when something changed.
    void setPlanSettings(const PlanSettings& plan);

signals:
    void inputsChanged(StorageFormat format);
    void runFinished(StorageFormat format);
    void runFailed(StorageFormat format);
    void runsCleared();
    void planSettingsChanged();
    void invalidFieldsChanged(StorageFormat format);

private:
    struct FormatState {
        FormatInputs inputs;
        std::unique_ptr<CalculationRun> lastRun;
        bool lastAttemptFailed = false;
        QString lastError;
        int invalidFields = 0;
        QTimer* liveTimer = nullptr;
    };
    void scheduleLive(StorageFormat format);
    void runLive(StorageFormat format);
    FormatState& state(StorageFormat format);
    const FormatState& state(StorageFormat format) const;

    PerFormat<FormatState> states_;
    PlanSettings plan_;
    bool live_ = false;
};

Q_DECLARE_METATYPE(StorageFormat)
