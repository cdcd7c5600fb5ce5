#include "main_window.h"

#include "calculation_tab_3x.h"
#include "calculation_tab_4x.h"
#include "report_section.h"
#include "settings_manager.h"
#include "tooltips_manager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSize>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

void extractDocsIfNeeded()
{
}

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

    tab4X = new CalculationTab4X(settingsManager, tabWidget);
    tabWidget->addTab(tab4X, tr("4X Формат"));
    connect(tab4X, &CalculationTabBase::calculationPerformed, this, &MainWindow::onCalculation);
    connect(tab4X, &CalculationTabBase::detailedCalculationPerformed, this, &MainWindow::onDetailedCalculation);

    tab3X = new CalculationTab3X(settingsManager, tabWidget);
    tabWidget->addTab(tab3X, tr("3X Формат"));
    connect(tab3X, &CalculationTabBase::calculationPerformed, this, &MainWindow::onCalculation);
    connect(tab3X, &CalculationTabBase::detailedCalculationPerformed, this, &MainWindow::onDetailedCalculation);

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
    button->setText(QString());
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
    connect(button, &QPushButton::clicked, this, [handler]() { handler(); });
    layout->addWidget(button);
}

void MainWindow::onCalculation(const std::vector<MemoryResult>& results)
{
    auto* tab = qobject_cast<CalculationTabBase*>(sender());
    if (!tab)
        return;
    const QString formatLabel = tab == tab4X ? QStringLiteral("4X") : QStringLiteral("3X");
    reportSection->displayResults(results, formatLabel);
    btnGenerateReport->setEnabled(true);
}

void MainWindow::onDetailedCalculation(const CalculationReport& report)
{
    lastReport = std::make_unique<CalculationReport>(report);
    reportSection->displayDetailedResults(report);
}

void MainWindow::onGenerateDetailedReport(const CalculationReport& report)
{
    Q_UNUSED(report)
}

void MainWindow::onCalculateButtonClicked()
{
    auto* tab = qobject_cast<CalculationTabBase*>(tabWidget->currentWidget());
    if (!tab)
        return;
    // Read afresh: the settings dialog may have changed it since the last run.
    const int coefString = tabWidget->currentIndex() == 0 ? settingsManager->getCoefString4x()
                                                          : settingsManager->getCoefString3x();
    tab->setCoefString(coefString);
    tab->performCalculation();
}

void MainWindow::onHelpButtonClicked()
{
}

void MainWindow::onSettingsButtonClicked()
{
}

void MainWindow::onLanguageButtonClicked()
{
    static bool isEnglish = false;

    const QString code = isEnglish ? QStringLiteral("ru") : QStringLiteral("en");
    QCoreApplication::removeTranslator(&translator);
    // Only the English catalogue exists: switching to Russian leaves no
    // translator installed, so the Russian source texts show.
    if (translator.load(QStringLiteral(":/resources/translations/memory_calculator_") + code + QStringLiteral(".qm")))
        QCoreApplication::installTranslator(&translator);

    if (lastReport)
        reportSection->displayDetailedResults(*lastReport);
    retranslateUI();
    TooltipsManager::retranslateAllTooltipWidgets();

    isEnglish = !isEnglish;
}

void MainWindow::retranslateUI()
{
    tab3X->retranslateUI();
    tab4X->retranslateUI();
    tabWidget->setTabText(0, tr("4X Формат"));
    tabWidget->setTabText(1, tr("3X Формат"));
    reportSection->retranslateUI();
    btnChangeLanguage->setText(tr("ENG"));
}

void MainWindow::initializeSettings()
{
    settingsManager->initializeDefaults();
    settingsManager->setDefaultBases4X(tab4X->getDataTypeConfig());
    settingsManager->setDefaultBases3X(tab3X->getDataTypeConfig());
    applyBaseRecordSizes(tab4X, settingsManager->getBases4X());
    applyBaseRecordSizes(tab3X, settingsManager->getBases3X());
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
