/*
 * Declares the widget that a storage format's input tab derives from, along with the structs that
 * hold its sources and rows. Sources live as plain data in one list, while a single set of input
 * widgets shows the current one, so values move between the two by loading and saving. A derived
 * tab supplies the form, the configurations and the calculator through pure virtual methods.
 * Results leave the tab through signals.
 */
#pragma once

#include "data_type_table.h"
#include "memory_calculator.h"
#include "sizing_inputs.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Forward declarations are enough here, since the header only holds pointers to these types; code
// that uses their members must include the real headers.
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
class SettingsManager;

// Keeps the mouse wheel from changing input values while the user scrolls.
class WheelEventFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // Returning true stops the event before the watched object sees it. The filter acts only on
    // objects it was installed on with installEventFilter.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Abstract input tab: the source list with paging, the per-source rows and
// the calculation run. Each storage format derives its own tab from it.
class CalculationTabBase : public QWidget {
    Q_OBJECT
public:
    // One entry of a format's data-type table.
    using DataTypeConfig = ::DataTypeConfig;

    // Stored values of one data-type row of one source.
    struct DataTypeWidgetsData {
        int count = 0;
        double frequency = 0.0;
        int stringLength = 0;
    };

    // One data source as the tab keeps it in memory.
    struct SourceData {
        int sourceIndex = 0;
        int redundancyScaleFactor = 1;
        // QMap iterates in sorted key order, so the order of the format's table has to be taken
        // from dataTypeConfigs.
        QMap<QString, DataTypeWidgetsData> dataTypeValues;
        bool alarmsEnabled = false;
        double alarmFrequency = 0.0;
        double avgAlarmDataSize = 0.0;
    };

    // Figures derived from one source's rows.
    using SourceMetrics = ::SourceMetrics;

    // The widgets of one data-type row; lengthSpinBox is null for non-string types.
    struct DataTypeWidgets {
        QSpinBox* countSpinBox = nullptr;
        QDoubleSpinBox* frequencySpinBox = nullptr;
        QSpinBox* lengthSpinBox = nullptr;
    };

    explicit CalculationTabBase(std::shared_ptr<SettingsManager> settings, QWidget* parent = nullptr);
    ~CalculationTabBase() override;

    virtual void retranslateUI();
    virtual DatabaseConfig getDatabaseConfig() const = 0;

    // Returns nothing to the caller; the signals below are the way out for results and for the
    // report.
    void performCalculation();

    // The reference is mutable, so a caller's changes apply in place without passing through a
    // setter.
    std::vector<DataTypeConfig>& getDataTypeConfig();
    void setCoefString(int coefString);
    int getCoefString() const;

    // These three are not pure, so a format overrides just what differs: CalculationTab3X replaces
    // getDefaultRecordSize and inherits the other two.
    virtual int getServiceOverhead() const;
    virtual double getStorageTimeWithoutCompression() const;
    virtual double getDefaultRecordSize() const;

    // Works from the struct it is given; values that are still only in the input widgets are not
    // part of it.
    SourceMetrics calculateSourceMetrics(const SourceData& source) const;
    std::pair<SourceMetrics, std::vector<DataTypeInfo>> calculateSourceMetricsAndReportData(const SourceData& source) const;

signals:
    // The reference is good for the length of a direct call. A queued connection copies the
    // argument, which requires its type to be registered with Qt's meta-object system.
    void calculationPerformed(const std::vector<MemoryResult>& results);
    void detailedCalculationPerformed(const CalculationReport& report);

public slots:
    // The slots take no argument, so what they act on comes from the tab's own state.
    void removeSourceGroup();
    void addSourceGroup();
    void showPreviousSource();
    void showNextSource();
    void updateSourceDisplay();
    void updateButtonsState();
    void removeAllSources();

protected:
    // A call from the base constructor would not reach the derived override, so the form cannot be
    // built there.
    virtual void setupUI(QFormLayout* layout) = 0;
    // An override may throw, as the 3X tab does with std::invalid_argument when a size exceeds 64
    // bits, so callers going through the base have to allow for it.
    virtual SourceConfig createSourceConfig(const SourceMetrics& metrics, const SourceData& source) const = 0;
    virtual DatabaseConfig createDatabaseConfig() const = 0;
    virtual const MemoryCalculator* getCalculator() const = 0;
    virtual void setEnabledRedundancy(QSpinBox* box) = 0;

    void setupBaseUI();
    void setupSourceNavigationUI(QFormLayout* layout);
    void createSourceUI(QFormLayout* layout);
    void createSourceGroupBox(QFormLayout* layout);
    QPushButton* createNavigationButton(const QString& objectName, const QString& toolTip,
                                        const QString& iconPath, int iconSize);
    // Takes the pointer by reference, so the function can store a button in the caller's member.
    void setupAndRegisterButton(QPushButton*& button, QHBoxLayout* layout, const QString& objectName,
                                const std::string& tooltipKey, const QString& iconPath, int iconSize);

    void updateNavigationButtons();
    void loadSourceData(int index);
    // Must run before another source is loaded or currentSourceIndex changes. The widgets are
    // shared by the whole list, so typed values would otherwise be overwritten or end up in the
    // wrong source.
    void saveCurrentSourceData();

    // Every input of a tab: strong focus, no wheel, no context menu, fixed width.
    void configureInput(QAbstractSpinBox* spinBox, const QString& suffix) const;
    QSpinBox* createSpinBox(int value, int min, int max, const QString& suffix) const;
    QSpinBox* createSpinBox(int value, const QString& suffix) const;
    QDoubleSpinBox* createDoubleSpinBox(double value, double min, double max, int decimals,
                                        const QString& suffix) const;
    void addGeneralLabel(QFormLayout* layout);
    void setupRedundancySection(QFormLayout* layout);
    void setupDataTypeHeaders(QFormLayout* layout);
    void setupDataTypeRows(QFormLayout* layout);
    void setupAlarmSection(QFormLayout* layout);
    QLabel* addHeaderWithTooltip(QHBoxLayout* layout, const char* text, const std::string& tooltipKey, int width);
    void addAlarmConfig(SourceConfig& config, const SourceData& source) const;

    std::shared_ptr<SettingsManager> settingsManager;
    std::vector<DataTypeConfig> dataTypeConfigs;
    QLabel* titleLabel = nullptr;
    WheelEventFilter* wheelFilter = nullptr;

    int sourceCounter = 0;
    QLabel* sourceCountLabel = nullptr;
    QPushButton* prevButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* removeAllButton = nullptr;
    QVector<SourceData> sourceList;
    // Counts from 0, so three sources give 0 to 2. The initial -1 goes with the empty list and
    // must not be used as an index.
    int currentSourceIndex = -1;

    QSpinBox* redundancySpinBox = nullptr;
    QCheckBox* alarmCheckBox = nullptr;
    QDoubleSpinBox* alarmFrequencySpinBox = nullptr;
    QDoubleSpinBox* alarmSizeSpinBox = nullptr;
    QMap<QString, DataTypeWidgets> dataTypeWidgets;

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

    // An ordinary member that a derived tab can change; the limit on project documents is a
    // separate one, kMaxSources.
    int maxSources = 40;
    int coefString = 1;
    QLabel* sourceSectionLabel = nullptr;
    QLabel* generalLabel = nullptr;
};
