/*
 * Turns the raw arguments into a CommandLineRequest and writes the version and help texts. The
 * options Qt's application classes consume are removed first, then a single QCommandLineParser
 * that knows both the calculation's and the import's options reads the rest. The checks after that
 * run in a fixed order: language, help, version, import, mode, and then the options of that mode.
 * The first check to fail decides the message, and its refusal comes back as a fresh request in
 * UsageError mode, not as an exit or a printed line. The project and list files named by the user
 * are recorded as paths and not opened here.
 */
#include "cli/command_line.h"
#include "core/version.h"
#include "signals/list_columns.h"
#include "signals/list_values.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QLocale>

#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The options QGuiApplication and QApplication take out of argv themselves;
// with one dash or two, and "-name=value" where Qt accepts it.
const char* const kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "name", "title", "geometry", "style", "stylesheet",
    "fn", "font", "bg", "background", "fg", "foreground", "btn", "button", "im", "inputstyle",
    "visual", "ncols",
};
// These take no value, so withoutQtOptions drops one argument for each. A flag written with
// "=value" does not match and stays in the list, where the parser reports it as unknown.
const char* const kQtFlags[] = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "cmap", "testability",
};
// Only the "=value" form exists for these.
const char* const kQtOptionsWithInlineValue[] = {"qmljsdebugger"};

// N is deduced from the table, so a table needs no terminator and no count to keep in step. The
// comparison is exact and case-sensitive.
template <std::size_t N>
bool isOneOf(const QString& name, const char* const (&names)[N])
{
    for (const char* candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

// parse and helpText each build their own copy, so the tr() descriptions come out in the language
// of the translator installed at that moment. A static copy would keep the language of its first
// use.
struct Options {
    // The long name must stay last: spelled() takes the last name when a message quotes the
    // option.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            CommandLine::tr("Показать эту справку и выйти.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               CommandLine::tr("Показать версию программы и выйти.")};
    // The option itself takes one value. Further files arrive as positional arguments, and parse
    // joins them to this one.
    QCommandLineOption calculate{
        QStringLiteral("calculate"),
        CommandLine::tr("Рассчитать проекты без окна; «-» читает проект со стандартного ввода."),
        CommandLine::tr("ФАЙЛ")};
    QCommandLineOption check{QStringLiteral("check"),
                             CommandLine::tr("Прочитать и проверить проекты, не печатая чисел."),
                             CommandLine::tr("ФАЙЛ")};
    // The value name shows two files, but the parser gives the option just the first. The second
    // is a positional argument, and parse checks that there are exactly two.
    QCommandLineOption compare{QStringLiteral("compare"),
                               CommandLine::tr("Сравнить два проекта: диск, ОЗУ и итог каждого формата и источника "
                                               "и их разницу."),
                               CommandLine::tr("ФАЙЛ_А ФАЙЛ_Б")};
    QCommandLineOption format{QStringLiteral("format"),
                              CommandLine::tr("Рассчитать только этот формат: 4X или 3X."),
                              CommandLine::tr("ФОРМАТ")};
    QCommandLineOption output{QStringLiteral("output"),
                              CommandLine::tr("Вид результата: text (по умолчанию), json или csv."),
                              CommandLine::tr("ВИД")};
    QCommandLineOption steps{QStringLiteral("steps"),
                             CommandLine::tr("В текстовом виде показать каждый шаг расчёта с формулой.")};
    QCommandLineOption settings{
        QStringLiteral("settings"),
        CommandLine::tr("Настройки для проекта без своих: stored — сохранённые в окне (по умолчанию), "
                        "defaults — встроенные, file:ПУТЬ — из файла INI."),
        CommandLine::tr("НАСТРОЙКИ")};
    QCommandLineOption set{QStringLiteral("set"),
                           CommandLine::tr("Изменить значение проекта перед расчётом, например "
                                           "formats.4X.database.storageDepth=365; можно повторять."),
                           CommandLine::tr("КЛЮЧ=ЗНАЧЕНИЕ")};
    QCommandLineOption saveProject{QStringLiteral("save-project"),
                                   CommandLine::tr("Записать проект с изменениями --set в этот файл."),
                                   CommandLine::tr("ПРОЕКТ.lumetra")};
    QCommandLineOption report{QStringLiteral("report"),
                              CommandLine::tr("Записать PDF-отчёт одного формата в этот файл (с --calculate)."),
                              CommandLine::tr("ОТЧЁТ.pdf")};
    QCommandLineOption checkCapacity{
        QStringLiteral("check-capacity"),
        CommandLine::tr("Проверить, помещаются ли диск и ОЗУ в ёмкости плана; код 4, если нет.")};
    QCommandLineOption diskCapacity{QStringLiteral("disk-capacity"),
                                    CommandLine::tr("Ёмкость диска для --check-capacity, ГБ (10^9 байт)."),
                                    CommandLine::tr("ГБ")};
    QCommandLineOption ramCapacity{QStringLiteral("ram-capacity"),
                                   CommandLine::tr("Ёмкость ОЗУ для --check-capacity, ГБ (10^9 байт)."),
                                   CommandLine::tr("ГБ")};
    QCommandLineOption keepFree{QStringLiteral("keep-free"),
                                CommandLine::tr("Доля диска, которая должна оставаться свободной, % "
                                                "(для --check-capacity)."),
                                CommandLine::tr("ПРОЦЕНТ")};
    QCommandLineOption language{QStringLiteral("language"),
                                CommandLine::tr("Язык результата, отчёта и сообщений: ru или en; без него — "
                                                "язык, выбранный в окне, иначе ru."),
                                CommandLine::tr("ЯЗЫК")};
    QCommandLineOption verbose{QStringLiteral("verbose"),
                               CommandLine::tr("Выводить журнал Qt в стандартный поток ошибок.")};
    QCommandLineOption strict{QStringLiteral("strict"),
                              CommandLine::tr("Не рассчитывать проект с ключами, которых нет в формате файла.")};

    // One list serves registration with the parser, the conflict checks and the help, which prints
    // the options in this order. An option left out would be unknown to the parser, and isSet()
    // would answer false for it.
    QList<QCommandLineOption> all() const
    {
        return {help,   version,     calculate, check,         compare,      format,      output,
                steps,  settings,    set,       saveProject,   report,       checkCapacity,
                diskCapacity, ramCapacity, keepFree, strict, language, verbose};
    }
};

// The options of --import-signals, kept apart from the calculation's; the
// project is written to --save-project.
struct ImportOptions {
    QCommandLineOption importSignals{
        QStringLiteral("import-signals"),
        CommandLine::tr("Создать источники проекта из списка сигналов (CSV или XLSX) без окна и записать проект "
                        "в --save-project."),
        CommandLine::tr("СПИСОК")};
    QCommandLineOption into{QStringLiteral("into"),
                            CommandLine::tr("С --import-signals: взять остальное (базу данных, настройки, другой "
                                            "формат) из этого проекта."),
                            CommandLine::tr("ПРОЕКТ")};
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

    // helpText appends this list after the calculation's options and relies on that order to place
    // the import heading.
    QList<QCommandLineOption> all() const { return {importSignals, into, sheet, map, defaultRate}; }
    // The options that mean something only with --import-signals.
    QList<const QCommandLineOption*> dependent() const { return {&into, &sheet, &map, &defaultRate}; }
};

// Builds a new request instead of marking the one in progress, so values read before the failure
// do not travel with the error. The language is the exception, since the message is to be shown in
// it.
CommandLineRequest usageError(const QString& message, const QString& language = QString())
{
    CommandLineRequest request;
    request.mode = CommandLineMode::UsageError;
    request.error = message;
    request.language = language;
    return request;
}

// Names are matched exactly, so "JSON" gives nullopt, which parse turns into a refusal.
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

// A number as a field takes it: "," and "." both mean the decimal point.
bool isNumber(const QString& text)
{
    bool ok = false;
    // The C locale makes the result independent of the system's settings. replace() works in
    // place, hence the copy of the text. "1,5" is read as 1.5, while "1,234.5" becomes "1.234.5"
    // and fails, so a comma cannot serve as a thousands separator.
    const double value = QLocale::c().toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok && std::isfinite(value);
}

// Gives the form used in messages: the names {"h", "help"} become "--help".
QString spelled(const QCommandLineOption& option)
{
    return QStringLiteral("--") + option.names().last();
}

} // namespace

// decodeName applies the encoding Qt uses for file names, so a path given here names the same file
// when QFile opens it. The program name stays at index 0, where both withoutQtOptions and
// QCommandLineParser expect it.
QStringList CommandLine::arguments(int argc, char* argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QFile::decodeName(argv[i]));
    return list;
}

// Lets parse work on arguments from which no application object has yet taken its own options. For
// example {"app", "-platform", "offscreen", "--check", "a"} becomes {"app", "--check", "a"} with
// platformGiven true. The pointer may be null when the caller does not need the answer.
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
            // The "--" itself is kept so that QCommandLineParser, too, reads what follows as
            // files. The rest is copied in one go and the loop ends, so a file named "-style"
            // after it survives.
            if (argument == QLatin1String("--")) {
                kept.append(arguments.mid(i + 1));
                break;
            }
            continue;
        }
        // Reduces both spellings to the bare name before the tables are searched: "--style=fusion"
        // and "-style=fusion" both give "style" with inlineValue true.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const int equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue)
            name.truncate(equals);

        // A value in its own argument is dropped together with the option, otherwise it would be
        // left behind and taken for a project file. When the option is the last argument, the
        // extra step just ends the loop.
        if (isOneOf(name, kQtOptionsWithValue)) {
            platform = platform || name == QLatin1String("platform");
            if (!inlineValue)
                ++i; // its value
            continue;
        }
        // The two tables are opposites: a flag matches without "=", the inline-value options match
        // with it. Any other combination falls through to the parser.
        if ((!inlineValue && isOneOf(name, kQtFlags)) || (inlineValue && isOneOf(name, kQtOptionsWithInlineValue)))
            continue;
        kept.append(argument);
    }
    if (platformGiven)
        *platformGiven = platform;
    return kept;
}

// Compares spellings and does not touch the file system, so "./-" is an ordinary file named "-".
// parse uses it to find projects that would read the same stream.
bool CommandLine::namesStandardInput(const QString& path)
{
    return path == QLatin1String("-") || path == QLatin1String("/dev/stdin") || path == QLatin1String("/dev/fd/0")
        || path == QLatin1String("/proc/self/fd/0");
}

namespace {

// --import-signals and the options it takes; anything else is refused.
CommandLineRequest parseImport(const QCommandLineParser& parser, const Options& options,
                               const ImportOptions& importOptions, CommandLineRequest request)
{
    // The captured request is this function's own copy. A refusal returns a different object, so
    // whatever was already filled in is discarded.
    const auto refuse = [&request](const QString& message) { return usageError(message, request.language); };
    // A list of what is allowed, not of what is forbidden: an option newly added to Options is
    // refused with --import-signals until it is also named here.
    const QList<QCommandLineOption> taken{options.format, options.saveProject, options.strict, options.language,
                                          options.verbose};
    for (const QCommandLineOption& option : options.all()) {
        bool allowed = false;
        // QCommandLineOption has no equality operator, so two options are the same when their name
        // lists are. --help and --version never get this far, because parse has returned for them
        // already.
        for (const QCommandLineOption& ok : taken)
            allowed = allowed || ok.names() == option.names();
        if (!allowed && parser.isSet(option))
            return refuse(CommandLine::tr("%1 не сочетается с %2.")
                              .arg(spelled(option), spelled(importOptions.importSignals)));
    }
    // The signal list is the option's own value, so a positional argument here is a surplus one,
    // such as a second list.
    if (!parser.positionalArguments().isEmpty())
        return refuse(CommandLine::tr("Лишний аргумент: %1").arg(parser.positionalArguments().first()));

    request.mode = CommandLineMode::ImportSignals;
    SignalImportArguments& import = request.import;
    import.listFile = parser.value(importOptions.importSignals);
    // The parser accepts an empty argument ("") as a value, so a file option that is present can
    // still name nothing. The same reason stands behind the other empty-path checks.
    if (import.listFile.isEmpty())
        return refuse(CommandLine::tr("После --import-signals нужен файл списка сигналов."));
    // Required here, though optional with --calculate: the written project is what the import
    // produces, so without a path there would be no result.
    request.saveProjectPath = parser.value(options.saveProject);
    if (request.saveProjectPath.isEmpty())
        return refuse(CommandLine::tr("С --import-signals нужен --save-project ФАЙЛ.lumetra: куда записать проект."));
    import.intoProject = parser.value(importOptions.into);
    // --into is optional, so emptiness is an error only when the option was given. Otherwise
    // intoProject simply stays empty.
    if (parser.isSet(importOptions.into) && import.intoProject.isEmpty())
        return refuse(CommandLine::tr("После --into нужен файл проекта."));
    import.sheet = parser.value(importOptions.sheet);
    // With --into, as with --calculate: a project with keys the format does not know is refused.
    request.strict = parser.isSet(options.strict);
    if (parser.isSet(options.format)) {
        request.format = storageFormatFromName(parser.value(options.format));
        if (!request.format)
            return refuse(CommandLine::tr("Неизвестный формат «%1»: ожидается 4X или 3X.")
                              .arg(parser.value(options.format)));
    }
    // Used for checking alone. addChoice parses each --map so that a bad one is refused as a usage
    // error, then the choices are dropped and the request carries the original texts in
    // command-line order.
    ColumnChoices choices;
    for (const QString& map : parser.values(importOptions.map)) {
        if (!ListColumns::addChoice(map, &choices))
            return refuse(CommandLine::tr("Неверный --map «%1»: ожидается ПОЛЕ=ЗАГОЛОВОК, поле одно из signal, "
                                          "source, type, rate, period, length.")
                              .arg(map));
        import.columnMaps.append(map);
    }
    // As with --map, the parsed rate is thrown away and the request keeps the text as typed.
    if (parser.isSet(importOptions.defaultRate)) {
        import.defaultRate = parser.value(importOptions.defaultRate);
        if (!ListValues::parseRateOrPeriod(import.defaultRate))
            return refuse(CommandLine::tr("Неверный --default-rate «%1»: ожидается частота в записях/сек (\"2\", "
                                          "\"0.5\") или период с единицей (\"500 ms\", \"1 h\").")
                              .arg(import.defaultRate));
    }
    return request;
}

} // namespace

// Expects the full argument list with the program name first. Callers must look at the mode before
// anything else, because usage errors, help and version come back through it like any run.
CommandLineRequest CommandLine::parse(const QStringList& arguments)
{
    bool platformGiven = false;
    const QStringList ours = withoutQtOptions(arguments, &platformGiven);

    QCommandLineParser parser;
    // Makes "-calculate" mean the same as "--calculate", in line with Qt's own options, which also
    // take one dash. By default the parser would split it into the letters -c, -a, -l and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const Options options;
    parser.addOptions(options.all());
    const ImportOptions importOptions;
    parser.addOptions(importOptions.all());
    // parse() reports an unknown option or a missing value by returning false. process() would
    // print the message and end the program itself, and would also need an application object.
    if (!parser.parse(ours)) {
        CommandLineRequest request = usageError(parser.errorText());
        // The message is still shown in the language asked for, when that much was readable.
        if (parser.isSet(options.language) && parser.value(options.language) == QLatin1String("en"))
            request.language = parser.value(options.language);
        return request;
    }

    CommandLineRequest request;
    // The platform option is gone from the filtered list, so this flag is the one trace of it in
    // the request.
    request.platformGiven = platformGiven;
    request.verbose = parser.isSet(options.verbose);

    if (parser.isSet(options.language)) {
        request.language = parser.value(options.language);
        // This refusal passes no language on, because the one that was asked for is the one that
        // cannot be used.
        if (request.language != QLatin1String("ru") && request.language != QLatin1String("en"))
            return usageError(tr("Неизвестный язык «%1»: ожидается ru или en.").arg(request.language));
    }
    // The lambda reads the language through the reference when called, so each refusal from here
    // on carries the language checked above.
    const auto refuse = [&request](const QString& message) { return usageError(message, request.language); };

    // Help comes before the conflict checks, so --help beside options that do not go together
    // still shows the help. An unknown option or language has already been refused by now.
    if (parser.isSet(options.help)) {
        request.mode = CommandLineMode::Help;
        return request;
    }
    if (parser.isSet(options.version)) {
        // "-v" is also read as "verbose" elsewhere: a version printed in place of a run would pass for done.
        for (const QCommandLineOption& option : options.all()) {
            const bool harmless = option.names() == options.version.names()
                || option.names() == options.language.names();
            if (!harmless && parser.isSet(option))
                return refuse(tr("--version не сочетается с %1.").arg(spelled(option)));
        }
        // A file beside --version is refused as well, for the same reason as an option: "-v
        // project.lumetra" would otherwise print the version and report success without reading
        // the project.
        if (!parser.positionalArguments().isEmpty())
            return refuse(tr("--version не сочетается с %1.").arg(parser.positionalArguments().first()));
        request.mode = CommandLineMode::Version;
        return request;
    }

    // The import leaves before the mode checks, since it has its own list of permitted options.
    // The request takes along the language, verbose and platformGiven. It is moved from, so
    // nothing after this return may rely on it.
    if (parser.isSet(importOptions.importSignals))
        return parseImport(parser, options, importOptions, std::move(request));
    // Reached only without --import-signals, so the presence of one of these options is already
    // the error.
    for (const QCommandLineOption* importOnly : importOptions.dependent()) {
        if (parser.isSet(*importOnly))
            return refuse(tr("Параметр %1 действует только вместе с %2.")
                              .arg(spelled(*importOnly), spelled(importOptions.importSignals)));
    }

    // The mode: at most one of the three options that take projects.
    const QCommandLineOption* modeOption = nullptr;
    // The order of this list, not that of the command line, decides the wording: "--check a
    // --calculate b" is reported as --calculate and --check not going together.
    for (const auto& [option, mode] : {std::pair<const QCommandLineOption*, CommandLineMode>{
                                           &options.calculate, CommandLineMode::Calculate},
                                       {&options.check, CommandLineMode::Check},
                                       {&options.compare, CommandLineMode::Compare}}) {
        if (!parser.isSet(*option))
            continue;
        if (modeOption)
            return refuse(tr("%1 и %2 не сочетаются.").arg(spelled(*modeOption), spelled(*option)));
        // The pair is temporary, but the pointer copied out of it leads into options, which lives
        // until parse returns.
        modeOption = option;
        request.mode = mode;
    }
    const QStringList positional = parser.positionalArguments();
    using M = CommandLineMode;
    // Which modes each option acts in.
    const std::pair<const QCommandLineOption*, QVector<M>> actsIn[] = {
        {&options.format, {M::Calculate, M::Check, M::Compare}},
        {&options.output, {M::Calculate, M::Check, M::Compare}},
        {&options.settings, {M::Calculate, M::Check, M::Compare}},
        {&options.steps, {M::Calculate, M::Compare}},
        {&options.set, {M::Calculate, M::Check}},
        {&options.saveProject, {M::Calculate}},
        {&options.report, {M::Calculate}},
        {&options.checkCapacity, {M::Calculate}},
        {&options.strict, {M::Calculate, M::Check, M::Compare}},
    };
    // Two messages for two situations. "--set" with --compare says that the two do not go
    // together, while "--set" with no mode lists the modes that would accept it, --calculate and
    // --check. The second case relies on the initial mode of a request not being one of the three;
    // otherwise the option would pass unnoticed.
    for (const auto& [option, modes] : actsIn) {
        if (parser.isSet(*option) && !modes.contains(request.mode)) {
            if (modeOption)
                return refuse(tr("%1 не сочетается с %2.").arg(spelled(*option), spelled(*modeOption)));
            QStringList modeNames;
            for (const auto& [mode, name] : {std::pair<M, const QCommandLineOption*>{M::Calculate, &options.calculate},
                                             {M::Check, &options.check},
                                             {M::Compare, &options.compare}}) {
                if (modes.contains(mode))
                    modeNames.append(spelled(*name));
            }
            return refuse(tr("Параметр %1 действует только вместе с %2.")
                              .arg(spelled(*option), modeNames.join(QStringLiteral(", "))));
        }
    }
    if (!modeOption) {
        if (positional.size() > 1)
            return refuse(tr("В окне открывается только один проект."));
        request.mode = M::Window;
        // value(0) gives an empty string when no file was named, where at(0) would fail on the
        // empty list.
        request.projectFile = positional.value(0);
        return request;
    }

    // "--calculate a b c" gives {a, b, c}. The option's value comes first even when another file
    // stands before the option, so "a --calculate b" gives {b, a}.
    request.projectFiles = QStringList{parser.value(*modeOption)} + positional;
    // qAsConst keeps the range loop from detaching the implicitly shared list, which would copy
    // it.
    for (const QString& file : qAsConst(request.projectFiles)) {
        if (file.isEmpty())
            return refuse(tr("После %1 нужен файл проекта или «-».").arg(spelled(*modeOption)));
    }
    if (request.mode == M::Compare && request.projectFiles.size() != 2)
        return refuse(tr("--compare сравнивает два проекта: укажите два файла."));
    // The spellings are collected, not just counted, so that the message can quote them.
    // "--compare - /dev/stdin" names one stream twice, and the second read would find it already
    // at its end.
    QStringList fromStandardInput;
    for (const QString& file : qAsConst(request.projectFiles)) {
        if (namesStandardInput(file))
            fromStandardInput.append(file);
    }
    if (fromStandardInput.size() > 1)
        return refuse(tr("Стандартный ввод читается только один раз, а назван %1 раза: %2.")
                          .arg(fromStandardInput.size())
                          .arg(fromStandardInput.join(QStringLiteral(", "))));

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
        // Tells an explicit "--output text" apart from the default, which has the same kind.
        request.outputGiven = true;
    }
    request.steps = parser.isSet(options.steps);
    request.strict = parser.isSet(options.strict);
    // Needs both the steps and the output kind to be read already. JSON with --steps passes.
    if (request.steps && request.output == OutputKind::Csv)
        return refuse(tr("--steps показывает шаги в текстовом виде; в CSV шагов нет."));
    if (request.mode == M::Check && request.output == OutputKind::Csv)
        return refuse(tr("--check печатает результат проверки в виде text или json."));

    if (parser.isSet(options.settings)) {
        const QString choice = parser.value(options.settings);
        // "file:my.ini" sets settingsFile to "my.ini". A bare "file:" fails the length test and
        // ends in the refusal instead of giving an empty path.
        const QString filePrefix = QStringLiteral("file:");
        if (choice == QLatin1String("stored"))
            request.settings = SettingsChoice::Stored;
        else if (choice == QLatin1String("defaults"))
            request.settings = SettingsChoice::Defaults;
        else if (choice.startsWith(filePrefix) && choice.size() > filePrefix.size()) {
            request.settings = SettingsChoice::File;
            request.settingsFile = choice.mid(filePrefix.size());
        } else
            return refuse(tr("Неизвестные настройки «%1»: ожидается stored, defaults или file:ПУТЬ.").arg(choice));
    }

    for (const QString& assignment : parser.values(options.set)) {
        // The first "=" divides key from value, so "a=b=c" gives the key "a" and the value "b=c".
        const int equals = assignment.indexOf(QLatin1Char('='));
        // Catches both a missing "=" (-1) and an empty key (0). An empty value, as in "key=", is
        // allowed. Whether the key exists is not checked here.
        if (equals <= 0)
            return refuse(tr("--set %1: ожидается КЛЮЧ=ЗНАЧЕНИЕ, например formats.4X.database.storageDepth=365.")
                              .arg(assignment));
        // The third part repeats the assignment as it was typed, beside the split key and value.
        // Repeated options stay in command-line order.
        request.assignments.append(
            {assignment.left(equals), assignment.mid(equals + 1), QStringLiteral("--set ") + assignment});
    }

    if (parser.isSet(options.saveProject)) {
        request.saveProjectPath = parser.value(options.saveProject);
        if (request.saveProjectPath.isEmpty())
            return refuse(tr("После --save-project нужен путь к файлу проекта."));
    }
    if (parser.isSet(options.report)) {
        request.reportPath = parser.value(options.report);
        if (request.reportPath.isEmpty())
            return refuse(tr("После --report нужен путь к PDF-файлу."));
    }
    // What one project only can have.
    if (request.severalProjects()) {
        // --compare cannot reach this refusal, although it has two files: the table of modes has
        // already turned these three options away from it.
        for (const QCommandLineOption* single : {&options.report, &options.saveProject, &options.set}) {
            if (parser.isSet(*single))
                return refuse(tr("%1 действует только для одного проекта, а указано %2.")
                                  .arg(spelled(*single))
                                  .arg(request.projectFiles.size()));
        }
    }

    request.checkCapacity = parser.isSet(options.checkCapacity);
    // Each capacity option stands for a key of the plan and is stored in the same form as a --set.
    // "--disk-capacity 500" becomes {"plan.diskCapacityGB", "500", "--disk-capacity 500"}.
    const std::pair<const QCommandLineOption*, const char*> capacityKeys[] = {
        {&options.diskCapacity, "plan.diskCapacityGB"},
        {&options.ramCapacity, "plan.ramCapacityGB"},
        {&options.keepFree, "plan.keepFreePercent"},
    };
    for (const auto& [option, key] : capacityKeys) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        // Tested before the number, so a capacity given without --check-capacity is reported as
        // out of place even when its value is also wrong.
        if (!request.checkCapacity)
            return refuse(tr("Параметр %1 действует только вместе с --check-capacity.").arg(spelled(*option)));
        // Only the form of the number is checked. The request keeps the text as typed, so "1,5"
        // goes on with its comma.
        if (!isNumber(value))
            return refuse(tr("%1 «%2»: ожидается число.").arg(spelled(*option), value));
        request.capacities.append({QLatin1String(key), value, spelled(*option) + QLatin1Char(' ') + value});
    }
    return request;
}

QString CommandLine::versionText()
{
    // The two literals are joined by the compiler, so LUMETRA_VERSION has to be a macro that
    // expands to a string literal.
    return QStringLiteral("LumetraCalculator " LUMETRA_VERSION);
}

QString CommandLine::helpText()
{
    // Written here rather than by QCommandLineParser, whose headings exist in English only.
    const Options options;
    const ImportOptions importOptions;
    // names is filled in this same order and read by the same index further down, so the two lists
    // must stay parallel.
    const QList<QCommandLineOption> all = options.all() + importOptions.all();
    QStringList names;
    for (const QCommandLineOption& option : all) {
        QStringList spelledNames;
        // One-letter names get one dash and longer ones two, which gives "-h, --help".
        for (const QString& name : option.names())
            spelledNames.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString text = spelledNames.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            text += QLatin1Char(' ') + option.valueName();
        names.append(text);
    }
    // Descriptions start in one column and wrap within 80 characters; a
    // longer name puts its description on the next line.
    constexpr int kNameWidth = 24;
    constexpr int kLineWidth = 80;
    // 28 spaces: a margin of 2, the name column of 24 and a gap of 2. That leaves 52 of the 80
    // characters for the description.
    const QString indent(2 + kNameWidth + 2, QLatin1Char(' '));
    // Later lines get the indent from the join, but the first does not: the caller must already
    // have brought the output to column 28.
    const auto wrapped = [&indent](const QString& description) {
        QStringList lines;
        QString line;
        for (const QString& word : description.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The 1 is the space before the word. After 45 characters, a word of 6 still fits (28
            // + 45 + 1 + 6 = 80) and one of 7 wraps. The test for an empty line keeps a word
            // longer than the column from leaving a blank line above it; such a word is not split
            // and overruns.
            if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > kLineWidth) {
                lines.append(line);
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        // The loop stores a line only when the next word does not fit, so the last one is still
        // waiting here.
        lines.append(line);
        return lines.join(QLatin1Char('\n') + indent);
    };

    QString text;
    QTextStream out(&text);
    const QString program = QStringLiteral("  LumetraCalculator ");
    const QString file = tr("ФАЙЛ");
    // The common tail of the modes that take any number of files. --compare spells out its own,
    // because it takes exactly two.
    const QString more = QStringLiteral(" [") + file + QStringLiteral(" ...] [") + tr("параметры") + QLatin1Char(']');
    out << tr("Использование:") << '\n'
        << program << '[' << file << ".lumetra]\n"
        << program << "--calculate " << file << "|-" << more << '\n'
        << program << "--check " << file << "|-" << more << '\n'
        << program << "--compare " << tr("ФАЙЛ_А ФАЙЛ_Б") << " [" << tr("параметры") << "]\n"
        << program << "--import-signals " << tr("СПИСОК") << " --save-project " << file << ".lumetra ["
        << tr("параметры импорта") << "]\n"
        << program << "--help | --version\n"
        << '\n'
        << tr("Расчёт дискового пространства и оперативной памяти архивной базы данных Lumetra.") << '\n'
        << tr("Без параметров открывается окно программы; с файлом проекта — окно с этим проектом.") << '\n'
        << '\n'
        << tr("Параметры:") << '\n';
    // The index of the first import option in the joined list, where the loop starts the second
    // section with its own heading.
    const int calculationOptions = options.all().size();
    for (int i = 0; i < all.size(); ++i) {
        if (i == calculationOptions)
            out << '\n' << tr("Импорт списка сигналов:") << '\n';
        const QString& name = names.at(i);
        out << QStringLiteral("  ") << name;
        // A shorter name is padded to column 28: "-h, --help" has 10 characters and gets 16
        // spaces, and 2 + 10 + 16 = 28. A name of exactly 24 still keeps a gap of two.
        if (name.size() > kNameWidth)
            out << '\n' << indent;
        else
            out << QString(kNameWidth + 2 - name.size(), QLatin1Char(' '));
        out << wrapped(all.at(i).description()) << '\n';
    }
    out << '\n' << tr("Коды завершения:") << '\n';
    // The position in the array is the exit code, so the order must follow CliRunner::ExitStatus
    // from 0 to 4.
    const QString statuses[] = {
        tr("готово"),
        tr("расчёт отклонил входные данные"),
        tr("ошибка в параметрах, или файл проекта не прочитан или отклонён"),
        tr("отчёт, проект или результат не записан"),
        tr("диск или ОЗУ не помещаются в ёмкость (--check-capacity)"),
    };
    // The bound is the length of the array above. A new exit status needs a new text and a new
    // bound together.
    for (int status = 0; status < 5; ++status)
        out << "  " << status << "  " << statuses[status] << '\n';
    // The order quoted here is the one CliRunner::moreSerious is declared to use, so the two must
    // change together.
    out << tr("С несколькими проектами — самый серьёзный из их кодов, в порядке 2, 3, 1, 4.") << '\n';
    out << tr("Импорт: 0 — проект записан; 1 — список отклонён, ничего не записано; 2 — ошибка в параметрах "
              "или файл не прочитан; 3 — проект не записан.")
        << '\n';
    out.flush();
    return text;
}
