#pragma once

// One reading of a signal list on a worker thread, for the import dialog:
// first the list's start (a workbook's shared strings can take a while),
// then, when its header row is found, the whole list; progress read from
// the dialog's thread, cancel asked from it. Destroying the job cancels it and
// waits for the thread, so no reading outlives its dialog.

#include "signals/signal_list_reader.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

class SignalListReadJob : public QObject {
    Q_OBJECT
public:
    SignalListReadJob(const QString& path, const ListReadOptions& options, QObject* parent = nullptr);
    ~SignalListReadJob() override;

    void start();
    void cancel() { cancelled_ = true; }
    // How far the reading is, 0 … 1000.
    int permille() const;
    bool running() const;
    // The list's start; meaningful once previewReady() was emitted.
    const ListPreview& preview() const { return *preview_; }
    // The list read; meaningful once finished() was emitted (not read when
    // the preview found no header row).
    const SignalList& list() const { return *list_; }

signals:
    void previewReady();
    void finished();

private:
    QString path_;
    ListReadOptions options_;
    std::shared_ptr<ListPreview> preview_;
    std::shared_ptr<SignalList> list_;
    std::atomic<qint64> done_{0};
    std::atomic<qint64> total_{0};
    std::atomic<bool> cancelled_{false};
    QThread* thread_ = nullptr;
};
