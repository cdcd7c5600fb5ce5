/*
 * Runs a SignalListReader on a QThread and passes its results through shared objects and atomics.
 * start() launches the preview and, if that finds the columns, the full read. permille() can be
 * polled meanwhile, and the destructor joins the thread.
 */
#include "ui/import/signal_list_read_job.h"

#include <QThread>

SignalListReadJob::SignalListReadJob(const QString& path, const ListReadOptions& options, QObject* parent)
    : QObject(parent)
    , path_(path)
    , options_(options)
    , preview_(std::make_shared<ListPreview>())
    , list_(std::make_shared<SignalList>())
{
}

SignalListReadJob::~SignalListReadJob()
{
    if (thread_) {
        cancelled_ = true;
        thread_->wait();
        delete thread_;
    }
}

void SignalListReadJob::start()
{
    if (thread_)
        return;
    // The thread writes preview_, list_ and the atomics, each before the
    // signal after which the dialog reads it (queued to the dialog's thread).
    thread_ = QThread::create([this] {
        const SignalListReader reader(options_);
        *preview_ = reader.preview(path_);
        emit previewReady();
        if (!preview_->ok || !preview_->columns.found())
            return;
        ReadControl control;
        control.progress = [this](qint64 done, qint64 total) {
            done_ = done;
            total_ = total;
        };
        control.cancelled = [this] { return cancelled_.load(); };
        *list_ = reader.read(path_, control);
    });
    connect(thread_, &QThread::finished, this, &SignalListReadJob::finished);
    thread_->start();
}

int SignalListReadJob::permille() const
{
    const qint64 total = total_;
    if (total <= 0)
        return 0;
    // The two atomics are loaded separately and may not match, so the result is clamped; 512 of
    // 2048 gives 250.
    return int(qBound<qint64>(0, done_ * 1000 / total, 1000));
}

bool SignalListReadJob::running() const
{
    return thread_ && thread_->isRunning();
}
