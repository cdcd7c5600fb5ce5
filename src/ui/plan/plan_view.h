#pragma once

#include "core/plan_figures.h"
#include "core/storage_format.h"
#include "storage/plan_export.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

class BarChart;
class ChartWidget;
class GrowthChart;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class SizingModel;

// The plan: disk and RAM apart for each format's last successful run, 4X
// against 3X, the sources and data types that drive the figures, the disk's
// growth over time and whether disk and RAM fit the hardware, with exports.
// A non-modal window that shows the figures of PlanFigures, gathers the
// capacities and writes only the model's plan settings.
class PlanView : public QDialog {
    Q_OBJECT
public:
    // Each page shows one of the plan's tables.
    using Page = PlanFigures::Table;

    explicit PlanView(SizingModel* model, QWidget* parent = nullptr);
    ~PlanView() override;

    // Where the PDF summary and the default export names go; the settings'
    // reports folder unless replaced.
    void setReportsFolder(std::function<QString()> folder);
    // The open project's name for the summary's page, title and file name;
    // empty without a project (the default).
    void setProjectName(std::function<QString()> name);
    // Day 0 of the growth chart and the verdict's dates; today unless set.
    void setToday(const QDate& today);

    // The format whose sources, growth and headroom are shown.
    StorageFormat currentFormat() const { return figures_.format(); }
    void setCurrentFormat(StorageFormat format);
    Page currentPage() const;
    void setCurrentPage(Page page);

    // What the view shows: the runs as of its last refresh, the model's
    // plan settings at once.
    const PlanFigures& figures() const { return figures_; }
    // A page's chart.
    ChartWidget* chart(Page page) const;
    GrowthChart* growthChart() const { return growthChart_; }

    // Writes the current page's chart or table; false with the reason in *error.
    enum class ChartFormat { Png, Svg };
    bool exportChart(Page page, const QString& path, ChartFormat format, QString* error);
    bool exportTableCsv(Page page, const QString& path, QString* error,
                        PlanExport::CsvStyle style = PlanExport::CsvStyle::Comma);
    // The one-page A4 summary as PDF bytes, and written into the reports
    // folder under a new name (the path; empty with *error on failure).
    QByteArray summaryPdf();
    QString saveSummary(QString* error);

    // The verdicts in their colours, as the growth page shows them.
    QString verdictText() const;

public slots:
    void refresh();
    void copyFigures();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    // Builds a page's tables and inputs on first use; true when it did.
    bool buildPage(Page page);
    void retranslate();
    void scheduleRefresh();
    void fillFormatChoice();
    void fillHeadline();
    void fillSources();
    void fillDataTypes();
    void fillGrowth();
    void loadPlanSettings();
    void storePlanSettings();
    void updateCapacityNotes();
    void exportCurrentChart(bool svg);
    void exportCurrentTable();
    void saveSummaryInteractively();
    QString defaultExportPath(const QString& suffix) const;

    SizingModel* model_ = nullptr;
    std::function<QString()> reportsFolder_;
    std::function<QString()> projectName_;
    PlanFigures figures_;
    bool dirty_ = true;
    bool loadingSettings_ = false;

    QLabel* formatLabel_ = nullptr;
    QComboBox* formatChoice_ = nullptr;
    QTableWidget* headline_ = nullptr;
    QLabel* headlineNote_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* growthPage_ = nullptr; // inside the growth tab's scroll area
    QTableWidget* sourceTable_ = nullptr;
    BarChart* sourceChart_ = nullptr;
    QTableWidget* typeTable_ = nullptr;
    BarChart* typeChart_ = nullptr;
    QLabel* typeNote_ = nullptr;
    GrowthChart* growthChart_ = nullptr;
    QLabel* diskCapacityLabel_ = nullptr;
    QDoubleSpinBox* diskCapacity_ = nullptr;
    QComboBox* diskUnit_ = nullptr;
    QLabel* diskCapacityNote_ = nullptr;
    QLabel* ramCapacityLabel_ = nullptr;
    QDoubleSpinBox* ramCapacity_ = nullptr;
    QComboBox* ramUnit_ = nullptr;
    QLabel* ramCapacityNote_ = nullptr;
    QLabel* keepFreeLabel_ = nullptr;
    QDoubleSpinBox* keepFree_ = nullptr;
    QLabel* verdict_ = nullptr;
    QPushButton* pngButton_ = nullptr;
    QPushButton* svgButton_ = nullptr;
    QPushButton* csvButton_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
