#pragma once

#include "help_extractor.h"
#include "memory_calculator.h"
#include "report_generator.h"
#include "storage_format.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMap>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CalculationTab3X;
class CalculationTab4X;
class CalculationTabBase;
class PlanView;
class QHBoxLayout;
class QPushButton;
class QShortcut;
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
    CalculationTab3X* getTab3X() const { return tab3X; }
    ReportSection* getReportSection() const { return reportSection; }
    // The inputs of both formats and their last runs; the tabs edit it.
    SizingModel* getModel() const { return model; }

    // Hands a local-file URL to the desktop; returns whether that worked.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Replaces the desktop's URL handler for every later help page or report
    // folder the window opens; an empty function restores the desktop's.
    static void setUrlOpener(UrlOpener opener);

    // The window's fixed size: 890 × 960 wherever that and the frame around
    // it fit the screen's available area, else as much of it as fits there.
    static QSize fittedSize(const QSize& availableArea, const QMargins& frame);
    // Applies fittedSize() for the given area; a window that did not fit is
    // moved to the area's corner so its button bar shows.
    void fitToArea(const QRect& availableArea);
    // On by default; off keeps 890 × 960 on any screen (the help site's
    // pictures show the window as designed, whatever screen renders them).
    void setScreenFitting(bool enabled);

public slots:
    void onCalculation(const std::vector<MemoryResult>& results);
    void onDetailedCalculation(const CalculationReport& report);
    void onGenerateDetailedReport(const CalculationReport& report);
    void onCalculateButtonClicked();
    void onHelpButtonClicked();
    void onSettingsButtonClicked();
    void onLanguageButtonClicked();
    // Opens the plan, built on first use, for the shown format.
    void onPlanButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    friend class TestMainWindow;

    // One button of the bar and the shortcut that presses it.
    struct BarButton {
        QPushButton* button;
        std::string tooltipKey;
        QShortcut* shortcut;
    };

    void setupUI();
    void createButtonBar(QHBoxLayout* layout);
    QPushButton* createButton(const QString& objectName, const QString& iconName);
    // Tooltips with their shortcuts and the accessible texts, in the current language.
    void updateBarTexts();
    void fitToScreen();
    void followScreen();
    void loadQtCatalogue(bool russian);
    void retranslateUI();
    void initializeSettings();
    void applyBaseRecordSizes(CalculationTabBase* tab, const QMap<QString, double>& sizes);
    // The panel shows the current tab's last run and whether it still holds.
    void showCurrentRun();
    // The report button prints the shown run only while its inputs still hold.
    void updateReportButton();
    // The plan needs at least one successful run.
    void updatePlanButton();
    CalculationTabBase* tabOf(StorageFormat format) const;
    std::optional<StorageFormat> currentFormat() const;
    QString getFileName(const QString& version) const;

    QTabWidget* tabWidget = nullptr;
    CalculationTab4X* tab4X = nullptr;
    CalculationTab3X* tab3X = nullptr;
    ReportSection* reportSection = nullptr;
    QPushButton* btnCalculate = nullptr;
    QPushButton* btnGenerateReport = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnSettings = nullptr;
    QPushButton* btnChangeLanguage = nullptr;
    std::vector<BarButton> barButtons;
    bool fitsScreen = true;
    QMetaObject::Connection screenAreaWatch;
    // Why the report button is disabled; empty while it is enabled.
    QString reportUnavailableReason;
    QPushButton* btnPlan = nullptr;
    PlanView* planView = nullptr;
    ReportGenerator reportGenerator;
    SizingModel* model = nullptr;
    QTranslator translator;
    // Qt's own texts (standard buttons, file dialogs) while the interface is Russian.
    QTranslator qtTranslator;
    std::shared_ptr<SettingsManager> settingsManager;
};
