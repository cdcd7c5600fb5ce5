#pragma once

#include "core/data_type_table.h"
#include "core/input_ranges.h"
#include "core/memory_calculator.h"
#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QAbstractSpinBox;
class QCheckBox;
class QDoubleSpinBox;
class QEvent;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class RangeDoubleSpinBox;
class RangeNotice;
class RangeSpinBox;
class SizingModel;

// Keeps the mouse wheel from changing input values while the user scrolls.
class WheelEventFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Abstract input tab: a view and editor of one format's inputs in the
// SizingModel. It pages through the sources, pushes every edit into the model
// and runs the format's calculation through it. Each storage format derives
// its own tab from it.
class CalculationTabBase : public QWidget {
    Q_OBJECT
public:
    // One entry of a format's data-type table.
    using DataTypeConfig = ::DataTypeConfig;

    // Stored values of one data-type row of one source.
    using DataTypeWidgetsData = ::DataTypeInput;

    // One data source as the tab keeps it in memory.
    using SourceData = ::SourceInputs;

    // Figures derived from one source's rows.
    using SourceMetrics = ::SourceMetrics;

    // The widgets of one data-type row; lengthSpinBox is null for non-string types.
    struct DataTypeWidgets {
        QSpinBox* countSpinBox = nullptr;
        QDoubleSpinBox* frequencySpinBox = nullptr;
        QSpinBox* lengthSpinBox = nullptr;
    };

    // Without a model the tab keeps one of its own.
    // When the rows are built: at once, or by buildContent() once the tab sits
    // in its place (a page shown while full is polished once more, in the plain style).
    enum class Build { Now, Later };

    CalculationTabBase(StorageFormat format, QWidget* parent, SizingModel* model);
    ~CalculationTabBase() override;

    // Builds the rows and shows the model's inputs; does nothing the second time.
    void buildContent();

    StorageFormat format() const { return storageFormat; }
    SizingModel* getModel() const { return model; }

    virtual void retranslateUI();
    // The database record the shown inputs would calculate with.
    DatabaseConfig getDatabaseConfig() const;

    // The shown inputs: every source and the database parameters, with the
    // model's run settings (the window keeps those as the stored ones).
    FormatInputs currentInputs() const;
    // Stores the shown source and hands the inputs to the model.
    void commitInputs();

    // Calculates through the model, which announces the run; a rejection is
    // shown in a critical box naming the source (and field) it concerns, and
    // the tab pages to it.
    void performCalculation();

    // The shown source as its 1-based position in the list (a project keeps it).
    int shownSourcePosition() const { return currentSourceIndex + 1; }
    // Shows the source at that position; positions outside the list are ignored.
    void showSourceAt(int position);

    virtual int getServiceOverhead() const;
    virtual double getStorageTimeWithoutCompression() const;
    virtual double getDefaultRecordSize() const;

    SourceMetrics calculateSourceMetrics(const SourceData& source) const;
    std::pair<SourceMetrics, std::vector<DataTypeInfo>> calculateSourceMetricsAndReportData(const SourceData& source) const;

public slots:
    void removeSourceGroup();
    void addSourceGroup();
    void showPreviousSource();
    void showNextSource();
    void updateSourceDisplay();
    void updateButtonsState();
    void removeAllSources();

protected:
    virtual void setupUI(QFormLayout* layout) = 0;
    // The database parameters between the widgets and the inputs.
    virtual void writeDatabaseInputs(FormatInputs& inputs) const = 0;
    virtual void showDatabaseInputs(const FormatInputs& inputs) = 0;
    // The format's calculator; tests hand in one of their own.
    virtual const MemoryCalculator* getCalculator() const;
    virtual void setEnabledRedundancy(QSpinBox* box) = 0;

    SourceConfig createSourceConfig(const SourceMetrics& metrics, const SourceData& source) const;
    DatabaseConfig createDatabaseConfig() const;

    // Pushes an edit into the model unless the tab itself is filling its widgets.
    void onInputEdited();
    // Shows what the model holds after someone else changed it.
    void showModelInputs();

    void setupBaseUI();
    bool contentBuilt = false;
    void setupSourceNavigationUI(QFormLayout* layout);
    void createSourceUI(QFormLayout* layout);
    void createSourceGroupBox(QFormLayout* layout);
    QPushButton* createNavigationButton(const QString& objectName, const QString& toolTip,
                                        const QString& iconPath, int iconSize);
    void setupAndRegisterButton(QPushButton*& button, QHBoxLayout* layout, const QString& objectName,
                                const std::string& tooltipKey, const QString& iconPath, int iconSize);

    void updateNavigationButtons();
    void loadSourceData(int index);
    void saveCurrentSourceData();

    // Every input of a tab: strong focus, no wheel, no context menu, fixed width.
    // Each edit reaches the model at once.
    void configureInput(QAbstractSpinBox* spinBox, const QString& suffix);
    // Fields take range and decimals from InputRanges, like the project file.
    RangeSpinBox* createSpinBox(int value, const InputRange& range);
    RangeDoubleSpinBox* createDoubleSpinBox(double value, const InputRange& range);
    // A parameter row with its help button and the notice of the field's range.
    void addRangedParameter(QFormLayout* layout, QLabel* label, RangeSpinBox* field, const std::string& tooltipKey);
    void addRangedParameter(QFormLayout* layout, QLabel* label, RangeDoubleSpinBox* field,
                            const std::string& tooltipKey);
    RangeNotice* createRangeNotice();
    void hideRangeNotices();
    // The input a rejected run names (CalculationError::field()), if the tab has it.
    QWidget* inputOfField(const QString& field) const;
    void showCalculationError(const CalculationError& error);
    void addGeneralLabel(QFormLayout* layout);
    void setupRedundancySection(QFormLayout* layout);
    void setupDataTypeHeaders(QFormLayout* layout);
    void setupDataTypeRows(QFormLayout* layout);
    void setupAlarmSection(QFormLayout* layout);
    QLabel* addHeaderWithTooltip(QHBoxLayout* layout, const char* text, const std::string& tooltipKey, int width);

    StorageFormat storageFormat;
    SizingModel* model = nullptr;
    // True while the tab writes to its own widgets or to the model.
    bool updatingWidgets = false;
    bool committing = false;
    // The format's data-type table: the rows of a source.
    const std::vector<DataTypeConfig>& dataTypeConfigs;
    QLabel* titleLabel = nullptr;
    WheelEventFilter* wheelFilter = nullptr;

    int sourceCounter = 0;
    QLabel* sourceCountLabel = nullptr;
    QPushButton* prevButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* removeAllButton = nullptr;
    QPushButton* copySourcesButton = nullptr;
    QVector<SourceData> sourceList;
    int currentSourceIndex = -1;

    QSpinBox* redundancySpinBox = nullptr;
    QCheckBox* alarmCheckBox = nullptr;
    QDoubleSpinBox* alarmFrequencySpinBox = nullptr;
    QDoubleSpinBox* alarmSizeSpinBox = nullptr;
    QMap<QString, DataTypeWidgets> dataTypeWidgets;
    QVector<RangeNotice*> rangeNotices;
    // The row label of each parameter input: the name a rejected run gives it.
    QHash<const QWidget*, QLabel*> fieldLabels;

    QLabel* redundancyLabel = nullptr;
    QLabel* dataTypeSectionLabel = nullptr;
    QLabel* alarmSectionLabel = nullptr;
    QLabel* alarmEnableLabel = nullptr;
    QLabel* alarmFrequencyLabel = nullptr;
    QLabel* alarmSizeLabel = nullptr;
    QLabel* nameHeaderLabel = nullptr;
    QLabel* countHeaderLabel = nullptr;
    QLabel* frequencyHeaderLabel = nullptr;
    QLabel* lengthHeaderLabel = nullptr;
    QGroupBox* sourceGroupBox = nullptr;

    int maxSources = InputRanges::kMaxSources;
    QLabel* sourceSectionLabel = nullptr;
    QLabel* generalLabel = nullptr;
};
