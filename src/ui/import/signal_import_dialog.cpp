/*
 * Lets the user pick a signal list, see how it is understood and write the resulting sources into
 * the model. Each read is a SignalListReadJob: its preview fills the sheet, row and column
 * controls, and its end fills the type table and leads to a plan of the sources. Controls that
 * change how the file is read start a new job, while the format, the mode and the default rate
 * only make a new plan from the list already held. Until apply() runs, the model is only read;
 * after it, the dialog shows the result and accepts no further import.
 */
#include "ui/import/signal_import_dialog.h"

#include "core/data_type_table.h"
#include "core/sizing_model.h"
#include "signals/list_values.h"
#include "ui/input_history.h"
#include "ui/import/signal_list_read_job.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExp>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSignalImport, "lumetra.import.window")

namespace {

// The range of the progress bar, matching the job's permille() so that its value goes in unscaled.
constexpr int kProgressSteps = 1000;
// The bar is polled by a timer, 20 times a second, and not driven by signals of the job.
constexpr int kProgressIntervalMs = 50;

// One chooser shared by all dialogs, made on first use. It is returned by reference so that
// setFileChooser() can replace it; while it is empty, chooseFile() shows the file dialog.
SignalImportDialog::FileChooser& fileChooser()
{
    static SignalImportDialog::FileChooser chooser;
    return chooser;
}

// There is no default branch, so a compiler that warns about switches can point at a field added
// without a label. A value outside the list gives an empty text.
QString fieldLabel(ListField field)
{
    switch (field) {
    case ListField::Signal: return SignalImportDialog::tr("Сигнал (тег):");
    case ListField::Source: return SignalImportDialog::tr("Источник:");
    case ListField::DataType: return SignalImportDialog::tr("Тип данных:");
    case ListField::Rate: return SignalImportDialog::tr("Частота, записей/сек:");
    case ListField::Period: return SignalImportDialog::tr("Период:");
    case ListField::StringLength: return SignalImportDialog::tr("Длина строки:");
    }
    return QString();
}

// Titles come from the 4X table whichever format is selected. A key that table lacks is shown as
// it is.
QString typeTitle(const QString& key)
{
    for (const DataTypeConfig& config : dataTypeTable(StorageFormat::Format4X)) {
        if (config.key == key)
            return config.displayName;
    }
    return key;
}

// The caller owns the item until setItem() hands it to a table. Leaving out the editable flag
// keeps the cell read-only while its text can still be selected.
QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The table is made without a parent and gets one when the layout holding it is installed on a
// widget.
QTableWidget* newTable(const QString& objectName, const QString& toolTip)
{
    auto* table = new QTableWidget;
    table->setObjectName(objectName);
    table->setToolTip(toolTip);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

QLabel* namedLabel(const QString& text, const QString& objectName, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setBuddy(buddy);
    return label;
}

// Always prints six decimals first, so the zeros stripped are those after the point: 0.5 goes
// through "0.500000" to "0.5", and 100 through "100.000000" to "100". A rate below half a
// millionth shows as "0".
QString rateText(double rate)
{
    return QString::number(rate, 'f', 6).remove(QRegExp(QStringLiteral("\\.?0+$")));
}

} // namespace

// Holds for dialogs already open as well as later ones; an empty chooser brings the file dialog
// back.
void SignalImportDialog::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

SignalImportDialog::SignalImportDialog(SizingModel* model, StorageFormat format, QWidget* parent)
    : QDialog(parent)
    , model_(model)
{
    setObjectName(QStringLiteral("signalImportDialog"));
    setWindowTitle(tr("Импорт списка сигналов"));
    buildLayout();
    // Takes the format's index as the row of the box, which buildLayout() filled in the order of
    // kStorageFormats. The change signal reaches replan(), which returns at once as there is no
    // list yet.
    formatBox_->setCurrentIndex(int(storageFormatIndex(format)));
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        if (job_)
            progress_->setValue(job_->permille());
    });
    showProblem(tr("Выберите файл списка сигналов: CSV (разделители , ; табуляция |) или книгу XLSX."));
    resize(1120, 700);
}

// Defined here, where the job's full type is included, because destroying the pointer to it needs
// that type.
SignalImportDialog::~SignalImportDialog() = default;

// Builds all the widgets once and connects them. Most boxes get their first entries before they
// are connected, and the handlers do nothing while there is no file or list, so building the
// dialog starts no read. What the user can set sits inside settings_, which lets apply() disable
// it with one call.
void SignalImportDialog::buildLayout()
{
    settings_ = new QWidget;
    settings_->setObjectName(QStringLiteral("importSettings"));

    fileEdit_ = new QLineEdit;
    fileEdit_->setObjectName(QStringLiteral("importFilePath"));
    fileEdit_->setReadOnly(true);
    fileEdit_->setToolTip(tr("Файл списка сигналов: CSV, TXT или XLSX"));
    auto* chooseButton = new QPushButton(tr("Выбрать…"));
    chooseButton->setObjectName(QStringLiteral("btnImportChooseFile"));
    chooseButton->setToolTip(tr("Выбрать файл списка сигналов"));
    connect(chooseButton, &QPushButton::clicked, this, &SignalImportDialog::chooseFile);

    sheetBox_ = new QComboBox;
    sheetBox_->setObjectName(QStringLiteral("importSheet"));
    sheetBox_->setToolTip(tr("Лист книги XLSX, из которого читается список"));
    sheetBox_->setMinimumContentsLength(12);
    encodingBox_ = new QComboBox;
    encodingBox_->setObjectName(QStringLiteral("importEncoding"));
    encodingBox_->setToolTip(tr("Кодировка текстового файла; «Автоматически» узнаёт UTF-8, UTF-16 и Windows-1251"));
    // The encoding travels as a number in the item's data, and readOptions() casts it back; the
    // visible text plays no part.
    encodingBox_->addItem(tr("Автоматически"), int(ListEncoding::Automatic));
    encodingBox_->addItem(QStringLiteral("UTF-8"), int(ListEncoding::Utf8));
    encodingBox_->addItem(QStringLiteral("UTF-16"), int(ListEncoding::Utf16));
    encodingBox_->addItem(QStringLiteral("Windows-1251"), int(ListEncoding::Windows1251));
    delimiterBox_ = new QComboBox;
    delimiterBox_->setObjectName(QStringLiteral("importDelimiter"));
    delimiterBox_->setToolTip(tr("Разделитель столбцов текстового файла"));
    // Empty data stands for automatic: readOptions() then leaves the delimiter option at its
    // default.
    delimiterBox_->addItem(tr("Автоматически"), QString());
    delimiterBox_->addItem(tr("Запятая ,"), QStringLiteral(","));
    delimiterBox_->addItem(tr("Точка с запятой ;"), QStringLiteral(";"));
    delimiterBox_->addItem(tr("Табуляция"), QStringLiteral("\t"));
    delimiterBox_->addItem(tr("Черта |"), QStringLiteral("|"));
    // These three change how the file is parsed, so a change needs a new read and not just a new
    // plan.
    for (QComboBox* box : {sheetBox_, encodingBox_, delimiterBox_})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
            if (!filling_)
                refreshPreview();
        });

    formatBox_ = new QComboBox;
    formatBox_->setObjectName(QStringLiteral("importFormat"));
    formatBox_->setToolTip(tr("Формат, источники которого создаются из списка"));
    // The data is an index that request() uses to look the format up in kStorageFormats.
    for (const StorageFormat format : kStorageFormats)
        formatBox_->addItem(storageFormatName(format), int(storageFormatIndex(format)));
    replaceButton_ = new QRadioButton(tr("Заменить источники"));
    replaceButton_->setObjectName(QStringLiteral("importReplace"));
    replaceButton_->setToolTip(tr("Источники списка займут место источников вкладки"));
    replaceButton_->setChecked(true);
    joinButton_ = new QRadioButton(tr("Добавить к источникам"));
    joinButton_->setObjectName(QStringLiteral("importJoin"));
    joinButton_->setToolTip(tr("Источники списка встанут после источников вкладки, с номерами после наибольшего"));
    connect(formatBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SignalImportDialog::replan);
    // One connection covers both radio buttons: they share a parent and exclude each other, so
    // choosing either one toggles this one.
    connect(replaceButton_, &QRadioButton::toggled, this, &SignalImportDialog::replan);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(namedLabel(tr("Файл:"), QStringLiteral("importFileLabel"), fileEdit_));
    fileRow->addWidget(fileEdit_, 1);
    fileRow->addWidget(chooseButton);

    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(namedLabel(tr("Лист:"), QStringLiteral("importSheetLabel"), sheetBox_));
    optionsRow->addWidget(sheetBox_);
    optionsRow->addSpacing(12);
    optionsRow->addWidget(namedLabel(tr("Кодировка:"), QStringLiteral("importEncodingLabel"), encodingBox_));
    optionsRow->addWidget(encodingBox_);
    optionsRow->addSpacing(12);
    optionsRow->addWidget(namedLabel(tr("Разделитель:"), QStringLiteral("importDelimiterLabel"), delimiterBox_));
    optionsRow->addWidget(delimiterBox_);
    optionsRow->addStretch(1);
    optionsRow->addWidget(namedLabel(tr("Формат:"), QStringLiteral("importFormatLabel"), formatBox_));
    optionsRow->addWidget(formatBox_);
    optionsRow->addSpacing(12);
    optionsRow->addWidget(replaceButton_);
    optionsRow->addWidget(joinButton_);

    auto* columnsGroup = new QGroupBox(tr("Столбцы"));
    columnsGroup->setObjectName(QStringLiteral("importColumnsGroup"));
    auto* columnsForm = new QFormLayout(columnsGroup);
    // The boxes stay empty until a preview names the file's headers; fillColumns() then fills
    // them.
    for (const ListField field : kListFields) {
        auto* box = new QComboBox;
        box->setObjectName(QStringLiteral("importColumn_") + ListColumns::fieldName(field));
        box->setToolTip(tr("Столбец поля «%1»: найденный по заголовку, выбранный или никакой")
                            .arg(ListColumns::fieldTitle(field)));
        box->setMinimumContentsLength(18);
        // Keeps a long header from widening the box, and with it the whole left side.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Adding the first entry to an empty box already changes its index. Without the filling_
        // check, filling the boxes from a preview would start another read, which would bring
        // another preview.
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
            if (!filling_)
                refreshPreview();
        });
        columnBoxes_.insert(field, box);
        columnsForm->addRow(
            namedLabel(fieldLabel(field), QStringLiteral("importColumnLabel_") + ListColumns::fieldName(field), box), box);
    }

    auto* typesGroup = new QGroupBox(tr("Типы данных"));
    typesGroup->setObjectName(QStringLiteral("importTypesGroup"));
    typeTable_ = newTable(QStringLiteral("importTypeTable"),
                          tr("Типы данных списка и строки программы, в которые они попадают; нераспознанные "
                             "типы пропускаются, пока для них не выбрана строка"));
    typeTable_->setColumnCount(3);
    typeTable_->setHorizontalHeaderLabels({tr("Тип в списке"), tr("Строк"), tr("Строка программы")});
    typeTable_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    typeTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    typeTable_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    typeTable_->verticalHeader()->hide();
    auto* typesLayout = new QVBoxLayout(typesGroup);
    typesLayout->addWidget(typeTable_);

    auto* rowsGroup = new QGroupBox(tr("Первые строки файла"));
    rowsGroup->setObjectName(QStringLiteral("importRowsGroup"));
    rowsTable_ = newTable(QStringLiteral("importRowsPreview"),
                          tr("Начало файла как оно есть; строка заголовков выделена"));
    auto* rowsLayout = new QVBoxLayout(rowsGroup);
    rowsLayout->addWidget(rowsTable_);

    auto* sourcesGroup = new QGroupBox(tr("Источники, которые будут созданы"));
    sourcesGroup->setObjectName(QStringLiteral("importSourcesGroup"));
    sourcesTable_ = newTable(QStringLiteral("importSourcesPreview"),
                             tr("Источники из списка: номер, имя, число сигналов и записей в секунду"));
    sourcesTable_->setColumnCount(4);
    sourcesTable_->setHorizontalHeaderLabels({tr("Номер"), tr("Имя"), tr("Сигналов"), tr("Записей/сек")});
    sourcesTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    sourcesTable_->verticalHeader()->hide();
    auto* sourcesLayout = new QVBoxLayout(sourcesGroup);
    sourcesLayout->addWidget(sourcesTable_);

    auto* left = new QVBoxLayout;
    left->addWidget(columnsGroup);
    left->addWidget(typesGroup, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(rowsGroup, 3);
    right->addWidget(sourcesGroup, 2);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 2);
    middle->addLayout(right, 3);

    rateLabel_ = new QLabel;
    rateLabel_->setObjectName(QStringLiteral("importDefaultRateLabel"));
    rateEdit_ = new QLineEdit;
    rateEdit_->setObjectName(QStringLiteral("importDefaultRate"));
    rateEdit_->setPlaceholderText(tr("например 1, 0.5 или 500 мс"));
    rateEdit_->setToolTip(tr("Частота строк без частоты и периода: записей в секунду (2, 0.5) или период "
                             "с единицей (500 мс, 10 с, 1 ч)"));
    rateEdit_->setMaximumWidth(220);
    // Replans on each keystroke, so a half-typed value can show as not recognised until it is
    // complete.
    connect(rateEdit_, &QLineEdit::textChanged, this, &SignalImportDialog::replan);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(rateLabel_);
    rateRow->addWidget(rateEdit_);
    rateRow->addStretch(1);
    // Stays hidden until replan() finds rows that have neither a rate nor a period.
    rateLabel_->hide();
    rateEdit_->hide();

    auto* settingsLayout = new QVBoxLayout(settings_);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->addLayout(fileRow);
    settingsLayout->addLayout(optionsRow);
    settingsLayout->addLayout(middle, 1);
    settingsLayout->addLayout(rateRow);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("importProgress"));
    progress_->setToolTip(tr("Чтение списка"));
    progress_->setRange(0, kProgressSteps);
    cancelReadButton_ = new QPushButton(tr("Прервать чтение"));
    cancelReadButton_->setObjectName(QStringLiteral("btnImportCancelRead"));
    cancelReadButton_->setToolTip(tr("Прервать чтение списка; ничего не изменится"));
    connect(cancelReadButton_, &QPushButton::clicked, this, &SignalImportDialog::cancelRead);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(cancelReadButton_);
    progress_->hide();
    cancelReadButton_->hide();

    auto* summaryGroup = new QGroupBox(tr("Итог"));
    summaryGroup->setObjectName(QStringLiteral("importSummaryGroup"));
    summary_ = new QPlainTextEdit;
    summary_->setObjectName(QStringLiteral("importSummary"));
    summary_->setReadOnly(true);
    summary_->setToolTip(tr("Источники, сигналы, пропущенные строки с номерами и причинами; текст можно копировать"));
    // Room for about six lines, so that the tables get the height; apply() lifts the limit.
    summary_->setMaximumHeight(summary_->fontMetrics().lineSpacing() * 6 + 12);
    copyButton_ = new QPushButton(tr("Копировать"));
    copyButton_->setObjectName(QStringLiteral("btnImportCopySummary"));
    copyButton_->setToolTip(tr("Скопировать итог в буфер обмена"));
    connect(copyButton_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(summary_->toPlainText()); });
    auto* summaryLayout = new QHBoxLayout(summaryGroup);
    summaryLayout->addWidget(summary_, 1);
    summaryLayout->addWidget(copyButton_, 0, Qt::AlignTop);

    buttons_ = new QDialogButtonBox;
    buttons_->setObjectName(QStringLiteral("importButtons"));
    applyButton_ = buttons_->addButton(tr("Импортировать"), QDialogButtonBox::AcceptRole);
    applyButton_->setObjectName(QStringLiteral("btnImportApply"));
    applyButton_->setToolTip(tr("Записать источники списка во вкладку формата"));
    // Enabled only by replan(), when the plan it made can be carried out.
    applyButton_->setEnabled(false);
    QPushButton* closeButton = buttons_->addButton(QDialogButtonBox::Cancel);
    closeButton->setObjectName(QStringLiteral("btnImportClose"));
    closeButton->setText(tr("Отмена"));
    closeButton->setToolTip(tr("Закрыть окно импорта"));
    connect(applyButton_, &QPushButton::clicked, this, &SignalImportDialog::apply);
    // The same button ends the dialog either way: before an import it rejects, after one it
    // accepts, so a caller can tell from the result whether the model was changed.
    connect(closeButton, &QPushButton::clicked, this, [this] { applied_ ? accept() : reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings_, 1);
    layout->addLayout(progressRow);
    layout->addWidget(summaryGroup);
    layout->addWidget(buttons_);
}

void SignalImportDialog::chooseFile()
{
    const FileChooser& chooser = fileChooser();
    const QString path = chooser ? chooser(this)
                                 : QFileDialog::getOpenFileName(
                                     this, tr("Список сигналов"), QFileInfo(path_).absolutePath(),
                                     tr("Списки сигналов (*.csv *.txt *.tsv *.xlsx);;Все файлы (*)"));
    // An empty path means the choice was cancelled; the file and settings in use then stay.
    if (!path.isEmpty())
        setListFile(path);
}

// Drops what was chosen for the previous file, its types, sheet and columns, since those names
// belong to that file. The encoding and the delimiter are kept. The boxes are emptied without
// setting off their handlers, so the one read is the one started at the end.
void SignalImportDialog::setListFile(const QString& path)
{
    path_ = path;
    fileEdit_->setText(QDir::toNativeSeparators(path));
    typeChoices_.clear();
    {
        const QSignalBlocker blocker(sheetBox_);
        sheetBox_->clear();
    }
    filling_ = true;
    for (QComboBox* box : columnBoxes_)
        box->clear();
    filling_ = false;
    refreshPreview();
}

// Gathers the choices for a new job. Columns are passed by header text, not by position, and only
// where the user made a choice.
ListReadOptions SignalImportDialog::readOptions() const
{
    ListReadOptions options;
    options.encoding = ListEncoding(encodingBox_->currentData().toInt());
    // Only the first character counts, and the empty text of the automatic entry leaves the option
    // unset.
    const QString delimiter = delimiterBox_->currentData().toString();
    if (!delimiter.isEmpty())
        options.delimiter = delimiter.at(0);
    // The box is empty for a new file and for text files, so no sheet is asked for then.
    if (sheetBox_->count() > 0)
        options.sheet = sheetBox_->currentText();
    for (auto it = columnBoxes_.cbegin(); it != columnBoxes_.cend(); ++it) {
        const QVariant chosen = it.value()->currentData();
        // Automatic carries no data; "no column" an empty text.
        if (chosen.isValid())
            options.columns.insert(it.key(), chosen.toString());
    }
    // Keyed by the normalised names that typeChosen() stores.
    options.types = typeChoices_;
    return options;
}

// Starts over after a change to the file or to how it is read. The old list goes and Import is
// disabled before the new read begins, so sources from outdated settings cannot be imported in the
// meantime. Does nothing until a file is chosen.
void SignalImportDialog::refreshPreview()
{
    if (path_.isEmpty())
        return;
    cancelRead();
    job_.reset();
    list_.reset();
    applyButton_->setEnabled(false);
    sourcesTable_->setRowCount(0);
    startRead();
}

// Runs when the job has its preview, which can be before the whole list is read. The controls are
// filled even if the preview failed, so the user can try another encoding, delimiter or column;
// the reason then replaces the reading message.
void SignalImportDialog::showPreview()
{
    if (!job_)
        return;
    preview_ = job_->preview();
    fillSheets();
    fillRows();
    fillColumns();
    if (!preview_.ok)
        showProblem(preview_.error);
    else if (!preview_.columns.found())
        showProblem(preview_.columnsError);
}

void SignalImportDialog::fillSheets()
{
    const bool workbook = preview_.fileKind == SignalList::FileKind::Workbook;
    {
        const QSignalBlocker blocker(sheetBox_);
        // setListFile() empties the box, so a new workbook's sheets are filled in here, while a
        // further read of the same one finds equal counts and keeps the entries.
        if (workbook && sheetBox_->count() != preview_.sheets.size()) {
            sheetBox_->clear();
            sheetBox_->addItems(preview_.sheets);
        }
        if (!workbook)
            sheetBox_->clear();
        // Shows the sheet that was really read, also when none had been asked for. The blocked
        // signals keep this from starting a read.
        sheetBox_->setCurrentText(preview_.sheet);
    }
    // With a single sheet there is nothing to choose. Encoding and delimiter mean something for
    // text files only.
    sheetBox_->setEnabled(workbook && preview_.sheets.size() > 1);
    encodingBox_->setEnabled(!workbook);
    delimiterBox_->setEnabled(!workbook);
}

void SignalImportDialog::fillRows()
{
    int columns = 0;
    // Rows may differ in length, so the table takes the width of the longest; cells missing from
    // shorter rows stay empty.
    for (const ListRow& row : preview_.rows)
        columns = std::max(columns, row.cells.size());
    // Removes the old items and header labels together, so none is left over from a preview with
    // more cells.
    rowsTable_->clear();
    rowsTable_->setColumnCount(columns);
    rowsTable_->setRowCount(preview_.rows.size());
    QStringList lines;
    QFont bold = rowsTable_->font();
    bold.setBold(true);
    for (int r = 0; r < preview_.rows.size(); ++r) {
        const ListRow& row = preview_.rows.at(r);
        // Rows are labelled with their line in the file, which can differ from their position in
        // the table.
        lines.append(QString::number(row.line));
        for (int c = 0; c < row.cells.size(); ++c) {
            QTableWidgetItem* item = readOnlyItem(row.cells.at(c).text);
            if (r == preview_.columns.headerRow)
                item->setFont(bold);
            rowsTable_->setItem(r, c, item);
        }
    }
    QStringList headers;
    // A column is headed by the field it feeds, with a capital first letter, or else by its number
    // counted from 1: index 2 without a field shows "3". If several fields use one column, the
    // last in the map's order gives the title.
    for (int c = 0; c < columns; ++c) {
        QString header = QString::number(c + 1);
        for (auto it = preview_.columns.columns.cbegin(); it != preview_.columns.columns.cend(); ++it) {
            if (it.value() == c) {
                header = ListColumns::fieldTitle(it.key());
                if (!header.isEmpty())
                    header[0] = header.at(0).toUpper();
            }
        }
        headers.append(header);
    }
    rowsTable_->setHorizontalHeaderLabels(headers);
    rowsTable_->setVerticalHeaderLabels(lines);
    rowsTable_->resizeColumnsToContents();
}

// Rebuilds each column box from the new headers and keeps the user's choice where its header still
// exists; otherwise the box goes back to its first entry, the automatic one.
void SignalImportDialog::fillColumns()
{
    filling_ = true;
    const QStringList& headers = preview_.columns.headers;
    for (auto it = columnBoxes_.begin(); it != columnBoxes_.end(); ++it) {
        QComboBox* box = it.value();
        // Has to be read before clear(). An invalid value means automatic, or a box not filled
        // yet.
        const QVariant chosen = box->count() > 0 ? box->currentData() : QVariant();
        box->clear();
        const int found = preview_.columns.column(it.key());
        // The header found is named only while the box is on automatic; after a choice of the
        // user's, the column in the preview is that choice and not a finding.
        box->addItem(found >= 0 && !chosen.isValid()
                         ? tr("Автоматически: «%1»").arg(headers.value(found))
                         : tr("Автоматически"));
        // An empty text is still a valid value, which is how readOptions() tells this entry from
        // the automatic one.
        box->addItem(tr("Нет столбца"), QString());
        for (const QString& header : headers) {
            // A blank header is not offered; with an empty text as its data it would look the same
            // as "no column".
            if (!header.trimmed().isEmpty())
                box->addItem(header, header);
        }
        if (chosen.isValid()) {
            const int index = box->findData(chosen);
            box->setCurrentIndex(index >= 0 ? index : 0);
        }
    }
    filling_ = false;
}

// Replaces job_ and reads path_ with the options as they are now. The signals are connected before
// start(), so none of the job's can be missed.
void SignalImportDialog::startRead()
{
    job_ = std::make_unique<SignalListReadJob>(path_, readOptions());
    // A signal of a job already replaced may still be queued: only the current job's count.
    const int generation = ++jobGeneration_;
    connect(job_.get(), &SignalListReadJob::previewReady, this, [this, generation] {
        if (generation == jobGeneration_)
            showPreview();
    });
    connect(job_.get(), &SignalListReadJob::finished, this, [this, generation] {
        if (generation == jobGeneration_)
            readFinished();
    });
    progress_->setValue(0);
    progress_->show();
    cancelReadButton_->show();
    // cancelRead() may have disabled the button when it stopped the previous job.
    cancelReadButton_->setEnabled(true);
    showProblem(tr("Чтение списка…"));
    progressTimer_->start();
    qCDebug(lcSignalImport) << "reading" << path_;
    job_->start();
}

// Only asks the job to stop; the rest follows in readFinished() when the job reports its end. If
// the job is replaced straight after, that report is ignored as outdated. Can be called with no
// job or a finished one. Disabling the button shows that the request was taken.
void SignalImportDialog::cancelRead()
{
    if (job_ && job_->running()) {
        job_->cancel();
        cancelReadButton_->setEnabled(false);
    }
}

// Runs at the end of the current job, whether it succeeded, failed or was cancelled. Only a
// complete list is stored, so after the other outcomes list_ stays empty and Import stays
// disabled.
void SignalImportDialog::readFinished()
{
    progressTimer_->stop();
    progress_->hide();
    cancelReadButton_->hide();
    // Without a header row nothing was read; showPreview() said why.
    if (!job_ || !preview_.ok || !preview_.columns.found())
        return;
    const SignalList& list = job_->list();
    // Told apart before the general check, so that stopping on purpose is not reported as an
    // error.
    if (list.status == SignalList::Status::Cancelled) {
        showProblem(tr("Чтение списка прервано; ничего не изменено."));
        return;
    }
    if (!list.ok()) {
        showProblem(list.error);
        return;
    }
    // A copy of the dialog's own, so plans can be made from it without reaching into the job.
    list_ = list;
    fillTypes();
    replan();
}

// Fills one row per type name in the list, with a box to choose the program's row for it. Runs
// after each complete read, and setCellWidget() replaces the box left in a cell from the time
// before.
void SignalImportDialog::fillTypes()
{
    typeTable_->setRowCount(list_->typeNames.size());
    const QStringList keys = DataTypeMapping::keys();
    for (int r = 0; r < list_->typeNames.size(); ++r) {
        const ListTypeName& type = list_->typeNames.at(r);
        typeTable_->setItem(r, 0, readOnlyItem(type.name));
        QTableWidgetItem* rows = readOnlyItem(QString::number(type.rows));
        rows->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        typeTable_->setItem(r, 1, rows);

        auto* box = new QComboBox;
        box->setObjectName(QStringLiteral("importType_%1").arg(r));
        box->setToolTip(tr("Строка программы для типа «%1»").arg(type.name));
        // Mapped and deliberately left out both count as settled. Anything else gets an extra
        // first entry without data, which stays selected and says that the type is ambiguous or
        // not recognised.
        const bool resolved = type.match.status == DataTypeMapping::Status::Mapped
            || type.match.status == DataTypeMapping::Status::LeftOut;
        if (!resolved)
            box->addItem(type.match.status == DataTypeMapping::Status::Ambiguous ? tr("Неоднозначен: выберите")
                                                                                 : tr("Не распознан: пропуск"));
        box->addItem(tr("Не импортировать"), QString());
        for (const QString& key : keys)
            box->addItem(typeTitle(key), key);
        // A type left out has no key, so the search is for the empty text, which is the data of
        // "do not import".
        if (resolved)
            box->setCurrentIndex(box->findData(type.match.status == DataTypeMapping::Status::Mapped ? type.match.key
                                                                                                    : QString()));
        // The handler needs its own copy, because typeChosen() discards the list that this name
        // lives in.
        const QString name = type.name;
        // Connected after the initial selection, which would otherwise count as a choice and start
        // a new read.
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, name, box] { typeChosen(name, box->currentData()); });
        typeTable_->setCellWidget(r, 2, box);
    }
}

// Records or withdraws the choice for one type and reads the file again. An empty text is a choice
// too, that of leaving the type out; only the entry without data removes what was stored. Import
// stays disabled until the new list has been planned.
void SignalImportDialog::typeChosen(const QString& name, const QVariant& chosen)
{
    const QString normalised = DataTypeMapping::normalisedName(name);
    if (chosen.isValid())
        typeChoices_.insert(normalised, chosen.toString());
    else
        typeChoices_.remove(normalised);
    // The rows' figures depend on the types: read again, the columns as they are.
    cancelRead();
    job_.reset();
    list_.reset();
    applyButton_->setEnabled(false);
    startRead();
}

// Turns the controls into a request for the planner, used by both replan() and apply() so that
// they follow the same rules. Gives nothing only when a needed rate cannot be parsed, and sets the
// problem text only then; the pointer must not be null.
std::optional<ImportRequest> SignalImportDialog::request(QString* problem) const
{
    ImportRequest request;
    request.format = kStorageFormats[std::size_t(formatBox_->currentData().toInt())];
    request.mode = joinButton_->isChecked() ? ImportMode::Join : ImportMode::Replace;
    const QString rate = rateEdit_->text().trimmed();
    // The text is ignored when no row needs it, so a leftover bad value does not block an import.
    // An empty field is no error here: the request goes on without a default rate and the plan
    // deals with it.
    if (list_ && list_->rowsWithoutRate > 0 && !rate.isEmpty()) {
        request.defaultRate = ListValues::parseRateOrPeriod(rate);
        if (!request.defaultRate) {
            *problem = tr("Частота «%1» не распознана: введите записей в секунду (2, 0.5) или период с единицей "
                          "(500 мс, 10 с, 1 ч).")
                           .arg(rate);
            return std::nullopt;
        }
    }
    return request;
}

// Works out again what an import would do and shows it, without reading the file or changing the
// model. After an import it does nothing, which keeps the report of that import on screen.
void SignalImportDialog::replan()
{
    if (!list_ || applied_)
        return;
    // The question follows the list: a new read in which each row has its rate hides it again.
    const bool asks = list_->rowsWithoutRate > 0;
    rateLabel_->setVisible(asks);
    rateEdit_->setVisible(asks);
    if (asks)
        rateLabel_->setText(tr("Строк без частоты и периода: %1. Их частота:").arg(list_->rowsWithoutRate));
    QString problem;
    const std::optional<ImportRequest> wanted = request(&problem);
    // The old sources are cleared along with Import, so the table does not show figures for a rate
    // that was refused.
    if (!wanted) {
        applyButton_->setEnabled(false);
        sourcesTable_->setRowCount(0);
        showProblem(problem);
        return;
    }
    // Planned against the inputs of the chosen format, so switching the format compares the list
    // with the other tab's sources.
    const SignalListImport plan = SignalListImport::plan(*list_, model_->inputs(wanted->format), *wanted);
    fillSources(plan);
    // Shown whether or not the plan can be carried out; only the button depends on that.
    summary_->setPlainText(plan.summary(*list_));
    applyButton_->setEnabled(plan.ok());
}

// Shows the planned sources, or an empty table when the plan cannot be carried out.
void SignalImportDialog::fillSources(const SignalListImport& plan)
{
    // The conditional yields a temporary, and binding it to a const reference keeps it alive to
    // the end of the method.
    const QVector<ImportedSource>& sources = plan.ok() ? plan.sources() : QVector<ImportedSource>();
    sourcesTable_->setRowCount(sources.size());
    for (int r = 0; r < sources.size(); ++r) {
        const ImportedSource& source = sources.at(r);
        const QStringList cells{QString::number(source.number), source.name, QString::number(source.signalCount()),
                                rateText(source.recordsPerSecond().toDouble())};
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem* item = readOnlyItem(cells.at(c));
            // Numbers are aligned right so their digits line up; only the name keeps the default
            // alignment.
            if (c != 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sourcesTable_->setItem(r, c, item);
        }
    }
    sourcesTable_->resizeColumnToContents(0);
    sourcesTable_->resizeColumnToContents(2);
    sourcesTable_->resizeColumnToContents(3);
}

// Messages and plan summaries share one text box, each replacing the one before, so the copy
// button copies whatever is shown now.
void SignalImportDialog::showProblem(const QString& text)
{
    summary_->setPlainText(text);
}

// Carries out the import, once per dialog. The plan is made afresh from the controls and the model
// as they are at the click, not taken from the last replan(), and any failed check leaves the
// model untouched.
void SignalImportDialog::apply()
{
    if (!list_ || applied_)
        return;
    QString problem;
    const std::optional<ImportRequest> wanted = request(&problem);
    if (!wanted)
        return;
    const SignalListImport plan = SignalListImport::plan(*list_, model_->inputs(wanted->format), *wanted);
    if (!plan.ok())
        return;
    // The import's one change of the model: the format's inputs as a whole,
    // one step of the history under its own name.
    InputHistory::of(model_)->describe(tr("импорт списка сигналов"), -1, 1);
    model_->setInputs(plan.applied(model_->inputs(wanted->format)));
    // From here on replan() and apply() return at once, and the close button accepts instead of
    // rejecting.
    applied_ = true;
    appliedFormat_ = wanted->format;
    qCInfo(lcSignalImport) << "imported" << plan.sources().size() << "sources into" << storageFormatName(wanted->format);

    summary_->setPlainText(tr("Импорт выполнен.") + QLatin1Char('\n') + plan.summary(*list_));
    // Gives the report the space it needs, such as for a long list of skipped rows.
    summary_->setMaximumHeight(QWIDGETSIZE_MAX);
    // Also disables the file button, so another import needs a new dialog.
    settings_->setEnabled(false);
    applyButton_->hide();
    if (QPushButton* close = buttons_->button(QDialogButtonBox::Cancel)) {
        close->setText(tr("Закрыть"));
        // The Import button has just been hidden, so the focus moves to the one button left to
        // press.
        close->setFocus();
    }
}
