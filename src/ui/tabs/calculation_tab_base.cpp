/*
 * Builds the input form shared by the storage formats from a FormatTabLayout and keeps it in step
 * with the SizingModel. An edit goes from a field's signal through editInputs(), which changes a
 * copy of the model's inputs and stores it; a change made elsewhere comes back through
 * inputsChanged and showModelInputs(). The flags updatingWidgets and storing keep these two
 * directions from setting each other off. Edits are described to the InputHistory before they
 * reach the model. Text that is no value stays out of the model in invalidFields, per source, and
 * stops a calculation until it is corrected. buildContent() has to run before the widgets are
 * used.
 */
#include "ui/tabs/calculation_tab_base.h"

#include "ui/app_icons.h"
#include "core/sizing_model.h"
#include "ui/input_history.h"
#include "ui/tabs/source_copy_action.h"
#include "ui/tabs/source_overview.h"
#include "ui/widgets/range_spin_box.h"
#include "ui/widgets/tooltips_manager.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcTab, "lumetra.calculation.tab")

// Every text that is set when a widget is built and again on a language switch.
const char* const kSourceTitleText = QT_TRANSLATE_NOOP("CalculationTabBase", "Источник %1");
// Position and total, not the source's number: with source 1 removed from three, the pager reads 1
// of 2 while the box title says source 2.
const char* const kSourceCountText = QT_TRANSLATE_NOOP("CalculationTabBase", "Источник %1 из %2");
const char* const kSourceNameText = QT_TRANSLATE_NOOP("CalculationTabBase", "Название источника:");
const char* const kSourceNamePlaceholder = QT_TRANSLATE_NOOP("CalculationTabBase", "без названия");
const char* const kSourceSectionText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Настройка источников данных:");
const char* const kGeneralText = QT_TRANSLATE_NOOP("CalculationTabBase", "Параметры");
const char* const kRedundancyText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Множитель резервирования (RedundancyScaleFactor):");
const char* const kDataTypeSectionText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Количество сигналов и частота записи по типам данных");
const char* const kNameHeaderText = QT_TRANSLATE_NOOP("CalculationTabBase", "Название");
const char* const kCountHeaderText = QT_TRANSLATE_NOOP("CalculationTabBase", "Количество");
const char* const kFrequencyHeaderText = QT_TRANSLATE_NOOP("CalculationTabBase", "Частота (зап/сек)");
const char* const kLengthHeaderText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Средняя длина строки,\nсимволов (UTF-8):");
const char* const kAlarmSectionText = QT_TRANSLATE_NOOP("CalculationTabBase", "История событий");
const char* const kAlarmEnableText = QT_TRANSLATE_NOOP("CalculationTabBase", "Включить историю алармов:");
const char* const kAlarmFrequencyText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Средняя частота алармов, записей/сек:");
const char* const kAlarmSizeText = QT_TRANSLATE_NOOP("CalculationTabBase", "Средний размер аларма, байт:");
const char* const kSourceFieldText = QT_TRANSLATE_NOOP("CalculationTabBase", "Источник %1, поле «%2»");
const char* const kFieldText = QT_TRANSLATE_NOOP("CalculationTabBase", "Поле «%1»");
// The column comes first, then the data type of the row; fieldDisplayName() fills it in that
// order.
const char* const kRowFieldText = QT_TRANSLATE_NOOP("CalculationTabBase", "%1 (%2)");
// Accessible names of the fields: the source, the data type where there is one, the field.
const char* const kSourceFieldName = QT_TRANSLATE_NOOP("CalculationTabBase", "Источник %1, %2");
const char* const kRowFieldName = QT_TRANSLATE_NOOP("CalculationTabBase", "Источник %1, %2, %3");
const char* const kSourceNameName = QT_TRANSLATE_NOOP("CalculationTabBase", "название");
const char* const kCountName = QT_TRANSLATE_NOOP("CalculationTabBase", "количество");
const char* const kFrequencyName = QT_TRANSLATE_NOOP("CalculationTabBase", "частота, записей в секунду");
const char* const kLengthName = QT_TRANSLATE_NOOP("CalculationTabBase", "средняя длина строки, символов");
const char* const kPagerName = QT_TRANSLATE_NOOP("CalculationTabBase", "Показан источник %1 из %2");
const char* const kInvalidValueText =
    QT_TRANSLATE_NOOP("CalculationTabBase", "Значение «%1» не принято. %2");

// Shared by spin boxes, combo boxes and the spacer that stands in for the missing length field, so
// the columns move together when it changes.
constexpr int kInputWidth = 180;
// From this window width the database parameters stand beside the source.
constexpr int kSideBySideWindowWidth = 1200;
// Together with kRowSpacing this is also the left margin of the notice under a row: 150 + 20 = 170
// pixels, the left edge of the count field.
constexpr int kRowLabelWidth = 150;
constexpr int kRowSpacing = 20;
constexpr int kNameWidth = 360;
// The pager's name is cut to this width; the box title carries it whole.
constexpr int kPagerNameWidth = 150;

// A row label as a field name: "Глубина хранения (StorageDepth), суток".
QString fieldName(const QLabel* label)
{
    // Takes the text from the label as it is now, so the name follows the language the label was
    // last set in. Only one trailing colon is cut.
    QString text = label->text().trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// A row label inside a longer name: "Глубина хранения" → "глубина хранения";
// an abbreviation ("UTF-8 …") keeps its capitals.
QString lowerFirst(const QString& text)
{
    // The second character decides. In "UTF-8" it is a capital, so the text stays as it is; a text
    // of fewer than two characters, or one whose first word is a single letter, is left alone too.
    if (text.size() < 2 || !text.at(1).isLower())
        return text;
    return text.at(0).toLower() + text.mid(1);
}

// A type label as the user reads it in a name: "int1/uint1:" → "int1/uint1".
QString typeName(const QString& label)
{
    QString text = label.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// What the range fields tell about their text, whichever kind they are.
bool fieldIsValid(const QAbstractSpinBox* box)
{
    // A box without the property yields an empty variant, which reads as false, so a plain spin
    // box counts as valid.
    return !box->property("inputInvalid").toBool();
}

// The two range classes have no common base that offers typedText(), hence the casts one after the
// other. The fallback, text(), would include a prefix or suffix of the box.
QString fieldTypedText(const QAbstractSpinBox* box)
{
    if (const auto* intBox = qobject_cast<const RangeSpinBox*>(box))
        return intBox->typedText();
    if (const auto* doubleBox = qobject_cast<const RangeDoubleSpinBox*>(box))
        return doubleBox->typedText();
    return box->text();
}

// Null for a box that is neither range type; callers have to test for it.
const InputRange* fieldRange(const QAbstractSpinBox* box)
{
    if (const auto* intBox = qobject_cast<const RangeSpinBox*>(box))
        return &intBox->inputRange();
    if (const auto* doubleBox = qobject_cast<const RangeDoubleSpinBox*>(box))
        return &doubleBox->inputRange();
    return nullptr;
}

// Puts back text that may be no value at all, which setValue() could not do. A box of another type
// is left untouched.
void showFieldText(QAbstractSpinBox* box, const QString& text)
{
    if (auto* intBox = qobject_cast<RangeSpinBox*>(box))
        intBox->showTypedText(text);
    else if (auto* doubleBox = qobject_cast<RangeDoubleSpinBox*>(box))
        doubleBox->showTypedText(text);
}

// A value of the program's into a field, replacing any invalid text.
void showFieldValue(QAbstractSpinBox* box, double value)
{
    // The range types must be tested before the plain ones: they derive from QSpinBox and
    // QDoubleSpinBox and would match those tests as well, and showValue() would then never run.
    // The cast to int drops a fraction, so 3.9 would show as 3.
    if (auto* intBox = qobject_cast<RangeSpinBox*>(box))
        intBox->showValue(static_cast<int>(value));
    else if (auto* doubleBox = qobject_cast<RangeDoubleSpinBox*>(box))
        doubleBox->showValue(value);
    else if (auto* plainInt = qobject_cast<QSpinBox*>(box))
        plainInt->setValue(static_cast<int>(value));
    else if (auto* plainDouble = qobject_cast<QDoubleSpinBox*>(box))
        plainDouble->setValue(value);
}

// QSpinBox and QDoubleSpinBox are siblings, so one cast cannot serve both. The box must be one of
// the two, since the second cast is used without a test.
double spinBoxValue(const QAbstractSpinBox* box)
{
    if (const auto* doubleBox = qobject_cast<const QDoubleSpinBox*>(box))
        return doubleBox->value();
    return qobject_cast<const QSpinBox*>(box)->value();
}

// A section heading: plain text in the bold face. Rich text would render the
// same but lays out a whole text document for every size query.
QLabel* newSectionLabel(const QString& text)
{
    // Made without a parent; the layout it is added to gives it one.
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The tab's scroll area. Setting the style sheet tells every widget that its
// style changed; while still hidden, measuring the rows then would be thrown
// away (they are measured again, styled, when shown) and is skipped.
class RowsScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool event(QEvent* event) override
    {
        // Goes past QScrollArea to its base class, so the frame and scroll bars still learn of the
        // new style and just the step that measures the content is left out.
        if (event->type() == QEvent::StyleChange && !isVisible())
            return QAbstractScrollArea::event(event);
        return QScrollArea::event(event);
    }
};

// Paints a line edit's placeholder lighter than its text. The style sheet's
// text colour covers the placeholder too and is set anew whenever the widget
// is polished, so the colour goes on after each polish.
class PlaceholderColour : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both events are needed: the first polish happens when the widget is about to be shown,
        // the second follows a later change of the style sheet.
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
            // The filter is installed on a line edit alone, and a widget is the least that the
            // palette calls need. Using it as the timer's context drops the pending call if the
            // edit is destroyed first.
            auto* edit = static_cast<QWidget*>(watched);
            // After the style's own handling of the event.
            QTimer::singleShot(0, edit, [edit]() {
                QPalette palette = edit->palette();
                // The palette is touched only when the colour differs, so an edit that already has
                // it gets no further palette change.
                if (palette.color(QPalette::PlaceholderText) != kPlaceholderColour) {
                    palette.setColor(QPalette::PlaceholderText, kPlaceholderColour);
                    edit->setPalette(palette);
                }
            });
        }
        // The event itself is passed on in every case; the filter only looks at it.
        return QObject::eventFilter(watched, event);
    }

private:
    // Half way between the text's dark blue and the white field, readable still.
    static constexpr QRgb kPlaceholderColour = 0xFF6B7A8A;
};

} // namespace

// Returning true keeps the wheel event from the field it is installed on, so turning the wheel
// over a spin box or a combo box does not change its value. Other events pass through.
bool WheelEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        return true;
    return QObject::eventFilter(watched, event);
}

// Without a shared model the tab makes its own, which it owns as a child object. No widgets are
// made here, since the subclass decides when buildContent() runs; the handlers connected here
// therefore test contentBuilt before they touch a widget.
CalculationTabBase::CalculationTabBase(const FormatTabLayout& tabLayout, QWidget* parent, SizingModel* sharedModel)
    : QWidget(parent)
    , formatLayout(tabLayout)
    , model(sharedModel ? sharedModel : new SizingModel(this))
    , dataTypeConfigs(dataTypeTable(tabLayout.format))
    , wheelFilter(new WheelEventFilter(this))
{
    // Made before the tab listens to the model: a step then still sees the source shown before the edit.
    history = InputHistory::of(model);
    connect(history, &InputHistory::showSourceRequested, this, [this](StorageFormat changed, int position) {
        if (changed != format() || !contentBuilt)
            return;
        // The note about the removal is past once the history moves.
        if (sourceNoteLabel)
            sourceNoteLabel->hide();
        showSourceAt(position);
    });
    // A change of the run settings alone leaves the widgets as they are.
    connect(model, &SizingModel::inputsChanged, this, [this](StorageFormat changed) {
        // The order of the tests matters: showsModelInputs() reads widgets without checking them,
        // so contentBuilt has to be tested first. Its answer also protects the user's text,
        // because showModelInputs() discards the list of invalid fields.
        if (changed == format() && !storing && contentBuilt && !showsModelInputs())
            showModelInputs();
    });
}

CalculationTabBase::~CalculationTabBase() = default;

QString CalculationTabBase::translated(const char* text) const
{
    // For the texts of the layout table, which belong to the subclass's context. tr() would look
    // them up under CalculationTabBase and return them untranslated.
    return QCoreApplication::translate(formatLayout.context, text);
}

// ---------------------------------------------------------------------------
// Frame and source list

void CalculationTabBase::setupBaseUI()
{
    auto* mainLayout = new QVBoxLayout(this);

    titleLabel = new QLabel(QString(), this);
    titleLabel->setStyleSheet("font-weight: bold; font-size: 16px; margin: 5px;");
    mainLayout->addWidget(titleLabel);

    auto* scrollArea = new RowsScrollArea(this);
    scrollArea->setWidgetResizable(true);
    // No stop of its own: it scrolls to the field that takes the focus.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scrollArea);
    // The source and the database parameters: one below the other, or side
    // by side in a wide window (see resizeEvent).
    columns = new QBoxLayout(QBoxLayout::TopToBottom, content);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* sourceColumn = new QWidget(content);
    auto* form = new QFormLayout(sourceColumn);
    form->setVerticalSpacing(7);
    form->setHorizontalSpacing(30);
    auto* parametersColumn = new QWidget(content);
    auto* parametersForm = new QFormLayout(parametersColumn);
    parametersLayout = parametersForm;
    parametersForm->setVerticalSpacing(7);
    parametersForm->setHorizontalSpacing(30);
    // Stacked, the parameters go on as the source's rows do: one row's
    // spacing between the two forms, not two forms' margins.
    const QMargins formMargins = form->contentsMargins();
    form->setContentsMargins(formMargins.left(), formMargins.top(), formMargins.right(), 0);
    parametersForm->setContentsMargins(formMargins.left(), 0, formMargins.right(), formMargins.bottom());
    columns->setSpacing(form->verticalSpacing());
    columns->addWidget(sourceColumn, 0, Qt::AlignTop);
    columns->addWidget(parametersColumn, 0, Qt::AlignTop);
    // Keeps the rows at the top when the tab is taller than its content.
    columns->addStretch(1);

    // Handed over while still empty: the scroll area measures its widget at
    // once, and the rows are measured again with their style when shown.
    scrollArea->setWidget(content);
    setupUI(form, parametersForm);

    mainLayout->addWidget(scrollArea, 1);
    // Sets the direction for the present window width now; otherwise the columns would stay
    // stacked until the next resize.
    updateColumns();
}

// The order of the calls is the order of the rows, since each one appends to its form. The
// parameters go into a form of their own so that updateColumns() can move them as a block.
void CalculationTabBase::setupUI(QFormLayout* form, QFormLayout* parametersForm)
{
    titleLabel->setText(translated(formatLayout.title));
    setupSourceNavigationUI(form);
    createSourceUI(form);
    addGeneralLabel(parametersForm);
    setupDatabaseParameters(parametersForm);
}

void CalculationTabBase::updateColumns()
{
    // A resize can arrive before the tab is built, when there are no columns yet.
    if (!columns)
        return;
    const QWidget* shownIn = window();
    // A tab that sits in no window yet is its own window(), and its width then says nothing about
    // the main window. In a window 1400 pixels wide the columns stand side by side with labels
    // above the fields; at 1100 they are stacked.
    const bool wide = shownIn && shownIn != this && shownIn->width() >= kSideBySideWindowWidth;
    const QBoxLayout::Direction direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (columns->direction() != direction)
        columns->setDirection(direction);
    // Beside the source there is room for the fields under their labels only.
    if (parametersLayout) {
        parametersLayout->setRowWrapPolicy(wide ? QFormLayout::WrapAllRows : QFormLayout::DontWrapRows);
        // Side by side both forms start at the same height.
        const QMargins margins = parametersLayout->contentsMargins();
        // Item 0 must stay the source column. Its top margin is copied because the parameters'
        // form gets 0 for the stacked state, where it continues the rows above; stacking again
        // sets it back to 0.
        const int top = wide ? columns->itemAt(0)->widget()->layout()->contentsMargins().top() : 0;
        parametersLayout->setContentsMargins(margins.left(), top, margins.right(), margins.bottom());
    }
}

void CalculationTabBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateColumns();
}

void CalculationTabBase::buildContent()
{
    if (contentBuilt)
        return;
    // Set before the widgets are built, because steps further down, such as
    // updateAccessibleNames() and tabStops(), give up while it is false.
    contentBuilt = true;
    setupBaseUI();

    // What the model holds: its defaults, or a project opened before the tab was built.
    if (sources().isEmpty())
        addSourceGroup();
    else
        showModelInputs();
    updateButtonsState();
    // Needs the labels and the map of help keys, both of which are filled while the rows are
    // built.
    updateFieldHelp();
    // Tab follows the reading order, whatever order the rows were built in.
    const QList<QWidget*> stops = tabStops();
    // Links neighbours pairwise, so four stops take three calls. The list must hold no null
    // pointer; tabStops() leaves out missing length fields for that reason.
    for (int i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

void CalculationTabBase::setupSourceNavigationUI(QFormLayout* layout)
{
    sourceSectionLabel = newSectionLabel(tr(kSourceSectionText));
    layout->addRow(sourceSectionLabel);

    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(10);

    // Shows 0 of 0 until loadSourceData() puts the first source on screen.
    sourceCountLabel = new QLabel(tr(kSourceCountText).arg(0).arg(0));
    sourceCountLabel->setObjectName(QStringLiteral("sourcePager"));
    sourceCountLabel->setAlignment(Qt::AlignLeft);
    sourceCountLabel->setStyleSheet("font-weight: bold; margin-top: 10px");
    navigation->addWidget(sourceCountLabel);

    setupAndRegisterButton(prevButton, navigation, "prev", "btnPreviousSource",
                           ":/resources/icons/left_arrow.png", 20);
    setupAndRegisterButton(nextButton, navigation, "next", "btnNextSource",
                           ":/resources/icons/right_arrow.png", 20);
    setupAndRegisterButton(addButton, navigation, "add", "btnAddSource", ":/resources/icons/add.png", 16);
    setupAndRegisterButton(overviewButton, navigation, "sourceOverview", "btnSourceOverview",
                           ":/resources/icons/sources_overview.png", 20);
    setupAndRegisterButton(duplicateButton, navigation, "duplicateSource", "btnDuplicateSource",
                           ":/resources/icons/duplicate_source.png", 20);
    // Both remove buttons share one object name: the style sheet addresses them together.
    setupAndRegisterButton(removeButton, navigation, "delete", "btnRemoveSource",
                           ":/resources/icons/delete.png", 16);
    setupAndRegisterButton(removeAllButton, navigation, "delete", "btnRemoveSources",
                           ":/resources/icons/delete_all.png", 24);
    // Both formats sized for one installation: the other tab's sources here.
    setupAndRegisterButton(copySourcesButton, navigation, "copySources", "btnCopySources",
                           ":/resources/icons/copy_sources.png", 20);
    AppIcons::showPressedIcon(copySourcesButton, QStringLiteral(":/resources/icons/copy_sources_pressed.png"));
    connect(copySourcesButton, &QPushButton::clicked, this, [this]() {
        // The description has to be in place before the run, since the model changes inside it. It
        // is withdrawn afterwards so that none is left for an unrelated later edit.
        history->describe(tr("копирование источников"), -1, 1);
        SourceCopyAction::run(this, *model, format());
        history->forgetDescription();
    });

    connect(prevButton, &QPushButton::clicked, this, &CalculationTabBase::showPreviousSource);
    connect(nextButton, &QPushButton::clicked, this, &CalculationTabBase::showNextSource);
    connect(addButton, &QPushButton::clicked, this, &CalculationTabBase::addSourceGroup);
    connect(duplicateButton, &QPushButton::clicked, this, &CalculationTabBase::duplicateShownSource);
    connect(overviewButton, &QPushButton::clicked, this, &CalculationTabBase::showSourceOverview);
    // Has to come after the buttons are made: the shortcuts keep copies of their pointers.
    setupSourceShortcuts();
    connect(removeButton, &QPushButton::clicked, this, &CalculationTabBase::removeSourceGroup);
    connect(removeAllButton, &QPushButton::clicked, this, &CalculationTabBase::removeAllSources);

    // Runs once per note. start() on a running timer begins anew, so with 8 seconds per note a
    // second removal 5 seconds after the first keeps the label until second 13.
    sourceNoteTimer = new QTimer(this);
    sourceNoteTimer->setSingleShot(true);
    sourceNoteTimer->setInterval(8000);

    layout->addRow(navigation);
}

void CalculationTabBase::setupSourceShortcuts()
{
    // The keys as the help's table spells them; Qt would write "Ins" and "Del".
    struct SourceShortcut {
        int keys;
        const char* shownKeys;
        QPushButton* button;
        void (CalculationTabBase::*slot)();
    };
    // Alt, not Ctrl, for adding and removing: the fields' line edits take
    // Ctrl+Insert and Ctrl+Delete themselves.
    const SourceShortcut shortcuts[] = {
        {Qt::CTRL | Qt::Key_PageUp, "Ctrl+PgUp", prevButton, &CalculationTabBase::showPreviousSource},
        {Qt::CTRL | Qt::Key_PageDown, "Ctrl+PgDn", nextButton, &CalculationTabBase::showNextSource},
        {Qt::ALT | Qt::Key_Insert, "Alt+Insert", addButton, &CalculationTabBase::addSourceGroup},
        {Qt::ALT | Qt::Key_Delete, "Alt+Delete", removeButton, &CalculationTabBase::removeSourceGroup},
    };
    for (const SourceShortcut& entry : shortcuts) {
        // The window's shortcut, so the keys work from the button bar as well;
        // only the tab shown takes them (a hidden tab's shortcuts are off).
        auto* shortcut = new QShortcut(QKeySequence(entry.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        // Copied into locals for the lambda, because the table entry is gone once this method
        // returns.
        QPushButton* button = entry.button;
        const auto slot = entry.slot;
        connect(shortcut, &QShortcut::activated, this, [this, button, slot]() {
            // A field being typed in takes its text first, as leaving it would.
            if (auto* field = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()))
                field->interpretText();
            // The button's state is the single place where the limits are kept, so the key does
            // nothing when a click would do nothing. It is read after the field's text is taken
            // in, as that may change the model.
            if (button->isEnabled())
                (this->*slot)();
        });
        TooltipsManager::setShortcutHint(button, QString::fromLatin1(entry.shownKeys));
    }
}

void CalculationTabBase::showSourceNote(const QString& text)
{
    // Over the right end of the box's frame line: the bar has no room left, and a row would move the fields.
    if (!sourceNoteLabel) {
        // A child of the box but not part of its layout, so it takes no space and has to be placed
        // by hand. The timer is connected here, once, when the label is first made.
        sourceNoteLabel = new QLabel(sourceGroupBox);
        sourceNoteLabel->setObjectName(QStringLiteral("sourceNote"));
        sourceNoteLabel->setStyleSheet(QStringLiteral("color: #002346; padding: 0 6px;"));
        sourceNoteLabel->setAutoFillBackground(true);
        connect(sourceNoteTimer, &QTimer::timeout, sourceNoteLabel, &QLabel::hide);
    }
    sourceNoteLabel->setText(text);
    sourceNoteLabel->adjustSize();
    // Needs the size that adjustSize() has just worked out. With a box 900 pixels wide and a note
    // of 300, the left edge lands at 900 - 300 - 16 = 584.
    sourceNoteLabel->move(sourceGroupBox->width() - sourceNoteLabel->width() - 16, 0);
    sourceNoteLabel->raise();
    sourceNoteLabel->show();
    sourceNoteTimer->start();
}

// Gives the history a readable text and a key for the edit that is about to happen. It has to run
// before the edit reaches the model, which is why the value handlers call it first. The name comes
// from the field's label, from the data type's row, which has no label per field, or from the
// parameter row.
void CalculationTabBase::describeFieldEdit(QWidget* field)
{
    // Stays null while no source is shown; the text then names just the field.
    const SourceInputs* source = shownIndex >= 0 && shownIndex < sources().size() ? &sources().at(shownIndex) : nullptr;
    QString name;
    if (const QLabel* label = fieldLabels.value(field))
        name = fieldName(label);
    for (const DataTypeConfig& config : dataTypeConfigs) {
        const DataTypeWidgets widgets = dataTypeWidgets.value(config.key);
        if (field == widgets.countSpinBox)
            name = config.label + QStringLiteral(", ") + tr(kCountHeaderText).toLower();
        else if (field == widgets.frequencySpinBox)
            name = config.label + QStringLiteral(", ") + tr("частота");
        else if (field == widgets.lengthSpinBox)
            name = config.label + QStringLiteral(", ") + tr("длина строки");
    }
    if (field == alarmCheckBox)
        name = tr("история алармов");
    // A database parameter belongs to no source, so its text and its key leave the source number
    // out.
    bool databaseField = false;
    for (const ParameterRow& row : qAsConst(parameterRows)) {
        if (row.comboBox == field || row.spinBox == field) {
            name = fieldName(row.label);
            databaseField = true;
        }
    }
    const bool ofSource = source && !databaseField;
    const QString text = ofSource ? tr("изменение «%1» источника %2").arg(name).arg(source->number)
                                  : tr("изменение «%1»").arg(name);
    // One field of one source: the same key while the user keeps typing there.
    const int key = static_cast<int>(qHash(field->objectName()) % 0x100000u) * 64 + (ofSource ? source->number % 64 : 0);
    // A hash remainder of 5 and source 3 give the key 5 * 64 + 3 = 323. The largest possible key
    // is 0x3FFFFFF, below the range from 0x7000000 that renaming uses, so the two kinds cannot
    // meet.
    history->describe(text, key);
}

void CalculationTabBase::createSourceUI(QFormLayout* layout)
{
    createSourceGroupBox(layout);
    // Relies on createSourceGroupBox() having given the box a QFormLayout; the calls below append
    // their rows to it from top to bottom.
    auto* groupLayout = qobject_cast<QFormLayout*>(sourceGroupBox->layout());
    setupSourceNameRow(groupLayout);
    setupRedundancySection(groupLayout);
    setupDataTypeHeaders(groupLayout);
    setupDataTypeRows(groupLayout);
    setupAlarmSection(groupLayout);
}

void CalculationTabBase::createSourceGroupBox(QFormLayout* layout)
{
    sourceGroupBox = new QGroupBox(tr(kSourceTitleText).arg(1));
    layout->addRow(sourceGroupBox);
    auto* groupLayout = new QFormLayout(sourceGroupBox);
    groupLayout->setHorizontalSpacing(20);
    groupLayout->setVerticalSpacing(7);
    // Narrow top and bottom margins make room for the name row: the tab still fits a 1280 × 1024 screen unscrolled.
    const QMargins margins = groupLayout->contentsMargins();
    groupLayout->setContentsMargins(margins.left(), 0, margins.right(), 2);
}

QPushButton* CalculationTabBase::createNavigationButton(const QString& objectName, const QString& toolTip,
                                                        const QString& iconPath, int iconSize)
{
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setIcon(AppIcons::icon(iconPath));
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

void CalculationTabBase::setupAndRegisterButton(QPushButton*& button, QHBoxLayout* layout,
                                                const QString& objectName, const std::string& tooltipKey,
                                                const QString& iconPath, int iconSize)
{
    const QString toolTip = TooltipsManager::getTooltip(tooltipKey);
    // The button is passed by reference, so this sets the tab's own member, and the connections
    // made afterwards find it filled.
    button = createNavigationButton(objectName, toolTip, iconPath, iconSize);
    TooltipsManager::registerTooltipWidget(button, tooltipKey);
    if (layout)
        layout->addWidget(button);
}

const QVector<SourceInputs>& CalculationTabBase::sources() const
{
    // A reference into the model, not a copy. Code that edits takes a copy of the inputs first,
    // and after storeInputs() this returns the new list.
    return model->inputs(format()).sources;
}

void CalculationTabBase::addSourceGroup()
{
    // The same limit disables the button in updateButtonsState(); the test here covers callers
    // that do not go through a button.
    if (sources().size() >= InputRanges::kMaxSources)
        return;

    FormatInputs inputs = model->inputs(format());
    // The counter goes up and is not lowered by a single removal: after source 3 is removed, the
    // next one added becomes 4 and no number is used twice. showModelInputs() sets it anew from
    // the sources it finds.
    inputs.sources.append(SourceInputs::withDefaults(format(), ++sourceCounter));
    history->describe(tr("добавление источника %1").arg(sourceCounter), -1, inputs.sources.size());
    storeInputs(inputs);
    // Needed because the tab ignores the model's signal while it is storing. The new source is the
    // last one, at index size - 1.
    loadSourceData(sources().size() - 1);
}

void CalculationTabBase::duplicateShownSource()
{
    if (sources().size() >= InputRanges::kMaxSources || shownIndex < 0 || shownIndex >= sources().size())
        return;
    FormatInputs inputs = model->inputs(format());
    SourceInputs copy = inputs.sources.at(shownIndex);
    const int original = copy.number;
    copy.number = ++sourceCounter;
    // An unnamed source gives an unnamed copy. For a long name the cut can take off part or all of
    // the suffix, which keeps the length within what the name field accepts.
    if (!copy.name.isEmpty())
        copy.name = (copy.name + tr(" (копия)")).left(kMaxSourceNameLength);
    inputs.sources.insert(shownIndex + 1, copy);
    // The history counts positions from 1. Duplicating the source at index 1 puts the copy at
    // index 2, which is position 3.
    history->describe(tr("дублирование источника %1").arg(original), -1, shownIndex + 2);
    storeInputs(inputs);
    loadSourceData(shownIndex + 1);
}

void CalculationTabBase::showSourceOverview()
{
    // exec() returns only when the dialog is closed, so the callback's pointer to this tab holds
    // for as long as it can be called. A choice made there pages the tab behind the dialog.
    SourceOverview overview(*model, format(), [this](int position) { showSourceAt(position); }, this);
    overview.exec();
}

void CalculationTabBase::removeSourceGroup()
{
    // One source has to remain, as the form always shows one.
    if (sources().size() <= 1 || shownIndex < 0 || shownIndex >= sources().size())
        return;

    FormatInputs inputs = model->inputs(format());
    const int removed = inputs.sources.at(shownIndex).number;
    inputs.sources.removeAt(shownIndex);
    // The position that will be shown afterwards, counted from 1. Removing the last of three,
    // index 2, leaves two sources, so min(2, 1) + 1 = 2; removing one in the middle shows the
    // source that followed it.
    history->describe(tr("удаление источника %1").arg(removed), -1, qMin(shownIndex, inputs.sources.size() - 1) + 1);
    storeInputs(inputs);
    // Has to follow storeInputs(), because it compares the entries with the sources the model
    // holds now.
    pruneInvalidFields();
    loadSourceData(qMin(shownIndex, sources().size() - 1));
    // Nothing is asked: the history brings the source back.
    showSourceNote(tr("Источник %1 удалён. Ctrl+Z вернёт его.").arg(removed));
}

void CalculationTabBase::removeAllSources()
{
    QMessageBox box(this);
    box.setWindowTitle(tr("Подтверждение удаления"));
    box.setText(tr("Вы уверены, что хотите удалить все источники, кроме первого?"));
    box.setIcon(QMessageBox::Question);
    QPushButton* yesButton = box.addButton(tr("Да"), QMessageBox::YesRole);
    QPushButton* noButton = box.addButton(tr("Нет"), QMessageBox::NoRole);
    // Escape and closing the window count as no.
    box.setEscapeButton(noButton);
    box.exec();

    // An empty list has to be ruled out as well, since resize(1) would otherwise create a source
    // instead of keeping the first.
    if (box.clickedButton() != yesButton || sources().isEmpty())
        return;

    FormatInputs inputs = model->inputs(format());
    inputs.sources.resize(1);
    inputs.sources.first().number = 1;
    // Goes with the renumbering above: the source that is kept becomes 1 and the next one added
    // becomes 2.
    sourceCounter = 1;
    history->describe(tr("удаление всех источников, кроме первого"), -1, 1);
    storeInputs(inputs);
    pruneInvalidFields();
    loadSourceData(0);
}

// Stops at the last source and does not wrap around. With no sources the bound is -1, so nothing
// happens.
void CalculationTabBase::showNextSource()
{
    if (shownIndex < sources().size() - 1)
        loadSourceData(shownIndex + 1);
}

void CalculationTabBase::showPreviousSource()
{
    if (shownIndex > 0)
        loadSourceData(shownIndex - 1);
}

void CalculationTabBase::showSourceAt(int position)
{
    // Positions count from 1 as the user sees them, indexes from 0. A position outside the list is
    // ignored without a warning, as it can come from an earlier state of the list.
    if (position >= 1 && position <= sources().size())
        loadSourceData(position - 1);
}

// Puts one source on screen and makes it the one that edits go to. The paging, adding, removing
// and undo paths all end here. The fields are filled under updatingWidgets, so their signals write
// nothing back to the model.
void CalculationTabBase::loadSourceData(int index)
{
    if (index < 0 || index >= sources().size()) {
        qCWarning(lcTab) << "Попытка загрузить несуществующий источник с индексом:" << index;
        return;
    }

    // Set before any field is filled, since showInvalidTexts() and the display updates below read
    // it.
    shownIndex = index;
    history->sourceShown(format(), index + 1);
    const SourceInputs& source = sources().at(index);
    // The old value is put back at the end instead of false, because showModelInputs() calls this
    // with the flag already set and still needs it afterwards.
    const bool wasUpdating = updatingWidgets;
    updatingWidgets = true;

    // setText() moves the cursor to the end even when the text is the same, so an equal text is
    // left alone.
    if (sourceNameEdit && sourceNameEdit->text() != source.name)
        sourceNameEdit->setText(source.name);
    if (redundancySpinBox)
        showFieldValue(redundancySpinBox, source.redundancy);

    for (const DataTypeConfig& config : dataTypeConfigs) {
        // A data type the source has no entry for shows the defaults of an empty DataTypeInput;
        // showsModelInputs() must use the same fallback.
        const DataTypeInput values = source.dataTypes.value(config.key, DataTypeInput{});
        const DataTypeWidgets widgets = dataTypeWidgets.value(config.key);
        if (widgets.countSpinBox)
            showFieldValue(widgets.countSpinBox, values.count);
        if (widgets.frequencySpinBox)
            showFieldValue(widgets.frequencySpinBox, values.frequency);
        if (config.isString && widgets.lengthSpinBox)
            showFieldValue(widgets.lengthSpinBox, values.stringLength);
    }

    if (alarmCheckBox)
        alarmCheckBox->setChecked(source.alarmsEnabled);
    if (alarmFrequencySpinBox) {
        showFieldValue(alarmFrequencySpinBox, source.alarmFrequency);
        // Set directly because toggled, which also does this, is not sent when the check box
        // already has the right state.
        alarmFrequencySpinBox->setEnabled(source.alarmsEnabled);
    }
    if (alarmSizeSpinBox) {
        showFieldValue(alarmSizeSpinBox, source.alarmSize);
        alarmSizeSpinBox->setEnabled(source.alarmsEnabled);
    }
    // Text this source's fields held when the user paged away comes back.
    showInvalidTexts();
    updatingWidgets = wasUpdating;

    // Title, pager and names are derived from shownIndex, so they are refreshed last.
    updateSourceDisplay();
    updateButtonsState();
}

// The common way for a field's edit to reach the model: copy the inputs, change the copy, store it
// as a whole. It does nothing while the tab fills its own widgets or is in the middle of storing,
// which is why the field handlers may call it without checking. With no source shown, edits of
// database parameters are dropped too.
void CalculationTabBase::editInputs(const std::function<void(FormatInputs&)>& edit)
{
    if (updatingWidgets || storing || shownIndex < 0 || shownIndex >= sources().size())
        return;
    FormatInputs inputs = model->inputs(format());
    edit(inputs);
    storeInputs(inputs);
}

void CalculationTabBase::editShownSource(const std::function<void(SourceInputs&)>& edit)
{
    // The index is used without a test here because editInputs() checks it before it runs the
    // function.
    editInputs([this, &edit](FormatInputs& inputs) { edit(inputs.sources[shownIndex]); });
}

void CalculationTabBase::storeInputs(const FormatInputs& inputs)
{
    // The flag makes the tab ignore inputsChanged for its own change. While a name is typed the
    // box title still shows the old one at this point, so showsModelInputs() would say no and the
    // whole form would be refilled under the user's hands.
    const bool wasStoring = storing;
    storing = true;
    model->setInputs(inputs);
    storing = wasStoring;
}

// Refills the form after a change made elsewhere, such as an opened project or a history step.
// Unlike loadSourceData() it also fills the database parameters and drops the invalid texts. An
// empty list of sources leaves the form as it is.
void CalculationTabBase::showModelInputs()
{
    const FormatInputs& inputs = model->inputs(format());
    if (inputs.sources.isEmpty())
        return;
    const bool wasUpdating = updatingWidgets;
    updatingWidgets = true;
    // The highest number in use, not the number of sources: sources numbered 1, 4 and 2 give 4,
    // and the next one added becomes 5.
    sourceCounter = 0;
    for (const SourceInputs& source : inputs.sources)
        sourceCounter = qMax(sourceCounter, source.number);
    // Inputs from elsewhere (a project file) replace whatever was being typed.
    setInvalidFields({});
    showDatabaseInputs(inputs);
    // Stays at the same position where possible. If index 4 was shown and two sources are left,
    // index 1 is shown. The invalid texts had to be cleared before, or they would be put back
    // here.
    loadSourceData(qBound(0, shownIndex, inputs.sources.size() - 1));
    hideRangeNotices();
    updatingWidgets = wasUpdating;
}

// Tells whether the form already shows what the model holds, so that a signal without news leaves
// typed text and cursor alone. The values are compared exactly; a value that a field has rounded
// counts as different and simply causes another fill. The widgets are used unchecked, so the
// content must be built.
bool CalculationTabBase::showsModelInputs() const
{
    const QVector<SourceInputs>& shown = sources();
    if (shownIndex < 0 || shownIndex >= shown.size())
        return false;
    const SourceInputs& source = shown.at(shownIndex);
    // The pager text contains the number of sources, so a source added or removed elsewhere is
    // noticed even if the one on screen did not change.
    if (sourceCountLabel->text() != pagerText()
        || sourceGroupBox->title() != sourceTitle(source) || sourceNameEdit->text() != source.name)
        return false;
    if (redundancySpinBox->value() != source.redundancy || alarmCheckBox->isChecked() != source.alarmsEnabled
        || alarmFrequencySpinBox->value() != source.alarmFrequency || alarmSizeSpinBox->value() != source.alarmSize)
        return false;
    for (const DataTypeConfig& config : dataTypeConfigs) {
        const DataTypeInput values = source.dataTypes.value(config.key, DataTypeInput{});
        const DataTypeWidgets widgets = dataTypeWidgets.value(config.key);
        // Just the string rows have a length field; for the others the pointer is null and the
        // length is not compared.
        if (widgets.countSpinBox->value() != values.count || widgets.frequencySpinBox->value() != values.frequency
            || (widgets.lengthSpinBox && widgets.lengthSpinBox->value() != values.stringLength))
            return false;
    }
    const FormatInputs& inputs = model->inputs(format());
    for (const ParameterRow& row : qAsConst(parameterRows)) {
        const double value = row.parameter->read(inputs);
        // For a list the value behind the choice is compared, not its index.
        if (row.comboBox ? row.comboBox->currentData().toInt() != static_cast<int>(value)
                         : spinBoxValue(row.spinBox) != value)
            return false;
    }
    return true;
}

void CalculationTabBase::showDatabaseInputs(const FormatInputs& inputs)
{
    for (const ParameterRow& row : qAsConst(parameterRows)) {
        const double value = row.parameter->read(inputs);
        if (row.comboBox) {
            // Searches the value stored with each item. findData() returns -1 for a value that is
            // not offered, and the layout's default choice is shown then.
            const int index = row.comboBox->findData(static_cast<int>(value));
            row.comboBox->setCurrentIndex(index >= 0 ? index : row.parameter->defaultChoice);
        } else if (row.spinBox) {
            showFieldValue(row.spinBox, value);
        }
    }
}

QString CalculationTabBase::sourceTitle(const SourceInputs& source) const
{
    const QString title = tr(kSourceTitleText).arg(source.number);
    // A source without a name is just "Источник 2"; with one, the name follows after a dash.
    return source.name.isEmpty() ? title : title + QStringLiteral(" — ") + source.name;
}

QString CalculationTabBase::pagerText() const
{
    const QString count = tr(kSourceCountText).arg(shownIndex + 1).arg(sources().size());
    // The label is tested because its font decides how much of the name fits. A missing label, an
    // index outside the list or an empty name leaves the bare count.
    if (shownIndex < 0 || shownIndex >= sources().size() || sources().at(shownIndex).name.isEmpty() || !sourceCountLabel)
        return count;
    const QString name =
        sourceCountLabel->fontMetrics().elidedText(sources().at(shownIndex).name, Qt::ElideRight, kPagerNameWidth);
    return count + QStringLiteral(" — ") + name;
}

void CalculationTabBase::updateSourceDisplay()
{
    if (sourceCountLabel)
        sourceCountLabel->setText(pagerText());
    if (sourceGroupBox && shownIndex >= 0 && shownIndex < sources().size())
        sourceGroupBox->setTitle(sourceTitle(sources().at(shownIndex)));
    // Carries the name uncut. For an unnamed source the text is empty, and Qt then shows no
    // tooltip.
    if (sourceCountLabel && shownIndex >= 0 && shownIndex < sources().size())
        sourceCountLabel->setToolTip(sources().at(shownIndex).name);
    updateAccessibleNames();
}

void CalculationTabBase::updateAccessibleNames()
{
    // May be called before the form exists, as a language change or a paging step can come first.
    if (!contentBuilt || shownIndex < 0 || shownIndex >= sources().size() || !sourceNameEdit)
        return;
    const SourceInputs& source = sources().at(shownIndex);
    // The number, not the name: it is short, always there, and read before every field.
    const int number = source.number;
    // Skips a null field, which is what a row without a string length passes, and a name that is
    // already set, so screen readers are not told of changes that are none.
    const auto name = [&](QWidget* field, const QString& text) {
        if (field && field->accessibleName() != text)
            field->setAccessibleName(text);
    };
    // The pager's text unshortened: the label may cut the name.
    const QString pager = tr(kPagerName).arg(shownIndex + 1).arg(sources().size());
    name(sourceCountLabel, source.name.isEmpty() ? pager : pager + QStringLiteral(" — ") + source.name);
    name(sourceNameEdit, tr(kSourceFieldName).arg(number).arg(tr(kSourceNameName)));
    name(redundancySpinBox, tr(kSourceFieldName).arg(number).arg(lowerFirst(fieldName(redundancyLabel))));
    for (const DataTypeConfig& config : dataTypeConfigs) {
        const DataTypeWidgets widgets = dataTypeWidgets.value(config.key);
        const QString type = typeName(config.label);
        // The number fills the first place, then type and field name fill the other two in one
        // step, so a percent sign in the first of them is not taken for a place to fill.
        name(widgets.countSpinBox, tr(kRowFieldName).arg(number).arg(type, tr(kCountName)));
        name(widgets.frequencySpinBox, tr(kRowFieldName).arg(number).arg(type, tr(kFrequencyName)));
        name(widgets.lengthSpinBox, tr(kRowFieldName).arg(number).arg(type, tr(kLengthName)));
    }
    name(alarmCheckBox, tr(kSourceFieldName).arg(number).arg(lowerFirst(fieldName(alarmEnableLabel))));
    name(alarmFrequencySpinBox, tr(kSourceFieldName).arg(number).arg(lowerFirst(fieldName(alarmFrequencyLabel))));
    name(alarmSizeSpinBox, tr(kSourceFieldName).arg(number).arg(lowerFirst(fieldName(alarmSizeLabel))));
}

// Runs after building and after a language switch. The names are read from the row labels, so
// those must hold their new texts already.
void CalculationTabBase::updateFieldHelp()
{
    for (auto it = fieldHelpKeys.cbegin(); it != fieldHelpKeys.cend(); ++it)
        TooltipsManager::setFieldHelp(it.key(), it.value());
    // A database parameter is the same in every source: its row label names it.
    for (const ParameterRow& row : qAsConst(parameterRows)) {
        QWidget* field = row.comboBox ? static_cast<QWidget*>(row.comboBox) : row.spinBox;
        field->setAccessibleName(fieldName(row.label));
    }
    if (sourceGroupBox)
        sourceGroupBox->setAccessibleName(sourceGroupBox->title());
    updateAccessibleNames();
}

// The order the eye takes: the button bar, the name, redundancy, one row per data type from left
// to right, the alarm fields, then the database parameters. A button or field added to the form
// has to be added here as well, or it is left out of the order set in buildContent().
QList<QWidget*> CalculationTabBase::tabStops() const
{
    QList<QWidget*> stops;
    if (!contentBuilt)
        return stops;
    stops << prevButton << nextButton << addButton << overviewButton << duplicateButton << removeButton
          << removeAllButton << copySourcesButton << sourceNameEdit << redundancySpinBox;
    for (const DataTypeConfig& config : dataTypeConfigs) {
        const DataTypeWidgets widgets = dataTypeWidgets.value(config.key);
        stops << widgets.countSpinBox << widgets.frequencySpinBox;
        if (widgets.lengthSpinBox)
            stops << widgets.lengthSpinBox;
    }
    stops << alarmCheckBox << alarmFrequencySpinBox << alarmSizeSpinBox;
    for (const ParameterRow& row : parameterRows)
        stops << (row.comboBox ? static_cast<QWidget*>(row.comboBox) : row.spinBox);
    return stops;
}

void CalculationTabBase::updateNavigationButtons()
{
    // With a single source at index 0 both buttons are off: 0 > 0 and 0 < 0 are false.
    if (prevButton)
        prevButton->setEnabled(shownIndex > 0);
    if (nextButton)
        nextButton->setEnabled(shownIndex < sources().size() - 1);
}

void CalculationTabBase::updateButtonsState()
{
    updateNavigationButtons();
    // Removing one source and removing all but the first both need at least two.
    const bool several = sources().size() > 1;
    if (removeButton)
        removeButton->setEnabled(several);
    if (removeAllButton)
        removeAllButton->setEnabled(several);
    // Uses the same bound as addSourceGroup() and duplicateShownSource(). The shortcuts read these
    // states too.
    if (addButton)
        addButton->setEnabled(sources().size() < InputRanges::kMaxSources);
    if (duplicateButton)
        duplicateButton->setEnabled(sources().size() < InputRanges::kMaxSources);
}

// Sets every visible text again in the new language without touching the values. A new widget with
// a fixed text needs an entry here besides the place where it is built.
void CalculationTabBase::retranslateUI()
{
    if (titleLabel)
        titleLabel->setText(translated(formatLayout.title));
    for (const ParameterRow& row : qAsConst(parameterRows)) {
        row.label->setText(translated(row.parameter->label));
        if (row.comboBox) {
            // Refilling passes through an empty list; that is no edit of the user's.
            const bool wasUpdating = updatingWidgets;
            updatingWidgets = true;
            // Restoring by index is enough, as fillChoices() adds the items in the same order
            // again. clear() would leave -1 and the first new item would become current.
            const int index = row.comboBox->currentIndex();
            row.comboBox->clear();
            fillChoices(row);
            row.comboBox->setCurrentIndex(index);
            updatingWidgets = wasUpdating;
        }
    }

    if (generalLabel)
        generalLabel->setText(tr(kGeneralText));
    if (sourceSectionLabel)
        sourceSectionLabel->setText(tr(kSourceSectionText));
    if (sourceNameLabel)
        sourceNameLabel->setText(tr(kSourceNameText));
    // Its sentence was put together in the old language and is not kept in parts, so it is hidden
    // instead of translated.
    if (sourceNoteLabel)
        sourceNoteLabel->hide();
    if (sourceNameEdit)
        sourceNameEdit->setPlaceholderText(tr(kSourceNamePlaceholder));

    // Each label with its source text, which tr() translates anew; labels not built yet are null
    // and skipped.
    const std::pair<QLabel*, const char*> labels[] = {
        {redundancyLabel, kRedundancyText},         {dataTypeSectionLabel, kDataTypeSectionText},
        {alarmSectionLabel, kAlarmSectionText},     {alarmEnableLabel, kAlarmEnableText},
        {alarmFrequencyLabel, kAlarmFrequencyText}, {alarmSizeLabel, kAlarmSizeText},
        {nameHeaderLabel, kNameHeaderText},         {countHeaderLabel, kCountHeaderText},
        {frequencyHeaderLabel, kFrequencyHeaderText}, {lengthHeaderLabel, kLengthHeaderText},
    };
    for (const auto& [label, text] : labels) {
        if (label)
            label->setText(tr(text));
    }
    updateSourceDisplay();
    // Must come after the labels above have their new texts, because the accessible names are made
    // from them.
    updateFieldHelp();
}

void CalculationTabBase::changeEvent(QEvent* event)
{
    // A tab that is not built yet needs nothing, since building it later uses the language valid
    // then.
    if (event->type() == QEvent::LanguageChange && contentBuilt)
        retranslateUI();
    QWidget::changeEvent(event);
}

const MemoryCalculator* CalculationTabBase::getCalculator() const
{
    // Points to an object that belongs to SizingCalculation; the caller must not delete it.
    return &SizingCalculation::calculator(format());
}

// ---------------------------------------------------------------------------
// Rows of the source group box and the database parameters

void CalculationTabBase::configureInput(QAbstractSpinBox* spinBox)
{
    // Spin boxes take the focus from the wheel by default. StrongFocus leaves clicking and
    // tabbing, and the filter on the next line stops the wheel from changing the value.
    spinBox->setFocusPolicy(Qt::StrongFocus);
    spinBox->installEventFilter(wheelFilter);
    spinBox->setContextMenuPolicy(Qt::NoContextMenu);
    spinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spinBox->setFixedWidth(kInputWidth);
}

// Makes an integer field whose changes go to the given function. The function takes a double, so
// the same kind serves integer and decimal fields; an int passes through unchanged.
RangeSpinBox* CalculationTabBase::createSpinBox(int value, const InputRange& range,
                                                const std::function<void(double)>& edit)
{
    auto* spinBox = new RangeSpinBox(range);
    // Set before the signal is connected, so the starting value is neither stored in the model nor
    // recorded as an edit.
    spinBox->setValue(value);
    connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this, spinBox, edit](int changed) {
        // The description must come before the edit that it describes. While the tab fills the
        // field itself no description is made, and editInputs() drops the value.
        if (!updatingWidgets)
            describeFieldEdit(spinBox);
        edit(changed);
    });
    // Sent on Enter and when the field loses the focus, so the next edit of the same field does
    // not join the finished one.
    connect(spinBox, &QAbstractSpinBox::editingFinished, history, &InputHistory::endTyping);
    configureInput(spinBox);
    // The field's text can become invalid or valid without valueChanged being sent, so it is
    // followed by signals of its own.
    connect(spinBox, &RangeSpinBox::validityChanged, this, [this, spinBox]() { noteFieldText(spinBox); });
    connect(spinBox->typingWatch(), &TypingWatch::refused, this, [this, spinBox]() { noteFieldText(spinBox); });
    return spinBox;
}

// The counterpart of createSpinBox() for decimals. The two classes share no base with these
// signals, so a change to one method belongs in the other as well.
RangeDoubleSpinBox* CalculationTabBase::createDoubleSpinBox(double value, const InputRange& range,
                                                            const std::function<void(double)>& edit)
{
    auto* spinBox = new RangeDoubleSpinBox(range);
    // As in createSpinBox(), the value is set before the connection so that it does not count as
    // an edit.
    spinBox->setValue(value);
    connect(spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this, spinBox, edit](double changed) {
        if (!updatingWidgets)
            describeFieldEdit(spinBox);
        edit(changed);
    });
    connect(spinBox, &QAbstractSpinBox::editingFinished, history, &InputHistory::endTyping);
    configureInput(spinBox);
    connect(spinBox, &RangeDoubleSpinBox::validityChanged, this, [this, spinBox]() { noteFieldText(spinBox); });
    connect(spinBox->typingWatch(), &TypingWatch::refused, this, [this, spinBox]() { noteFieldText(spinBox); });
    return spinBox;
}

RangeNotice* CalculationTabBase::createRangeNotice()
{
    auto* notice = new RangeNotice;
    // Listed so that showModelInputs() can hide them together after new inputs have replaced what
    // they spoke about.
    rangeNotices.append(notice);
    return notice;
}

void CalculationTabBase::hideRangeNotices()
{
    for (RangeNotice* notice : qAsConst(rangeNotices))
        notice->hide();
}

namespace {

// The notice goes right of the help button, in the row the help adds.
RangeNotice* addParameterRow(QFormLayout* layout, QLabel* label, QWidget* field, const std::string& tooltipKey,
                             RangeNotice* notice)
{
    TooltipsManager::addParameterWithHelp(layout, label, field, tooltipKey);
    // addParameterWithHelp() appends a row, so the one just added is the last. Inserting at count
    // - 1 puts the notice before the row's last item: with three items it goes in at index 2.
    QLayoutItem* item = layout->itemAt(layout->rowCount() - 1, QFormLayout::FieldRole);
    if (auto* row = item ? qobject_cast<QHBoxLayout*>(item->layout()) : nullptr)
        row->insertWidget(row->count() - 1, notice);
    return notice;
}

} // namespace

void CalculationTabBase::addRangedParameter(QFormLayout* layout, QLabel* label, RangeSpinBox* field,
                                            const std::string& tooltipKey)
{
    // Besides adding the row this registers the field in two maps: fieldLabels gives its name to
    // the history and the error messages, fieldHelpKeys gives its help to updateFieldHelp(). A
    // field added without them would be named by its object name.
    addParameterRow(layout, label, field, tooltipKey, createRangeNotice())->watch(field);
    fieldLabels.insert(field, label);
    fieldHelpKeys.insert(field, tooltipKey);
    label->setBuddy(field);
}

void CalculationTabBase::addRangedParameter(QFormLayout* layout, QLabel* label, RangeDoubleSpinBox* field,
                                            const std::string& tooltipKey)
{
    // Same steps as the overload above, for the decimal field type; the two have to stay alike.
    addParameterRow(layout, label, field, tooltipKey, createRangeNotice())->watch(field);
    fieldLabels.insert(field, label);
    fieldHelpKeys.insert(field, tooltipKey);
    label->setBuddy(field);
}

void CalculationTabBase::addGeneralLabel(QFormLayout* layout)
{
    generalLabel = newSectionLabel(tr(kGeneralText));
    layout->addRow(generalLabel);
}

void CalculationTabBase::setupSourceNameRow(QFormLayout* layout)
{
    sourceNameEdit = new QLineEdit;
    sourceNameEdit->setObjectName(QStringLiteral("sourceName"));
    // The same limit cuts the name of a duplicated source.
    sourceNameEdit->setMaxLength(kMaxSourceNameLength);
    sourceNameEdit->setPlaceholderText(tr(kSourceNamePlaceholder));
    // "без названия" lighter than a typed name; the style sheet cannot say so in Qt 5.
    sourceNameEdit->installEventFilter(new PlaceholderColour(sourceNameEdit));
    sourceNameEdit->setFixedWidth(kNameWidth);
    sourceNameEdit->setFixedHeight(22);
    sourceNameEdit->setContextMenuPolicy(Qt::NoContextMenu);
    sourceNameEdit->setToolTip(TooltipsManager::getTooltip("sourceName"));
    TooltipsManager::registerTooltipWidget(sourceNameEdit, "sourceName");
    connect(sourceNameEdit, &QLineEdit::editingFinished, history, &InputHistory::endTyping);
    // textEdited is sent for typing alone and not for setText(), so showing another source does
    // not rename it.
    connect(sourceNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (shownIndex >= 0 && shownIndex < sources().size()) {
            const int number = sources().at(shownIndex).number;
            // One key per source, for instance 0x7000003 for source 3, above the range that
            // describeFieldEdit() produces. The letters typed into one name thus share a key.
            history->describe(tr("переименование источника %1").arg(number), 0x7000000 + number % 0x100000);
        }
        editShownSource([&text](SourceInputs& source) { source.name = text; });
        // Follows the store because title and pager read the name from the model; they change with
        // every letter.
        updateSourceDisplay();
    });
    sourceNameLabel = new QLabel(tr(kSourceNameText));
    sourceNameLabel->setBuddy(sourceNameEdit);
    fieldHelpKeys.insert(sourceNameEdit, "sourceName");
    // The field carries its help as a tooltip: a help button would make the row taller than the box has room for.
    sourceNameLabel->setFixedWidth(350); // as wide as the parameter labels below
    layout->addRow(sourceNameLabel, sourceNameEdit);
}

void CalculationTabBase::setupRedundancySection(QFormLayout* layout)
{
    // The handler stores through editShownSource(), so the value goes to whichever source is on
    // screen at that moment, not to the one shown when the field was made.
    auto* redundancy = createSpinBox(1, InputRanges::kRedundancy, [this](double value) {
        editShownSource([value](SourceInputs& source) { source.redundancy = static_cast<int>(value); });
    });
    redundancySpinBox = redundancy;
    redundancySpinBox->setObjectName(QStringLiteral("redundancy"));
    redundancyLabel = new QLabel(tr(kRedundancyText));
    addRangedParameter(layout, redundancyLabel, redundancy, "redundancyScaleFactor");
    // 4X keeps no redundant copies of a source.
    redundancySpinBox->setEnabled(formatLayout.redundancy);
}

void CalculationTabBase::setupDataTypeHeaders(QFormLayout* layout)
{
    dataTypeSectionLabel = newSectionLabel(tr(kDataTypeSectionText));
    layout->addRow(dataTypeSectionLabel);

    auto* headers = new QHBoxLayout;
    // The widths repeat the rows' columns: 150 + 20 is the type label and its gap, 150 + 50 = 200
    // is a field of 180 and its gap of 20, and the 200 for the frequency is the same again.
    nameHeaderLabel = addHeaderWithTooltip(headers, kNameHeaderText, "dataTypeNameColumn", 150);
    headers->addItem(new QSpacerItem(20, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    countHeaderLabel = addHeaderWithTooltip(headers, kCountHeaderText, "dataTypeCountColumn", 150);
    headers->addItem(new QSpacerItem(50, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    frequencyHeaderLabel = addHeaderWithTooltip(headers, kFrequencyHeaderText, "dataTypeFrequencyColumn", 200);
    lengthHeaderLabel = addHeaderWithTooltip(headers, kLengthHeaderText, "dataTypeAvgLengthColumn", 200);
    headers->addStretch(1);
    layout->addRow(headers);
}

// Builds one row per entry of the data type table and files its widgets under the type's key,
// where filling, comparing and naming find them. The object names are made of a prefix and that
// key; they have to be unique in the tab, because errors and invalid texts look fields up by name.
void CalculationTabBase::setupDataTypeRows(QFormLayout* layout)
{
    for (const DataTypeConfig& config : dataTypeConfigs) {
        auto* row = new QHBoxLayout;
        row->setSpacing(kRowSpacing);

        // Type labels are table texts and stay untranslated.
        auto* label = new QLabel(config.label);
        label->setFixedWidth(kRowLabelWidth);
        row->addWidget(label);

        // One notice under the row serves its fields: the row has no room beside them.
        RangeNotice* notice = createRangeNotice();
        notice->setObjectName(QStringLiteral("rangeNotice_") + config.key);
        notice->setAlignedUnderField(true);

        // The handlers capture this copy by value, since they run long after the loop variable is
        // gone.
        const QString key = config.key;
        DataTypeWidgets widgets;
        auto* count = createSpinBox(config.defaultCount, InputRanges::kSignalCount, [this, key](double value) {
            // Writing with [] creates the entry if the source has none for this type yet.
            editShownSource([&](SourceInputs& source) { source.dataTypes[key].count = static_cast<int>(value); });
        });
        auto* frequency =
            createDoubleSpinBox(config.defaultFrequency, InputRanges::kDataTypeFrequency, [this, key](double value) {
                editShownSource([&](SourceInputs& source) { source.dataTypes[key].frequency = value; });
            });
        count->setObjectName(QStringLiteral("count_") + config.key);
        frequency->setObjectName(QStringLiteral("frequency_") + config.key);
        frequency->setAcceptsPeriod(true);
        // Kept as untranslated source text and translated when read, so fieldDisplayName() follows
        // a language switch without refilling the map.
        rowFields.insert(count, {config.label, kCountHeaderText});
        rowFields.insert(frequency, {config.label, kFrequencyHeaderText});
        // One label serves the row's fields: no buddy; the column headers' help is theirs.
        fieldHelpKeys.insert(count, "dataTypeCountColumn");
        fieldHelpKeys.insert(frequency, "dataTypeFrequencyColumn");
        notice->watch(count);
        notice->watch(frequency);
        widgets.countSpinBox = count;
        widgets.frequencySpinBox = frequency;
        row->addWidget(count);
        row->addWidget(frequency);
        if (config.isString) {
            auto* length =
                createSpinBox(config.defaultLength, InputRanges::stringLength(format()), [this, key](double value) {
                    editShownSource(
                        [&](SourceInputs& source) { source.dataTypes[key].stringLength = static_cast<int>(value); });
                });
            length->setObjectName(QStringLiteral("length_") + config.key);
            rowFields.insert(length, {config.label, kLengthHeaderText});
            fieldHelpKeys.insert(length, "dataTypeAvgLengthColumn");
            notice->watch(length);
            widgets.lengthSpinBox = length;
            row->addWidget(length);
        } else {
            // Keeps the columns aligned with the string row.
            row->addItem(new QSpacerItem(kInputWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
        }
        row->addStretch(1);

        // Stored by value, so it must come after the pointers are set. For a type that is no
        // string lengthSpinBox stays null, and other methods test it for that.
        dataTypeWidgets.insert(config.key, widgets);

        // Row and notice share one form row: a hidden notice then adds no
        // row spacing, and the tab keeps its height.
        auto* noticeRow = new QHBoxLayout;
        // 150 + 20 = 170 pixels, so the notice starts under the count field instead of under the
        // type label.
        noticeRow->setContentsMargins(kRowLabelWidth + kRowSpacing, 0, 0, 0);
        noticeRow->addWidget(notice);
        auto* rowWithNotice = new QVBoxLayout;
        rowWithNotice->setSpacing(2);
        rowWithNotice->addLayout(row);
        rowWithNotice->addLayout(noticeRow);
        layout->addRow(rowWithNotice);
    }
}

void CalculationTabBase::setupAlarmSection(QFormLayout* layout)
{
    alarmSectionLabel = newSectionLabel(tr(kAlarmSectionText));
    layout->addRow(alarmSectionLabel);

    alarmCheckBox = new QCheckBox;
    alarmCheckBox->setObjectName(QStringLiteral("alarmsEnabled"));
    alarmEnableLabel = new QLabel(tr(kAlarmEnableText));
    TooltipsManager::addParameterWithHelp(layout, alarmEnableLabel, alarmCheckBox, "alarmHistoryEnabled");
    fieldHelpKeys.insert(alarmCheckBox, "alarmHistoryEnabled");
    alarmEnableLabel->setBuddy(alarmCheckBox);

    auto* alarmFrequency = createDoubleSpinBox(1.0, InputRanges::kAlarmFrequency, [this](double value) {
        editShownSource([value](SourceInputs& source) { source.alarmFrequency = value; });
    });
    alarmFrequencySpinBox = alarmFrequency;
    alarmFrequencySpinBox->setObjectName(QStringLiteral("alarmFrequency"));
    alarmFrequency->setAcceptsPeriod(true);
    alarmFrequencyLabel = new QLabel(tr(kAlarmFrequencyText));
    // Matches the unchecked box: from here on the toggled handler and loadSourceData() keep the
    // two in step.
    alarmFrequencySpinBox->setEnabled(false);
    addRangedParameter(layout, alarmFrequencyLabel, alarmFrequency, "avgAlarmFrequency");

    auto* alarmSize = createDoubleSpinBox(100.0, InputRanges::kAlarmSize, [this](double value) {
        editShownSource([value](SourceInputs& source) { source.alarmSize = value; });
    });
    alarmSizeSpinBox = alarmSize;
    alarmSizeSpinBox->setObjectName(QStringLiteral("alarmSize"));
    alarmSizeLabel = new QLabel(tr(kAlarmSizeText));
    alarmSizeSpinBox->setEnabled(false);
    addRangedParameter(layout, alarmSizeLabel, alarmSize, "avgAlarmSize");

    // Kept while alarm history is off, so that switching it on brings them
    // back; the calculation itself uses 0 for them then.
    connect(alarmCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        alarmFrequencySpinBox->setEnabled(checked);
        alarmSizeSpinBox->setEnabled(checked);
        if (!updatingWidgets)
            describeFieldEdit(alarmCheckBox);
        editShownSource([checked](SourceInputs& source) { source.alarmsEnabled = checked; });
    });
}

void CalculationTabBase::setupDatabaseParameters(QFormLayout* form)
{
    const FormatInputs& shown = model->inputs(format());
    for (const DatabaseParameter& parameter : formatLayout.parameters) {
        // The row keeps a pointer into formatLayout.parameters, as the handler does below, so that
        // list must not change once the rows exist.
        ParameterRow row{&parameter, new QLabel(translated(parameter.label)), nullptr, nullptr};
        // One function for the three kinds of widget; the parameter's own write function knows
        // which input it sets.
        const auto edit = [this, &parameter](double value) {
            editInputs([&](FormatInputs& inputs) { parameter.write(inputs, value); });
        };
        // A parameter without a range is a list of choices; one with a range gets an integer or a
        // decimal field by its number of decimals.
        if (!parameter.range) {
            row.comboBox = new QComboBox;
            row.comboBox->setObjectName(QString::fromLatin1(parameter.objectName));
            fillChoices(row);
            // Comes before the connection, so choosing the starting item is not stored as an edit.
            row.comboBox->setCurrentIndex(parameter.defaultChoice);
            row.comboBox->setFocusPolicy(Qt::StrongFocus);
            row.comboBox->installEventFilter(wheelFilter);
            row.comboBox->setFixedWidth(kInputWidth);
            // The default delegate ignores the style sheet's item padding and colours.
            row.comboBox->setItemDelegate(new QStyledItemDelegate(row.comboBox));
            QComboBox* combo = row.comboBox;
            connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this, combo, edit]() {
                        if (!updatingWidgets)
                            describeFieldEdit(combo);
                        // An emptied list has no current item and gives 0 here. That happens while
                        // retranslateUI() refills it, with updatingWidgets on, so the 0 does not
                        // reach the model.
                        edit(combo->currentData().toInt());
                    });
            TooltipsManager::addParameterWithHelp(form, row.label, combo, parameter.tooltipKey);
            fieldHelpKeys.insert(combo, parameter.tooltipKey);
            row.label->setBuddy(combo);
        } else if (parameter.range->decimals == 0) {
            // Starts with what the model holds now. The object name set next is the one errors and
            // invalid texts use to find the field.
            auto* spinBox = createSpinBox(static_cast<int>(parameter.read(shown)), *parameter.range, edit);
            spinBox->setObjectName(QString::fromLatin1(parameter.objectName));
            addRangedParameter(form, row.label, spinBox, parameter.tooltipKey);
            row.spinBox = spinBox;
        } else {
            auto* spinBox = createDoubleSpinBox(parameter.read(shown), *parameter.range, edit);
            spinBox->setObjectName(QString::fromLatin1(parameter.objectName));
            addRangedParameter(form, row.label, spinBox, parameter.tooltipKey);
            row.spinBox = spinBox;
        }
        // Appended by value, after the widget pointer is set; exactly one of comboBox and spinBox
        // is filled.
        parameterRows.append(row);
    }
}

void CalculationTabBase::fillChoices(const ParameterRow& row)
{
    // The value is stored as the item's data and is what reading and searching use; the text is
    // for display alone and may change with the language.
    for (const ParameterChoice& choice : row.parameter->choices)
        row.comboBox->addItem(translated(choice.text), choice.value);
}

QLabel* CalculationTabBase::addHeaderWithTooltip(QHBoxLayout* layout, const char* text,
                                                 const std::string& tooltipKey, int width)
{
    auto* label = new QLabel(tr(text));
    // The layout gets the wrapper with the help icon, while the label inside is returned so that
    // retranslateUI() can set its text.
    layout->addWidget(TooltipsManager::createHeaderWithHelpIcon(label, tooltipKey, width));
    return label;
}

// ---------------------------------------------------------------------------
// Calculation run

void CalculationTabBase::performCalculation()
{
    // Text the fields cannot take is named before any run.
    if (showInvalidFieldError())
        return;
    // Both tabs log under the 3X tab's name: log watchers and the tests
    // match these lines as they always read.
    try {
        // A failed run reports by throwing. invalid_argument has to be caught before its base
        // class exception, or faulty input would be reported as an unexpected error.
        model->calculate(format(), getCalculator());
    } catch (const std::invalid_argument& e) {
        qCCritical(lcTab).noquote() << "Ошибка валидации в CalculationTab3X::performCalculation():" << e.what();
        // A CalculationError also knows the source and the field, so the form can page to them; a
        // plain invalid_argument has just its text.
        if (const auto* error = dynamic_cast<const CalculationError*>(&e))
            showCalculationError(*error);
        else
            QMessageBox::critical(this, tr("Ошибка валидации"), QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        qCCritical(lcTab).noquote() << "Непредвиденная ошибка в CalculationTab3X::performCalculation():" << e.what();
        QMessageBox::critical(this, tr("Ошибка"),
                              tr("Произошла непредвиденная ошибка: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        // Catches what is not a std::exception. Nothing may leave this method, as an exception
        // must not pass through Qt's event handling.
        qCCritical(lcTab) << "Неизвестная ошибка в CalculationTab3X::performCalculation().";
        QMessageBox::critical(this, tr("Ошибка"), tr("Произошла неизвестная ошибка."));
    }
}

QWidget* CalculationTabBase::inputOfField(const QString& field) const
{
    if (field.isEmpty())
        return nullptr;
    // No signal counted in any row: the first count is where to start.
    if (field == QLatin1String("count"))
        return dataTypeConfigs.empty() ? nullptr : dataTypeWidgets.value(dataTypeConfigs.front().key).countSpinBox;
    // Searches the whole tab by object name and gives null if there is none. Only spin boxes are
    // found, so an error that names a list yields no widget.
    return findChild<QAbstractSpinBox*>(field);
}

void CalculationTabBase::showCalculationError(const CalculationError& error)
{
    // Pages to the source first, so the box is read with that source on screen.
    int sourceIndex = -1;
    // The error carries the source's number, which can differ from its place in the list. The
    // index stays -1 if no source has that number.
    for (int i = 0; i < sources().size(); ++i) {
        if (sources().at(i).number == error.sourceNumber())
            sourceIndex = i;
    }
    if (sourceIndex >= 0 && sourceIndex != shownIndex)
        loadSourceData(sourceIndex);

    // Looked up after paging, so an enabled state tested further down is that of the source in
    // question.
    QWidget* input = inputOfField(error.field());
    QString name;
    if (error.field() == QLatin1String("count"))
        name = tr(kCountHeaderText);
    else if (const QLabel* label = input ? fieldLabels.value(input) : nullptr)
        name = fieldName(label);

    QString where;
    // Source and field, source alone, field alone, or nothing, depending on what the error could
    // name.
    if (sourceIndex >= 0)
        where = name.isEmpty() ? tr(kSourceTitleText).arg(error.sourceNumber())
                               : tr(kSourceFieldText).arg(error.sourceNumber()).arg(name);
    else if (!name.isEmpty())
        where = tr(kFieldText).arg(name);

    QMessageBox box(QMessageBox::Critical, tr("Ошибка валидации"), QString::fromUtf8(error.what()), QMessageBox::Ok,
                    this);
    box.setInformativeText(where);
    box.exec();
    // After the box is closed, as the focus would otherwise return to where it was. A disabled
    // field, such as an alarm value with the history off, cannot take it.
    if (input && input->isEnabled())
        input->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Fields holding text that is no value

void CalculationTabBase::noteFieldText(QAbstractSpinBox* field)
{
    // The tab's own filling (paging, a project) is no edit of the user's.
    if (updatingWidgets || shownIndex < 0 || shownIndex >= sources().size())
        return;
    bool parameter = false;
    // Database parameters are filed under number 0 because they are the same for every source;
    // sources are numbered from 1.
    for (const ParameterRow& row : qAsConst(parameterRows))
        parameter = parameter || row.spinBox == field;
    const int number = parameter ? 0 : sources().at(shownIndex).number;
    // Worked on as a copy and handed over whole, so setInvalidFields() sees the size before and
    // after.
    QVector<InvalidField> fields = invalidFields;
    auto found = std::find_if(fields.begin(), fields.end(), [&](const InvalidField& entry) {
        return entry.sourceNumber == number && entry.objectName == field->objectName();
    });
    // A valid field loses its entry, an invalid one gets an entry or an updated text. Field
    // "redundancy" of source 2 is thus listed once, however often its text changes, and gone once
    // it is corrected. Without a difference nothing is set.
    if (fieldIsValid(field)) {
        if (found == fields.end())
            return;
        fields.erase(found);
    } else if (found != fields.end()) {
        if (found->text == fieldTypedText(field))
            return;
        found->text = fieldTypedText(field);
    } else {
        fields.append({number, field->objectName(), fieldTypedText(field)});
    }
    setInvalidFields(fields);
}

void CalculationTabBase::pruneInvalidFields()
{
    QVector<InvalidField> kept;
    for (const InvalidField& field : qAsConst(invalidFields)) {
        // Entries for number 0 belong to database parameters and stay whatever happens to the
        // sources. With entries for 0, 2 and 3, removing source 2 leaves those for 0 and 3.
        const bool exists = field.sourceNumber == 0
            || std::any_of(sources().begin(), sources().end(),
                           [&](const SourceInputs& source) { return source.number == field.sourceNumber; });
        if (exists)
            kept.append(field);
    }
    setInvalidFields(kept);
}

// The single place where the list changes, so the model's count stays equal to it. The signal is
// sent when the number changes; a new text for an entry already listed does not send it.
void CalculationTabBase::setInvalidFields(const QVector<InvalidField>& fields)
{
    const int before = invalidFields.size();
    invalidFields = fields;
    model->setInvalidFieldCount(format(), invalidFields.size());
    if (before != invalidFields.size())
        emit invalidFieldsChanged(invalidFields.size());
}

// Runs after the fields have been filled, since showing a value replaces the text. The caller has
// updatingWidgets on, so noteFieldText() does not take the restored text for typing.
void CalculationTabBase::showInvalidTexts()
{
    if (shownIndex < 0 || shownIndex >= sources().size())
        return;
    const int number = sources().at(shownIndex).number;
    for (const InvalidField& field : qAsConst(invalidFields)) {
        // Entries of database parameters, number 0, are skipped as well; paging does not refill
        // those fields, so their text is still on screen.
        if (field.sourceNumber != number)
            continue;
        if (auto* box = findChild<QAbstractSpinBox*>(field.objectName))
            showFieldText(box, field.text);
    }
}

int CalculationTabBase::invalidFieldCount() const
{
    return invalidFields.size();
}

QString CalculationTabBase::fieldDisplayName(const QWidget* field) const
{
    // The fields of the data type rows come first: they have no label of their own and are named
    // by column and type. Others use their label, and the object name is the last resort.
    const auto row = rowFields.constFind(field);
    if (row != rowFields.constEnd()) {
        // The header of the length column breaks over two lines; simplified() turns the break into
        // a space, giving "Средняя длина строки, символов (UTF-8)" once the colon is cut.
        QString column = tr(row->second).simplified();
        if (column.endsWith(QLatin1Char(':')))
            column.chop(1);
        return tr(kRowFieldText).arg(column, row->first);
    }
    if (const QLabel* label = fieldLabels.value(field))
        return fieldName(label);
    return field->objectName();
}

QStringList CalculationTabBase::invalidFieldNames() const
{
    // In the order of invalidFields; showInvalidFieldError() relies on the first name belonging to
    // the first entry.
    QStringList names;
    for (const InvalidField& field : qAsConst(invalidFields)) {
        const QWidget* box = findChild<QAbstractSpinBox*>(field.objectName);
        const QString name = box ? fieldDisplayName(box) : field.objectName;
        names << (field.sourceNumber > 0 ? tr(kSourceFieldText).arg(field.sourceNumber).arg(name)
                                         : tr(kFieldText).arg(name));
    }
    return names;
}

// Reports the first field whose text is no value and returns true, which makes
// performCalculation() stop. The model holds the last valid value of such a field, so a run would
// use a number that is not the one on screen.
bool CalculationTabBase::showInvalidFieldError()
{
    if (invalidFields.isEmpty())
        return false;
    // A copy, so it stays whole while paging and the message box run.
    const InvalidField field = invalidFields.first();
    if (field.sourceNumber > 0) {
        for (int i = 0; i < sources().size(); ++i) {
            // Pages to the source first; loading it also puts the invalid text back into its
            // field, so the user sees what the message quotes.
            if (sources().at(i).number == field.sourceNumber && i != shownIndex)
                loadSourceData(i);
        }
    }
    auto* box = findChild<QAbstractSpinBox*>(field.objectName);
    const InputRange* range = box ? fieldRange(box) : nullptr;
    // Both places are filled in one step because the first text is typed by the user: with two
    // calls in a row, a typed "%2" would be replaced by the range text. trimmed() removes the
    // space left when there is no range to name.
    const QString message =
        tr(kInvalidValueText).arg(field.text, range ? rangeNoticeText(*range) : QString()).trimmed();
    qCCritical(lcTab).noquote() << "Ошибка валидации: поле" << field.objectName << "источника" << field.sourceNumber
                                << "содержит" << field.text;
    QMessageBox messageBox(QMessageBox::Critical, tr("Ошибка валидации"), message, QMessageBox::Ok, this);
    messageBox.setInformativeText(invalidFieldNames().first());
    messageBox.exec();
    // Puts the cursor where the text has to be corrected, once the message is closed.
    if (box && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    return true;
}
