#pragma once

#include "core/project_file.h"
#include "core/storage_format.h"

#include <QDialog>
#include <QMap>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QFormLayout;
class QLabel;
class QPushButton;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;
class SettingsManager;
class WheelEventFilter;

// The modal settings window: per format the UTF-8 coefficient, the key
// section size (4X) or identifier size (3X) and the record size of every
// data type, plus the reports base folder. Without a project it shows and
// writes the settings store alone: nothing is stored until the user saves
// and confirms, and the caller, after exec(), re-reads the store into
// whatever shows the settings. With a project (editProjectSettings) the
// format tabs show the project's settings, a confirmed save hands them back
// through projectSettings() and stores only the reports folder, and
// "Сделать настройками по умолчанию" writes them into the store at once.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Asks the user for a folder; returns an empty string when cancelled.
    using FolderChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& startFolder)>;

    explicit SettingsDialog(std::shared_ptr<SettingsManager> settings, QWidget* parent = nullptr);

    // Replaces the folder chooser of every dialog opened afterwards; an empty
    // function restores the standard folder dialog.
    static void setFolderChooser(FolderChooser chooser);

    // The format tabs edit these settings of the open project instead of the
    // store's; call before exec().
    void editProjectSettings(const RunSettingsByFormat& settings, const QString& projectName);
    // What the format tabs show, as run settings.
    RunSettingsByFormat shownSettings() const;

private slots:
    bool applySettings();
    void makeDefaults();
    void resetPath();
    void resetSettings();
    void onBrowseClicked();
    void validatePath();
    void onSaveButtonClicked();

private:
    // One bottom button: untranslated caption, tooltip key, click handler.
    struct ButtonInfo {
        const char* text;
        const char* tooltipKey;
        void (SettingsDialog::*action)();
    };
    static const std::array<ButtonInfo, 3> buttons;

    // The title and the note say whether the project's settings differ from the store's.
    void updateProjectMarks();
    void showRunSettings(QMap<QString, QSpinBox*>& spinBoxes, StorageFormat format, const RunSettings& settings);
    RunSettings runSettingsShown(const QMap<QString, QSpinBox*>& spinBoxes, StorageFormat format) const;

    void setupUI();
    QWidget* createFormatTab(StorageFormat format, QMap<QString, QSpinBox*>& spinBoxes, int coefString,
                             const QString& secondKey, const QString& secondLabel, int secondValue,
                             const QString& sizeName);
    QWidget* createReportsTab();
    // The row's label is the field's buddy; the field is named after it (or by
    // accessibleName) and shows the help of helpKey with Shift+F1.
    void addSpinBoxRow(QFormLayout* form, const QString& text, QSpinBox* spinBox, const std::string& tooltipKey,
                       const QString& accessibleName = QString(), const std::string& helpKey = std::string());
    QSpinBox* createSpinBox(const QString& rowKey, int min, int max, double value);
    void setReportPath(const QString& path);

    void resetDataFormat(QMap<QString, QSpinBox*>& spinBoxes, StorageFormat format, const QString& secondKey);

    static FolderChooser& folderChooser();

    // A value as the dialog showed it on opening; only a changed one is saved.
    struct ShownValue {
        QString storeKey;
        QSpinBox* spinBox;
        int shown;
    };
    void rememberShownValues();
    void trackSpinBoxes(const QMap<QString, QSpinBox*>& spinBoxes, StorageFormat format, const QString& secondKey);
    QMap<QString, QVariant> changedValues() const;

    QList<ShownValue> shownValues;
    QString shownReportPath;

    QMap<QString, QSpinBox*> spinBoxes4X;
    QMap<QString, QSpinBox*> spinBoxes3X;
    QTabWidget* tabWidget = nullptr;
    QWidget* page4X = nullptr;
    QWidget* page3X = nullptr;
    QLineEdit* reportPathEdit = nullptr;
    // Only while a project's settings are edited.
    QString projectName_;
    RunSettingsByFormat projectSettings_;
    bool editsProject_ = false;
    QLabel* projectNote = nullptr;
    QPushButton* btnMakeDefaults = nullptr;
    WheelEventFilter* wheelFilter = nullptr;
    std::shared_ptr<SettingsManager> settingsManager;
};
