#pragma once

// The window's project commands: new, open, open recent, save and save as,
// the unsaved-changes question, changes made to the file on disk and the
// list of recent projects. The window creates it on first use, so start-up
// does not pay for it. It reads and writes the model and the settings store
// and reaches the window only through its ProjectHost.
//
// Who owns the run settings: while a project file is open, its settings are
// the runs' settings (the model holds them; opening never writes the
// program's settings); without one, the program's stored settings are.

#include "core/project_file.h"
#include "core/project_session.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct DiskFileState;
class ProjectFileWatch;
class ProjectHost;
class QAction;
class QMenu;
class QWidget;
class SettingsManager;
class SizingModel;

// The window's actions the project menu shows; the window owns them and
// their shortcuts, which work before the menu is built.
struct ProjectMenuActions {
    QAction* newProject = nullptr;
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* undo = nullptr; // optional
    QAction* redo = nullptr; // optional
};

class ProjectController : public QObject {
    Q_OBJECT
public:
    enum class FileDialogMode { Open, Save };
    // Asks the user for a project file; an empty string means cancelled.
    using FileChooser = std::function<QString(QWidget* parent, FileDialogMode mode, const QString& start)>;
    // Replaces the file dialogs (tests); an empty function restores them.
    static void setFileChooser(FileChooser chooser);

    static constexpr int kMaxRecentProjects = 8;

    ProjectController(SizingModel* sizingModel, std::shared_ptr<SettingsManager> settings, ProjectHost& projectHost,
                      const ProjectMenuActions& menuActions, QObject* parent = nullptr);

    const ProjectSession& session() const { return session_; }
    // The project button's menu, built on the first call.
    QMenu* menu();
    // Most recent first, at most kMaxRecentProjects.
    QStringList recentProjects() const;

    // Each returns whether it was done (false after Cancel, a refusal or a failure).
    bool newProject();
    bool open();
    bool openFile(const QString& path);
    bool save();
    bool saveAs();
    // Asks "Сохранить изменения…?" when there are unsaved changes; true when
    // the caller may go on (saved, discarded or nothing to save).
    bool confirmUnsavedChanges();
    // "Импорт списка сигналов…": the import dialog over the shown format.
    void importSignalList();

    // Whether an open project file owns the run settings (else the store does).
    bool ownsRunSettings() const { return session_.hasFile(); }

    // What the window shows now, as a project.
    ProjectDocument currentDocument() const;
    bool isModified() const;
    // The window title and its unsaved-changes mark.
    void updateTitle();

protected:
    // The recent projects' menu follows a language switch.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    bool writeTo(const QString& path);
    void apply(const ProjectDocument& document);
    // Reads the file and shows it; `ask` asks about unsaved changes first.
    bool load(const QString& absolute, bool ask);
    // The boxes about a file just read: unknown keys, rounded values.
    void tellAboutReading(const ProjectDocument& opened);
    // Before saving over the open file: true when it is still what was
    // opened or last saved, or the user chose to overwrite it. `saveAs` is
    // set when the user chose to save under another name instead.
    bool fileStillOurs(bool* saveAs);
    void onChangedOnDisk();
    ProjectDocument newWindowDocument() const;
    // Where the project dialogs open: the folder of the open project, the
    // folder last used for projects, at first the documents folder.
    QString startFolder() const;
    void rememberFolder(const QString& path);
    RunSettingsByFormat storedSettings() const;
    void addRecent(const QString& path);
    void removeRecent(const QString& path);
    void fillRecentMenu();

    SizingModel* model;
    std::shared_ptr<SettingsManager> settingsManager;
    ProjectHost& host;
    ProjectMenuActions actions;
    ProjectSession session_;
    ProjectFileWatch* watch_ = nullptr;
    bool askingAboutDisk_ = false;
    QMenu* menu_ = nullptr;
    QMenu* recentMenu = nullptr;
    QAction* importAction = nullptr;
    bool updatingTitle = false;
    bool applying = false;
};
