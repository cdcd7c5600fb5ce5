#include "main_window.h"

#include "calculation_tab_3x.h"
#include "calculation_tab_4x.h"
#include "data_type_table.h"
#include "report_section.h"
#include "settings_dialog.h"
#include "settings_manager.h"
#include "sizing_model.h"
#include "tooltips_manager.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSize>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Shows the busy cursor for as long as it lives, also on an early return.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

std::function<bool(const QUrl&)>& urlOpener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

bool openUrl(const QUrl& url)
{
    const auto& opener = urlOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , settingsManager(std::make_shared<SettingsManager>())
{
    settingsManager->initializeReportPath();
    setupUI();
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" ") + QStringLiteral("1.0.0.0"));
    setFixedSize(890, 960);
    setWindowIcon(QIcon(QStringLiteral(":/resources/icons/logo.png")));
    initializeSettings();
}

MainWindow::~MainWindow()
{
    // Take the English catalogue out while every widget still exists; the
    // language-change event it causes then reaches a complete window.
    QCoreApplication::removeTranslator(&translator);
}

void MainWindow::setupUI()
{
    auto* centralWidget = new QWidget(this);
    auto* mainLayout = new QVBoxLayout(centralWidget);
    setCentralWidget(centralWidget);

    tabWidget = new QTabWidget(centralWidget);
    model = new SizingModel(this);
    connect(model, &SizingModel::inputsChanged, this, &MainWindow::updateReportButton);
    connect(model, &SizingModel::runFinished, this, &MainWindow::updateReportButton);
    connect(model, &SizingModel::runFailed, this, &MainWindow::updateReportButton);
    connect(model, &SizingModel::runsCleared, this, &MainWindow::updateReportButton);

    tab4X = new CalculationTab4X(settingsManager, tabWidget, model);
    tabWidget->addTab(tab4X, tr("4X Формат"));
    connect(tab4X, &CalculationTabBase::calculationPerformed, this, &MainWindow::onCalculation);
    connect(tab4X, &CalculationTabBase::detailedCalculationPerformed, this, &MainWindow::onDetailedCalculation);

    // The first frame shows the 4X tab; the 3X tab's rows are built when it is
    // first shown, which takes a quarter of the start-up work off.
    tab3XPlaceholder = new QWidget(tabWidget);
    tabWidget->addTab(tab3XPlaceholder, tr("3X Формат"));
    connect(tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        if (tab3XPlaceholder && tabWidget->widget(index) == tab3XPlaceholder)
            ensureTab3X();
    });

    mainLayout->addWidget(tabWidget);

    reportSection = new ReportSection();
    connect(reportSection, &ReportSection::generateDetailedReportRequested, this,
            &MainWindow::onGenerateDetailedReport);

    auto* bottomLayout = new QHBoxLayout();
    bottomLayout->setContentsMargins(0, 0, 20, 0);
    bottomLayout->setSpacing(10);
    bottomLayout->setAlignment(Qt::AlignRight);
    bottomLayout->addWidget(reportSection);

    createAndAddButton(bottomLayout, btnCalculate, QStringLiteral("btnCalculate"), QStringLiteral("calc"),
                       [this]() { onCalculateButtonClicked(); });
    createAndAddButton(bottomLayout, btnGenerateReport, QStringLiteral("btnGenerateReport"), QStringLiteral("report"),
                       [this]() { reportSection->onGenerateDetailedReport(); });
    // There is nothing to report before the first calculation.
    btnGenerateReport->setEnabled(false);
    createAndAddButton(bottomLayout, btnSettings, QStringLiteral("btnSettings"), QStringLiteral("settings"),
                       [this]() { onSettingsButtonClicked(); });

    btnChangeLanguage = new QPushButton(tr("ENG"), this);
    btnChangeLanguage->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    btnChangeLanguage->setObjectName(QStringLiteral("btnChangeLanguage"));
    btnChangeLanguage->setToolTip(TooltipsManager::getTooltip("btnChangeLanguage"));
    TooltipsManager::registerTooltipWidget(btnChangeLanguage, "btnChangeLanguage");
    connect(btnChangeLanguage, &QPushButton::clicked, this, &MainWindow::onLanguageButtonClicked);
    bottomLayout->addWidget(btnChangeLanguage);

    createAndAddButton(bottomLayout, btnHelp, QStringLiteral("btnHelp"), QStringLiteral("reference"),
                       [this]() { onHelpButtonClicked(); });

    auto* bottomContainer = new QWidget(centralWidget);
    auto* containerLayout = new QVBoxLayout(bottomContainer);
    containerLayout->setContentsMargins(10, 0, 0, 0);
    containerLayout->addLayout(bottomLayout);
    mainLayout->addWidget(bottomContainer);
    mainLayout->setSpacing(0);
}

QPushButton* MainWindow::createButton(const QString& objectName, const QString& iconName)
{
    const QIcon normalIcon(QStringLiteral(":/resources/icons/") + iconName + QStringLiteral(".png"));
    const QIcon pressedIcon(QStringLiteral(":/resources/icons/") + iconName + QStringLiteral("_pressed.png"));
    const std::string tooltipKey = objectName.toStdString();

    auto* button = new QPushButton(this);
    button->setToolTip(TooltipsManager::getTooltip(tooltipKey));
    button->setIcon(normalIcon);
    button->setIconSize(QSize(24, 24));
    button->setObjectName(objectName);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    TooltipsManager::registerTooltipWidget(button, tooltipKey);

    connect(button, &QPushButton::pressed, button, [button, pressedIcon]() { button->setIcon(pressedIcon); });
    connect(button, &QPushButton::released, button, [button, normalIcon]() { button->setIcon(normalIcon); });
    return button;
}

void MainWindow::createAndAddButton(QHBoxLayout* layout, QPushButton*& button, const QString& objectName,
                                    const QString& iconName, const std::function<void()>& handler)
{
    button = createButton(objectName, iconName);
    connect(button, &QPushButton::clicked, this, handler);
    layout->addWidget(button);
}

void MainWindow::onCalculation(const std::vector<MemoryResult>& results)
{
    auto* tab = qobject_cast<CalculationTabBase*>(sender());
    if (!tab)
        return;
    shownFormat = tab->format();
    reportSection->displayResults(results, storageFormatName(tab->format()));
    updateReportButton();
}

void MainWindow::onDetailedCalculation(const CalculationReport& report)
{
    const auto format = storageFormatFromName(QString::fromStdString(report.version));
    const CalculationRun* run = format ? model->lastRun(*format) : nullptr;
    reportSection->displayDetailedResults(run ? run->report : report);
}

void MainWindow::updateReportButton()
{
    if (!btnGenerateReport)
        return; // the tabs fill the model before the button bar exists
    btnGenerateReport->setEnabled(shownFormat && model->lastRun(*shownFormat) && !model->isOutdated(*shownFormat));
}

CalculationTabBase* MainWindow::tabOf(StorageFormat format)
{
    if (format == StorageFormat::Format4X)
        return tab4X;
    return getTab3X();
}

CalculationTab3X* MainWindow::getTab3X()
{
    ensureTab3X();
    return tab3X;
}

void MainWindow::ensureTab3X()
{
    if (tab3X)
        return;
    tab3X = new CalculationTab3X(settingsManager, nullptr, model);
    connect(tab3X, &CalculationTabBase::calculationPerformed, this, &MainWindow::onCalculation);
    connect(tab3X, &CalculationTabBase::detailedCalculationPerformed, this, &MainWindow::onDetailedCalculation);
    applyBaseRecordSizes(tab3X, settingsManager->getBases3X());
    tab3X->commitInputs();

    // Swapped while the placeholder may be the shown page; nothing is painted in between.
    const int index = tabWidget->indexOf(tab3XPlaceholder);
    const bool wasCurrent = tabWidget->currentIndex() == index;
    QWidget* placeholder = tab3XPlaceholder;
    tab3XPlaceholder = nullptr;
    const bool blocked = tabWidget->blockSignals(true);
    tabWidget->insertTab(index, tab3X, tabWidget->tabText(index));
    tabWidget->removeTab(index + 1);
    if (wasCurrent)
        tabWidget->setCurrentIndex(index);
    tabWidget->blockSignals(blocked);
    placeholder->deleteLater();
}

void MainWindow::onGenerateDetailedReport(const CalculationReport& report)
{
    // A throw-away store reads the same shared settings cache as the window's,
    // so it sees a folder the dialog or another instance set just now.
    const QString folder = SettingsManager().getReportsFullPath();
    // Without a folder the name alone would land in the file system root;
    // an empty path lets the generator report the failure its usual way.
    const QString filePath =
        folder.isEmpty() ? QString() : folder + getFileName(QString::fromStdString(report.version));

    // The run of the report's own format prints the inputs it used; edited
    // or rejected inputs since then would contradict its figures.
    const auto format = storageFormatFromName(QString::fromStdString(report.version));
    const CalculationRun* run = format ? model->lastRun(*format) : nullptr;
    if (!run || model->isOutdated(*format)) {
        qWarning().noquote() << "Отчёт не создан: расчёт устарел или отсутствует";
        return;
    }

    {
        const BusyCursor busy;
        if (!reportGenerator.generatePDF(*run, filePath))
            return;
    }

    QMessageBox box(this);
    box.setWindowTitle(tr("Успех"));
    box.setText(tr("Отчет успешно сохранен в:\n%1").arg(filePath));
    box.setIcon(QMessageBox::Information);
    box.addButton(tr("Ок"), QMessageBox::NoRole);
    QPushButton* openFolderButton = box.addButton(tr("Открыть каталог"), QMessageBox::ActionRole);

    // Equal widths, so that the longer caption does not make a lopsided pair.
    int widestText = 0;
    for (const QAbstractButton* button : box.buttons())
        widestText = qMax(widestText, QFontMetrics(button->font()).boundingRect(button->text()).width());
    for (QAbstractButton* button : box.buttons())
        button->setMinimumWidth(widestText + 20);

    box.exec();
    if (box.clickedButton() == openFolderButton)
        openUrl(QUrl::fromLocalFile(folder));
}

void MainWindow::onCalculateButtonClicked()
{
    auto* tab = qobject_cast<CalculationTabBase*>(tabWidget->currentWidget());
    if (!tab)
        return;
    // Read afresh: the settings dialog may have changed it since the last run.
    tab->setCoefString(settingsManager->runSettings(tab->format()).coefString);
    tab->performCalculation();
}

void MainWindow::onHelpButtonClicked()
{
    // An empty page (a copy cut short) counts as missing: the browser would show nothing.
    const HelpExtractor::StartPage start = HelpExtractor::startPage();
    const QString page = start.path;
    if (!start.usable) {
        QMessageBox::warning(this, tr("Ошибка"), tr("Файл справки не найден по пути: ") + page);
        return;
    }
    if (!openUrl(QUrl::fromLocalFile(page)))
        QMessageBox::critical(this, tr("Ошибка"), tr("Не удалось открыть файл справки в браузере."));
}

void MainWindow::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void MainWindow::onSettingsButtonClicked()
{
    // Runs modally inside its constructor; a confirmed save writes the store
    // and both tabs' type tables in place, so nothing is left to do here.
    SettingsDialog dialog(settingsManager, tab4X->getDataTypeConfig(), getTab3X()->getDataTypeConfig(), this);
    // Changed settings make the last runs outdated.
    tab4X->commitInputs();
    tab3X->commitInputs();
}

void MainWindow::onLanguageButtonClicked()
{
    // Process-wide, not per window: the application has one installed catalogue.
    static bool isEnglish = false;

    const QString code = isEnglish ? QStringLiteral("ru") : QStringLiteral("en");
    QCoreApplication::removeTranslator(&translator);
    // Only the English catalogue exists: switching to Russian leaves no
    // translator installed, so the Russian source texts show.
    if (translator.load(QStringLiteral(":/resources/translations/memory_calculator_") + code + QStringLiteral(".qm")))
        QCoreApplication::installTranslator(&translator);

    if (shownFormat && model->lastRun(*shownFormat))
        reportSection->displayDetailedResults(model->lastRun(*shownFormat)->report);
    retranslateUI();
    TooltipsManager::retranslateAllTooltipWidgets();

    isEnglish = !isEnglish;
}

void MainWindow::retranslateUI()
{
    // A 3X tab built later comes up in the language of that moment.
    if (tab3X)
        tab3X->retranslateUI();
    tab4X->retranslateUI();
    tabWidget->setTabText(tabWidget->indexOf(tab4X), tr("4X Формат"));
    tabWidget->setTabText(tabWidget->indexOf(tab3X ? tab3X : tab3XPlaceholder), tr("3X Формат"));
    reportSection->retranslateUI();
    btnChangeLanguage->setText(tr("ENG"));
}

void MainWindow::initializeSettings()
{
    settingsManager->initializeDefaults();
    settingsManager->setDefaultBases4X(tab4X->getDataTypeConfig());
    // The table itself: the 3X tab is not built yet.
    settingsManager->setDefaultBases3X(kDataTypeConfigs3X);
    applyBaseRecordSizes(tab4X, settingsManager->getBases4X());
    tab4X->commitInputs();
}

void MainWindow::applyBaseRecordSizes(CalculationTabBase* tab, const QMap<QString, double>& sizes)
{
    if (!tab)
        return;
    for (CalculationTabBase::DataTypeConfig& config : tab->getDataTypeConfig()) {
        const auto stored = sizes.constFind(config.key);
        if (stored != sizes.constEnd())
            config.recordSize = stored.value();
    }
}

QString MainWindow::getFileName(const QString& version) const
{
    const QString timestamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_HH_mm"));
    return QStringLiteral("/LumetraCalcReport_%1_%2.pdf").arg(version, timestamp);
}
