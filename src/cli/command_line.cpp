#include "cli/command_line.h"
#include "core/version.h"
#include "signals/list_columns.h"
#include "signals/list_values.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include <QTextStream>

#include <algorithm>

namespace {

// The options QGuiApplication and QApplication take out of argv themselves;
// with one dash or two, and "-name=value" where Qt accepts it.
const char* const kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "name", "title", "geometry", "style", "stylesheet",
    "fn", "font", "bg", "background", "fg", "foreground", "btn", "button", "im", "inputstyle",
    "visual", "ncols",
};
const char* const kQtFlags[] = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "cmap", "testability",
};
// Only the "=value" form exists for these.
const char* const kQtOptionsWithInlineValue[] = {"qmljsdebugger"};

template <std::size_t N>
bool isOneOf(const QString& name, const char* const (&names)[N])
{
    for (const char* candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            CommandLine::tr("Показать эту справку и выйти.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               CommandLine::tr("Показать версию программы и выйти.")};
    QCommandLineOption calculate{
        QStringLiteral("calculate"),
        CommandLine::tr("Рассчитать проект без окна; «-» читает проект со стандартного ввода."),
        CommandLine::tr("ФАЙЛ")};
    QCommandLineOption format{QStringLiteral("format"),
                              CommandLine::tr("Рассчитать только этот формат: 4X или 3X."),
                              CommandLine::tr("ФОРМАТ")};
    QCommandLineOption output{QStringLiteral("output"),
                              CommandLine::tr("Вид результата: text (по умолчанию), json или csv."),
                              CommandLine::tr("ВИД")};
    QCommandLineOption steps{QStringLiteral("steps"),
                             CommandLine::tr("В текстовом виде показать каждый шаг расчёта с формулой.")};
    QCommandLineOption report{QStringLiteral("report"),
                              CommandLine::tr("Записать PDF-отчёт одного формата в этот файл (с --calculate)."),
                              CommandLine::tr("ОТЧЁТ.pdf")};
    QCommandLineOption language{QStringLiteral("language"),
                                CommandLine::tr("Язык отчёта и сообщений: ru (по умолчанию) или en."),
                                CommandLine::tr("ЯЗЫК")};
    QCommandLineOption verbose{QStringLiteral("verbose"),
                               CommandLine::tr("Выводить журнал Qt в стандартный поток ошибок.")};
    QCommandLineOption strict{QStringLiteral("strict"),
                              CommandLine::tr("Не рассчитывать проект с ключами, которых нет в формате файла.")};

    QList<QCommandLineOption> all() const
    {
        return {help, version, calculate, format, output, steps, report, language, verbose, strict};
    }
};

// The options of --import-signals, kept apart from the calculation's.
struct ImportOptions {
    QCommandLineOption importSignals{
        QStringLiteral("import-signals"),
        CommandLine::tr("Создать источники проекта из списка сигналов (CSV или XLSX) без окна."),
        CommandLine::tr("СПИСОК")};
    QCommandLineOption into{QStringLiteral("into"),
                            CommandLine::tr("С --import-signals: взять остальное (базу данных, настройки, другой "
                                            "формат) из этого проекта."),
                            CommandLine::tr("ПРОЕКТ")};
    QCommandLineOption saveProject{QStringLiteral("save-project"),
                                   CommandLine::tr("С --import-signals: записать проект в этот файл."),
                                   CommandLine::tr("ФАЙЛ.lumetra")};
    QCommandLineOption sheet{QStringLiteral("sheet"),
                             CommandLine::tr("С --import-signals: лист книги XLSX (по умолчанию первый)."),
                             CommandLine::tr("ЛИСТ")};
    QCommandLineOption map{QStringLiteral("map"),
                           CommandLine::tr("С --import-signals: столбец поля, например type=\"Тип данных\"; "
                                           "поля signal, source, type, rate, period, length; можно повторять."),
                           CommandLine::tr("ПОЛЕ=ЗАГОЛОВОК")};
    QCommandLineOption defaultRate{
        QStringLiteral("default-rate"),
        CommandLine::tr("С --import-signals: частота строк без частоты и периода, записей/сек, или период с "
                        "единицей (\"10 s\")."),
        CommandLine::tr("ЧАСТОТА|ПЕРИОД")};

    QList<QCommandLineOption> all() const { return {importSignals, into, saveProject, sheet, map, defaultRate}; }
    // The options that mean something only with --import-signals.
    QList<const QCommandLineOption*> dependent() const { return {&into, &saveProject, &sheet, &map, &defaultRate}; }
};

CommandLineRequest usageError(const QString& message, const QString& language = QStringLiteral("ru"))
{
    CommandLineRequest request;
    request.mode = CommandLineMode::UsageError;
    request.error = message;
    request.language = language;
    return request;
}

std::optional<OutputKind> outputKindFromName(const QString& name)
{
    if (name == QLatin1String("text"))
        return OutputKind::Text;
    if (name == QLatin1String("json"))
        return OutputKind::Json;
    if (name == QLatin1String("csv"))
        return OutputKind::Csv;
    return std::nullopt;
}

} // namespace

QStringList CommandLine::arguments(int argc, char* argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QFile::decodeName(argv[i]));
    return list;
}

QStringList CommandLine::withoutQtOptions(const QStringList& arguments, bool* platformGiven)
{
    QStringList kept;
    bool platform = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // The program name, and everything after "--", is never an option of Qt's.
        if (i == 0 || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")
            || argument == QLatin1String("--")) {
            kept.append(argument);
            if (argument == QLatin1String("--")) {
                kept.append(arguments.mid(i + 1));
                break;
            }
            continue;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const int equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue)
            name.truncate(equals);

        if (isOneOf(name, kQtOptionsWithValue)) {
            platform = platform || name == QLatin1String("platform");
            if (!inlineValue)
                ++i; // its value
            continue;
        }
        if ((!inlineValue && isOneOf(name, kQtFlags)) || (inlineValue && isOneOf(name, kQtOptionsWithInlineValue)))
            continue;
        kept.append(argument);
    }
    if (platformGiven)
        *platformGiven = platform;
    return kept;
}

CommandLineRequest CommandLine::parse(const QStringList& arguments)
{
    bool platformGiven = false;
    const QStringList ours = withoutQtOptions(arguments, &platformGiven);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const Options options;
    parser.addOptions(options.all());
    const ImportOptions importOptions;
    parser.addOptions(importOptions.all());
    if (!parser.parse(ours)) {
        CommandLineRequest request = usageError(parser.errorText());
        // The message is still shown in the language asked for, when that much was readable.
        if (parser.isSet(options.language) && parser.value(options.language) == QLatin1String("en"))
            request.language = parser.value(options.language);
        return request;
    }

    CommandLineRequest request;
    request.platformGiven = platformGiven;
    request.verbose = parser.isSet(options.verbose);

    if (parser.isSet(options.language)) {
        request.language = parser.value(options.language);
        if (request.language != QLatin1String("ru") && request.language != QLatin1String("en"))
            return usageError(tr("Неизвестный язык «%1»: ожидается ru или en.").arg(request.language));
    }

    if (parser.isSet(options.help)) {
        request.mode = CommandLineMode::Help;
        return request;
    }
    if (parser.isSet(options.version)) {
        request.mode = CommandLineMode::Version;
        return request;
    }

    const auto refuse = [&request](const QString& message) { return usageError(message, request.language); };
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(importOptions.importSignals)) {
        if (parser.isSet(options.calculate))
            return refuse(tr("--import-signals и --calculate не сочетаются: сначала импорт, затем расчёт записанного "
                             "проекта."));
        for (const QCommandLineOption* calculateOnly : {&options.output, &options.steps, &options.report}) {
            if (parser.isSet(*calculateOnly))
                return refuse(
                    tr("Параметр --%1 действует только вместе с --calculate.").arg(calculateOnly->names().last()));
        }
        if (!positional.isEmpty())
            return refuse(tr("Лишний аргумент: %1").arg(positional.first()));
        request.mode = CommandLineMode::ImportSignals;
        SignalImportArguments& import = request.import;
        import.listFile = parser.value(importOptions.importSignals);
        if (import.listFile.isEmpty())
            return refuse(tr("После --import-signals нужен файл списка сигналов."));
        import.saveProject = parser.value(importOptions.saveProject);
        if (import.saveProject.isEmpty())
            return refuse(tr("С --import-signals нужен --save-project ФАЙЛ.lumetra: куда записать проект."));
        import.intoProject = parser.value(importOptions.into);
        if (parser.isSet(importOptions.into) && import.intoProject.isEmpty())
            return refuse(tr("После --into нужен файл проекта."));
        import.sheet = parser.value(importOptions.sheet);
        // With --into, as with --calculate: a project with keys the format does not know is refused.
        request.strict = parser.isSet(options.strict);
        if (parser.isSet(options.format)) {
            request.format = storageFormatFromName(parser.value(options.format));
            if (!request.format)
                return refuse(tr("Неизвестный формат «%1»: ожидается 4X или 3X.").arg(parser.value(options.format)));
        }
        ColumnChoices choices;
        for (const QString& map : parser.values(importOptions.map)) {
            if (!ListColumns::addChoice(map, &choices))
                return refuse(tr("Неверный --map «%1»: ожидается ПОЛЕ=ЗАГОЛОВОК, поле одно из signal, source, "
                                 "type, rate, period, length.")
                                  .arg(map));
            import.columnMaps.append(map);
        }
        if (parser.isSet(importOptions.defaultRate)) {
            import.defaultRate = parser.value(importOptions.defaultRate);
            if (!ListValues::parseRateOrPeriod(import.defaultRate))
                return refuse(tr("Неверный --default-rate «%1»: ожидается частота в записях/сек (\"2\", \"0.5\") "
                                 "или период с единицей (\"500 ms\", \"1 h\").")
                                  .arg(import.defaultRate));
        }
        return request;
    }
    for (const QCommandLineOption* importOnly : importOptions.dependent()) {
        if (parser.isSet(*importOnly))
            return refuse(
                tr("Параметр --%1 действует только вместе с --import-signals.").arg(importOnly->names().last()));
    }
    if (!parser.isSet(options.calculate)) {
        for (const QCommandLineOption* needsCalculate :
             {&options.format, &options.output, &options.steps, &options.report, &options.strict}) {
            if (parser.isSet(*needsCalculate))
                return refuse(
                    tr("Параметр --%1 действует только вместе с --calculate.").arg(needsCalculate->names().last()));
        }
        if (positional.size() > 1)
            return refuse(tr("В окне открывается только один проект."));
        request.mode = CommandLineMode::Window;
        request.projectFile = positional.value(0);
        return request;
    }

    request.mode = CommandLineMode::Calculate;
    request.projectFile = parser.value(options.calculate);
    request.strict = parser.isSet(options.strict);
    if (request.projectFile.isEmpty())
        return refuse(tr("После --calculate нужен файл проекта или «-»."));
    if (!positional.isEmpty())
        return refuse(tr("Лишний аргумент: %1").arg(positional.first()));

    if (parser.isSet(options.format)) {
        request.format = storageFormatFromName(parser.value(options.format));
        if (!request.format)
            return refuse(tr("Неизвестный формат «%1»: ожидается 4X или 3X.").arg(parser.value(options.format)));
    }
    if (parser.isSet(options.output)) {
        const std::optional<OutputKind> kind = outputKindFromName(parser.value(options.output));
        if (!kind)
            return refuse(
                tr("Неизвестный вид результата «%1»: ожидается text, json или csv.").arg(parser.value(options.output)));
        request.output = *kind;
        request.outputGiven = true;
    }
    request.steps = parser.isSet(options.steps);
    if (parser.isSet(options.report)) {
        request.reportPath = parser.value(options.report);
        if (request.reportPath.isEmpty())
            return refuse(tr("После --report нужен путь к PDF-файлу."));
    }
    return request;
}

QString CommandLine::versionText()
{
    return QStringLiteral("LumetraCalculator " LUMETRA_VERSION);
}

QString CommandLine::helpText()
{
    // Written here rather than by QCommandLineParser, whose headings exist in English only.
    const Options options;
    const ImportOptions importOptions;
    const QList<QCommandLineOption> all = options.all() + importOptions.all();
    QStringList names;
    for (const QCommandLineOption& option : all) {
        QStringList spelled;
        for (const QString& name : option.names())
            spelled.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString text = spelled.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            text += QLatin1Char(' ') + option.valueName();
        names.append(text);
    }
    int width = 0;
    for (const QString& name : names)
        width = std::max(width, name.size());

    QString text;
    QTextStream out(&text);
    const QString program = QStringLiteral("  LumetraCalculator ");
    out << tr("Использование:") << '\n'
        << program << '[' << tr("ФАЙЛ") << ".lumetra]\n"
        << program << "--calculate " << tr("ФАЙЛ") << "|- [" << tr("параметры") << "]\n"
        << program << "--import-signals " << tr("СПИСОК") << " --save-project " << tr("ФАЙЛ")
        << ".lumetra [" << tr("параметры импорта") << "]\n"
        << program << "--help | --version\n"
        << '\n'
        << tr("Расчёт дискового пространства и оперативной памяти архивной базы данных Lumetra.") << '\n'
        << tr("Без параметров открывается окно программы; с файлом проекта — окно с этим проектом.") << '\n'
        << '\n'
        << tr("Параметры:") << '\n';
    const int calculationOptions = options.all().size();
    for (int i = 0; i < all.size(); ++i) {
        if (i == calculationOptions)
            out << '\n' << tr("Импорт списка сигналов:") << '\n';
        out << QStringLiteral("  ") << names.at(i).leftJustified(width + 2) << all.at(i).description() << '\n';
    }
    out << '\n'
        << tr("Коды завершения: 0 — готово; 1 — расчёт отклонил входные данные; 2 — ошибка в параметрах "
              "или файл проекта не прочитан; 3 — отчёт не записан.")
        << '\n'
        << tr("Импорт: 0 — проект записан; 1 — список отклонён, ничего не записано; 2 — ошибка в параметрах "
              "или файл не прочитан; 3 — проект не записан.")
        << '\n';
    out.flush();
    return text;
}
