#pragma once

// Every source of a tab at a glance: number, name, signals and records per
// second from the inputs, disk, RAM and share of the tab's disk from the
// format's last run. Sorts by any column; double-click or Enter shows the source.

#include "core/storage_format.h"

#include <QDialog>

#include <functional>

class QTableWidget;
class SizingModel;

class SourceOverview : public QDialog {
    Q_OBJECT
public:
    // show is called with the chosen source's 1-based position in the list.
    SourceOverview(const SizingModel& model, StorageFormat format, std::function<void(int)> show, QWidget* parent);

    QTableWidget* table() const { return table_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void showRow(int row);

    const SizingModel& model_;
    StorageFormat format_;
    std::function<void(int)> show_;
    QTableWidget* table_ = nullptr;
};
