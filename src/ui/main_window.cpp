#include "ui/main_window.h"
#include "core/version.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "core/data_type_table.h"
#include "ui/input_history.h"
#include "ui/project_controller.h"
#include "ui/widgets/report_section.h"
#include "ui/widgets/report_failure_box.h"
#include "report/report_pdf_writer.h"
#include "ui/settings_dialog.h"
#include "storage/settings_file_guard.h"
#include "storage/settings_manager.h"
#include "ui/plan/plan_view.h"
#include "core/sizing_model.h"
#include "ui/widgets/tooltips_manager.h"
#include "ui/help_browser.h"
#include "ui/help_launcher.h"
#include "ui/app_icons.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QAction>
#include <QUndoStack>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSize>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

Q_LOGGING_CATEGORY(lcWindow, "lumetra.window")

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

const QSize kPreferredWindowSize(890, 960);
// Small enough for a 1024 × 600 screen; the tab scrolls below its rows' height.
const QSize kMinimumWindowSize(640, 400);

// The language chosen last, "ru" or "en"; the command line reads it too.
const char kLanguageKey[] = "Settings/language";

// Process-wide, not per window: the application has one installed catalogue.
bool englishShown = false;

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , settingsManager(std::make_shared<SettingsManager>())
{
    settingsManager->initializeReportPath();
    setupUI();
    // Once, and only when the settings file had to be set aside at this start.
    const QString settingsNotice = SettingsFileGuard::takeStartNotice();
    if (!settingsNotice.isEmpty())
        showStartNotice(settingsNotice);
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" " LUMETRA_VERSION));
    // Resizable and maximisable; it opens at the designed size where that fits.
    setMinimumSize(kMinimumWindowSize);
    resize(kPreferredWindowSize);
    fittedSize_ = kPreferredWindowSize;
    setWindowIcon(AppIcons::windowIcon());
    setAcceptDrops(true);
    setupProjectActions();
    initializeSettings();
    // Every accepted edit recalculates its tab, so the panel always matches the inputs.
    model->setLive(true);
    loadQtCatalogue(!englishShown);
    // Built in the current language: the Qt catalogue just installed changes
    // none of the window's texts, and its event would retranslate them all again.
    QCoreApplication::removePostedEvents(this, QEvent::LanguageChange);
}

MainWindow::~MainWindow()
{
    // Take the catalogues out while every widget still exists; the
    // language-change event it causes then reaches a complete window.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::removeTranslator(&qtTranslator);
}

void MainWindow::loadQtCatalogue(bool russian)
{
    QCoreApplication::removeTranslator(&qtTranslator);
    if (!russian)
        return;
    // Optional: without Debian's Qt translations the standard buttons stay English.
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (qtTranslator.load(QStringLiteral("qtbase_ru"), folder))
        QCoreApplication::installTranslator(&qtTranslator);
}

QSize MainWindow::fittedSize(const QSize& availableArea, const QMargins& frame)
{
    const QSize room(availableArea.width() - frame.left() - frame.right(),
                     availableArea.height() - frame.top() - frame.bottom());
    return kPreferredWindowSize.boundedTo(room.expandedTo(QSize(1, 1)));
}

void MainWindow::fitToArea(const QRect& availableArea)
{
    QMargins frame;
    if (const QWindow* handle = windowHandle())
        frame = handle->frameMargins();
    // Only a window that does not fit is made smaller; one the user sized or
    // maximised keeps its size.
    if (isMaximized() || isFullScreen())
        return;
    const QSize room = fittedSize(availableArea.size(), frame);
    setMinimumSize(kMinimumWindowSize.boundedTo(room));
    // A size the program chose follows the screen; the user's own only shrinks to fit.
    const QSize size = this->size() == fittedSize_ || !fittedSize_.isValid() ? room : this->size().boundedTo(room);
    if (size != this->size())
        resize(size);
    fittedSize_ = size;
    if (!availableArea.contains(frameGeometry()))
        move(availableArea.topLeft());
}

void MainWindow::setScreenFitting(bool enabled)
{
    fitsScreen = enabled;
    if (enabled) {
        setMinimumSize(kMinimumWindowSize);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(kPreferredWindowSize);
        fittedSize_ = kPreferredWindowSize;
        fitToScreen();
    } else {
        setFixedSize(kPreferredWindowSize);
    }
}

void MainWindow::fitToScreen()
{
    const QScreen* shown = screen();
    if (fitsScreen && shown)
        fitToArea(shown->availableGeometry());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (QWindow* handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, &MainWindow::followScreen, Qt::UniqueConnection);
    followScreen();
}

void MainWindow::followScreen()
{
    // A panel added or a resolution changed later refits the window too.
    disconnect(screenAreaWatch);
    if (const QScreen* shown = screen())
        screenAreaWatch = connect(shown, &QScreen::availableGeometryChanged, this, &MainWindow::fitToScreen);
    fitToScreen();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window manager reports the frame only once the window is mapped.
    if (isVisible())
        fitToScreen();
}

void MainWindow::setupUI()
{
    auto* centralWidget = new QWidget(this);
    auto* mainLayout = new QVBoxLayout(centralWidget);
    setCentralWidget(centralWidget);

    tabWidget = new QTabWidget(centralWidget);
    model = new SizingModel(this);
    // The panel follows the model itself; the report button waits for a run that still holds.
    connect(model, &SizingModel::inputsChanged, this, &MainWindow::updateReportButton);
    connect(model, &SizingModel::runFinished, this, &MainWindow::updateReportButton);
    connect(model, &SizingModel::runFailed, this, &MainWindow::updateReportButton);
    connect(model, &SizingModel::runsCleared, this, &MainWindow::updateReportButton);
    connect(model, &SizingModel::runFinished, this, &MainWindow::updatePlanButton);
    connect(model, &SizingModel::runsCleared, this, &MainWindow::updatePlanButton);
    connect(model, &SizingModel::invalidFieldsChanged, this, &MainWindow::updateReportButton);
    connect(model, &SizingModel::invalidFieldsChanged, this, &MainWindow::updatePlanButton);

    // The first page added is shown, and so polished, at once: it is added
    // empty and filled afterwards, so its rows are polished once, with the style sheet.
    tab4X = new CalculationTab4X(tabWidget, model, CalculationTabBase::Build::Later);
    tabWidget->addTab(tab4X, tr("4X Формат"));
    tab4X->buildContent();

    // The first frame shows the 4X tab; the 3X tab's rows wait for it (see eventFilter).
    tab3XPlaceholder = new QWidget(tabWidget);
    tabWidget->addTab(tab3XPlaceholder, tr("3X Формат"));
    tabWidget->installEventFilter(this);
    // Each tab keeps its own run: the panel follows the tab shown.
    connect(tabWidget, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);

    // The tab content shrinks and scrolls on a small screen; the bar keeps its height.
    mainLayout->addWidget(tabWidget, 1);

    reportSection = new ReportSection(model);
    reportSection->showFormat(currentFormat());

    auto* bottomLayout = new QHBoxLayout();
    bottomLayout->setContentsMargins(0, 0, 20, 0);
    bottomLayout->setSpacing(10);
    bottomLayout->setAlignment(Qt::AlignRight);
    bottomLayout->addWidget(reportSection);
    createButtonBar(bottomLayout);

    auto* bottomContainer = new QWidget(centralWidget);
    bottomContainer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* containerLayout = new QVBoxLayout(bottomContainer);
    containerLayout->setContentsMargins(10, 0, 0, 0);
    containerLayout->addLayout(bottomLayout);
    mainLayout->addWidget(bottomContainer);
    mainLayout->setSpacing(0);
    updateReportButton();
    updateTabOrder();
    updateAccessibleNames();
}

void MainWindow::updateTabOrder()
{
    QList<QWidget*> stops;
    stops << tabWidget->tabBar();
    stops += tab4X->tabStops();
    if (tab3X)
        stops += tab3X->tabStops();
    stops << reportSection->findChild<QWidget*>(QStringLiteral("resultsArea"));
    for (const BarButton& entry : barButtons)
        stops << entry.button;
    // The hidden tab's fields are passed over: only one tab's stops are live at a time.
    for (int i = 1; i < stops.size(); ++i) {
        if (stops.at(i - 1) && stops.at(i))
            QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
    }
}

void MainWindow::updateAccessibleNames()
{
    tabWidget->tabBar()->setAccessibleName(tr("Формат базы данных"));
}

void MainWindow::showStartNotice(const QString& text)
{
    auto* notice = new QFrame(centralWidget());
    notice->setObjectName(QStringLiteral("startNotice"));
    notice->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(notice);
    auto* label = new QLabel(text, notice);
    label->setObjectName(QStringLiteral("startNoticeText"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label, 1);
    auto* close = new QToolButton(notice);
    close->setObjectName(QStringLiteral("btnCloseNotice"));
    close->setText(QStringLiteral("\u2715"));
    close->setToolTip(tr("Скрыть это сообщение"));
    close->setAccessibleName(close->toolTip());
    connect(close, &QToolButton::clicked, notice, &QWidget::hide);
    row->addWidget(close, 0, Qt::AlignTop);
    if (auto* layout = qobject_cast<QVBoxLayout*>(centralWidget()->layout()))
        layout->insertWidget(0, notice);
}

void MainWindow::createButtonBar(QHBoxLayout* layout)
{
    // The bar in its order: a row per button; an empty icon makes a text button.
    struct Row {
        const char* objectName; // also the tooltip key
        const char* icon;
        QKeySequence shortcut;
        QPushButton* MainWindow::*member;
        std::function<void()> handler;
    };
    const Row rows[] = {
        // Its menu's commands carry the shortcuts.
        {"btnProject", "project", QKeySequence(), &MainWindow::btnProject, [this]() { showProjectMenu(); }},
        {"btnCalculate", "calc", QKeySequence(Qt::Key_F5), &MainWindow::btnCalculate,
         [this]() { onCalculateButtonClicked(); }},
        {"btnGenerateReport", "report", QKeySequence(Qt::CTRL | Qt::Key_P), &MainWindow::btnGenerateReport,
         [this]() { onGenerateDetailedReport(); }},
        {"btnPlan", "plan", QKeySequence(Qt::CTRL | Qt::Key_G), &MainWindow::btnPlan, [this]() { onPlanButtonClicked(); }},
        {"btnSettings", "settings", QKeySequence(Qt::CTRL | Qt::Key_Comma), &MainWindow::btnSettings,
         [this]() { onSettingsButtonClicked(); }},
        {"btnChangeLanguage", "", QKeySequence(Qt::CTRL | Qt::Key_L), &MainWindow::btnChangeLanguage,
         [this]() { onLanguageButtonClicked(); }},
        {"btnHelp", "reference", QKeySequence(Qt::Key_F1), &MainWindow::btnHelp, [this]() { onHelpButtonClicked(); }},
    };
    for (const Row& row : rows) {
        QPushButton* button = createButton(QString::fromLatin1(row.objectName), QString::fromLatin1(row.icon));
        this->*row.member = button;
        connect(button, &QPushButton::clicked, this, row.handler);
        layout->addWidget(button);

        auto* shortcut = new QShortcut(row.shortcut, this);
        connect(shortcut, &QShortcut::activated, button, [button]() {
            // A field being typed in takes its text first, as leaving it would;
            // click() does nothing while the button is disabled.
            if (auto* field = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()))
                field->interpretText();
            button->click();
        });
        barButtons.push_back({button, row.objectName, shortcut});
    }
    // A click leaves the focus where it was, so the help opens on the field
    // the user was at; Tab still reaches the button.
    btnHelp->setFocusPolicy(Qt::TabFocus);
    helpLauncher = new HelpLauncher(this, []() { return englishShown ? HelpLanguage::English : HelpLanguage::Russian; });
    // Nothing to plan before the first successful run.
    btnPlan->setEnabled(false);
    btnChangeLanguage->setText(tr("ENG"));
    updateBarTexts();
}

void MainWindow::setupProjectActions()
{
    // Actions only: the menu and the commands behind them are built on first use.
    // The shortcuts are spelled out: not every platform theme binds Save As.
    auto addProjectAction = [this](QAction*& action, const char* name, const QKeySequence& key,
                                   void (MainWindow::*handler)()) {
        action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    addProjectAction(actNewProject, "actNewProject", QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::onNewProject);
    addProjectAction(actOpenProject, "actOpenProject", QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::onOpenProject);
    addProjectAction(actSaveProject, "actSaveProject", QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::onSaveProject);
    addProjectAction(actSaveProjectAs, "actSaveProjectAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                     &MainWindow::onSaveProjectAs);
    // Closing asks about unsaved changes (closeEvent), as the window's close button does.
    actQuit = new QAction(this);
    actQuit->setObjectName(QStringLiteral("actQuit"));
    actQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    actQuit->setShortcutContext(Qt::WindowShortcut);
    actQuit->setMenuRole(QAction::QuitRole);
    connect(actQuit, &QAction::triggered, this, &QWidget::close);
    addAction(actQuit);
    setupHistoryActions();
    retranslateProjectActions();
}

void MainWindow::setupHistoryActions()
{
    InputHistory* history = InputHistory::of(model);
    const auto addHistoryAction = [this](QAction*& action, const char* name, const QList<QKeySequence>& keys) {
        action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    };
    addHistoryAction(actUndo, "actUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    addHistoryAction(actRedo, "actRedo",
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(actUndo, &QAction::triggered, history, &InputHistory::undo);
    connect(actRedo, &QAction::triggered, history, &InputHistory::redo);
    connect(history, &InputHistory::changed, this, &MainWindow::updateHistoryActions);
    // The fields' line edits would keep these keys for their own undo.
    qApp->installEventFilter(new HistoryKeys(this, this));
    updateHistoryActions();
}

void MainWindow::updateHistoryActions()
{
    const InputHistory* history = InputHistory::of(model);
    actUndo->setText(history->undoText());
    actRedo->setText(history->redoText());
    actUndo->setEnabled(history->stack()->canUndo());
    actRedo->setEnabled(history->stack()->canRedo());
}

void MainWindow::retranslateProjectActions()
{
    actNewProject->setText(tr("Новый проект"));
    actOpenProject->setText(tr("Открыть…"));
    actSaveProject->setText(tr("Сохранить"));
    actSaveProjectAs->setText(tr("Сохранить как…"));
    actQuit->setText(tr("Выход"));
    updateHistoryActions();
    btnProject->setAccessibleName(tr("Проект"));
}

ProjectController* MainWindow::projectController()
{
    if (!projectController_) {
        const ProjectMenuActions actions{actNewProject, actOpenProject, actSaveProject, actSaveProjectAs, actUndo, actRedo};
        projectController_ = new ProjectController(model, settingsManager, *this, actions, this);
    }
    return projectController_;
}

void MainWindow::showProjectMenu()
{
    QMenu* menu = projectController()->menu();
    // The window's own command ends the project menu.
    if (!menu->actions().contains(actQuit)) {
        menu->addSeparator();
        menu->addAction(actQuit);
    }
    // The bar is at the window's foot: the menu opens upwards from the button.
    menu->popup(btnProject->mapToGlobal(QPoint(0, -menu->sizeHint().height())));
}

void MainWindow::onNewProject()
{
    projectController()->newProject();
}

void MainWindow::onOpenProject()
{
    projectController()->open();
}

void MainWindow::onSaveProject()
{
    projectController()->save();
}

void MainWindow::onSaveProjectAs()
{
    projectController()->saveAs();
}

bool MainWindow::openProjectFile(const QString& path)
{
    return projectController()->openFile(path);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (projectController()->confirmUnsavedChanges())
        event->accept();
    else
        event->ignore();
}

namespace {
// The first local project file among dropped URLs, or nothing.
QString droppedProject(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()
            && QFileInfo(url.toLocalFile()).suffix().compare(ProjectFile::kFileExtension, Qt::CaseInsensitive) == 0)
            return url.toLocalFile();
    }
    return QString();
}
} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedProject(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedProject(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Boxes may follow; let the drag finish first.
    QTimer::singleShot(0, this, [this, path]() { openProjectFile(path); });
}

void MainWindow::applyStoredSettings()
{
    for (StorageFormat format : kStorageFormats) {
        FormatInputs inputs = model->inputs(format);
        inputs.settings = settingsManager->runSettings(format);
        model->setInputs(inputs);
    }
}

void MainWindow::commitInputs()
{
    // The tabs hand every edit to the model at once. Without a project the
    // run settings are the stored ones; an open project keeps its own.
    if (!projectOwnsSettings())
        applyStoredSettings();
}

bool MainWindow::projectOwnsSettings() const
{
    return projectController_ && projectController_->ownsRunSettings();
}

int MainWindow::shownSourcePosition(StorageFormat format) const
{
    if (format == StorageFormat::Format3X && !tab3X)
        return pendingShownSource3X;
    return format == StorageFormat::Format4X ? tab4X->shownSourcePosition() : tab3X->shownSourcePosition();
}

void MainWindow::showSourceAt(StorageFormat format, int position)
{
    if (format == StorageFormat::Format3X && !tab3X) {
        const int count = model->inputs(format).sources.size();
        if (position >= 1 && position <= count)
            pendingShownSource3X = position;
        return;
    }
    tabOf(format)->showSourceAt(position);
}

void MainWindow::showFormat(StorageFormat format)
{
    tabWidget->setCurrentWidget(tabOf(format));
}

void MainWindow::clearResults()
{
    showCurrentRun();
}

QStringList MainWindow::invalidFieldNames() const
{
    QStringList names;
    for (const CalculationTabBase* tab : {static_cast<const CalculationTabBase*>(tab4X),
                                          static_cast<const CalculationTabBase*>(tab3X)}) {
        if (tab)
            names += tab->invalidFieldNames();
    }
    return names;
}

void MainWindow::showProjectTitle(const QString& title, bool modified)
{
    setWindowTitle(title);
    setWindowModified(modified);
    showSettingsOwner();
}

void MainWindow::showSettingsOwner()
{
    QStringList differing;
    if (projectOwnsSettings()) {
        for (StorageFormat format : kStorageFormats) {
            if (!sameRunSettings(format, model->inputs(format).settings, settingsManager->runSettings(format)))
                differing << storageFormatName(format);
        }
    }
    // The results are the project's: say so where its settings are not the program's.
    reportSection->setToolTip(
        differing.isEmpty()
            ? QString()
            : tr("Расчёт идёт с настройками проекта «%1»; для %2 они отличаются от настроек программы "
                 "(Настройки → «Сделать настройками по умолчанию»).")
                  .arg(projectController_->session().displayName(), differing.join(QStringLiteral(", "))));
}

QPushButton* MainWindow::createButton(const QString& objectName, const QString& iconName)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (iconName.isEmpty())
        return button;

    button->setIcon(AppIcons::icon(QStringLiteral(":/resources/icons/") + iconName + QStringLiteral(".png")));
    button->setIconSize(QSize(24, 24));
    AppIcons::showPressedIcon(button, QStringLiteral(":/resources/icons/") + iconName + QStringLiteral("_pressed.png"));
    return button;
}

void MainWindow::updateBarTexts()
{
    for (const BarButton& entry : barButtons) {
        const QString text = TooltipsManager::getTooltip(entry.tooltipKey);
        const QString keys = entry.shortcut->key().toString(QKeySequence::NativeText);
        QString toolTip = keys.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, keys);
        // A disabled report button says why instead.
        if (entry.button == btnGenerateReport && !reportUnavailableReason.isEmpty())
            toolTip = reportUnavailableReason;
        entry.button->setToolTip(toolTip);
        entry.button->setAccessibleName(text);
        entry.button->setAccessibleDescription(toolTip);
    }
}

std::optional<StorageFormat> MainWindow::currentFormat() const
{
    if (const auto* tab = qobject_cast<const CalculationTabBase*>(tabWidget->currentWidget()))
        return tab->format();
    return std::nullopt;
}

void MainWindow::onTabChanged()
{
    if (tab3XPlaceholder && tabWidget->currentWidget() == tab3XPlaceholder)
        ensureTab3X();
    showCurrentRun();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Once the first frame is painted, the 3X tab and the large icon are made while nobody waits for them.
    if (watched == tabWidget && event->type() == QEvent::Paint) {
        tabWidget->removeEventFilter(this);
        QTimer::singleShot(0, this, [this]() {
            setWindowIcon(AppIcons::largeWindowIcon());
            ensureTab3X();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showCurrentRun()
{
    reportSection->showFormat(currentFormat());
    updateReportButton();
    updatePlanButton();
}

void MainWindow::updateReportButton()
{
    if (!btnGenerateReport)
        return;
    const std::optional<StorageFormat> format = currentFormat();
    QString reason;
    if (format && model->invalidFieldCount(*format) > 0)
        reason = tr("Отчёт недоступен: исправьте отмеченные поля.");
    else if (format && model->lastAttemptFailed(*format))
        reason = tr("Отчёт недоступен: последний расчёт не выполнен. Исправьте данные и нажмите «Рассчитать».");
    else if (!format || !model->lastRun(*format))
        reason = tr("Отчёт недоступен: на этой вкладке ещё не было расчёта. Нажмите «Рассчитать».");
    else if (model->isOutdated(*format))
        reason = tr("Отчёт недоступен: данные изменились после расчёта. Нажмите «Рассчитать».");
    btnGenerateReport->setEnabled(reason.isEmpty());
    if (reason != reportUnavailableReason) {
        reportUnavailableReason = reason;
        updateBarTexts();
    }
}

void MainWindow::updatePlanButton()
{
    if (!btnPlan)
        return;
    const std::optional<StorageFormat> format = currentFormat();
    const bool marked = format && model->invalidFieldCount(*format) > 0;
    btnPlan->setEnabled(!marked && (model->lastRun(StorageFormat::Format4X) || model->lastRun(StorageFormat::Format3X)));
}

void MainWindow::onPlanButtonClicked()
{
    if (!planView) {
        planView = new PlanView(model, this);
        // The summary names the project open at the moment it is written.
        planView->setProjectName([this]() {
            const bool hasProject = projectController_ && projectController_->session().hasFile();
            return hasProject ? projectController_->session().displayName() : QString();
        });
    }
    const auto* tab = qobject_cast<CalculationTabBase*>(tabWidget->currentWidget());
    if (tab && model->lastRun(tab->format()))
        planView->setCurrentFormat(tab->format());
    planView->show();
    planView->raise();
    planView->activateWindow();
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
    // Takes over what the model holds; a project may have been opened meanwhile.
    tab3X = new CalculationTab3X(nullptr, model);
    tab3X->showSourceAt(pendingShownSource3X);

    // Swapped in one step, also while the empty page is the one shown.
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
    updateTabOrder();
}

void MainWindow::onGenerateDetailedReport()
{
    const std::optional<StorageFormat> format = currentFormat();
    // A run still waiting for its timer is made first: the report is of what is on screen.
    model->flushLive();
    if (format && model->invalidFieldCount(*format) > 0)
        return;
    // A throw-away store reads the same shared settings cache as the window's,
    // so it sees a folder the dialog or another instance set just now.
    const QString folder = SettingsManager().getReportsFullPath();
    // Without a folder the name alone would land in the file system root;
    // an empty path lets the writer report the failure its usual way.
    const QString filePath =
        folder.isEmpty() || !format ? QString() : folder + getFileName(storageFormatName(*format));

    // The shown format's run prints the inputs it used; edited or rejected
    // inputs since then would contradict its figures.
    const CalculationRun* run = format ? model->lastRun(*format) : nullptr;
    if (!run || model->isOutdated(*format)) {
        qCWarning(lcWindow).noquote() << "Отчёт не создан: расчёт устарел или отсутствует";
        return;
    }

    ReportPdfWriter writer;
    // A failure shows its one box over this window.
    writer.setFailureHandler([this](const ReportFailure& failure) { showReportFailureBox(this, failure); });
    {
        const BusyCursor busy;
        // The first page names the open project.
        const bool hasProject = projectController_ && projectController_->session().hasFile();
        writer.setProjectName(hasProject ? projectController_->session().displayName() : QString());
        // The first page checks disk and RAM against the plan's capacities.
        writer.setPlanSettings(model->planSettings());
        // An earlier report of the same minute is kept; this one is numbered.
        if (!writer.write(*run, filePath, ExistingFile::KeepAndNumber))
            return;
    }

    QMessageBox box(this);
    box.setWindowTitle(tr("Успех"));
    box.setText(tr("Отчет успешно сохранен в:\n%1").arg(writer.writtenFilePath()));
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
    // An open project runs with its own settings, as the model holds them.
    // Without one they are read afresh: the store may have changed since the
    // last run. The record sizes change through the settings dialog only,
    // which applies them itself.
    if (!projectOwnsSettings()) {
        FormatInputs inputs = model->inputs(tab->format());
        const QMap<QString, double> recordSizes = inputs.settings.recordSizes;
        inputs.settings = settingsManager->runSettings(tab->format());
        inputs.settings.recordSizes = recordSizes;
        model->setInputs(inputs);
    }
    tab->performCalculation();
}

void MainWindow::onHelpButtonClicked()
{
    // The page for the field the user is at, else for the tab shown.
    QWidget* focus = QApplication::focusWidget();
    helpLauncher->showHelpFor(focus && focus->window() == this ? focus : tabWidget->currentWidget());
}

void MainWindow::setUrlOpener(UrlOpener opener)
{
    urlOpener() = opener;
    // Help pages and the help folder go the same way.
    HelpBrowser::setOpener(opener ? HelpBrowser::Opener([opener](const QUrl& url) {
        return HelpBrowser::Outcome{opener(url), QString()};
    })
                                  : HelpBrowser::Opener());
}

void MainWindow::onSettingsButtonClicked()
{
    SettingsDialog dialog(settingsManager, this);
    const bool project = projectOwnsSettings();
    if (project) {
        RunSettingsByFormat settings;
        for (StorageFormat format : kStorageFormats)
            settings[storageFormatIndex(format)] = model->inputs(format).settings;
        dialog.editProjectSettings(settings, projectController_->session().displayName());
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (project) {
        // The project's settings changed as one edit of the project; the
        // store holds the reports folder and, perhaps, new defaults.
        if (accepted) {
            const RunSettingsByFormat shown = dialog.shownSettings();
            for (StorageFormat format : kStorageFormats) {
                FormatInputs inputs = model->inputs(format);
                if (inputs.settings == shown[storageFormatIndex(format)])
                    continue;
                inputs.settings = shown[storageFormatIndex(format)];
                model->setInputs(inputs);
            }
        }
        showSettingsOwner();
        return;
    }
    // The dialog writes the store alone; the tabs take what it holds now, and
    // changed settings make the last runs outdated.
    applyStoredSettings();
    commitInputs();
}

void MainWindow::onLanguageButtonClicked()
{
    switchLanguage();
    // Remembered for the next start (the command line reads the same key).
    settingsManager->setValue(QString::fromLatin1(kLanguageKey), shownLanguage());
}

void MainWindow::switchLanguage()
{
    const bool isEnglish = englishShown;
    const QString code = isEnglish ? QStringLiteral("ru") : QStringLiteral("en");
    QCoreApplication::removeTranslator(&translator);
    // Only the English catalogue exists: switching to Russian leaves no
    // translator installed, so the Russian source texts show.
    if (translator.load(QStringLiteral(":/resources/translations/memory_calculator_") + code + QStringLiteral(".qm")))
        QCoreApplication::installTranslator(&translator);
    loadQtCatalogue(isEnglish);

    // Every widget renews its texts in changeEvent(); the events the
    // catalogues posted are delivered now, so the switch is complete on
    // return, and the registered tooltips are renewed after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    TooltipsManager::retranslateAllTooltipWidgets();

    englishShown = !isEnglish;
    // Its pages are ready by the time F1 is pressed in it.
    helpLauncher->prepare(englishShown ? HelpLanguage::English : HelpLanguage::Russian);
}

QString MainWindow::rememberedLanguage()
{
    const QString stored = SettingsManager().getValue(QString::fromLatin1(kLanguageKey)).toString();
    return stored == QLatin1String("en") ? stored : QStringLiteral("ru");
}

QString MainWindow::shownLanguage()
{
    return englishShown ? QStringLiteral("en") : QStringLiteral("ru");
}

void MainWindow::showLanguage(const QString& code)
{
    if ((code == QLatin1String("en")) != englishShown && (code == QLatin1String("en") || code == QLatin1String("ru")))
        switchLanguage();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The 3X page may still be the empty one; a tab built later comes up
        // in the language of that moment.
        tabWidget->setTabText(tabWidget->indexOf(tab4X), tr("4X Формат"));
        tabWidget->setTabText(tabWidget->indexOf(tab3X ? tab3X : tab3XPlaceholder), tr("3X Формат"));
        btnChangeLanguage->setText(tr("ENG"));
        // The reason the report button waits is in the old language too.
        reportUnavailableReason.clear();
        updateReportButton();
        updateBarTexts();
        retranslateProjectActions();
        updateAccessibleNames();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::initializeSettings()
{
    settingsManager->initializeDefaults();
    settingsManager->setDefaultBases4X(kDataTypeConfigs4X);
    settingsManager->setDefaultBases3X(kDataTypeConfigs3X);
    applyStoredSettings();
    commitInputs();
}

QString MainWindow::getFileName(const QString& version) const
{
    const QString timestamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_HH_mm"));
    return QStringLiteral("/LumetraCalcReport_%1_%2.pdf").arg(version, timestamp);
}
