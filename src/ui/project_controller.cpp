#include "ui/project_controller.h"
#include "core/version.h"

#include "core/sizing_model.h"
#include "storage/settings_manager.h"
#include "ui/import/signal_import_dialog.h"
#include "ui/project_host.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVariant>

Q_LOGGING_CATEGORY(lcProject, "lumetra.project.window")

namespace {

const QString kRecentProjectsKey = QStringLiteral("Projects/recent");
const QString kApplicationTitle = QStringLiteral("LumetraCalculator " LUMETRA_VERSION);
constexpr int kRecentFolderWidth = 320;

ProjectController::FileChooser& fileChooser()
{
    static ProjectController::FileChooser chooser;
    return chooser;
}

QString fileFilter()
{
    return ProjectController::tr("Проекты LumetraCalculator (*.lumetra)");
}

QString chooseWithDialog(QWidget* parent, ProjectController::FileDialogMode mode, const QString& start)
{
    if (mode == ProjectController::FileDialogMode::Open)
        return QFileDialog::getOpenFileName(parent, ProjectController::tr("Открыть проект"), start, fileFilter());
    return QFileDialog::getSaveFileName(parent, ProjectController::tr("Сохранить проект"), start, fileFilter());
}

QString chooseFile(QWidget* parent, ProjectController::FileDialogMode mode, const QString& start)
{
    const auto& chooser = fileChooser();
    return chooser ? chooser(parent, mode, start) : chooseWithDialog(parent, mode, start);
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void ProjectController::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

ProjectController::ProjectController(SizingModel* sizingModel, std::shared_ptr<SettingsManager> settings,
                                     ProjectHost& projectHost, const ProjectMenuActions& menuActions,
                                     QObject* parent)
    : QObject(parent)
    , model(sizingModel)
    , settingsManager(std::move(settings))
    , host(projectHost)
    , actions(menuActions)
    , session_(newWindowDocument())
{
    // The title's mark follows every edit while a project is open.
    connect(model, &SizingModel::inputsChanged, this, &ProjectController::updateTitle);
    connect(model, &SizingModel::planSettingsChanged, this, &ProjectController::updateTitle);
}

QMenu* ProjectController::menu()
{
    if (menu_)
        return menu_;
    menu_ = new QMenu(host.projectParent());
    menu_->setObjectName(QStringLiteral("projectMenu"));
    menu_->addAction(actions.newProject);
    menu_->addAction(actions.open);
    recentMenu = menu_->addMenu(QString());
    recentMenu->setObjectName(QStringLiteral("recentProjectsMenu"));
    connect(recentMenu, &QMenu::aboutToShow, this, &ProjectController::fillRecentMenu);
    recentMenu->installEventFilter(this);
    menu_->addSeparator();
    menu_->addAction(actions.save);
    menu_->addAction(actions.saveAs);
    menu_->addSeparator();
    importAction = menu_->addAction(QString(), this, &ProjectController::importSignalList);
    importAction->setObjectName(QStringLiteral("importSignalListAction"));
    retranslate();
    fillRecentMenu();
    return menu_;
}

bool ProjectController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == recentMenu && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

void ProjectController::retranslate()
{
    if (recentMenu)
        recentMenu->setTitle(tr("Открыть недавние"));
    if (importAction) {
        importAction->setText(tr("Импорт списка сигналов…"));
        importAction->setToolTip(tr("Создать источники вкладки из списка сигналов (CSV или XLSX)"));
    }
    if (recentMenu && !recentMenu->isVisible())
        fillRecentMenu();
}

QStringList ProjectController::recentProjects() const
{
    QStringList paths = settingsManager->getValue(kRecentProjectsKey).toStringList();
    paths.removeAll(QString());
    return paths.mid(0, kMaxRecentProjects);
}

void ProjectController::addRecent(const QString& path)
{
    QStringList paths = recentProjects();
    paths.removeAll(path);
    paths.prepend(path);
    settingsManager->setValue(kRecentProjectsKey, QVariant(paths.mid(0, kMaxRecentProjects)));
}

void ProjectController::removeRecent(const QString& path)
{
    QStringList paths = recentProjects();
    if (paths.removeAll(path) > 0)
        settingsManager->setValue(kRecentProjectsKey, QVariant(paths));
}

void ProjectController::fillRecentMenu()
{
    if (!recentMenu)
        return;
    recentMenu->clear();
    const QStringList paths = recentProjects();
    if (paths.isEmpty()) {
        recentMenu->addAction(tr("Нет недавних проектов"))->setEnabled(false);
        return;
    }
    const QFontMetrics metrics(recentMenu->font());
    for (int i = 0; i < paths.size(); ++i) {
        const QFileInfo info(paths.at(i));
        const QString folder = metrics.elidedText(shownPath(info.absolutePath()), Qt::ElideMiddle, kRecentFolderWidth);
        QAction* action = recentMenu->addAction(QStringLiteral("&%1 %2 (%3)").arg(i + 1).arg(info.fileName(), folder));
        action->setData(paths.at(i));
        const QString path = paths.at(i);
        connect(action, &QAction::triggered, this, [this, path]() { openFile(path); });
    }
}

RunSettingsByFormat ProjectController::storedSettings() const
{
    RunSettingsByFormat stored;
    for (StorageFormat format : kStorageFormats)
        stored[storageFormatIndex(format)] = settingsManager->runSettings(format);
    return stored;
}

ProjectDocument ProjectController::newWindowDocument() const
{
    ProjectDocument document;
    const RunSettingsByFormat stored = storedSettings();
    for (StorageFormat format : kStorageFormats)
        document.inputs(format).settings = stored[storageFormatIndex(format)];
    return document;
}

ProjectDocument ProjectController::currentDocument() const
{
    // The shown source's fields reach the model on every edit; committing
    // once more costs nothing and covers a field still being typed into.
    host.commitInputs();

    ProjectDocument document;
    document.name = session_.hasFile() ? session_.baseline().name : QString();
    for (StorageFormat format : kStorageFormats) {
        document.inputs(format) = model->inputs(format);
        document.view.shownSource[storageFormatIndex(format)] = host.shownSourcePosition(format);
    }
    document.view.tab = host.currentFormat().value_or(StorageFormat::Format4X);
    document.plan = model->planSettings();
    return document;
}

bool ProjectController::isModified() const
{
    const ProjectDocument current = currentDocument();
    if (session_.hasFile())
        return session_.isModified(current);
    return ProjectSession(newWindowDocument()).isModified(current);
}

void ProjectController::updateTitle()
{
    // Reading the document commits the tabs, which may signal again.
    if (updatingTitle || applying)
        return;
    updatingTitle = true;
    const bool modified = session_.hasFile() && isModified();
    host.showProjectTitle(session_.windowTitle(kApplicationTitle), modified);
    updatingTitle = false;
}

bool ProjectController::confirmUnsavedChanges()
{
    if (!isModified())
        return true;
    QMessageBox box(host.projectParent());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(tr("Несохранённые изменения"));
    box.setText(tr("Сохранить изменения в проекте «%1»?").arg(session_.displayName()));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool ProjectController::newProject()
{
    if (!confirmUnsavedChanges())
        return false;
    const ProjectDocument document = newWindowDocument();
    apply(document);
    session_.reset(document);
    updateTitle();
    return true;
}

bool ProjectController::open()
{
    const QString start = session_.hasFile() ? QFileInfo(session_.path()).absolutePath()
                                             : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = chooseFile(host.projectParent(), FileDialogMode::Open, start);
    return !path.isEmpty() && openFile(path);
}

bool ProjectController::openFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const ProjectFile::ReadResult result = ProjectFile::readFile(absolute, storedSettings());
    if (!result.ok()) {
        qCWarning(lcProject, "Проект не открыт: %s: %s", qUtf8Printable(absolute),
                  qUtf8Printable(result.error.text()));
        QMessageBox::warning(host.projectParent(), tr("Проект не открыт"),
                             tr("Не удалось открыть проект «%1».").arg(shownPath(absolute)) + QStringLiteral("\n\n")
                                 + result.error.text());
        if (!QFileInfo::exists(absolute))
            removeRecent(absolute);
        return false;
    }
    if (!confirmUnsavedChanges())
        return false;

    const ProjectDocument& opened = *result.document;
    apply(settledSettings(opened, absolute));
    session_.setFile(absolute, opened);
    addRecent(absolute);
    updateTitle();
    qCInfo(lcProject, "Проект открыт: %s", qUtf8Printable(absolute));

    if (!opened.roundedKeys.isEmpty()) {
        QMessageBox::information(
            host.projectParent(), tr("Значения округлены"),
            tr("В проекте «%1» есть значения с большим числом знаков после запятой, чем у полей; они округлены:")
                    .arg(session_.displayName())
                + QStringLiteral("\n") + opened.roundedKeys.join(QLatin1Char('\n')));
    }
    return true;
}

ProjectDocument ProjectController::settledSettings(const ProjectDocument& opened, const QString& path)
{
    const RunSettingsByFormat stored = storedSettings();
    bool differ = false;
    for (StorageFormat format : kStorageFormats) {
        if (opened.format(format).hasSettings && opened.inputs(format).settings != stored[storageFormatIndex(format)])
            differ = true;
    }
    ProjectDocument shown = opened;
    if (!differ)
        return shown;

    QMessageBox box(host.projectParent());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(tr("Настройки проекта"));
    box.setText(tr("Настройки расчёта в проекте «%1» отличаются от сохранённых в программе.")
                    .arg(shownPath(QFileInfo(path).fileName())));
    box.setInformativeText(tr("Настройки проекта будут сохранены в программе, как при сохранении в окне настроек. "
                              "С текущими настройками проект будет отмечен как изменённый."));
    QPushButton* useProject = box.addButton(tr("Настройки проекта"), QMessageBox::AcceptRole);
    QPushButton* keepStored = box.addButton(tr("Текущие настройки"), QMessageBox::RejectRole);
    box.setDefaultButton(useProject);
    box.setEscapeButton(keepStored);
    box.exec();

    for (StorageFormat format : kStorageFormats) {
        if (!opened.format(format).hasSettings)
            continue;
        if (box.clickedButton() == useProject)
            settingsManager->setRunSettings(format, opened.inputs(format).settings);
        else
            shown.inputs(format).settings = stored[storageFormatIndex(format)];
    }
    return shown;
}

void ProjectController::apply(const ProjectDocument& document)
{
    // The tabs rebuild a run's settings from the store and their type
    // tables; bring those in line first, so that an edit keeps them.
    applying = true;
    host.applyStoredSettings();
    for (StorageFormat format : kStorageFormats) {
        FormatInputs inputs = document.inputs(format);
        inputs.settings = settingsManager->runSettings(format);
        model->setInputs(inputs);
        host.showSourceAt(format, document.view.shown(format));
    }
    model->setPlanSettings(document.plan);
    model->clearRuns();
    host.showFormat(document.view.tab);
    host.clearResults();
    applying = false;
}

void ProjectController::importSignalList()
{
    host.commitInputs();
    const StorageFormat format = host.currentFormat().value_or(StorageFormat::Format4X);
    SignalImportDialog dialog(model, format, host.projectParent());
    dialog.exec();
    if (const std::optional<StorageFormat> imported = dialog.appliedFormat()) {
        host.showFormat(*imported);
        host.showSourceAt(*imported, 1);
    }
}

bool ProjectController::save()
{
    if (!session_.hasFile())
        return saveAs();
    return writeTo(session_.path());
}

bool ProjectController::saveAs()
{
    QString start = session_.path();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/')
            + session_.displayName() + QLatin1Char('.') + ProjectFile::kFileExtension;
    QString path = chooseFile(host.projectParent(), FileDialogMode::Save, start);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().compare(ProjectFile::kFileExtension, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + ProjectFile::kFileExtension;
    return writeTo(QFileInfo(path).absoluteFilePath());
}

bool ProjectController::writeTo(const QString& path)
{
    const ProjectDocument document = currentDocument();
    if (const std::optional<ProjectFileError> error = ProjectFile::writeFile(path, document)) {
        QMessageBox::critical(host.projectParent(), tr("Проект не сохранён"),
                              tr("Не удалось сохранить проект «%1».").arg(shownPath(path)) + QStringLiteral("\n\n")
                                  + error->text());
        return false;
    }
    session_.setFile(path, document);
    addRecent(path);
    updateTitle();
    qCInfo(lcProject, "Проект сохранён: %s", qUtf8Printable(path));
    return true;
}
