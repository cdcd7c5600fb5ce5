#pragma once

#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QString>
#include <QWidget>

#include <QStringList>

#include <optional>

class QTextEdit;
class SizingModel;

// The results area of the main window: what the server needs by the last
// run of the shown format, named with its format: the disk and the RAM,
// beside the format's "Общий объем". Each line's tooltip says what it adds
// up. It reads the run from the model whenever the model changes that
// format, so one run writes it once.
class ReportSection : public QWidget {
    Q_OBJECT
public:
    // Whether the shown figure still matches the inputs on screen.
    enum class RunState { Current, Outdated, Failed };

    // The model must outlive the panel.
    explicit ReportSection(const SizingModel* model, QWidget* parent = nullptr);
    ~ReportSection() override;

    // Shows the last run of the format (nothing before its first run, or
    // without a format). A live model's panel asks to fix marked fields or
    // names a rejection; otherwise an outdated or failed run is muted and
    // carries a note.
    void showFormat(std::optional<StorageFormat> format);
    RunState runState() const;

    // The area's lines for a current run: the format, then disk, RAM and
    // "Общий объем" in MB by the program's one rule (with GB from 1024 MB,
    // TB from 1 048 576 MB), one per line.
    static QStringList summaryLines(const CalculationRun& run);
    static QString summaryText(const CalculationRun& run) { return summaryLines(run).join(QLatin1Char('\n')); }
    // What a line of the area adds up (its tooltip); empty for none.
    QString lineToolTip(int line) const;

public slots:
    void retranslateUI();

protected:
    // A language switch renews the texts (retranslateUI).
    void changeEvent(QEvent* event) override;
    // The tooltip of the line under the pointer.
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    static QString sizeText(double megabytes);

    const SizingModel* model;
    std::optional<StorageFormat> shownFormat;
    QTextEdit* resultDisplay = nullptr;
    Shown lastShown;
};
