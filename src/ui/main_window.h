#pragma once

#include "storage/help_extractor.h"
#include "core/memory_calculator.h"
#include "core/storage_format.h"
#include "ui/project_host.h"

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
class ProjectController;
class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class CalculationTab4X;
class CalculationTabBase;
class HelpLauncher;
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
class MainWindow : public QMainWindow, private ProjectHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    CalculationTab4X* getTab4X() const { return tab4X; }
    // Built when it is first shown or asked for, or right after the first frame.
    CalculationTab3X* getTab3X();
    ReportSection* getReportSection() const { return reportSection; }
    // The inputs of both formats and their last runs; the tabs edit it.
    SizingModel* getModel() const { return model; }

    // Hands a local-file URL to the desktop; returns whether that worked.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Replaces the desktop's URL handler for every later help page or report
    // folder the window opens; an empty function restores the desktop's.
    static void setUrlOpener(UrlOpener opener);

    // The window's opening size: 890 × 960 wherever that and the frame around
    // it fit the screen's available area, else as much of it as fits there.
    static QSize fittedSize(const QSize& availableArea, const QMargins& frame);
    // Shrinks a window larger than fittedSize() for the given area (it stays
    // resizable); a window that did not fit is moved to the area's corner so
    // its button bar shows.
    void fitToArea(const QRect& availableArea);
    // On by default; off keeps 890 × 960 on any screen (the help site's
    // pictures show the window as designed, whatever screen renders them).
    void setScreenFitting(bool enabled);
    // Opens a project file (command line, a drop, the recent list): asks about
    // unsaved changes first; a refused file changes nothing. Returns whether it opened.
    bool openProjectFile(const QString& path);
    // The project commands; created on first use.
    ProjectController* projectController();

    // "ru" or "en": the language last chosen with the language button, else Russian.
    static QString rememberedLanguage();
    // Shows the window in that language ("ru" or "en"); another code is ignored.
    void showLanguage(const QString& code);
    // The language shown now, "ru" or "en".
    static QString shownLanguage();

public slots:
    // Prints the shown format's last run, while its inputs still hold.
    void onGenerateDetailedReport();
    void onCalculateButtonClicked();
    void onHelpButtonClicked();
    void onSettingsButtonClicked();
    void onLanguageButtonClicked();
    // Opens the plan, built on first use, for the shown format.
    void onPlanButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // A language switch: the window's own texts; each widget renews its own.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TestMainWindow;

    void setupProjectActions();
    // Undo and redo of the inputs, named after their steps.
    void setupHistoryActions();
    void updateHistoryActions();
    void retranslateProjectActions();
    void onNewProject();
    void onOpenProject();
    void onSaveProject();
    void onSaveProjectAs();
    void showProjectMenu();
    // Tab runs from the tab bar through the shown tab to the results and the button bar.
    void updateTabOrder();
    // The window's own accessible names, in the current language.
    void updateAccessibleNames();
    // What the project commands use of the window (see ProjectHost).
    QWidget* projectParent() override { return this; }
    void applyStoredSettings() override;
    void commitInputs() override;
    // Kept for a tab not built yet.
    int shownSourcePosition(StorageFormat format) const override;
    void showSourceAt(StorageFormat format, int position) override;
    void showFormat(StorageFormat format) override;
    void clearResults() override;
    void showProjectTitle(const QString& title, bool modified) override;
    QStringList invalidFieldNames() const override;
    // An open project file owns the run settings (else the store does).
    bool projectOwnsSettings() const;
    // The results area's tooltip says when the project's settings are not the program's.
    void showSettingsOwner();

    // One button of the bar and the shortcut that presses it.
    struct BarButton {
        QPushButton* button;
        std::string tooltipKey;
        QShortcut* shortcut;
    };

    void switchLanguage();
    void setupUI();
    // A dismissible note at the window's top (a settings file set aside at this start).
    void showStartNotice(const QString& text);
    void createButtonBar(QHBoxLayout* layout);
    QPushButton* createButton(const QString& objectName, const QString& iconName);
    // Tooltips with their shortcuts and the accessible texts, in the current language.
    void updateBarTexts();
    void fitToScreen();
    void followScreen();
    void loadQtCatalogue(bool russian);
    void initializeSettings();
    // The panel shows the current tab's last run and whether it still holds.
    void showCurrentRun();
    // The report button prints the shown run only while its inputs still hold.
    void updateReportButton();
    // The plan needs at least one successful run.
    void updatePlanButton();
    // The format's tab, built if it is not yet.
    CalculationTabBase* tabOf(StorageFormat format);
    // Builds the 3X tab in place of its empty page, in the current language.
    void ensureTab3X();
    void onTabChanged();
    std::optional<StorageFormat> currentFormat() const override;
    QString getFileName(const QString& version) const;

    QTabWidget* tabWidget = nullptr;
    CalculationTab4X* tab4X = nullptr;
    CalculationTab3X* tab3X = nullptr;
    // The 3X tab's page until the tab is built, and the source it is to show.
    QWidget* tab3XPlaceholder = nullptr;
    int pendingShownSource3X = 1;
    ReportSection* reportSection = nullptr;
    QPushButton* btnCalculate = nullptr;
    QPushButton* btnGenerateReport = nullptr;
    QPushButton* btnHelp = nullptr;
    HelpLauncher* helpLauncher = nullptr;
    QPushButton* btnSettings = nullptr;
    QPushButton* btnChangeLanguage = nullptr;
    std::vector<BarButton> barButtons;
    bool fitsScreen = true;
    // The size fitToArea() gave the window last; another one is the user's.
    QSize fittedSize_;
    QMetaObject::Connection screenAreaWatch;
    // Why the report button is disabled; empty while it is enabled.
    QString reportUnavailableReason;
    QPushButton* btnPlan = nullptr;
    PlanView* planView = nullptr;
    QPushButton* btnProject = nullptr;
    QAction* actNewProject = nullptr;
    QAction* actOpenProject = nullptr;
    QAction* actSaveProject = nullptr;
    QAction* actSaveProjectAs = nullptr;
    QAction* actQuit = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    ProjectController* projectController_ = nullptr;
    SizingModel* model = nullptr;
    QTranslator translator;
    // Qt's own texts (standard buttons, file dialogs) while the interface is Russian.
    QTranslator qtTranslator;
    std::shared_ptr<SettingsManager> settingsManager;
};
