#pragma once

#include "core/memory_calculator.h"
#include "core/storage_format.h"

#include <QString>
#include <QWidget>

#include <optional>

class QTextEdit;
class SizingModel;

// The results panel of the main window: a one-line summary of the last run
// of the shown format, named with its format. It reads the run from the
// model whenever the model changes that format, so one run writes it once.
class ReportSection : public QWidget {
    Q_OBJECT
public:
    // Whether the shown figure still matches the inputs on screen.
    enum class RunState { Current, Outdated, Failed };

    // The model must outlive the panel.
    explicit ReportSection(const SizingModel* model, QWidget* parent = nullptr);
    ~ReportSection() override;

    // Shows the last run of the format (nothing before its first run, or
    // without a format); an outdated or failed one is muted and carries a note.
    void showFormat(std::optional<StorageFormat> format);
    RunState runState() const;

    // The summary of a report: its format and total in MB (and GB from
    // 1024 MB, TB from 1 048 576 MB).
    static QString summaryText(const CalculationReport& report);

public slots:
    void retranslateUI();

protected:
    // A language switch renews the texts (retranslateUI).
    void changeEvent(QEvent* event) override;

private:
    // What the field was last given.
    struct Shown {
        enum class Kind { Empty, Plain, Html };
        Kind kind = Kind::Empty;
        QString text;
        bool operator==(const Shown& other) const { return kind == other.kind && text == other.text; }
    };
    enum class Write { Always, WhenChanged };

    void setupUI();
    // Writes the shown format's run (or nothing) into the field.
    void showRun(Write write = Write::Always);
    static QString formatTotal(double total);

    const SizingModel* model;
    std::optional<StorageFormat> shownFormat;
    QTextEdit* resultDisplay = nullptr;
    Shown lastShown;
};
