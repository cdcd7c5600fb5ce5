/*
 * Moves a project between its file, the sizing model and the window, and keeps the title, recent
 * list and disk watch in step with it. A document built from the model and the host is compared
 * with the session's baseline to tell whether the user changed something, and the same document is
 * what gets written. Opening runs the other way: the file is read, unsaved work is asked about,
 * then apply() fills the model and host before the session takes the new baseline. The watch holds
 * the last known state of the file, which decides whether a save or a change on disk needs a
 * question.
 */
#include "ui/project_controller.h"

#include "ui/input_history.h"
#include "core/version.h"

#include "core/sizing_model.h"
#include "storage/disk_file_state.h"
#include "storage/project_file_watch.h"
#include "storage/settings_manager.h"
#include "ui/import/signal_import_dialog.h"
#include "ui/project_host.h"
#include "ui/widgets/list_message_box.h"

#include <QApplication>
#include <QTimer>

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
const QString kLastFolderKey = QStringLiteral("Projects/lastFolder");
// A box about the file on disk waits while another modal window is open.
constexpr int kRetryDiskQuestionMs = 500;
const QString kApplicationTitle = QStringLiteral("LumetraCalculator " LUMETRA_VERSION);
constexpr int kRecentFolderWidth = 320;

// A function-local static shared by every controller in the process. It is returned by reference
// so that setFileChooser() can assign through it.
ProjectController::FileChooser& fileChooser()
{
    static ProjectController::FileChooser chooser;
    return chooser;
}

QString fileFilter()
{
    return ProjectController::tr("Проекты LumetraCalculator (*.lumetra)");
}

// Both dialogs return an empty string when the user cancels, and the callers test for that.
QString chooseWithDialog(QWidget* parent, ProjectController::FileDialogMode mode, const QString& start)
{
    if (mode == ProjectController::FileDialogMode::Open)
        return QFileDialog::getOpenFileName(parent, ProjectController::tr("Открыть проект"), start, fileFilter());
    return QFileDialog::getSaveFileName(parent, ProjectController::tr("Сохранить проект"), start, fileFilter());
}

QString chooseFile(QWidget* parent, ProjectController::FileDialogMode mode, const QString& start)
{
    const auto& chooser = fileChooser();
    // An empty std::function converts to false, so the real dialog is used until a chooser is set.
    return chooser ? chooser(parent, mode, start) : chooseWithDialog(parent, mode, start);
}

QString shownPath(const QString& path)
{
    // For display only: paths that are stored or compared keep Qt's forward slashes.
    return QDir::toNativeSeparators(path);
}

// Whether `inner` is `folder` or lies below it.
bool isWithin(const QString& inner, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // Both paths are made absolute and cleaned, so ".." or a trailing slash cannot upset the
    // comparison. The slash added to b keeps siblings apart: /data/app2 starts with /data/app but
    // not with /data/app/, so it is not within it.
    const QString a = QDir::cleanPath(QDir(inner).absolutePath());
    const QString b = QDir::cleanPath(QDir(folder).absolutePath());
    return a == b || a.startsWith(b + QLatin1Char('/'));
}

bool somethingAt(const QString& path)
{
    // exists() follows a link to its target and is false for a dangling one; isSymLink() still
    // reports that the name is taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A format the opened file did not hold has a new window's inputs until the
// user gives it some; its settings do not count.
bool sameAsNewWindow(const FormatInputs& inputs, const FormatInputs& newWindow)
{
    FormatInputs compared = inputs;
    compared.settings = newWindow.settings;
    return compared == newWindow;
}

} // namespace

void ProjectController::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

// newWindowDocument() reads settingsManager, so that member must be initialised before session_.
// The watch is a child of the controller and is deleted with it.
ProjectController::ProjectController(SizingModel* sizingModel, std::shared_ptr<SettingsManager> settings,
                                     ProjectHost& projectHost, const ProjectMenuActions& menuActions,
                                     QObject* parent)
    : QObject(parent)
    , model(sizingModel)
    , settingsManager(std::move(settings))
    , host(projectHost)
    , actions(menuActions)
    , session_(newWindowDocument())
    , watch_(new ProjectFileWatch(this))
{
    connect(watch_, &ProjectFileWatch::changedOnDisk, this, &ProjectController::onChangedOnDisk);
    // The title's mark follows every edit while a project is open.
    connect(model, &SizingModel::inputsChanged, this, &ProjectController::updateTitle);
    // Plan settings are saved in the project too, so changing them must also mark the title.
    connect(model, &SizingModel::planSettingsChanged, this, &ProjectController::updateTitle);
}

// Built on the first call and then reused. The submenu and the import action start with empty
// texts, which retranslate() fills in both here and after a language change.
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
    // Refilled at each opening, so projects opened or saved since the last one are listed.
    connect(recentMenu, &QMenu::aboutToShow, this, &ProjectController::fillRecentMenu);
    // The controller is not a widget and gets no changeEvent(), so it learns of a language change
    // from the events sent to this submenu.
    recentMenu->installEventFilter(this);
    menu_->addSeparator();
    menu_->addAction(actions.save);
    menu_->addAction(actions.saveAs);
    if (actions.undo && actions.redo) {
        menu_->addSeparator();
        menu_->addAction(actions.undo);
        menu_->addAction(actions.redo);
    }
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
    // Refilling clears the menu, which would remove entries under the user's pointer while it is
    // open. A visible menu gets its new texts at the next aboutToShow.
    if (recentMenu && !recentMenu->isVisible())
        fillRecentMenu();
}

QStringList ProjectController::recentProjects() const
{
    QStringList paths = settingsManager->getValue(kRecentProjectsKey).toStringList();
    // A null QString equals an empty one, so this drops empty entries as well.
    paths.removeAll(QString());
    return paths.mid(0, kMaxRecentProjects);
}

void ProjectController::addRecent(const QString& path)
{
    QStringList paths = recentProjects();
    // Removing before prepending moves a known path to the front without a duplicate: A, B, C
    // becomes C, A, B when C is opened. A new path can make the list one too long, hence the cut
    // when it is stored.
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

// Prefers the folder of the open project, then the last folder used if it still exists, then the
// documents folder, and the home folder when there is no documents folder.
QString ProjectController::startFolder() const
{
    if (session_.hasFile())
        return QFileInfo(session_.path()).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString last = settingsManager->getValue(kLastFolderKey).toString();
    // The program's own hidden folder holds no projects of the user's.
    const QString ownData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!last.isEmpty() && QFileInfo(last).isDir() && !isWithin(last, ownData))
        return last;
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void ProjectController::rememberFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (settingsManager->getValue(kLastFolderKey).toString() != folder)
        settingsManager->setValue(kLastFolderKey, folder);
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
        // The number is filled in first, then name and folder in a single arg() call. Replacing
        // both at once keeps a file name that contains "%3" from being taken for a placeholder.
        // The ampersand makes the digit the entry's keyboard shortcut.
        QAction* action = recentMenu->addAction(QStringLiteral("&%1 %2 (%3)").arg(i + 1).arg(info.fileName(), folder));
        action->setData(paths.at(i));
        const QString path = paths.at(i);
        // The path is captured by value because the loop's string is gone by the time the entry is
        // chosen.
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

// Default inputs with the program's stored run settings. They are read anew at each call, so two
// calls differ if the settings were changed in between.
ProjectDocument ProjectController::newWindowDocument() const
{
    ProjectDocument document;
    const RunSettingsByFormat stored = storedSettings();
    for (StorageFormat format : kStorageFormats)
        document.inputs(format).settings = stored[storageFormatIndex(format)];
    return document;
}

// Although const, this is not a plain read: committing the fields can change the model and make it
// signal, which is why updateTitle() guards against re-entry.
ProjectDocument ProjectController::currentDocument() const
{
    // The shown source's fields reach the model on every edit; committing
    // once more costs nothing and covers a field still being typed into.
    host.commitInputs();

    ProjectDocument document;
    const ProjectDocument& baseline = session_.baseline();
    // Name and comments have no source in the model or the host, so they are carried over from the
    // baseline; otherwise saving would drop them from the file.
    if (session_.hasFile()) {
        document.name = baseline.name;
        document.comments = baseline.comments;
    }
    const ProjectDocument newWindow = newWindowDocument();
    for (StorageFormat format : kStorageFormats) {
        document.inputs(format) = model->inputs(format);
        document.view.shownSource[storageFormatIndex(format)] = host.shownSourcePosition(format);
        // A format the file did not hold is written once the user gives it inputs, its
        // settings once they differ from those the file was opened with.
        ProjectFormat& entry = document.format(format);
        // Example: the opened file holds only 4X. Untouched 3X inputs equal a new window's, so
        // present stays false. Giving 3X a source sets both flags, while changing only its run
        // settings sets hasSettings alone. A flag the file had set is not cleared here.
        const ProjectFormat& opened = baseline.format(format);
        entry.present = opened.present || !sameAsNewWindow(entry.inputs, newWindow.inputs(format));
        entry.hasSettings =
            opened.hasSettings || entry.present || entry.inputs.settings != opened.inputs.settings;
    }
    document.view.tab = host.currentFormat().value_or(StorageFormat::Format4X);
    document.plan = model->planSettings();
    return document;
}

// Without a file the comparison is with what a new window would hold now, not with the session's
// baseline, so run settings stored since the session began are counted on both sides of the
// question.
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
    // Without a file the title carries no mark, and the short circuit then also avoids building a
    // document on every edit.
    const bool modified = session_.hasFile() && isModified();
    host.showProjectTitle(session_.windowTitle(kApplicationTitle), modified);
    updatingTitle = false;
}

// True means the caller may replace the window's contents. Choosing to save returns the result of
// save(), so a cancelled or failed save stops the caller just as Cancel does.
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
    // The same document fills the window and becomes the baseline, so the new project starts
    // unmodified. The title is updated last, once session and model agree again.
    const ProjectDocument document = newWindowDocument();
    apply(document);
    session_.reset(document);
    // The recorded steps belong to the previous project's inputs and must not be undone into this
    // one.
    InputHistory::of(model)->clear();
    watch_->stop();
    updateTitle();
    return true;
}

bool ProjectController::open()
{
    const QString path = chooseFile(host.projectParent(), FileDialogMode::Open, startFolder());
    return !path.isEmpty() && openFile(path);
}

bool ProjectController::openFile(const QString& path)
{
    // Made absolute because the recent list, the watch and the check in saveAs() identify a
    // project by its path text.
    return load(QFileInfo(path).absoluteFilePath(), true);
}

// The file is read before the user is asked about unsaved changes, so a file that cannot be read
// leaves the current project untouched and raises no needless question. With ask false the caller
// must already have warned about losing changes.
bool ProjectController::load(const QString& absolute, bool ask)
{
    // The state first: a change while the file is read then shows as a change.
    const DiskFileState state = DiskFileState::of(absolute);
    const ProjectFile::ReadResult result = ProjectFile::readFile(absolute, storedSettings());
    if (!result.ok()) {
        qCWarning(lcProject, "Проект не открыт: %s: %s", qUtf8Printable(absolute),
                  qUtf8Printable(result.error.text()));
        QMessageBox::warning(host.projectParent(), tr("Проект не открыт"),
                             tr("Не удалось открыть проект «%1».").arg(shownPath(absolute)) + QStringLiteral("\n\n")
                                 + result.error.text());
        // Only a missing file leaves the recent list; one that exists but cannot be read keeps its
        // entry for another try.
        if (!QFileInfo::exists(absolute))
            removeRecent(absolute);
        return false;
    }
    if (ask && !confirmUnsavedChanges())
        return false;

    // The project's settings are its runs' settings; the program's stay as they are.
    const ProjectDocument& opened = *result.document;
    // The model is filled before the session changes, and apply() holds back title updates
    // meanwhile. Otherwise the half-loaded inputs would be compared with the old project's
    // baseline.
    apply(opened);
    session_.setFile(absolute, opened);
    InputHistory::of(model)->clear();
    watch_->watch(absolute, state);
    addRecent(absolute);
    rememberFolder(absolute);
    updateTitle();
    qCInfo(lcProject, "Проект открыт: %s", qUtf8Printable(absolute));
    // Comes last because the boxes are modal and show the session's name, which is the opened
    // project's only after setFile().
    tellAboutReading(opened);
    return true;
}

void ProjectController::tellAboutReading(const ProjectDocument& opened)
{
    if (!opened.unknownKeys.isEmpty()) {
        QStringList keys;
        for (const ProjectUnknownKey& key : opened.unknownKeys)
            keys << key.text();
        qCInfo(lcProject, "Неизвестные ключи пропущены: %s", qUtf8Printable(keys.join(QStringLiteral("; "))));
        ListMessageBox::show(host.projectParent(), QMessageBox::Warning, tr("Неизвестные ключи"),
                             tr("В проекте «%1» есть ключи, которых нет в формате файла. Они пропущены: их поля "
                                "взяли значения по умолчанию, и при сохранении эти ключи не записываются.")
                                 .arg(session_.displayName()),
                             keys);
    }
    if (!opened.roundedKeys.isEmpty()) {
        ListMessageBox::show(
            host.projectParent(), QMessageBox::Information, tr("Значения округлены"),
            tr("В проекте «%1» есть значения с большим числом знаков после запятой, чем у полей; они округлены:")
                .arg(session_.displayName()),
            opened.roundedKeys);
    }
}

// Puts a document into the model and the window without touching the session; callers set the
// baseline, history and watch afterwards. Each format's inputs go in before its shown source,
// since the position refers to the sources just set.
void ProjectController::apply(const ProjectDocument& document)
{
    applying = true;
    for (StorageFormat format : kStorageFormats) {
        model->setInputs(document.inputs(format));
        host.showSourceAt(format, document.view.shown(format));
    }
    model->setPlanSettings(document.plan);
    // Earlier runs were computed from the inputs just replaced, so they are dropped here and their
    // display is cleared below.
    model->clearRuns();
    host.showFormat(document.view.tab);
    host.clearResults();
    applying = false;
}

void ProjectController::importSignalList()
{
    // Fields still being typed into are committed first, so the dialog works on the model as the
    // user sees it.
    host.commitInputs();
    const StorageFormat format = host.currentFormat().value_or(StorageFormat::Format4X);
    SignalImportDialog dialog(model, format, host.projectParent());
    dialog.exec();
    // The format applied in the dialog may differ from the one it started with, so the view
    // follows the result; without one the view stays where it was.
    if (const std::optional<StorageFormat> imported = dialog.appliedFormat()) {
        host.showFormat(*imported);
        host.showSourceAt(*imported, 1);
    }
}

bool ProjectController::save()
{
    if (!session_.hasFile())
        return saveAs();
    bool saveElsewhere = false;
    // False has two meanings here: saveElsewhere set sends the user to saveAs(), and unset means
    // the save was cancelled.
    if (!fileStillOurs(&saveElsewhere))
        return saveElsewhere && saveAs();
    return writeTo(session_.path());
}

// Returns true when the file may be overwritten, either because it is unchanged or because the
// user agreed. On false, *saveAs tells whether another name was asked for. A deleted file counts
// as changed.
bool ProjectController::fileStillOurs(bool* saveAs)
{
    *saveAs = false;
    const DiskFileState now = DiskFileState::of(session_.path());
    if (now == watch_->known())
        return true;
    QMessageBox box(host.projectParent());
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(tr("Файл проекта изменён"));
    box.setText(now.exists ? tr("Файл «%1» изменён на диске после того, как проект был открыт или сохранён: "
                                "его изменила другая программа или другое окно.")
                                 .arg(shownPath(session_.path()))
                           : tr("Файла «%1» больше нет на диске.").arg(shownPath(session_.path())));
    box.setInformativeText(tr("Перезаписать его тем, что показывает окно, сохранить проект под другим именем "
                              "или отменить сохранение?"));
    QPushButton* overwrite = box.addButton(tr("Перезаписать"), QMessageBox::DestructiveRole);
    overwrite->setToolTip(tr("Заменить файл на диске проектом из окна; изменения другой программы будут потеряны"));
    QPushButton* elsewhere = box.addButton(tr("Сохранить как…"), QMessageBox::AcceptRole);
    elsewhere->setToolTip(tr("Сохранить проект из окна в другой файл; файл на диске останется как есть"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // The Enter key takes the choice that loses nothing, on disk or in the window.
    box.setDefaultButton(elsewhere);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return true;
    *saveAs = box.clickedButton() == elsewhere;
    return false;
}

bool ProjectController::saveAs()
{
    QString start = session_.path();
    if (start.isEmpty())
        start = startFolder() + QLatin1Char('/') + session_.displayName() + QLatin1Char('.')
            + ProjectFile::kFileExtension;
    const QString chosen = chooseFile(host.projectParent(), FileDialogMode::Save, start);
    if (chosen.isEmpty())
        return false;
    QString path = QFileInfo(chosen).absoluteFilePath();
    // The extension is appended, not swapped in: plan.txt keeps its .txt and gets the project
    // extension after it. The comparison ignores case, so an extension in capitals is accepted as
    // it is.
    if (QFileInfo(path).suffix().compare(ProjectFile::kFileExtension, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + ProjectFile::kFileExtension;
    // The file dialog asked about the name it was given; the extension makes another one.
    const bool sameAsOpen = session_.hasFile() && path == session_.path();
    // Asked only when the appended extension led to another name that is already taken. The open
    // project's own file is left out because fileStillOurs() checks it below.
    if (path != QFileInfo(chosen).absoluteFilePath() && somethingAt(path) && !sameAsOpen) {
        QMessageBox box(host.projectParent());
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(tr("Сохранить проект"));
        box.setText(tr("«%1» уже существует.").arg(shownPath(path)));
        box.setInformativeText(tr("Заменить его?"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return false;
    }
    // Saving as the same file follows the rule of save(). Choosing another name there starts this
    // method again with a fresh dialog.
    if (sameAsOpen) {
        bool saveElsewhere = false;
        if (!fileStillOurs(&saveElsewhere))
            return saveElsewhere && saveAs();
    }
    return writeTo(path);
}

bool ProjectController::writeTo(const QString& path)
{
    // One document is both written and made the baseline, so the title's mark clears. A failed
    // write returns before the session, watch and recent list are touched.
    const ProjectDocument document = currentDocument();
    if (const std::optional<ProjectFileError> error = ProjectFile::writeFile(path, document)) {
        QMessageBox::critical(host.projectParent(), tr("Проект не сохранён"),
                              tr("Не удалось сохранить проект «%1».").arg(shownPath(path)) + QStringLiteral("\n\n")
                                  + error->text());
        return false;
    }
    // Its own write: the watch takes the file as it is now.
    const DiskFileState written = DiskFileState::of(path);
    // Must run before setFile(), because it compares with the path the session had until now: the
    // same path only updates the expected state, another one moves the watch.
    if (session_.hasFile() && session_.path() == path)
        watch_->expect(written);
    else
        watch_->watch(path, written);
    session_.setFile(path, document);
    addRecent(path);
    rememberFolder(path);
    updateTitle();
    qCInfo(lcProject, "Проект сохранён: %s", qUtf8Printable(path));
    // A field with invalid text does not stop the save, so the user is told which values in the
    // file differ from what the window shows.
    const QStringList invalid = host.invalidFieldNames();
    if (!invalid.isEmpty())
        QMessageBox::information(host.projectParent(), tr("Проект сохранён"),
                                 tr("Проект сохранён с последними верными значениями этих полей:")
                                     + QStringLiteral("\n") + invalid.join(QLatin1Char('\n')));
    return true;
}

void ProjectController::onChangedOnDisk()
{
    // box.exec() runs an event loop, so this slot can be called again while its question is open;
    // such calls are dropped.
    if (!session_.hasFile() || askingAboutDisk_)
        return;
    // Not over another box or dialog: asked once that one is closed.
    if (QApplication::activeModalWidget()) {
        // The retry checks everything afresh. If the user saved in the meantime, the file matches
        // the known state and no question appears.
        QTimer::singleShot(kRetryDiskQuestionMs, this, &ProjectController::onChangedOnDisk);
        return;
    }
    const QString path = session_.path();
    const DiskFileState now = DiskFileState::of(path);
    // Gone, or back as it was: nothing to load.
    if (!now.exists || now == watch_->known())
        return;
    askingAboutDisk_ = true;
    QMessageBox box(host.projectParent());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(tr("Файл проекта изменён"));
    box.setText(tr("Файл «%1» изменён на диске другой программой или другим окном.").arg(shownPath(path)));
    // The warning about lost changes is given here because load() is called without its own
    // question.
    box.setInformativeText(isModified() ? tr("Загрузить его заново? Несохранённые изменения в окне будут потеряны.")
                                        : tr("Загрузить его заново?"));
    QPushButton* reload = box.addButton(tr("Загрузить заново"), QMessageBox::AcceptRole);
    reload->setToolTip(tr("Показать проект таким, каким он теперь записан на диске"));
    QPushButton* keep = box.addButton(tr("Оставить как есть"), QMessageBox::RejectRole);
    keep->setToolTip(tr("Оставить в окне то, что в нём есть; при сохранении программа спросит, перезаписать ли файл"));
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    // Cleared before loading, so changes that arrive from then on are handled again.
    askingAboutDisk_ = false;
    // Keeping the window's contents leaves the known state as it was, so the next save still finds
    // a difference and asks before overwriting.
    if (box.clickedButton() == reload)
        load(path, false);
}
