#pragma once

// "Импорт списка сигналов": a signal list chosen, its columns and data types
// shown as found and changeable, the first rows and the sources it will make
// previewed, then the format's sources replaced or joined in the model in
// one step and the summary shown. The list is read on a worker thread with
// a progress bar and a cancel button.

#include "core/storage_format.h"
#include "signals/signal_list_import.h"
#include "signals/signal_list_reader.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class QWidget;
class SignalListReadJob;
class SizingModel;

class SignalImportDialog : public QDialog {
    Q_OBJECT
public:
    // Asks the user for a list file; an empty string means cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    // Replaces the file dialog (tests); an empty function restores it.
    static void setFileChooser(FileChooser chooser);

    SignalImportDialog(SizingModel* model, StorageFormat format, QWidget* parent = nullptr);
    ~SignalImportDialog() override;

    // Shows the list's start and reads it whole on the worker thread.
    void setListFile(const QString& path);
    // The format whose sources the model has from the list now, if any.
    std::optional<StorageFormat> appliedFormat() const { return appliedFormat_; }

private:
    void buildLayout();
    void chooseFile();
    ListReadOptions readOptions() const;
    void refreshPreview();
    void fillSheets();
    void fillRows();
    void fillColumns();
    void startRead();
    void showPreview();
    void cancelRead();
    void readFinished();
    void fillTypes();
    void typeChosen(const QString& name, const QVariant& chosen);
    std::optional<ImportRequest> request(QString* problem) const;
    void replan();
    void fillSources(const SignalListImport& plan);
    void showProblem(const QString& text);
    void apply();

    SizingModel* model_;
    QString path_;
    ListPreview preview_;
    std::optional<SignalList> list_;
    TypeChoices typeChoices_;
    std::unique_ptr<SignalListReadJob> job_;
    int jobGeneration_ = 0;
    QTimer* progressTimer_ = nullptr;
    bool filling_ = false;
    bool applied_ = false;
    std::optional<StorageFormat> appliedFormat_;

    QWidget* settings_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QComboBox* sheetBox_ = nullptr;
    QComboBox* encodingBox_ = nullptr;
    QComboBox* delimiterBox_ = nullptr;
    QComboBox* formatBox_ = nullptr;
    QRadioButton* replaceButton_ = nullptr;
    QRadioButton* joinButton_ = nullptr;
    QMap<ListField, QComboBox*> columnBoxes_;
    QTableWidget* typeTable_ = nullptr;
    QTableWidget* rowsTable_ = nullptr;
    QTableWidget* sourcesTable_ = nullptr;
    QLabel* rateLabel_ = nullptr;
    QLineEdit* rateEdit_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancelReadButton_ = nullptr;
    QPlainTextEdit* summary_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* applyButton_ = nullptr;
};
