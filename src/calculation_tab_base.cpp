/*
 * Runs an input tab: it keeps a list of sources, shows one of them at a time in a single set of
 * widgets, and starts the calculation. An edit travels from the widgets into sourceList, from
 * there through currentInputs() into the SizingModel, and a run reads it from the model. A change
 * made elsewhere comes back through inputsChanged and refills the widgets. Two flags,
 * updatingWidgets and committing, keep these two directions from triggering each other. A subclass
 * sets its data type table and then calls setupBaseUI() from its own constructor.
 */
#include "calculation_tab_base.h"

#include "settings_manager.h"
#include "sizing_model.h"
#include "tooltips_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

// Every text that is set when a widget is built and again on a language switch.
const char* const kSourceTitleText = QT_TRANSLATE_NOOP("CalculationTabBase", "Источник %1");
// %1 is the position in the list and %2 the number of sources; a translation has to keep both
// markers.
const char* const kSourceCountText = QT_TRANSLATE_NOOP("CalculationTabBase", "Источник %1 из %2");
const char* const kSourceSectionText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Настройка источников данных:");
const char* const kGeneralText = QT_TRANSLATE_NOOP("CalculationTabBase", "Параметры");
const char* const kRedundancyText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Множитель резервирования (RedundancyScaleFactor):");
const char* const kDataTypeSectionText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Количество сигналов и частота записи по типам данных");
const char* const kNameHeaderText = QT_TRANSLATE_NOOP("CalculationTabBase", "Название");
const char* const kCountHeaderText = QT_TRANSLATE_NOOP("CalculationTabBase", "Количество");
const char* const kFrequencyHeaderText = QT_TRANSLATE_NOOP("CalculationTabBase", "Частота (зап/сек)");
const char* const kLengthHeaderText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Средняя длина строки,\nсимволов (UTF-8):");
const char* const kAlarmSectionText = QT_TRANSLATE_NOOP("CalculationTabBase", "История событий");
const char* const kAlarmEnableText = QT_TRANSLATE_NOOP("CalculationTabBase", "Включить историю алармов:");
const char* const kAlarmFrequencyText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Средняя частота алармов, записей/сек:");
const char* const kAlarmSizeText = QT_TRANSLATE_NOOP("CalculationTabBase", "Средний размер аларма, байт:");

// Also the width of the spacer that stands in for the missing length box in rows of other than
// string type.
constexpr int kInputWidth = 180;
constexpr int kRowLabelWidth = 150;
// Upper limit of each box made by the createSpinBox() overload without a range, such as the signal
// counts.
constexpr int kMaxSignalCount = 10000000;

// A section heading: plain text in the bold face. Rich text would render the
// same but lays out a whole text document for every size query.
QLabel* newSectionLabel(const QString& text)
{
    // Made without a parent: adding it to the form hands it to the widget that holds the layout.
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Returning true ends the event's delivery to the watched widget, so a wheel turn over an input
// does not alter its value. Other events take their normal way.
bool WheelEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        return true;
    return QObject::eventFilter(watched, event);
}

// A shared model is only borrowed, while the fallback model is a child of this tab and is deleted
// with it. No widgets are built here, because virtual calls from this constructor would not reach
// the subclass.
CalculationTabBase::CalculationTabBase(std::shared_ptr<SettingsManager> settings, QWidget* parent,
                                       SizingModel* sharedModel)
    : QWidget(parent)
    , settingsManager(std::move(settings))
    , model(sharedModel ? sharedModel : new SizingModel(this))
    , wheelFilter(new WheelEventFilter(this))
{
    // The tab's own commit also makes the model report a change. Without the committing test the
    // widgets would be reloaded in the middle of the edit that caused it.
    connect(model, &SizingModel::inputsChanged, this, [this](StorageFormat changed) {
        if (changed == format() && !committing)
            showModelInputs();
    });
}

CalculationTabBase::~CalculationTabBase() = default;

// ---------------------------------------------------------------------------
// Frame and source list

void CalculationTabBase::setupBaseUI()
{
    auto* mainLayout = new QVBoxLayout(this);

    titleLabel = new QLabel(QString(), this);
    titleLabel->setStyleSheet("font-weight: bold; font-size: 16px; margin: 5px;");
    mainLayout->addWidget(titleLabel);

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    auto* content = new QWidget(scrollArea);
    auto* form = new QFormLayout(content);
    form->setVerticalSpacing(7);
    form->setHorizontalSpacing(30);

    // Handed over while still empty: the scroll area measures its widget at
    // once, and the rows are measured again with their style when shown.
    scrollArea->setWidget(content);
    // The subclass fills the form here and creates the widgets that loading and saving a source
    // work on.
    setupUI(form);

    // Keeps the rows at the top when the tab is taller than its content.
    form->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    mainLayout->addWidget(scrollArea, 1);

    // Comes last because it loads the first source into the widgets and commits them, so the rows
    // must exist by now. It also leaves the list with one source, a minimum the remove methods
    // keep.
    addSourceGroup();
    updateButtonsState();
}

void CalculationTabBase::setupSourceNavigationUI(QFormLayout* layout)
{
    sourceSectionLabel = newSectionLabel(tr(kSourceSectionText));
    layout->addRow(sourceSectionLabel);

    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(10);

    // Shows 0 of 0 only until the first source is loaded and updateSourceDisplay() writes the real
    // numbers.
    sourceCountLabel = new QLabel(tr(kSourceCountText).arg(0).arg(0));
    sourceCountLabel->setAlignment(Qt::AlignLeft);
    sourceCountLabel->setStyleSheet("font-weight: bold; margin-top: 10px");
    navigation->addWidget(sourceCountLabel);

    setupAndRegisterButton(prevButton, navigation, "prev", "btnPreviousSource",
                           ":/resources/icons/left_arrow.png", 20);
    setupAndRegisterButton(nextButton, navigation, "next", "btnNextSource",
                           ":/resources/icons/right_arrow.png", 20);
    setupAndRegisterButton(addButton, navigation, "add", "btnAddSource", ":/resources/icons/add.png", 16);
    // Both remove buttons share one object name: the style sheet addresses them together.
    setupAndRegisterButton(removeButton, navigation, "delete", "btnRemoveSource",
                           ":/resources/icons/delete.png", 16);
    setupAndRegisterButton(removeAllButton, navigation, "delete", "btnRemoveSources",
                           ":/resources/icons/delete_all.png", 24);

    connect(prevButton, &QPushButton::clicked, this, &CalculationTabBase::showPreviousSource);
    connect(nextButton, &QPushButton::clicked, this, &CalculationTabBase::showNextSource);
    connect(addButton, &QPushButton::clicked, this, &CalculationTabBase::addSourceGroup);
    connect(removeButton, &QPushButton::clicked, this, &CalculationTabBase::removeSourceGroup);
    connect(removeAllButton, &QPushButton::clicked, this, &CalculationTabBase::removeAllSources);

    layout->addRow(navigation);
}

// Builds one group box that serves every source: switching sources changes the values in these
// widgets, not the widgets. The order of the calls is the order of the rows.
void CalculationTabBase::createSourceUI(QFormLayout* layout)
{
    createSourceGroupBox(layout);
    // Works only after createSourceGroupBox() has given the box its form layout.
    auto* groupLayout = qobject_cast<QFormLayout*>(sourceGroupBox->layout());
    setupRedundancySection(groupLayout);
    setupDataTypeHeaders(groupLayout);
    setupDataTypeRows(groupLayout);
    setupAlarmSection(groupLayout);
}

void CalculationTabBase::createSourceGroupBox(QFormLayout* layout)
{
    sourceGroupBox = new QGroupBox(tr(kSourceTitleText).arg(1));
    layout->addRow(sourceGroupBox);
    auto* groupLayout = new QFormLayout(sourceGroupBox);
    groupLayout->setHorizontalSpacing(20);
    groupLayout->setVerticalSpacing(7);
}

QPushButton* CalculationTabBase::createNavigationButton(const QString& objectName, const QString& toolTip,
                                                        const QString& iconPath, int iconSize)
{
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setIcon(QIcon(iconPath));
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

// The button comes in as a reference to the member pointer, which is filled here. Without a layout
// the new button gets no parent, and the caller has to place it.
void CalculationTabBase::setupAndRegisterButton(QPushButton*& button, QHBoxLayout* layout,
                                                const QString& objectName, const std::string& tooltipKey,
                                                const QString& iconPath, int iconSize)
{
    const QString toolTip = TooltipsManager::getTooltip(tooltipKey);
    button = createNavigationButton(objectName, toolTip, iconPath, iconSize);
    TooltipsManager::registerTooltipWidget(button, tooltipKey);
    if (layout)
        layout->addWidget(button);
}

void CalculationTabBase::addSourceGroup()
{
    if (sourceList.size() >= maxSources)
        return;

    // Stores the shown source before the widgets are refilled for the new one; with an empty list
    // it does nothing.
    saveCurrentSourceData();

    // Numbers are not reused after a removal: with sources 1, 2 and 3, removing 2 and adding one
    // gives number 4. Only removeAllSources() and showModelInputs() set the counter anew.
    ++sourceCounter;
    sourceList.append(SourceInputs::withDefaults(format(), sourceCounter));
    loadSourceData(sourceList.size() - 1);
    commitInputs();
}

void CalculationTabBase::removeSourceGroup()
{
    // The last remaining source cannot be removed.
    if (sourceList.size() <= 1 || currentSourceIndex < 0 || currentSourceIndex >= sourceList.size())
        return;

    // The shown source goes with its unsaved edits; nothing is stored first.
    sourceList.removeAt(currentSourceIndex);
    // The next source moves into the freed position, or the new last one is shown: removing index
    // 2 of three sources loads index 1, removing index 0 loads index 0 again.
    loadSourceData(qMin(currentSourceIndex, sourceList.size() - 1));
    // Must follow the load. commitInputs() first saves the widgets into the current source, and
    // before the load they would still hold the removed source's values and overwrite its
    // neighbour.
    commitInputs();
}

void CalculationTabBase::removeAllSources()
{
    QMessageBox box(this);
    box.setWindowTitle(tr("Подтверждение удаления"));
    box.setText(tr("Вы уверены, что хотите удалить все источники, кроме первого?"));
    box.setIcon(QMessageBox::Question);
    QPushButton* yesButton = box.addButton(tr("Да"), QMessageBox::YesRole);
    QPushButton* noButton = box.addButton(tr("Нет"), QMessageBox::NoRole);
    // Escape and closing the box count as the "no" answer, so only an explicit "yes" removes
    // anything.
    box.setEscapeButton(noButton);
    box.exec();

    if (box.clickedButton() != yesButton)
        return;

    while (sourceList.size() > 1)
        sourceList.removeLast();
    // Numbering starts over: the kept source becomes number 1 even if it was, say, number 3, and
    // the next one added gets 2.
    sourceCounter = 1;
    sourceList.first().number = 1;
    loadSourceData(0);
    commitInputs();
}

void CalculationTabBase::showNextSource()
{
    if (currentSourceIndex >= sourceList.size() - 1)
        return;
    // The widgets are about to be refilled, so their values go back to the source they belong to.
    // Nothing is committed, since switching the view changes no input.
    saveCurrentSourceData();
    loadSourceData(currentSourceIndex + 1);
}

void CalculationTabBase::showPreviousSource()
{
    if (currentSourceIndex <= 0)
        return;
    saveCurrentSourceData();
    loadSourceData(currentSourceIndex - 1);
}

// Copies one stored source into the widgets and makes it the current one. It does not save the
// source shown before; a caller that wants to keep its edits calls saveCurrentSourceData() first.
void CalculationTabBase::loadSourceData(int index)
{
    // A wrong index leaves the shown source and the widgets as they are.
    if (index < 0 || index >= sourceList.size()) {
        qWarning() << "Попытка загрузить несуществующий источник с индексом:" << index;
        return;
    }

    currentSourceIndex = index;
    const SourceData& source = sourceList.at(index);
    // The old value is restored instead of plain false, because showModelInputs() calls this with
    // the flag already set and still needs it afterwards.
    const bool wasUpdating = updatingWidgets;
    updatingWidgets = true;

    if (sourceGroupBox)
        sourceGroupBox->setTitle(tr(kSourceTitleText).arg(source.number));
    if (redundancySpinBox)
        redundancySpinBox->setValue(source.redundancy);

    for (const DataTypeConfig& config : dataTypeConfigs) {
        // A type missing from the source falls back to the default values. The boxes clamp to
        // their range, so a stored frequency of 0 shows as 1.0.
        const DataTypeWidgetsData values = source.dataTypes.value(config.key, DataTypeWidgetsData{});
        const DataTypeWidgets widgets = dataTypeWidgets.value(config.key);
        if (widgets.countSpinBox)
            widgets.countSpinBox->setValue(values.count);
        if (widgets.frequencySpinBox)
            widgets.frequencySpinBox->setValue(values.frequency);
        if (config.isString && widgets.lengthSpinBox)
            widgets.lengthSpinBox->setValue(values.stringLength);
    }

    if (alarmCheckBox)
        alarmCheckBox->setChecked(source.alarmsEnabled);
    if (alarmFrequencySpinBox) {
        alarmFrequencySpinBox->setValue(source.alarmFrequency);
        // Set directly as well, since the check box emits toggled() only when its state really
        // changes.
        alarmFrequencySpinBox->setEnabled(source.alarmsEnabled);
    }
    if (alarmSizeSpinBox) {
        alarmSizeSpinBox->setValue(source.alarmSize);
        alarmSizeSpinBox->setEnabled(source.alarmsEnabled);
    }
    updatingWidgets = wasUpdating;

    updateSourceDisplay();
    updateButtonsState();
}

// The reverse of loadSourceData(): copies the widgets into the current source in the list. Nothing
// reaches the model from here; that is the work of commitInputs().
void CalculationTabBase::saveCurrentSourceData()
{
    if (currentSourceIndex < 0 || currentSourceIndex >= sourceList.size())
        return;

    SourceData& source = sourceList[currentSourceIndex];
    if (redundancySpinBox)
        source.redundancy = redundancySpinBox->value();

    for (const DataTypeConfig& config : dataTypeConfigs) {
        const DataTypeWidgets widgets = dataTypeWidgets.value(config.key);
        // operator[] adds an entry for a missing key, so after a save the source holds every data
        // type of the table.
        DataTypeWidgetsData& values = source.dataTypes[config.key];
        if (widgets.countSpinBox)
            values.count = widgets.countSpinBox->value();
        if (widgets.frequencySpinBox)
            values.frequency = widgets.frequencySpinBox->value();
        // Types other than strings store a length of 0.
        values.stringLength = (config.isString && widgets.lengthSpinBox) ? widgets.lengthSpinBox->value() : 0;
    }

    // Kept while alarm history is off, so that switching it on brings them
    // back; the calculation itself uses 0 for them then.
    source.alarmsEnabled = alarmCheckBox && alarmCheckBox->isChecked();
    if (alarmFrequencySpinBox)
        source.alarmFrequency = alarmFrequencySpinBox->value();
    if (alarmSizeSpinBox)
        source.alarmSize = alarmSizeSpinBox->value();
}

// Collects what the tab stands for at this moment. The sources come from sourceList, not from the
// widgets, so unsaved edits are missing unless saveCurrentSourceData() has run.
FormatInputs CalculationTabBase::currentInputs() const
{
    // Starts from the model's copy, so a field this tab does not set keeps its value.
    FormatInputs inputs = model->inputs(format());
    inputs.format = format();
    inputs.sources = sourceList;
    writeDatabaseInputs(inputs);
    inputs.settings.coefString = coefString;
    // Without a settings manager both sizes stay as the model has them.
    if (settingsManager) {
        inputs.settings.keySectionSize = settingsManager->getKeySectionSize();
        inputs.settings.avgItemIdSize = settingsManager->getAvgItemIdSize();
    }
    // Emptied first, so that a key no longer in the type table does not linger from an earlier
    // commit.
    inputs.settings.recordSizes.clear();
    for (const DataTypeConfig& config : dataTypeConfigs)
        inputs.settings.recordSizes.insert(config.key, config.recordSize);
    return inputs;
}

void CalculationTabBase::commitInputs()
{
    // Tells the inputsChanged handler and onInputEdited() that the change comes from this tab.
    committing = true;
    // Has to come before currentInputs(), which reads the list: a count just changed from 5 to 6
    // would otherwise reach the model as 5.
    saveCurrentSourceData();
    model->setInputs(currentInputs());
    committing = false;
}

// Receives every value change of the inputs. It ignores those made while a source is being loaded
// or a commit is running, and those before the first source exists; only what remains counts as an
// edit and is committed.
void CalculationTabBase::onInputEdited()
{
    if (updatingWidgets || committing || currentSourceIndex < 0)
        return;
    commitInputs();
}

void CalculationTabBase::showModelInputs()
{
    const FormatInputs& inputs = model->inputs(format());
    // An empty list is not taken over, which keeps the rule that the tab has at least one source.
    if (inputs.sources.isEmpty())
        return;
    const bool wasUpdating = updatingWidgets;
    // Covers the database fields and the source alike: a signal from the first changed box would
    // otherwise commit a mixture of old and new values.
    updatingWidgets = true;
    sourceList = inputs.sources;
    // Set to the highest number in use, so the next source gets a fresh one: sources 1 and 4 make
    // it 5.
    sourceCounter = 0;
    for (const SourceData& source : qAsConst(sourceList))
        sourceCounter = qMax(sourceCounter, source.number);
    showDatabaseInputs(inputs);
    // Keeps the shown position where possible. Index 4 with only two sources becomes 1, and -1
    // becomes 0.
    loadSourceData(qBound(0, currentSourceIndex, sourceList.size() - 1));
    updatingWidgets = wasUpdating;
}

// Shows the position, not the source's number. With sources numbered 1 and 3, the second reads as
// 2 of 2 here while its group box is titled with 3.
void CalculationTabBase::updateSourceDisplay()
{
    if (sourceCountLabel)
        sourceCountLabel->setText(tr(kSourceCountText).arg(currentSourceIndex + 1).arg(sourceList.size()));
}

void CalculationTabBase::updateNavigationButtons()
{
    if (prevButton)
        prevButton->setEnabled(currentSourceIndex > 0);
    if (nextButton)
        nextButton->setEnabled(currentSourceIndex < sourceList.size() - 1);
}

void CalculationTabBase::updateButtonsState()
{
    updateNavigationButtons();
    // The remove buttons are off for a single source, matching the check in removeSourceGroup().
    const bool several = sourceList.size() > 1;
    if (removeButton)
        removeButton->setEnabled(several);
    if (removeAllButton)
        removeAllButton->setEnabled(several);
    if (addButton)
        addButton->setEnabled(sourceList.size() < maxSources);
}

// Sets the texts of the shared widgets again in the current language and leaves the values alone.
// A subclass calls it after translating its own labels.
void CalculationTabBase::retranslateUI()
{
    if (generalLabel)
        generalLabel->setText(tr(kGeneralText));
    if (sourceSectionLabel)
        sourceSectionLabel->setText(tr(kSourceSectionText));
    // The title contains the source's number, so it can be rebuilt only while the index points at
    // a source.
    if (sourceGroupBox && currentSourceIndex >= 0 && currentSourceIndex < sourceList.size())
        sourceGroupBox->setTitle(tr(kSourceTitleText).arg(sourceList.at(currentSourceIndex).number));

    const std::pair<QLabel*, const char*> labels[] = {
        {redundancyLabel, kRedundancyText},         {dataTypeSectionLabel, kDataTypeSectionText},
        {alarmSectionLabel, kAlarmSectionText},     {alarmEnableLabel, kAlarmEnableText},
        {alarmFrequencyLabel, kAlarmFrequencyText}, {alarmSizeLabel, kAlarmSizeText},
        {nameHeaderLabel, kNameHeaderText},         {countHeaderLabel, kCountHeaderText},
        {frequencyHeaderLabel, kFrequencyHeaderText}, {lengthHeaderLabel, kLengthHeaderText},
    };
    for (const auto& [label, text] : labels) {
        if (label)
            label->setText(tr(text));
    }

    updateSourceDisplay();
}

// Hands out the table itself, not a copy. A changed record size enters the inputs with the next
// commit, whereas changed default counts or frequencies have no effect on rows already built.
std::vector<CalculationTabBase::DataTypeConfig>& CalculationTabBase::getDataTypeConfig()
{
    return dataTypeConfigs;
}

// Only stores the value; it reaches the model with the next commitInputs().
void CalculationTabBase::setCoefString(int coefString)
{
    this->coefString = coefString;
}

int CalculationTabBase::getCoefString() const
{
    return coefString;
}

// Fallback for formats without a per-record overhead; the 4X tab returns the bytes of its chosen
// interval instead.
int CalculationTabBase::getServiceOverhead() const
{
    return 0;
}

double CalculationTabBase::getStorageTimeWithoutCompression() const
{
    return 0.0;
}

// Fallback size in bytes. The 3X tab returns 25 instead, and the 4X tab adds its service overhead
// to 9.
double CalculationTabBase::getDefaultRecordSize() const
{
    return 9.0;
}

// Picks the calculator by format. performCalculation() passes the result to the model, so a
// subclass can supply its own by overriding this.
const MemoryCalculator* CalculationTabBase::getCalculator() const
{
    return &SizingCalculation::calculator(format());
}

// ---------------------------------------------------------------------------
// Rows of the source group box

void CalculationTabBase::configureInput(QAbstractSpinBox* spinBox, const QString& suffix)
{
    // QAbstractSpinBox has neither a suffix nor a valueChanged signal, so the concrete type has to
    // be found first. Callers set range and value before this call, and the start value therefore
    // triggers no edit.
    if (auto* intBox = qobject_cast<QSpinBox*>(spinBox)) {
        intBox->setSuffix(suffix);
        connect(intBox, qOverload<int>(&QSpinBox::valueChanged), this, &CalculationTabBase::onInputEdited);
    } else if (auto* doubleBox = qobject_cast<QDoubleSpinBox*>(spinBox)) {
        doubleBox->setSuffix(suffix);
        connect(doubleBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &CalculationTabBase::onInputEdited);
    }
    // Focus comes by click or Tab but not by the wheel; the filter on the next line stops the
    // wheel from changing the value.
    spinBox->setFocusPolicy(Qt::StrongFocus);
    spinBox->installEventFilter(wheelFilter);
    spinBox->setContextMenuPolicy(Qt::NoContextMenu);
    spinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spinBox->setFixedWidth(kInputWidth);
}

QSpinBox* CalculationTabBase::createSpinBox(int value, int min, int max, const QString& suffix)
{
    auto* spinBox = new QSpinBox;
    // Range before value: a new QSpinBox ends at 99, so a start value of 1000 would be cut to 99.
    spinBox->setRange(min, max);
    spinBox->setValue(value);
    configureInput(spinBox, suffix);
    return spinBox;
}

QSpinBox* CalculationTabBase::createSpinBox(int value, const QString& suffix)
{
    return createSpinBox(value, 0, kMaxSignalCount, suffix);
}

QDoubleSpinBox* CalculationTabBase::createDoubleSpinBox(double value, double min, double max, int decimals,
                                                        const QString& suffix)
{
    auto* spinBox = new QDoubleSpinBox;
    // Decimals first: setRange and setValue round to the current number of decimals.
    spinBox->setDecimals(decimals);
    spinBox->setRange(min, max);
    spinBox->setValue(value);
    configureInput(spinBox, suffix);
    return spinBox;
}

void CalculationTabBase::addGeneralLabel(QFormLayout* layout)
{
    generalLabel = newSectionLabel(tr(kGeneralText));
    layout->addRow(generalLabel);
}

void CalculationTabBase::setupRedundancySection(QFormLayout* layout)
{
    redundancySpinBox = createSpinBox(1, 1, 10, QString());
    redundancySpinBox->setObjectName(QStringLiteral("redundancy"));
    redundancyLabel = new QLabel(tr(kRedundancyText));
    TooltipsManager::addParameterWithHelp(layout, redundancyLabel, redundancySpinBox, "redundancyScaleFactor");
    // The subclass decides whether the multiplier can be edited: 3X enables the box, 4X disables
    // it.
    setEnabledRedundancy(redundancySpinBox);
}

void CalculationTabBase::setupDataTypeHeaders(QFormLayout* layout)
{
    dataTypeSectionLabel = newSectionLabel(tr(kDataTypeSectionText));
    layout->addRow(dataTypeSectionLabel);

    auto* headers = new QHBoxLayout;
    // The header texts go in untranslated, because addHeaderWithTooltip() calls tr() itself. The
    // returned labels are kept for retranslateUI().
    nameHeaderLabel = addHeaderWithTooltip(headers, kNameHeaderText, "dataTypeNameColumn", 150);
    headers->addItem(new QSpacerItem(20, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    countHeaderLabel = addHeaderWithTooltip(headers, kCountHeaderText, "dataTypeCountColumn", 150);
    headers->addItem(new QSpacerItem(50, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    frequencyHeaderLabel = addHeaderWithTooltip(headers, kFrequencyHeaderText, "dataTypeFrequencyColumn", 200);
    lengthHeaderLabel = addHeaderWithTooltip(headers, kLengthHeaderText, "dataTypeAvgLengthColumn", 200);
    headers->addStretch(1);
    layout->addRow(headers);
}

// Adds one row for each entry of the type table, in table order, so the table has to be complete
// before the form is built.
void CalculationTabBase::setupDataTypeRows(QFormLayout* layout)
{
    for (const DataTypeConfig& config : dataTypeConfigs) {
        auto* row = new QHBoxLayout;
        row->setSpacing(20);

        // Type labels are table texts and stay untranslated.
        auto* label = new QLabel(config.label);
        label->setFixedWidth(kRowLabelWidth);
        row->addWidget(label);

        DataTypeWidgets widgets;
        widgets.countSpinBox = createSpinBox(config.defaultCount, QString());
        widgets.frequencySpinBox = createDoubleSpinBox(config.defaultFrequency, 1.0, 1000.0, 2, QString());
        widgets.countSpinBox->setObjectName(QStringLiteral("count_") + config.key);
        widgets.frequencySpinBox->setObjectName(QStringLiteral("frequency_") + config.key);
        row->addWidget(widgets.countSpinBox);
        row->addWidget(widgets.frequencySpinBox);
        if (config.isString) {
            widgets.lengthSpinBox = createSpinBox(config.defaultLength, config.minLength, config.maxLength, QString());
            widgets.lengthSpinBox->setObjectName(QStringLiteral("length_") + config.key);
            row->addWidget(widgets.lengthSpinBox);
        } else {
            // Keeps the columns aligned with the string row.
            row->addItem(new QSpacerItem(kInputWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
        }
        row->addStretch(1);

        // Stored under the same key as the values in SourceData::dataTypes; loading and saving a
        // source match the two by it.
        dataTypeWidgets.insert(config.key, widgets);
        layout->addRow(row);
    }
}

void CalculationTabBase::setupAlarmSection(QFormLayout* layout)
{
    alarmSectionLabel = newSectionLabel(tr(kAlarmSectionText));
    layout->addRow(alarmSectionLabel);

    alarmCheckBox = new QCheckBox;
    alarmCheckBox->setObjectName(QStringLiteral("alarmsEnabled"));
    alarmEnableLabel = new QLabel(tr(kAlarmEnableText));
    TooltipsManager::addParameterWithHelp(layout, alarmEnableLabel, alarmCheckBox, "alarmHistoryEnabled");

    alarmFrequencySpinBox = createDoubleSpinBox(1.0, 1.0, 10000.0, 2, QString());
    alarmFrequencySpinBox->setObjectName(QStringLiteral("alarmFrequency"));
    alarmFrequencyLabel = new QLabel(tr(kAlarmFrequencyText));
    // Matches the check box, which starts unchecked.
    alarmFrequencySpinBox->setEnabled(false);
    TooltipsManager::addParameterWithHelp(layout, alarmFrequencyLabel, alarmFrequencySpinBox, "avgAlarmFrequency");

    alarmSizeSpinBox = createDoubleSpinBox(100.0, 1.0, 10000.0, 2, QString());
    alarmSizeSpinBox->setObjectName(QStringLiteral("alarmSize"));
    alarmSizeLabel = new QLabel(tr(kAlarmSizeText));
    alarmSizeSpinBox->setEnabled(false);
    TooltipsManager::addParameterWithHelp(layout, alarmSizeLabel, alarmSizeSpinBox, "avgAlarmSize");

    // Also runs when loadSourceData() changes the check box; updatingWidgets is set then, so
    // onInputEdited() returns without a commit.
    connect(alarmCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (alarmFrequencySpinBox)
            alarmFrequencySpinBox->setEnabled(checked);
        if (alarmSizeSpinBox)
            alarmSizeSpinBox->setEnabled(checked);
        onInputEdited();
    });
}

// Puts the label inside a wrapper with its help icon but returns the bare label, whose text a
// language switch has to replace.
QLabel* CalculationTabBase::addHeaderWithTooltip(QHBoxLayout* layout, const char* text,
                                                 const std::string& tooltipKey, int width)
{
    auto* label = new QLabel(tr(text));
    layout->addWidget(TooltipsManager::createHeaderWithHelpIcon(label, tooltipKey, width));
    return label;
}

// ---------------------------------------------------------------------------
// Named steps of a run, each one call of the calculation on the shown inputs

std::pair<CalculationTabBase::SourceMetrics, std::vector<DataTypeInfo>>
CalculationTabBase::calculateSourceMetricsAndReportData(const SourceData& source) const
{
    // Uses the given source, which need not be the shown one, together with the tab's current
    // settings.
    return SizingCalculation::sourceMetrics(currentInputs(), source);
}

CalculationTabBase::SourceMetrics CalculationTabBase::calculateSourceMetrics(const SourceData& source) const
{
    return calculateSourceMetricsAndReportData(source).first;
}

SourceConfig CalculationTabBase::createSourceConfig(const SourceMetrics& metrics, const SourceData& source) const
{
    return SizingCalculation::sourceConfig(currentInputs(), source, metrics);
}

// Derived from the collected inputs; the 4X tab overrides this and reads its widgets directly.
DatabaseConfig CalculationTabBase::createDatabaseConfig() const
{
    return SizingCalculation::databaseConfig(currentInputs());
}

DatabaseConfig CalculationTabBase::getDatabaseConfig() const
{
    return createDatabaseConfig();
}

// ---------------------------------------------------------------------------
// Calculation run

void CalculationTabBase::performCalculation()
{
    // Both tabs log under the 3X tab's name: log watchers and the tests
    // match these lines as they always read.
    try {
        // Brings the model up to date first. A new coefString or record size does not commit by
        // itself, so without this the run could use the old one.
        commitInputs();
        // A copy: a listener may start another run, which replaces the model's.
        const CalculationReport report = model->calculate(format(), getCalculator()).report;
        // The plain results go out before the full report, so a listener to both signals sees them
        // in this order.
        emit calculationPerformed(report.results);
        emit detailedCalculationPerformed(report);
    } catch (const std::invalid_argument& e) {
        // This handler has to stay ahead of the one for std::exception, its base class, or input
        // errors would be shown as unexpected ones.
        qCritical().noquote() << "Ошибка валидации в CalculationTab3X::performCalculation():" << e.what();
        QMessageBox::critical(this, tr("Ошибка валидации"), QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        qCritical().noquote() << "Непредвиденная ошибка в CalculationTab3X::performCalculation():" << e.what();
        QMessageBox::critical(this, tr("Ошибка"),
                              tr("Произошла непредвиденная ошибка: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        // Something not derived from std::exception was thrown, so there is no message text to
        // pass on.
        qCritical() << "Неизвестная ошибка в CalculationTab3X::performCalculation().";
        QMessageBox::critical(this, tr("Ошибка"), tr("Произошла неизвестная ошибка."));
    }
}
