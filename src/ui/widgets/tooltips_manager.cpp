/*
 * Serves tooltip texts from one table of Russian strings, translated at the moment they are asked
 * for, and puts them on widgets as tooltips, What's This help and accessible names. The table
 * fills itself on first use; a separate registry pairs live widgets with their keys, so that after
 * a language switch one pass can set their texts again. Help buttons are built here, and the row
 * and header builders enter theirs in the registry. The same code also turns tooltip markup into
 * plain text and adds a palette-dependent tooltip rule to the application's style sheet.
 */
#include "ui/widgets/tooltips_manager.h"

#include "ui/app_icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QPalette>
#include <QSize>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVariant>
#include <QWhatsThis>
#include <QWidget>

// Holds pointers to string literals, which live as long as the program, so nothing here is copied
// or freed. The texts stay untranslated, which is why a language switch never needs to refill the
// table.
std::map<std::string, const char*> TooltipsManager::m_tooltips;
bool TooltipsManager::m_initialized = false;
// The registry does not own its widgets. The guarded pointers let a widget die at any time; its
// entry stays behind with a null key until one of the cleaning passes removes it.
QMap<QPointer<QWidget>, std::string> TooltipsManager::registeredTooltipWidgets_;

namespace {

Q_LOGGING_CATEGORY(lcTooltips, "lumetra.tooltips")

constexpr int kHelpIconSize = 20;
constexpr int kHelpButtonSize = 25;
// One fixed width for the labels makes the fields of successive rows start at the same x position,
// whatever the length of the label text.
constexpr int kParameterLabelWidth = 350;
constexpr int kParameterRowSpacing = 5;
constexpr int kHeaderRowSpacing = 3;

// Dynamic properties: the keys shown after a tooltip, and the mark of a help
// button (the style sheet draws help buttons by it too).
const char kShortcutHintProperty[] = "tooltipShortcutHint";
// nameIconButton() also reads this mark to choose the form of the accessible name, so it has to be
// set on a button before that call.
const char kHelpButtonProperty[] = "helpButton";

// The placeholders are, in order, background, text colour, border colour and greatest width in
// pixels; getAdaptiveStyleSheet() passes its arguments in the same order.
const char kTooltipStyleTemplate[] =
    "\n        QToolTip {\n"
    "            background-color: %1;\n"
    "            color: %2;\n"
    "            border: 1px solid %3;\n"
    "            border-radius: 4px;\n"
    "            padding: 1px 3px;\n"
    "            font-size: 11px;\n"
    "            max-width: %4px;\n"
    "        }\n    ";

// One icon for every help button: reading the file for each of the window's
// dozens of buttons showed in the start-up time. Let go with the application,
// while the pixmaps can still be freed.
const QIcon& sharedHelpIcon()
{
    static QIcon* icon = nullptr;
    if (!icon) {
        icon = new QIcon(AppIcons::icon(TooltipsManager::helpIconPath()));
        // Post routines run while the application object is being destroyed. Setting the pointer
        // back to null keeps a later call from returning a deleted icon: it would load a new one
        // and register its release again.
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}

} // namespace

QString TooltipsManager::getTooltip(const std::string& key)
{
    ensureInitialized();
    // Looks the key up with find() because operator[] would insert an unknown key with a null
    // text, and that key would then also turn up in keys().
    const auto it = m_tooltips.find(key);
    if (it == m_tooltips.end())
        return QString();
    // The context string must equal the one in the QT_TRANSLATE_NOOP marks of the catalogue, or
    // the translator finds no match. Without a match translate() gives back the Russian source
    // text.
    return QCoreApplication::translate("TooltipsManager", it->second);
}

// Does not set the tooltip itself. For an icon-only button the accessible description is taken
// from the tooltip the widget has at this moment, so set that first, as createHelpButton() does.
void TooltipsManager::registerTooltipWidget(QWidget* widget, const std::string& key)
{
    if (!widget || key.empty())
        return;
    // A guarded pointer turns null when its widget dies and then no longer
    // sorts where it was inserted; lookups past it would miss live entries.
    dropDestroyedWidgets();
    registeredTooltipWidgets_.insert(QPointer<QWidget>(widget), key);
    nameIconButton(widget, key);
}

void TooltipsManager::setShortcutHint(QWidget* widget, const QString& keys)
{
    if (!widget)
        return;
    // The hint is kept on the widget, not in the registry, so later retranslations find it again.
    // For a widget that is not registered yet only this property is stored and its tooltip stays
    // as it is; an empty string takes an earlier hint away.
    widget->setProperty(kShortcutHintProperty, keys);
    // Walks all entries instead of looking the widget up: a comparison by equality does not depend
    // on the sort order, which entries of destroyed widgets may have upset. Such null entries
    // cannot equal the widget, which is not null here.
    for (auto it = registeredTooltipWidgets_.cbegin(); it != registeredTooltipWidgets_.cend(); ++it) {
        if (it.key() == widget) {
            // The tooltip goes first because nameIconButton() copies the accessible description
            // from it; the other way round the description would still lack the new keys.
            widget->setToolTip(tooltipWithHint(widget, it.value()));
            nameIconButton(widget, it.value());
            return;
        }
    }
}

QString TooltipsManager::tooltipWithHint(const QWidget* widget, const std::string& key)
{
    const QString text = getTooltip(key);
    const QString keys = widget->property(kShortcutHintProperty).toString();
    // With the text "Добавить новый источник данных" and the keys "Alt+Insert" the result is
    // "Добавить новый источник данных (Alt+Insert)". The two-argument arg() fills both places in
    // one pass, so a percent sign followed by a digit in the text would not be taken for a
    // placeholder.
    return keys.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, keys);
}

QString TooltipsManager::plainText(const QString& html)
{
    // Parsing a tooltip takes a text document; the same few texts come back
    // for every source shown, so each is parsed once per language.
    static QHash<QString, QString> parsed;
    // The cache is keyed by the translated text itself, so a language switch needs no clearing:
    // the other language's texts are simply other keys.
    const auto found = parsed.constFind(html);
    if (found != parsed.constEnd())
        return *found;
    // A fragment ("Множитель&nbsp;резервирования") is markup too, without a tag.
    const bool markup = html.contains(QLatin1Char('<')) || html.contains(QLatin1Char('&'));
    QString plain = markup ? QTextDocumentFragment::fromHtml(html).toPlainText() : html;
    // The replacements run for both branches, so a no-break space typed directly into a text
    // without markup becomes an ordinary one too. Line breaks end up as newline characters, which
    // plainTitle() relies on to cut off the first line.
    plain.replace(QChar(0x00A0), QLatin1Char(' '));
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    parsed.insert(html, plain.trimmed());
    return plain.trimmed();
}

QString TooltipsManager::whatsThisText(const QString& tooltip)
{
    // A tooltip keeps its phrases on one line with &nbsp;; the narrower help
    // box would then break inside a word.
    QString text = tooltip;
    // Only the entity is replaced and the tags stay, because the What's This box displays rich
    // text as well. The copy above is needed since replace() changes the string in place.
    return text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
}

QString TooltipsManager::plainTitle(const QString& html)
{
    // The match is anchored to the start, so bold text further down is never taken for the title,
    // and it is non-greedy, so it ends at the first closing tag. For "chunkSize", whose heading is
    // two bold runs, the title is therefore the first run alone.
    static const QRegularExpression bold(QStringLiteral("^\\s*<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = bold.match(html);
    // A line break inside the bold run becomes a newline in plainText() and then a single space in
    // simplified(), so "storageDepth4X" gives its two-line heading as one line.
    if (match.hasMatch())
        return plainText(match.captured(1)).simplified();
    return plainText(html).section(QLatin1Char('\n'), 0, 0).simplified();
}

void TooltipsManager::setFieldHelp(QWidget* field, const std::string& key)
{
    if (!field)
        return;
    // A key outside the catalogue gives an empty text, which clears both the field's What's This
    // and its accessible description.
    const QString text = getTooltip(key);
    field->setWhatsThis(whatsThisText(text));
    field->setAccessibleDescription(plainText(text));
}

void TooltipsManager::nameIconButton(QWidget* widget, const std::string& key)
{
    // A button without text says nothing to a screen reader but its tooltip:
    // the name is the catalogue's text (a help button's title), plain, the
    // description the whole tooltip with its keys.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !button->text().isEmpty())
        return;
    // The name is built from the catalogue and not from the button's tooltip, which may carry a
    // shortcut hint; the description below does use the tooltip and so includes the keys.
    const QString text = getTooltip(key);
    if (button->property(kHelpButtonProperty).toBool())
        button->setAccessibleName(tr("Справка: %1").arg(plainTitle(text)));
    else
        button->setAccessibleName(plainText(text).simplified());
    button->setAccessibleDescription(plainText(button->toolTip()));
}

void TooltipsManager::retranslateAllTooltipWidgets()
{
    for (auto it = registeredTooltipWidgets_.begin(); it != registeredTooltipWidgets_.end();) {
        if (it.key().isNull()) {
            // erase() returns the entry after the removed one, so the loop must not advance again
            // here or it would skip a widget.
            it = registeredTooltipWidgets_.erase(it);
            continue;
        }
        // Set before the accessible texts, because nameIconButton() reads the description back
        // from this tooltip; reversed, the description would stay in the previous language.
        it.key()->setToolTip(tooltipWithHint(it.key(), it.value()));
        nameIconButton(it.key(), it.value());
        ++it;
    }
}

void TooltipsManager::addParameterWithHelp(QFormLayout* form, QLabel* label, QWidget* field, const std::string& key)
{
    // The check stands before the help button is created, as without a form to take it the button
    // would have no owner.
    if (!form || !field)
        return;

    QToolButton* helpButton = createHelpButton(key);

    auto* fieldLayout = new QHBoxLayout;
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->setSpacing(kParameterRowSpacing);
    fieldLayout->addWidget(field);
    fieldLayout->addWidget(helpButton);
    // The stretch takes up the spare width of the row, so the help button stays right beside its
    // field instead of drifting to the far edge.
    fieldLayout->addStretch();

    if (label)
        label->setFixedWidth(kParameterLabelWidth);
    form->addRow(label, fieldLayout);

    // createHelpButton() leaves the button out of the registry; without this call its tooltip
    // would keep the old language after a switch.
    registerTooltipWidget(helpButton, key);
}

QWidget* TooltipsManager::createHeaderWithHelpIcon(QLabel* label, const std::string& key, int width)
{
    QToolButton* helpButton = createHelpButton(key);

    // Created without a parent. The layout makes the label and the button children of the
    // container, so deleting the container deletes them too. With a null label it holds the help
    // button alone.
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kHeaderRowSpacing);
    if (label)
        layout->addWidget(label);
    layout->addWidget(helpButton);
    layout->addStretch();
    container->setFixedWidth(width);

    registerTooltipWidget(helpButton, key);
    return container;
}

// The order of the steps matters: the tooltip and the help mark must be on the button before
// nameIconButton() runs at the end, which reads both to form the description and the prefixed
// title.
QToolButton* TooltipsManager::createHelpButton(const std::string& key, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(sharedHelpIcon());
    button->setIconSize(QSize(kHelpIconSize, kHelpIconSize));
    button->setToolTip(getTooltip(key));
    button->setFixedSize(kHelpButtonSize, kHelpButtonSize);
    // The object name is derived from the key, for example "help_chunkSize", which lets a single
    // button be found by findChild() or addressed in a style sheet.
    button->setObjectName(QStringLiteral("help_") + QString::fromStdString(key));
    button->setProperty(kHelpButtonProperty, true);
    // Out of the Tab chain: the field it belongs to shows the same text with
    // Shift+F1, and a click leaves the focus in that field.
    button->setFocusPolicy(Qt::NoFocus);
    // A tooltip needs the mouse to stay; this stays until dismissed.
    QObject::connect(button, &QToolButton::clicked, button, [button]() {
        QWhatsThis::showText(button->mapToGlobal(QPoint(0, button->height())), whatsThisText(button->toolTip()),
                             button);
    });
    nameIconButton(button, key);
    return button;
}

QString TooltipsManager::helpIconPath()
{
    return QStringLiteral(":/resources/icons/help.png");
}

QString TooltipsManager::getAdaptiveStyleSheet()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255. A window colour of #F0F0F0 has 240 and gets the light set,
    // #202020 has 32 and gets the dark one; exactly 128 counts as dark.
    const bool lightDesktop = window.lightness() > 128;

    const QString background = lightDesktop ? QStringLiteral("#CCD3DA") : QStringLiteral("#3a3f45");
    const QString text = lightDesktop ? QStringLiteral("#002346") : QStringLiteral("#d1d6dc");
    const QString border = lightDesktop ? QStringLiteral("#99A7B5") : QStringLiteral("#5a5f65");

    // As wide as a tooltip's text needs, up to the screen: a plain-text tip
    // does not wrap, and a narrower limit cut long ones off.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The fallback width applies when no screen is attached. On a screen with 1920 available
    // pixels the rule ends up with "max-width: 1920px".
    const int widest = screen ? screen->availableGeometry().width() : 1024;
    return QString::fromLatin1(kTooltipStyleTemplate).arg(background, text, border, QString::number(widest));
}

void TooltipsManager::applyTooltipStyle(const QString& styleSheet)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A null result covers both a missing application object and a plain QCoreApplication, which
    // has no style sheet; the warning is then the only effect.
    if (!app) {
        qCWarning(lcTooltips) << "Стиль подсказок не применён: нет объекта QApplication";
        return;
    }
    // Has to be read before the sheet is cleared below, or the application's other rules would be
    // lost. The new rule goes last because among equal style rules the later one wins, so a
    // repeated call overrides the colours set earlier.
    const QString combined = app->styleSheet() + QLatin1Char('\n') + styleSheet;
    // Qt 5 updates an existing application style sheet by repolishing the
    // subtree of every widget, so nested widgets are polished many times
    // over; at start-up that took longer than building the window. Dropping
    // the sheet and setting the combined one polishes each widget once per
    // step instead, and nothing is painted in between.
    app->setStyleSheet(QString());
    app->setStyleSheet(combined);
}

// The colours and the width are worked out once, at the time of the call; a later change of
// palette or screen shows in the tooltips only after another call.
void TooltipsManager::applyAdaptiveStyle()
{
    applyTooltipStyle(getAdaptiveStyleSheet());
}

std::vector<std::string> TooltipsManager::keys()
{
    ensureInitialized();
    std::vector<std::string> result;
    result.reserve(m_tooltips.size());
    // The map sorts by character code, so capitals come first: "BodySize" and "RecordSize" precede
    // "activeStorageDepth".
    for (const auto& entry : m_tooltips)
        result.push_back(entry.first);
    return result;
}

// The pointers handed out are plain ones that no longer turn null by themselves, so use the list
// at once and do not keep it beyond the life of the widgets.
std::vector<std::pair<QWidget*, std::string>> TooltipsManager::registeredWidgets()
{
    std::vector<std::pair<QWidget*, std::string>> result;
    for (auto it = registeredTooltipWidgets_.cbegin(); it != registeredTooltipWidgets_.cend(); ++it)
        result.emplace_back(it.key().data(), it.value());
    return result;
}

void TooltipsManager::ensureInitialized()
{
    // The flag is a plain bool without a lock, so the catalogue belongs to one thread, the GUI
    // thread that its widgets need anyway.
    if (m_initialized)
        return;
    initializeRussianTooltips();
    m_initialized = true;
}

void TooltipsManager::dropDestroyedWidgets()
{
    // A step-by-step walk reaches every null entry wherever it sits, without comparing keys. The
    // iterator advances only when an entry is kept, as erase() already moves to the next one.
    for (auto it = registeredTooltipWidgets_.begin(); it != registeredTooltipWidgets_.end();) {
        if (it.key().isNull())
            it = registeredTooltipWidgets_.erase(it);
        else
            ++it;
    }
}

// QT_TRANSLATE_NOOP only marks a literal for extraction and leaves it unchanged. The Russian text
// is itself the lookup key of the translation, so after editing a text here the translation must
// be updated too, or the Russian shows in its place. A key assigned twice keeps the later text.
void TooltipsManager::initializeRussianTooltips()
{
    // Column headers of the data-type rows
    m_tooltips["dataTypeNameColumn"] = QT_TRANSLATE_NOOP("TooltipsManager", "Название типа данных");
    m_tooltips["dataTypeCountColumn"] = QT_TRANSLATE_NOOP("TooltipsManager", "Количество отдельных тегов этого типа данных");
    m_tooltips["dataTypeFrequencyColumn"] = QT_TRANSLATE_NOOP("TooltipsManager", "Количество записей этого типа данных в секунду");
    m_tooltips["dataTypeAvgLengthColumn"] = QT_TRANSLATE_NOOP("TooltipsManager", "Среднее количество символов в строке");

    // Buttons
    m_tooltips["btnCalculate"] = QT_TRANSLATE_NOOP("TooltipsManager", "Выполнить расчёт объёма памяти для активной вкладки");
    m_tooltips["btnGenerateReport"] = QT_TRANSLATE_NOOP("TooltipsManager", "Создать подробный PDF-отчёт с результатами расчётов");
    m_tooltips["btnSettings"] = QT_TRANSLATE_NOOP("TooltipsManager", "Открыть настройки для конфигурации параметров");
    m_tooltips["btnHelp"] = QT_TRANSLATE_NOOP("TooltipsManager", "Открыть документацию");
    // The keys are part of the text here, not a shortcut hint, so for a button without text they
    // would also be in its accessible name.
    m_tooltips["btnProject"] = QT_TRANSLATE_NOOP("TooltipsManager", "Проект: новый (Ctrl+N), открыть (Ctrl+O), сохранить (Ctrl+S), сохранить как (Ctrl+Shift+S)");
    m_tooltips["btnAddSource"] = QT_TRANSLATE_NOOP("TooltipsManager", "Добавить новый источник данных");
    m_tooltips["btnRemoveSource"] = QT_TRANSLATE_NOOP("TooltipsManager", "Удалить текущий источник данных");
    m_tooltips["btnRemoveSources"] = QT_TRANSLATE_NOOP("TooltipsManager", "Удалить все источники, кроме первого");
    m_tooltips["btnPreviousSource"] = QT_TRANSLATE_NOOP("TooltipsManager", "Перейти к предыдущему источнику");
    m_tooltips["btnNextSource"] = QT_TRANSLATE_NOOP("TooltipsManager", "Перейти к следующему источнику");
    m_tooltips["btnOk"] = QT_TRANSLATE_NOOP("TooltipsManager", "Применить изменения и закрыть диалог");
    m_tooltips["btnCancel"] = QT_TRANSLATE_NOOP("TooltipsManager", "Закрыть диалог без применения изменений");
    m_tooltips["btnResetSettings"] = QT_TRANSLATE_NOOP("TooltipsManager", "Вернуться к значениям по умолчанию");
    m_tooltips["btnMakeDefaults"] = QT_TRANSLATE_NOOP("TooltipsManager", "Записать показанные настройки проекта в настройки программы: с ними начнутся новые проекты");
    m_tooltips["btnChangeLanguage"] = QT_TRANSLATE_NOOP("TooltipsManager", "Сменить язык интерфейса");
    m_tooltips["btnBrowseButton"] = QT_TRANSLATE_NOOP("TooltipsManager", "Выбрать папку для сохранения отчёта");

    // The plan view
    m_tooltips["btnPlan"] = QT_TRANSLATE_NOOP("TooltipsManager", "Открыть план: диск и ОЗУ сервера, рост базы по дням, запас по ёмкости, сравнение 4X и 3X");
    m_tooltips["planFormat"] = QT_TRANSLATE_NOOP("TooltipsManager", "Формат, для которого показаны источники, типы данных и запас");
    m_tooltips["planDiskCapacity"] = QT_TRANSLATE_NOOP("TooltipsManager", "Ёмкость диска, как она указана на оборудовании: в десятичных гигабайтах или терабайтах (1 ГБ = 10⁹ байт); 0 — не задана");
    m_tooltips["planRamCapacity"] = QT_TRANSLATE_NOOP("TooltipsManager", "Объём оперативной памяти сервера в десятичных гигабайтах или терабайтах (1 ГБ = 10⁹ байт); 0 — не задан");
    m_tooltips["planKeepFree"] = QT_TRANSLATE_NOOP("TooltipsManager", "Доля диска, которая должна оставаться свободной; база не должна занимать больше остального");
    m_tooltips["planExportPng"] = QT_TRANSLATE_NOOP("TooltipsManager", "Сохранить график текущей страницы в файл PNG");
    m_tooltips["planExportSvg"] = QT_TRANSLATE_NOOP("TooltipsManager", "Сохранить график текущей страницы в файл SVG");
    m_tooltips["planExportCsv"] = QT_TRANSLATE_NOOP("TooltipsManager", "Сохранить таблицу текущей страницы в файл CSV: с разделителем «,» и десятичной точкой или, для таблиц с русскими настройками, с разделителем «;» и десятичной запятой (выбирается в окне сохранения)");
    m_tooltips["planSummaryPdf"] = QT_TRANSLATE_NOOP("TooltipsManager", "Сохранить одностраничную сводку A4 в папку отчётов; существующий файл не заменяется");
    m_tooltips["planCopyFigures"] = QT_TRANSLATE_NOOP("TooltipsManager", "Скопировать цифры плана в буфер обмена как текст");
    m_tooltips["btnCopySources"] = QT_TRANSLATE_NOOP("TooltipsManager", "Копировать источники из другого формата: заменить источники этой вкладки типами данных и алармами источников другой вкладки, чтобы сравнить 4X и 3X для одной установки");
    m_tooltips["sourceName"] = QT_TRANSLATE_NOOP("TooltipsManager", "Название источника, например «КП-3 Насосная» (до 100 символов): показывается рядом с номером на вкладке, в отчёте, в плане и в выводе командной строки");
    m_tooltips["btnDuplicateSource"] = QT_TRANSLATE_NOOP("TooltipsManager", "Дублировать источник: копия показанного источника со следующим номером встаёт после него");
    m_tooltips["btnSourceOverview"] = QT_TRANSLATE_NOOP("TooltipsManager", "Обзор источников: таблица всех источников вкладки с цифрами последнего расчёта; двойной щелчок или Enter открывает источник");
    m_tooltips["planClose"] = QT_TRANSLATE_NOOP("TooltipsManager", "Закрыть окно плана");

    // Parameter help
    m_tooltips["utf8Ratio"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Коэффициент UTF-8, байт</b><br><br>"
        "Строки&nbsp;сохраняются&nbsp;в&nbsp;кодировке&nbsp;UTF-8,&nbsp;символ&nbsp;занимает&nbsp;1&nbsp;…&nbsp;4&nbsp;байта:<br>"
        "• латинские символы, цифры – 1 байт<br>"
        "• кириллические символы – 2 байта<br>"
        "• китайские, японские и корейские иероглифы – 3 байта<br>"
        "• эмодзи – 4 байта.");
    m_tooltips["alarmHistoryEnabled"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>История&nbsp;событий</b><br>"
        "☑:&nbsp;Учитывать&nbsp;сохранение&nbsp;истории&nbsp;событий.<br>"
        "☐:&nbsp;Не&nbsp;учитывать&nbsp;сохранение&nbsp;истории&nbsp;событий.");
    m_tooltips["avgAlarmFrequency"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Средняя&nbsp;частота&nbsp;алармов,&nbsp;записей/сек</b><br>"
        "Среднее&nbsp;количество&nbsp;событий,&nbsp;сохраняемых&nbsp;в&nbsp;секунду.");
    m_tooltips["avgAlarmSize"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Средний&nbsp;размер&nbsp;аларма,&nbsp;байт</b><br>"
        "Средний&nbsp;объём&nbsp;данных,&nbsp;сохраняемых&nbsp;для&nbsp;события.");
    m_tooltips["chunkSize"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Размер&nbsp;блока&nbsp;накопленных&nbsp;в&nbsp;ОЗУ&nbsp;данных&nbsp;для&nbsp;запуска</b><br>"
        "<b>операции&nbsp;сохранения&nbsp;на&nbsp;диск&nbsp;(chunk_size),&nbsp;МБ</b><br><br>"
        "Задаётся&nbsp;в&nbsp;файле&nbsp;local.jsonc&nbsp;параметр&nbsp;chunk_size.<br>"
        "Значение по умолчанию: 128.");
    // The two formats have separate entries because their texts differ: this one names the
    // parameter max_depth and a floor of 3 days, the 3X one names storage_depth and ties the value
    // to ActiveStorageDepth.
    m_tooltips["storageDepth4X"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Максимальная&nbsp;глубина&nbsp;хранения&nbsp;данных<br>"
        "в&nbsp;БД&nbsp;до&nbsp;удаления&nbsp;(StorageDepth),&nbsp;суток</b><br><br>"
        "Не&nbsp;меньше&nbsp;глубины&nbsp;активного&nbsp;хранения&nbsp;(3&nbsp;суток).<br>"
        "Задаётся&nbsp;в&nbsp;файле&nbsp;local.jsonc&nbsp;параметр&nbsp;max_depth.<br>"
        "Значение по умолчанию: 1000.");
    // The comparison signs are written as entities because a bare "<" could be read as the start
    // of a tag; plainText() turns them back into the signs.
    m_tooltips["recordFrequency"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Примерный интервал между записями.</b><br><br>"
        "Общее&nbsp;сокращение&nbsp;служебной&nbsp;и&nbsp;индексной&nbsp;информации,<br>"
        "в&nbsp;зависимости&nbsp;от&nbsp;частоты&nbsp;сохранения,&nbsp;байт:<br>"
        "• &lt; ~250мс: на 17 байт<br>"
        "• &lt; ~1мин: на 16 байт<br>"
        "• &lt; ~4.5ч: на 15 байт<br>"
        "• &gt; ~4.5ч: на 14 байт");
    m_tooltips["maxCacheSize"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Максимальный&nbsp;размер&nbsp;кэша&nbsp;(max_size),&nbsp;МБ</b><br><br>"
        "Задаётся&nbsp;в&nbsp;файле&nbsp;local.jsonc&nbsp;параметр&nbsp;max_size.<br>"
        "Значение по умолчанию: 128.");
    m_tooltips["piecesPerSecond"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Частота&nbsp;записи&nbsp;(общая),&nbsp;записей/сек</b><br><br>"
        "Общее количество записей всех сигналов.");
    m_tooltips["keySectionSize"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Размер&nbsp;секции&nbsp;ключей</b><br><br>"
        "Количество&nbsp;сигналов&nbsp;в&nbsp;секции&nbsp;ключей.");
    // There is a heading and no body, so title and full text coincide: the help button is named
    // "Справка: Размер тела записи, байт" and described by the same words without the prefix.
    m_tooltips["BodySize"] = QT_TRANSLATE_NOOP("TooltipsManager", "<b>Размер&nbsp;тела&nbsp;записи,&nbsp;байт</b>");
    m_tooltips["storageDepth3X"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Максимальная&nbsp;глубина&nbsp;хранения&nbsp;данных<br>"
        "в&nbsp;БД&nbsp;до&nbsp;удаления&nbsp;(StorageDepth),&nbsp;суток</b><br><br>"
        "Должно&nbsp;быть&nbsp;больше&nbsp;или&nbsp;равно<br>"
        "значения&nbsp;ActiveStorageDepth.<br>"
        "Задаётся&nbsp;в&nbsp;файле&nbsp;local.jsonc&nbsp;параметр&nbsp;storage_depth.<br>"
        "Значение по умолчанию: 1000.");
    m_tooltips["activeStorageDepth"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Длительность&nbsp;хранения&nbsp;данных<br>"
        "в&nbsp;активной&nbsp;области&nbsp;(ActiveStorageDepth),&nbsp;суток</b><br><br>"
        "Задаётся&nbsp;в&nbsp;файле&nbsp;local.jsonc&nbsp;параметр&nbsp;active_storage_depth.<br>"
        "Минимальное значение: 1. Значение по умолчанию: 3.");
    m_tooltips["compressRatio"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Коэффициент&nbsp;сжатия&nbsp;данных&nbsp;(CompressRatio)</b><br><br>"
        "При значении 1.0 сжатие оттключено.");
    m_tooltips["redundancyScaleFactor"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Множитель&nbsp;резервирования&nbsp;(RedundancyScaleFactor)</b><br><br>"
        "• 1 - не резервируется<br>"
        "• 2 - 2-кратное резервирование<br>"
        "• 3 - 3-кратное резервирование и т.д.");
    m_tooltips["storageTime"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Время&nbsp;хранения&nbsp;данных&nbsp;без&nbsp;сжатия&nbsp;(T),&nbsp;сек</b><br><br>"
        "Используется&nbsp;для&nbsp;вычисления&nbsp;объема&nbsp;заполнения&nbsp;дискового<br>"
        "пространства&nbsp;за&nbsp;период&nbsp;времени&nbsp;хранения&nbsp;без&nbsp;сжатия.");
    m_tooltips["duration"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Временной&nbsp;интервал,&nbsp;за&nbsp;который&nbsp;данные&nbsp;накапливаются<br>"
        "в&nbsp;файловой&nbsp;очереди&nbsp;(Duration),&nbsp;сек</b><br><br>"
        "Используется&nbsp;для&nbsp;оценки&nbsp;объема&nbsp;временного&nbsp;хранилища&nbsp;очереди&nbsp;данных.");
    m_tooltips["avgItemIdSize"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Размер идентификатора элемента (AvgItemIdSize), байт</b><br><br>"
        "В случае с Sorvik.Server полный идентификатор каждого отдельного<br>"
        "элемента истории имеет фиксированный размер 40 байт.");
    m_tooltips["RecordSize"] = QT_TRANSLATE_NOOP("TooltipsManager",
        "<b>Размер&nbsp;отдельной&nbsp;записи,&nbsp;байт</b><br><br>"
        "С&nbsp;учетом&nbsp;метки&nbsp;времени.");
}
