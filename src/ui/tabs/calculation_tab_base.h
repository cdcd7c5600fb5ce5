#pragma once

#include "core/data_type_table.h"
#include "core/input_ranges.h"
#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class MemoryCalculator;
class QAbstractSpinBox;
class QBoxLayout;
class QResizeEvent;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QEvent;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RangeDoubleSpinBox;
class RangeNotice;
class RangeSpinBox;
class InputHistory;
class SizingModel;
class QTimer;

// Keeps the mouse wheel from changing input values while the user scrolls.
class WheelEventFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// One entry of a parameter offered as a list: its text and the value it stands for.
struct ParameterChoice {
    const char* text; // translated in the tab's context
    int value;
};

// One database parameter of a format, described once: its input's object
// name (also the field a rejected run names), row label and help, the range
// of a number or the entries of a list, and the field of the inputs it edits.
struct DatabaseParameter {
    const char* objectName;
    const char* label; // translated in the tab's context
    const char* tooltipKey;
    const InputRange* range; // null for a list
    std::vector<ParameterChoice> choices; // a list's entries, in their order
    int defaultChoice; // shown for a value no entry stands for
    double (*read)(const FormatInputs& inputs);
    void (*write)(FormatInputs& inputs, double value);
};

// What a format's tab shows beyond the rows every tab has.
struct FormatTabLayout {
    StorageFormat format;
    const char* context; // the translation context of the texts below
    const char* title;
    bool redundancy; // whether the copies of a source count
    std::vector<DatabaseParameter> parameters;
};

// An input tab: a view and editor of one format's inputs in the SizingModel.
// It pages through the model's sources and writes every edit into the model
// at once; the run settings are the model's too. Each storage format derives
// its tab from it with its layout.
class CalculationTabBase : public QWidget {
    Q_OBJECT
public:
    // When the rows are built: at once, or by buildContent() once the tab sits
    // in its place (a page shown while full is polished once more, in the plain style).
    enum class Build { Now, Later };

    ~CalculationTabBase() override;

    // Builds the rows and shows the model's inputs; does nothing the second time.
    void buildContent();

    StorageFormat format() const { return formatLayout.format; }
    SizingModel* getModel() const { return model; }

    void retranslateUI();

    // Calculates through the model, which announces the run; a rejection is
    // shown in a critical box naming the source (and field) it concerns, and
    // the tab pages to it.
    void performCalculation();

    // Fields whose text is no value they can take, over every source of the
    // tab; the model holds their last valid values meanwhile.
    int invalidFieldCount() const;
    // "Источник 2, поле «Количество» (bool)" for each of them, in order.
    QStringList invalidFieldNames() const;

    // The tab's keyboard stops in reading order: the source bar's buttons, the
    // source's name and fields row by row, the alarm fields, the database
    // parameters. The window chains them between its tab bar and its button bar.
    QList<QWidget*> tabStops() const;

    // The shown source as its 1-based position in the list (a project keeps it).
    int shownSourcePosition() const { return shownIndex + 1; }
    // Shows the source at that position; positions outside the list are ignored.
    void showSourceAt(int position);

signals:
    // The count of invalid fields changed (see invalidFieldCount()).
    void invalidFieldsChanged(int count);

public slots:
    void addSourceGroup();
    // A copy of the shown source after it, numbered as a new one, named "<name> (копия)".
    void duplicateShownSource();
    // The table of the tab's sources; the chosen one is shown.
    void showSourceOverview();
    void removeSourceGroup();
    void removeAllSources();
    void showPreviousSource();
    void showNextSource();

protected:
    // A language switch renews the tab's texts (retranslateUI).
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Without a model the tab keeps one of its own.
    CalculationTabBase(const FormatTabLayout& layout, QWidget* parent, SizingModel* model);

    // The format's calculator; tests hand in one of their own.
    virtual const MemoryCalculator* getCalculator() const;
    // Shows the source at that index of the model's list; an index outside it is logged.
    void loadSourceData(int index);

private:
    // The widgets of one data-type row; lengthSpinBox is null for non-string types.
    struct DataTypeWidgets {
        QSpinBox* countSpinBox = nullptr;
        QDoubleSpinBox* frequencySpinBox = nullptr;
        QSpinBox* lengthSpinBox = nullptr;
    };
    // One database parameter as built: its label and its spin box or list.
    struct ParameterRow {
        const DatabaseParameter* parameter;
        QLabel* label;
        QAbstractSpinBox* spinBox; // null for a list
        QComboBox* comboBox; // null for a number
    };

    // An invalid field of a source (its number; 0 for a database parameter).
    struct InvalidField {
        int sourceNumber;
        QString objectName;
        QString text;
    };
    void noteFieldText(QAbstractSpinBox* field);
    // Forgets the invalid text of sources no longer in the list.
    void pruneInvalidFields();
    void setInvalidFields(const QVector<InvalidField>& fields);
    // Puts the kept invalid texts of the shown source back into its fields.
    void showInvalidTexts();
    bool showInvalidFieldError();
    QString fieldDisplayName(const QWidget* field) const;

    const QVector<SourceInputs>& sources() const;
    // Applies an edit of the user's to the model, unless the tab itself is filling its widgets.
    void editInputs(const std::function<void(FormatInputs&)>& edit);
    void editShownSource(const std::function<void(SourceInputs&)>& edit);
    // Hands the inputs to the model without showing them back.
    void storeInputs(const FormatInputs& inputs);
    // Whether the widgets show the model's inputs (a change of the run settings alone keeps them).
    bool showsModelInputs() const;
    // Shows what the model holds after someone else changed it.
    void showModelInputs();
    void showDatabaseInputs(const FormatInputs& inputs);

    void setupBaseUI();
    void setupUI(QFormLayout* layout, QFormLayout* parametersLayout);
    // Side by side from kSideBySideWindowWidth of window width, else one below the other.
    void updateColumns();
    void setupSourceNavigationUI(QFormLayout* layout);
    void createSourceUI(QFormLayout* layout);
    void createSourceGroupBox(QFormLayout* layout);
    QPushButton* createNavigationButton(const QString& objectName, const QString& toolTip,
                                        const QString& iconPath, int iconSize);
    void setupAndRegisterButton(QPushButton*& button, QHBoxLayout* layout, const QString& objectName,
                                const std::string& tooltipKey, const QString& iconPath, int iconSize);
    void setupDatabaseParameters(QFormLayout* layout);
    void fillChoices(const ParameterRow& row);

    void setupSourceNameRow(QFormLayout* layout);
    // "Источник 7" or "Источник 7 — КП-3 Насосная": the box's title.
    QString sourceTitle(const SourceInputs& source) const;
    // "Источник 7 из 12 — КП-3 Насосная", the name elided to the pager's width.
    QString pagerText() const;
    void updateSourceDisplay();
    // Accessible names of the source's fields: "Источник 3, bool, количество".
    void updateAccessibleNames();
    // Names of the database parameters and What's This of every field, in the current language.
    void updateFieldHelp();
    // The source bar's commands with their keys, working from anywhere in the tab's window.
    void setupSourceShortcuts();
    void updateButtonsState();
    void updateNavigationButtons();

    // Every input of a tab: strong focus, no wheel, no context menu, fixed width.
    void configureInput(QAbstractSpinBox* spinBox);
    // Fields take range and decimals from InputRanges, like the project file.
    // Each edit of the user's goes to edit with the new value.
    RangeSpinBox* createSpinBox(int value, const InputRange& range, const std::function<void(double)>& edit);
    RangeDoubleSpinBox* createDoubleSpinBox(double value, const InputRange& range,
                                            const std::function<void(double)>& edit);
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
    QString translated(const char* text) const;

    // Names the coming edit of that field for the history; keystrokes in one field form one step.
    void describeFieldEdit(QWidget* field);
    // Shows a short note in the source bar for a few seconds.
    void showSourceNote(const QString& text);

    const FormatTabLayout& formatLayout;
    SizingModel* model = nullptr;
    InputHistory* history = nullptr;
    QLabel* sourceNoteLabel = nullptr;
    QTimer* sourceNoteTimer = nullptr;
    // The format's data-type table: the rows of a source.
    const std::vector<DataTypeConfig>& dataTypeConfigs;
    bool contentBuilt = false;
    // True while the tab writes to its own widgets or to the model.
    bool updatingWidgets = false;
    bool storing = false;
    WheelEventFilter* wheelFilter = nullptr;

    // The highest number given to a source; numbers are not reused.
    int sourceCounter = 0;
    int shownIndex = -1;

    QBoxLayout* columns = nullptr;
    QFormLayout* parametersLayout = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* sourceSectionLabel = nullptr;
    QLabel* sourceCountLabel = nullptr;
    QPushButton* prevButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* removeAllButton = nullptr;
    QPushButton* copySourcesButton = nullptr;
    QPushButton* duplicateButton = nullptr;
    QPushButton* overviewButton = nullptr;
    QGroupBox* sourceGroupBox = nullptr;

    QLineEdit* sourceNameEdit = nullptr;
    QLabel* sourceNameLabel = nullptr;
    QSpinBox* redundancySpinBox = nullptr;
    QCheckBox* alarmCheckBox = nullptr;
    QDoubleSpinBox* alarmFrequencySpinBox = nullptr;
    QDoubleSpinBox* alarmSizeSpinBox = nullptr;
    QMap<QString, DataTypeWidgets> dataTypeWidgets;
    QVector<ParameterRow> parameterRows;
    QVector<RangeNotice*> rangeNotices;
    // The row label of each parameter input: the name a rejected run gives it.
    QHash<const QWidget*, QLabel*> fieldLabels;
    QVector<InvalidField> invalidFields;
    // Names of the data-type fields: their row and column.
    QHash<const QWidget*, std::pair<QString, const char*>> rowFields;
    // The help of each field (tooltip key), shown by Shift+F1 and read as its description.
    QHash<QWidget*, std::string> fieldHelpKeys;

    QLabel* generalLabel = nullptr;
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
};
