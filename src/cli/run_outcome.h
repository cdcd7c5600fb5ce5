#pragma once

// What the command line found for each project it was given: its status,
// why it failed, and the runs of the formats it calculated with the
// settings that entered them and, when asked for, the capacity verdicts.

#include "cli/project_input.h"
#include "core/headroom.h"
#include "core/plan_settings.h"
#include "core/sizing_inputs.h"

#include <QString>
#include <QVector>

#include <optional>

// A run's disk and RAM against the plan's capacities, as the plan view judges them.
struct CapacityCheck {
    PlanSettings plan;
    HeadroomVerdict disk;
    HeadroomVerdict ram;
    QString diskText; // the plan view's verdict, in the language installed
    QString ramText;

    bool exceeds() const
    {
        return disk.status == HeadroomVerdict::Status::Exceeds || ram.status == HeadroomVerdict::Status::Exceeds;
    }
};

struct FormatOutcome {
    CalculationRun run;
    SettingsSource settingsSource = SettingsSource::Project;
    std::optional<CapacityCheck> capacity;
};

struct ProjectOutcome {
    QString file; // as given
    QString name; // null when none (standard input, a pipe)
    int status = 0; // the exit status this project alone would give
    QString error; // why it failed (the line standard error shows); empty when it did not
    QString errorKey; // the key of the project file to blame, when one is
    QVector<FormatOutcome> formats; // the formats calculated, 4X first

    bool calculated() const { return error.isEmpty(); }
    const FormatOutcome* format(StorageFormat format) const
    {
        for (const FormatOutcome& outcome : formats) {
            if (outcome.run.inputs.format == format)
                return &outcome;
        }
        return nullptr;
    }
};

// What every output needs besides the projects.
struct OutputContext {
    ChosenSettings settings; // what --settings chose (the source of what projects leave out)
    bool steps = false; // text: every step with its formula
    bool check = false; // --check: no figures
};
