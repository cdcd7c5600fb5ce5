/*
 * Builds the settings window, fills its fields from the settings store or from an open project,
 * and writes back what the user confirms. The spin boxes are the only copy of the values being
 * edited: each format has a map from row key to spin box, and showing, reading, resetting and
 * saving all go through these maps. The constructor builds the widgets and then takes a snapshot
 * of what they show, which a save compares with the current values to find the changes. Project
 * mode is switched on after construction; it refills the format tabs, retakes the snapshot and
 * sends only the reports folder to the store on save.
 */
#include "ui/settings_dialog.h"

#include "core/data_type_table.h"
#include "core/settings_table.h"
#include "storage/report_file_guard.h"
#include "storage/settings_manager.h"
#include "ui/tabs/calculation_tab_base.h"
#include "ui/widgets/range_spin_box.h"
#include "ui/widgets/tooltips_manager.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcSettingsDialog, "lumetra.settings.dialog")

constexpr int kDialogWidth = 450;
constexpr int kDialogHeight = 520;
constexpr int kRowLabelWidth = 220;
constexpr int kSpinBoxWidth = 120;
constexpr int kHeaderWidth = 400;
constexpr int kBrowseIconSize = 20;
constexpr int kReportsFormSpacing = 10;


// Row key of the coefficient in both format maps and the object name of its spin box, so the two
// tabs each hold a field with this name. It is not a store key: trackSpinBoxes maps it to the
// setting of the right format.
const QString kCoefKey = QStringLiteral("coef");
// This text and the next one serve as map key, object name, tooltip key and, after "Settings/", as
// the path in the settings store. Changing one would detach the field from the value already
// stored under the old path.
const QString kKeySectionSizeKey = QStringLiteral("keySectionSize");
const QString kAvgItemIdSizeKey = QStringLiteral("avgItemIdSize");

// Record sizes are doubles in the tables and may come from a hand-edited
// settings file; only a finite value inside the range may be cast to int.
int truncatedToRange(double value, int min, int max)
{
    // NaN and both infinities give min, so even positive infinity does not become max. The limits
    // below are compared as doubles because casting a double outside the range of int is undefined
    // behaviour. With limits 1 and 100, 12.9 gives 12, 0.7 gives 1 and 1e12 gives 100.
    if (!std::isfinite(value))
        return min;
    const double truncated = std::trunc(value);
    if (truncated < min)
        return min;
    if (truncated > max)
        return max;
    return static_cast<int>(truncated);
}

bool isExistingFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isDir();
}

QString chooseFolderWithDialog(QWidget* parent, const QString& title, const QString& startFolder)
{
    // Returns an empty string on cancel. With DontResolveSymlinks a link the user picks stays the
    // path of the link, not of its target.
    return QFileDialog::getExistingDirectory(parent, title, startFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}
} // namespace

// The bottom buttons from left to right. QT_TRANSLATE_NOOP only marks a caption for translation;
// setupUI translates it with tr() when the button is made, because this table is initialized
// before any dialog exists.
const std::array<SettingsDialog::ButtonInfo, 3> SettingsDialog::buttons = {{
    {QT_TRANSLATE_NOOP("SettingsDialog", "Сохранить"), "btnOk", &SettingsDialog::onSaveButtonClicked},
    {QT_TRANSLATE_NOOP("SettingsDialog", "Отмена"), "btnCancel", &SettingsDialog::reject},
    {QT_TRANSLATE_NOOP("SettingsDialog", "Сбросить"), "btnResetSettings", &SettingsDialog::resetSettings},
}};

// The order matters: wheelFilter must exist before setupUI, since createSpinBox installs it on
// each field, and the snapshot can be taken only once the spin boxes and the path field are built
// and filled.
SettingsDialog::SettingsDialog(std::shared_ptr<SettingsManager> settings, QWidget* parent)
    : QDialog(parent)
    , wheelFilter(new WheelEventFilter(this))
    , settingsManager(std::move(settings))
{
    setWindowTitle(tr("Настройки"));
    setModal(true);

    setupUI();
    rememberShownValues();

    setFixedSize(kDialogWidth, kDialogHeight);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void SettingsDialog::setFolderChooser(FolderChooser chooser)
{
    // The chooser is shared by all dialogs and looked up at each click on the browse button. An
    // empty function is replaced here, so onBrowseClicked can call the result without checking it.
    folderChooser() = chooser ? std::move(chooser) : FolderChooser(chooseFolderWithDialog);
}

SettingsDialog::FolderChooser& SettingsDialog::folderChooser()
{
    // A local static is created on the first call, so a chooser can be set before any dialog
    // exists without depending on the order of static initialization.
    static FolderChooser chooser = chooseFolderWithDialog;
    return chooser;
}

// Fills the tabs from the store, also when a project is edited later: editProjectSettings then
// overwrites the values. The main layout ends up with three items, the tabs, a stretch and the
// button row, and editProjectSettings relies on the button row being the last.
void SettingsDialog::setupUI()
{
    auto* mainLayout = new QVBoxLayout(this);
    tabWidget = new QTabWidget(this);

    const int keySectionSize = settingsManager->getKeySectionSize();
    const int coefString4X = settingsManager->getCoefString4x();
    page4X = createFormatTab(StorageFormat::Format4X, spinBoxes4X, coefString4X, kKeySectionSizeKey,
                             tr("Размер секции ключей \n"), keySectionSize, QStringLiteral("BodySize"));
    tabWidget->addTab(page4X, tr("4X Формат"));

    const int avgItemIdSize = settingsManager->getAvgItemIdSize();
    const int coefString3X = settingsManager->getCoefString3x();
    page3X = createFormatTab(StorageFormat::Format3X, spinBoxes3X, coefString3X, kAvgItemIdSizeKey,
                             tr("Средний размер идентификатора \n(AvgItemIdSize)"), avgItemIdSize,
                             QStringLiteral("RecordSize"));
    tabWidget->addTab(page3X, tr("3X Формат"));

    tabWidget->addTab(createReportsTab(), tr("Отчеты"));
    tabWidget->tabBar()->setAccessibleName(tr("Раздел настроек"));

    mainLayout->addWidget(tabWidget);
    mainLayout->addStretch(1);

    auto* buttonLayout = new QHBoxLayout;
    for (const ButtonInfo& info : buttons) {
        auto* button = new QPushButton(tr(info.text), this);
        button->setToolTip(TooltipsManager::getTooltip(info.tooltipKey));
        const auto action = info.action;
        // The member pointer is captured by value and called on this dialog, so one loop serves
        // all the handlers in the table.
        connect(button, &QPushButton::clicked, this, [this, action]() { (this->*action)(); });
        buttonLayout->addWidget(button);
    }
    mainLayout->addLayout(buttonLayout);
}

// Creates one spin box for the coefficient, one for the size particular to the format and one per
// entry of the format's data type table, and registers each in spinBoxes. runSettingsShown later
// looks up the same keys without a null check, so a row left out here would crash there.
QWidget* SettingsDialog::createFormatTab(StorageFormat format, QMap<QString, QSpinBox*>& spinBoxes, int coefString,
                                         const QString& secondKey, const QString& secondLabel, int secondValue,
                                         const QString& sizeName)
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);

    QSpinBox* coefSpinBox = createSpinBox(kCoefKey, kMinCoefString, kMaxCoefString, coefString);
    spinBoxes.insert(kCoefKey, coefSpinBox);
    addSpinBoxRow(form, tr("Коэффициент UTF-8 для \nсигналов типа string"), coefSpinBox, "utf8Ratio");

    QSpinBox* secondSpinBox = createSpinBox(secondKey, kMinSettingSize, kMaxSettingSize, secondValue);
    spinBoxes.insert(secondKey, secondSpinBox);
    addSpinBoxRow(form, secondLabel, secondSpinBox, secondKey.toStdString());

    auto* headerLabel = new QLabel(tr("<b>%1 по каждому типу данных - байт:</b>").arg(sizeName));
    form->addRow(TooltipsManager::createHeaderWithHelpIcon(headerLabel, sizeName.toStdString(), kHeaderWidth));

    // The sizes the tabs calculate with: the stored ones over the registered defaults.
    const QMap<QString, double> stored =
        format == StorageFormat::Format4X ? settingsManager->getBases4X() : settingsManager->getBases3X();
    for (const DataTypeConfig& config : dataTypeTable(format)) {
        // A type without a stored size shows the table's recordSize.
        const double size = stored.value(config.key, config.recordSize);
        QSpinBox* spinBox = createSpinBox(config.key, kMinSettingSize, kMaxSettingSize, size);
        // Data types share the map with the coefficient and the second size, so a type key must
        // differ from both of those or it would replace their entry.
        spinBoxes.insert(config.key, spinBox);
        // "BodySize, string, байт": the type's label alone would repeat in both format tabs.
        QString typeLabel = config.label;
        typeLabel.remove(QLatin1Char(':'));
        // The empty tooltip key leaves out the help button in each type row; the field still gets
        // the help of the header above through the last argument.
        addSpinBoxRow(form, config.label, spinBox, std::string(), tr("%1, %2, байт").arg(sizeName, typeLabel),
                      sizeName.toStdString());
    }
    return page;
}

// The widgets are created without a parent; they become children of the page when their row joins
// the form, and the page itself is taken over by the tab widget.
QWidget* SettingsDialog::createReportsTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setSpacing(kReportsFormSpacing);

    auto* label = new QLabel(tr("Путь сохранения \nотчетов:"));

    reportPathEdit = new QLineEdit;
    reportPathEdit->setObjectName(QStringLiteral("reportPath"));
    reportPathEdit->setAccessibleName(tr("Путь сохранения отчетов"));
    label->setBuddy(reportPathEdit);
    // Only the browse button and the reset may change the folder.
    reportPathEdit->setEnabled(false);
    setReportPath(settingsManager->getReportsSavePath());

    auto* browseButton = new QPushButton;
    browseButton->setObjectName(QStringLiteral("cnangePath"));
    browseButton->setIcon(QIcon(QStringLiteral(":/resources/icons/change.png")));
    browseButton->setIconSize(QSize(kBrowseIconSize, kBrowseIconSize));
    browseButton->setToolTip(TooltipsManager::getTooltip("btnBrowseButton"));
    // Icon only: a screen reader names it by its tooltip.
    browseButton->setAccessibleName(TooltipsManager::plainText(browseButton->toolTip()));
    browseButton->setAccessibleDescription(browseButton->toolTip());
    // Enter in a field should reach the save button, not open a folder chooser.
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &SettingsDialog::onBrowseClicked);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(reportPathEdit);
    row->addWidget(browseButton);
    form->addRow(row);
    return page;
}

void SettingsDialog::addSpinBoxRow(QFormLayout* form, const QString& text, QSpinBox* spinBox,
                                   const std::string& tooltipKey, const QString& accessibleName,
                                   const std::string& helpKey)
{
    auto* label = new QLabel(text);
    label->setFixedWidth(kRowLabelWidth);
    label->setBuddy(spinBox);
    // Labels carry line breaks for the narrow column; simplified() turns each run of whitespace
    // into one space, so "Путь \nотчетов:" would become "Путь отчетов:" and then lose its colon. A
    // name passed by the caller is used without this folding.
    QString name = accessibleName.isEmpty() ? text.simplified() : accessibleName;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    spinBox->setAccessibleName(name);
    TooltipsManager::setFieldHelp(spinBox, helpKey.empty() ? tooltipKey : helpKey);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(spinBox);
    // The dialog is rebuilt in the current language each time it opens, so
    // these buttons need no entry in the tooltip registry.
    if (!tooltipKey.empty())
        row->addWidget(TooltipsManager::createHelpButton(tooltipKey));
    row->addStretch();
    form->addRow(row);
}

QSpinBox* SettingsDialog::createSpinBox(const QString& rowKey, int min, int max, double value)
{
    // Typed text it cannot take stays, marked; the range is set at construction.
    auto* spinBox = new RangeSpinBox(InputRange{double(min), double(max), 0});
    spinBox->setObjectName(rowKey);
    // The fraction is dropped for display: a stored 12.7 is shown as 12 when the range allows it.
    // The snapshot is taken from the field, so an untouched 12 does not count as a change and the
    // stored 12.7 survives a save.
    spinBox->showValue(truncatedToRange(value, min, max));
    spinBox->setContextMenuPolicy(Qt::NoContextMenu);
    // StrongFocus takes focus by Tab and by click but not by the wheel, so scrolling over a field
    // does not move the focus into it.
    spinBox->setFocusPolicy(Qt::StrongFocus);
    spinBox->installEventFilter(wheelFilter);
    spinBox->setFixedWidth(kSpinBoxWidth);
    return spinBox;
}

// The path field is written only through here, which keeps its tooltip equal to its text; a path
// too long for the field can be read there.
void SettingsDialog::setReportPath(const QString& path)
{
    reportPathEdit->setText(path);
    reportPathEdit->setToolTip(path);
}

// Meant to be called once per dialog: a second call would add another panel and connect the fields
// again.
void SettingsDialog::editProjectSettings(const RunSettingsByFormat& settings, const QString& projectName)
{
    editsProject_ = true;
    projectName_ = projectName;
    // Kept because runSettingsShown starts from it, so the values these tabs do not show go back
    // to the project unchanged.
    projectSettings_ = settings;
    showRunSettings(spinBoxes4X, StorageFormat::Format4X, settings[storageFormatIndex(StorageFormat::Format4X)]);
    showRunSettings(spinBoxes3X, StorageFormat::Format3X, settings[storageFormatIndex(StorageFormat::Format3X)]);
    // The constructor's snapshot holds the store's values, and trackSpinBoxes only appends;
    // without the clear each field would be tracked twice, once against a value that is no longer
    // the one first shown.
    shownValues.clear();
    rememberShownValues();

    // Above the button row, only while a project's settings are edited.
    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    projectNote = new QLabel(panel);
    projectNote->setObjectName(QStringLiteral("projectSettingsNote"));
    projectNote->setWordWrap(true);
    panelLayout->addWidget(projectNote);
    btnMakeDefaults = new QPushButton(tr("Сделать настройками по умолчанию"), panel);
    btnMakeDefaults->setObjectName(QStringLiteral("btnMakeDefaults"));
    btnMakeDefaults->setToolTip(TooltipsManager::getTooltip("btnMakeDefaults"));
    btnMakeDefaults->setAutoDefault(false);
    connect(btnMakeDefaults, &QPushButton::clicked, this, &SettingsDialog::makeDefaults);
    panelLayout->addWidget(btnMakeDefaults, 0, Qt::AlignRight);
    if (auto* mainLayout = qobject_cast<QVBoxLayout*>(layout()))
        mainLayout->insertWidget(mainLayout->count() - 1, panel);

    // Connected only now, after the fields are filled and the note and button exist, because
    // updateProjectMarks uses both without a null check. Later changes from typing or from a reset
    // reach the marks through this signal.
    for (QSpinBox* spinBox : spinBoxes4X.values() + spinBoxes3X.values())
        connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &SettingsDialog::updateProjectMarks);
    // No signal has reached the marks yet, so the first title and note have to be set by hand.
    updateProjectMarks();
}

// Puts one format's settings into its fields, cut to whole numbers and to each field's range. A
// record size missing from the settings falls back to the table's recordSize, and a key without a
// field is skipped.
void SettingsDialog::showRunSettings(QMap<QString, QSpinBox*>& spinBoxes, StorageFormat format,
                                     const RunSettings& settings)
{
    const auto show = [](QSpinBox* spinBox, double value) {
        if (spinBox)
            spinBox->setValue(truncatedToRange(value, spinBox->minimum(), spinBox->maximum()));
    };
    show(spinBoxes.value(kCoefKey), settings.coefString);
    if (format == StorageFormat::Format4X)
        show(spinBoxes.value(kKeySectionSizeKey), settings.keySectionSize);
    else
        show(spinBoxes.value(kAvgItemIdSizeKey), settings.avgItemIdSize);
    for (const DataTypeConfig& config : dataTypeTable(format))
        show(spinBoxes.value(config.key), settings.recordSizes.value(config.key, config.recordSize));
}

// Reads one format's fields back into run settings. The numbers are those the fields show: a
// project size of 12.7 shown as 12 comes back as 12 even if nobody touched it.
RunSettings SettingsDialog::runSettingsShown(const QMap<QString, QSpinBox*>& spinBoxes, StorageFormat format) const
{
    // Starts from what the dialog was given: the other format's size is not shown here.
    RunSettings settings = editsProject_ ? projectSettings_[storageFormatIndex(format)]
                                         : settingsManager->runSettings(format);
    settings.coefString = spinBoxes.value(kCoefKey)->value();
    if (format == StorageFormat::Format4X)
        settings.keySectionSize = spinBoxes.value(kKeySectionSizeKey)->value();
    else
        settings.avgItemIdSize = spinBoxes.value(kAvgItemIdSizeKey)->value();
    for (const DataTypeConfig& config : dataTypeTable(format))
        settings.recordSizes[config.key] = spinBoxes.value(config.key)->value();
    return settings;
}

RunSettingsByFormat SettingsDialog::shownSettings() const
{
    RunSettingsByFormat settings;
    settings[storageFormatIndex(StorageFormat::Format4X)] = runSettingsShown(spinBoxes4X, StorageFormat::Format4X);
    settings[storageFormatIndex(StorageFormat::Format3X)] = runSettingsShown(spinBoxes3X, StorageFormat::Format3X);
    return settings;
}

// Compares the shown values of both formats with the store, not with what the project held on
// opening. It runs on each field change and after makeDefaults, and does nothing without a project
// because the note and button exist only then.
void SettingsDialog::updateProjectMarks()
{
    if (!editsProject_)
        return;
    const RunSettingsByFormat shown = shownSettings();
    bool differ = false;
    for (StorageFormat format : kStorageFormats) {
        if (!sameRunSettings(format, shown[storageFormatIndex(format)], settingsManager->runSettings(format)))
            differ = true;
    }
    setWindowTitle(differ ? tr("Настройки проекта «%1» — отличаются от настроек программы").arg(projectName_)
                          : tr("Настройки проекта «%1»").arg(projectName_));
    projectNote->setText(differ ? tr("Здесь настройки открытого проекта; они отличаются от настроек программы, "
                                     "с которыми начинаются новые проекты.")
                                : tr("Здесь настройки открытого проекта; они совпадают с настройками программы."));
    // With nothing different there is nothing to copy into the store.
    btnMakeDefaults->setEnabled(differ);
}

void SettingsDialog::makeDefaults()
{
    // Every value the format tabs show, whether edited here or not: they become the program's.
    QMap<QString, QVariant> changes;
    // Takes the whole snapshot list but the current values, so unlike changedValues it does not
    // skip untouched fields. The reports folder is not in this list and stays as it was stored.
    for (const ShownValue& value : shownValues)
        changes.insert(value.storeKey, value.spinBox->value());
    QString reason;
    // On failure the user sees the reason and the marks stay as they were, so the button can be
    // pressed again.
    if (!settingsManager->storeChanges(changes, &reason)) {
        QMessageBox box(QMessageBox::Critical, tr("Ошибка сохранения настроек"),
                        tr("Не удалось сохранить настройки в файл:\n%1").arg(SettingsManager::settingsFilePath()),
                        QMessageBox::Ok, this);
        box.setInformativeText(tr("Причина: %1.").arg(reason));
        box.exec();
        return;
    }
    // Storing changes no field, so no signal fires; the comparison must be repeated here for the
    // title, the note and the button to follow the new store values.
    updateProjectMarks();
}

// Takes the snapshot that changedValues compares with. It must run after the fields are filled and
// before the user can edit them, or an edit would pass for the original value.
void SettingsDialog::rememberShownValues()
{
    trackSpinBoxes(spinBoxes4X, StorageFormat::Format4X, kKeySectionSizeKey);
    trackSpinBoxes(spinBoxes3X, StorageFormat::Format3X, kAvgItemIdSizeKey);
    shownReportPath = reportPathEdit->text();
}

void SettingsDialog::trackSpinBoxes(const QMap<QString, QSpinBox*>& spinBoxes, StorageFormat format,
                                    const QString& secondKey)
{
    // Translates each row key into its store key. For 4X, "coef" becomes the path of that format's
    // coefficient setting, "keySectionSize" becomes "Settings/keySectionSize", and any other key
    // is taken as a data type and gets its record size key.
    for (auto it = spinBoxes.cbegin(); it != spinBoxes.cend(); ++it) {
        QString storeKey;
        if (it.key() == kCoefKey)
            storeKey = settingPath(coefStringSetting(format));
        else if (it.key() == secondKey)
            storeKey = QStringLiteral("Settings/") + secondKey;
        else
            storeKey = SettingsManager::recordSizeKey(format, it.key());
        // The value is read from the field, so it is already truncated and clamped; comparing with
        // the raw stored number would report changes nobody made.
        shownValues.append({storeKey, it.value(), it.value()->value()});
    }
}

// Compares end states, not edits: a field changed from 8 to 16 and back to 8 is not in the result.
QMap<QString, QVariant> SettingsDialog::changedValues() const
{
    QMap<QString, QVariant> changes;
    for (const ShownValue& value : shownValues) {
        if (value.spinBox->value() != value.shown)
            changes.insert(value.storeKey, value.spinBox->value());
    }
    if (reportPathEdit->text() != shownReportPath)
        changes.insert(settingPath(SettingKey::ReportsSavePath), reportPathEdit->text());
    return changes;
}

// Returns false only when the store could not be written; onSaveButtonClicked then leaves the
// dialog open. In project mode the format values are not stored here, and the caller takes them
// from shownSettings().
bool SettingsDialog::applySettings()
{
    // Values nobody touched stay as the file has them: another instance may
    // have written them since, or the dialog shows a hand-edited one clamped.
    QMap<QString, QVariant> changes = changedValues();
    // A project's settings go back to the project; the reports folder is the program's.
    if (editsProject_) {
        const QString pathKey = settingPath(SettingKey::ReportsSavePath);
        // An invalid QVariant means the folder was not changed, in which case the map stays empty.
        const QVariant path = changes.value(pathKey);
        changes.clear();
        if (path.isValid())
            changes.insert(pathKey, path);
    }
    QString reason;
    if (!settingsManager->storeChanges(changes, &reason)) {
        QMessageBox box(QMessageBox::Critical, tr("Ошибка сохранения настроек"),
                        tr("Не удалось сохранить настройки в файл:\n%1").arg(SettingsManager::settingsFilePath()),
                        QMessageBox::Ok, this);
        box.setInformativeText(tr("Причина: %1.").arg(reason));
        box.exec();
        return false;
    }
    // Runs only after the new path was stored, so a failed save creates no folders, and an
    // unchanged path is left alone.
    if (reportPathEdit->text() != shownReportPath && !reportPathEdit->text().isEmpty())
        SettingsManager::ensureReportsSubfolderExists(reportPathEdit->text());
    return true;
}

// Changes only the field; the path reaches the store with the next confirmed save. If the default
// folder is not available, the field keeps its old path and the failure goes to the log without a
// message box.
void SettingsDialog::resetPath()
{
    const QString defaultPath = SettingsManager::getDefaultReportPath();
    if (!SettingsManager::ensureReportDirectoryExists(defaultPath)) {
        qCWarning(lcSettingsDialog).noquote() << tr("Ошибка при установлении пути к ") + defaultPath;
        return;
    }
    setReportPath(defaultPath);
}

// Resets only the tab in view and only its fields, so cancelling the dialog still discards the
// reset. In project mode too, the values come from the program's built-in defaults, not from its
// stored settings or from the project.
void SettingsDialog::resetSettings()
{
    QWidget* page = tabWidget->currentWidget();
    if (page == page4X)
        resetDataFormat(spinBoxes4X, StorageFormat::Format4X, kKeySectionSizeKey);
    else if (page == page3X)
        resetDataFormat(spinBoxes3X, StorageFormat::Format3X, kAvgItemIdSizeKey);
    else
        resetPath();
}

void SettingsDialog::onBrowseClicked()
{
    const QString currentPath = reportPathEdit->text();
    // A folder that no longer exists is no use as a starting point, so the chooser then opens in
    // the home folder.
    const QString startFolder = isExistingFolder(currentPath) ? currentPath : QDir::homePath();

    const QString chosen = folderChooser()(this, tr("Выберите папку для сохранения отчетов"), startFolder);
    // Refused as every report would later be: the user learns why now.
    const QString problem = chosen.isEmpty() ? QString() : ReportFileGuard::folderProblem(chosen);
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Каталог отчетов"),
                        tr("В этот каталог нельзя сохранять отчеты:\n%1").arg(chosen), QMessageBox::Ok, this);
        box.setInformativeText(tr("Причина: %1.").arg(problem));
        box.exec();
    } else if (!chosen.isEmpty()) {
        setReportPath(chosen);
    }

    // Also after a cancel: the old folder may have vanished meanwhile.
    validatePath();
}

// Keeps the field on an existing folder where possible: if its path is empty, missing or not a
// folder, the default path takes its place through resetPath, which may itself fail and leave the
// field unchanged.
void SettingsDialog::validatePath()
{
    if (isExistingFolder(reportPathEdit->text()))
        return;
    resetPath();
}

void SettingsDialog::onSaveButtonClicked()
{
    QMessageBox confirmation(this);
    confirmation.setIcon(QMessageBox::Question);
    confirmation.setWindowTitle(tr("Подтверждение сохранения"));
    confirmation.setText(tr("Вы уверены, что хотите сохранить изменения?"));
    QPushButton* yesButton = confirmation.addButton(tr("Да"), QMessageBox::YesRole);
    confirmation.addButton(tr("Нет"), QMessageBox::NoRole);
    // Closing the box with Esc counts as "Нет", since only a click on yesButton goes on. The test
    // below calls applySettings only after that click, so nothing is written without the
    // confirmation.
    confirmation.exec();

    // A save that did not reach the file keeps the dialog and its values open.
    if (confirmation.clickedButton() != yesButton || !applySettings())
        return;
    // Ends exec() with Accepted; the fields keep their values, so the caller can still read
    // shownSettings().
    accept();
}

// Puts the defaults into the fields through setValue, so in project mode each field that really
// changes also updates the project marks. Defaults are truncated and clamped just as stored values
// are.
void SettingsDialog::resetDataFormat(QMap<QString, QSpinBox*>& spinBoxes, StorageFormat format,
                                     const QString& secondKey)
{
    if (QSpinBox* coef = spinBoxes.value(kCoefKey))
        coef->setValue(truncatedToRange(settingDefinition(coefStringSetting(format)).defaultValue, coef->minimum(),
                                        coef->maximum()));
    if (QSpinBox* second = spinBoxes.value(secondKey))
        second->setValue(truncatedToRange(settingsManager->getDefaultValue(QStringLiteral("Settings/") + secondKey),
                                          second->minimum(), second->maximum()));

    // The map also holds the coefficient and the second size; keys without an entry among the
    // default record sizes are passed over and keep the value they have.
    const QMap<QString, double> defaults = settingsManager->getDefaultBases(storageFormatName(format));
    for (auto it = spinBoxes.cbegin(); it != spinBoxes.cend(); ++it) {
        const auto found = defaults.constFind(it.key());
        if (found != defaults.cend())
            it.value()->setValue(truncatedToRange(found.value(), it.value()->minimum(), it.value()->maximum()));
    }
}
