#pragma once

#include "help_extractor.h"
#include "memory_calculator.h"
#include "report_generator.h"
#include "storage_format.h"

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CalculationTab3X;
class CalculationTab4X;
class CalculationTabBase;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QUrl;
class ReportSection;
class SettingsManager;
class SizingModel;

// The single window: one input tab per database format, the results panel
// and the button bar, the language switch, and the glue that carries a
// calculation from a tab to the panel and a finished report to a PDF file.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    CalculationTab4X* getTab4X() const { return tab4X; }
    // The 3X tab is built when it is first shown or asked for.
    CalculationTab3X* getTab3X();
    ReportSection* getReportSection() const { return reportSection; }
    // The inputs of both formats and their last runs; the tabs edit it.
    SizingModel* getModel() const { return model; }

    // Hands a local-file URL to the desktop; returns whether that worked.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Replaces the desktop's URL handler for every later help page or report
    // folder the window opens; an empty function restores the desktop's.
    static void setUrlOpener(UrlOpener opener);

public slots:
    void onCalculation(const std::vector<MemoryResult>& results);
    void onDetailedCalculation(const CalculationReport& report);
    void onGenerateDetailedReport(const CalculationReport& report);
    void onCalculateButtonClicked();
    void onHelpButtonClicked();
    void onSettingsButtonClicked();
    void onLanguageButtonClicked();

private:
    friend class TestMainWindow;

    void setupUI();
    QPushButton* createButton(const QString& objectName, const QString& iconName);
    void createAndAddButton(QHBoxLayout* layout, QPushButton*& button, const QString& objectName,
                            const QString& iconName, const std::function<void()>& handler);
    void retranslateUI();
    void initializeSettings();
    void applyBaseRecordSizes(CalculationTabBase* tab, const QMap<QString, double>& sizes);
    // The report button prints the shown run only while its inputs still hold.
    void updateReportButton();
    CalculationTabBase* tabOf(StorageFormat format);
    // Builds the 3X tab in place of its empty page, in the current language.
    void ensureTab3X();
    QString getFileName(const QString& version) const;

    QTabWidget* tabWidget = nullptr;
    CalculationTab4X* tab4X = nullptr;
    CalculationTab3X* tab3X = nullptr;
    QWidget* tab3XPlaceholder = nullptr;
    ReportSection* reportSection = nullptr;
    QPushButton* btnCalculate = nullptr;
    QPushButton* btnGenerateReport = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnSettings = nullptr;
    QPushButton* btnChangeLanguage = nullptr;
    ReportGenerator reportGenerator;
    SizingModel* model = nullptr;
    // The format whose run the results panel shows.
    std::optional<StorageFormat> shownFormat;
    QTranslator translator;
    std::shared_ptr<SettingsManager> settingsManager;
};
