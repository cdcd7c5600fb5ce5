#pragma once

#include "core/growth_model.h"
#include "core/headroom.h"
#include "core/sizing_summary.h"
#include "core/storage_format.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

class BarChart;
class ChartWidget;
class GrowthChart;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPainter;
class QPushButton;
class QTabWidget;
class QTableWidget;
class SizingModel;

// The plan: disk and RAM apart for each format's last successful run, 4X
// against 3X, the sources and data types that drive the figures, the disk's
// growth over time and whether disk and RAM fit the hardware, with exports.
// A non-modal window that reads the model and writes only its plan settings.
class PlanView : public QDialog {
    Q_OBJECT
public:
    enum class Page { Sources, DataTypes, Growth };

    explicit PlanView(SizingModel* model, QWidget* parent = nullptr);
    ~PlanView() override;

    // Where the PDF summary and the default export names go; the settings'
    // reports folder unless replaced.
    void setReportsFolder(std::function<QString()> folder);
    // Day 0 of the growth chart and the verdict's dates; today unless set.
    void setToday(const QDate& today);

    // The format whose sources, growth and headroom are shown.
    StorageFormat currentFormat() const { return format_; }
    void setCurrentFormat(StorageFormat format);
    Page currentPage() const;
    void setCurrentPage(Page page);

    // The figures as plain text, as "copy figures" puts them on the clipboard.
    QString figuresText() const;
    // The current page's table and chart.
    QVector<QStringList> tableRows(Page page) const;
    ChartWidget* chart(Page page) const;
    GrowthChart* growthChart() const { return growthChart_; }

    // Writes the current page's chart or table; false with the reason in *error.
    enum class ChartFormat { Png, Svg };
    bool exportChart(Page page, const QString& path, ChartFormat format, QString* error);
    bool exportTableCsv(Page page, const QString& path, QString* error);
    // The one-page A4 summary as PDF bytes, and written into the reports
    // folder under a new name (the path; empty with *error on failure).
    QByteArray summaryPdf();
    QString saveSummary(QString* error);

    // What the verdicts say now, per format shown.
    HeadroomVerdict diskVerdict(StorageFormat format) const;
    HeadroomVerdict ramVerdict(StorageFormat format) const;
    QString verdictText() const;

public slots:
    void refresh();
    void copyFigures();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct FormatData {
        bool present = false;
        bool outdated = false;
        FormatSummary summary;
        QVector<SourceSummary> bySize; // largest disk first
        GrowthModel growth;
        int depth = 0;
        QVector<QStringList> typeRows; // type, signals, values/s, share
    };

    void buildUi();
    // Builds a page's tables and inputs on first use; true when it did.
    bool buildPage(Page page);
    void retranslate();
    void scheduleRefresh();
    void readModel();
    void fillFormatChoice();
    void fillHeadline();
    void fillSources();
    void fillDataTypes();
    void fillGrowth();
    void loadPlanSettings();
    void storePlanSettings();
    void updateCapacityNotes();
    bool comparing() const;
    const FormatData& data(StorageFormat format) const { return formats_[storageFormatIndex(format)]; }
    QString formatTitle(StorageFormat format) const;
    QVector<QStringList> headlineRows() const;
    QVector<QStringList> growthRows() const;
    QString diskVerdictText(StorageFormat format, const HeadroomVerdict& verdict) const;
    QString ramVerdictText(StorageFormat format, const HeadroomVerdict& verdict) const;
    void renderSummary(QPainter& painter, const QRectF& page);
    void exportCurrentChart(bool svg);
    void exportCurrentTable();
    void saveSummaryInteractively();
    QString defaultExportPath(const QString& suffix) const;

    SizingModel* model_ = nullptr;
    std::function<QString()> reportsFolder_;
    QDate today_;
    StorageFormat format_ = StorageFormat::Format4X;
    PerFormat<FormatData> formats_;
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
