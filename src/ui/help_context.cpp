#include "ui/help_context.h"

#include <QMetaObject>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace {

// A scope is a class of the program's windows and panels ("CalculationTab4X"),
// for a window with tabs also with the tab's index ("SettingsDialog/1").
// A name is an object name, several joined by '|', or a prefix ending in
// '*'; an empty name stands for the scope itself.
struct Row {
    const char* scope;
    const char* name;
    const char* page;
    const char* anchor;
};

constexpr const char* kTypeKeys = "string|bool|int1|int2|int4|int8";

const Row kRows[] = {
    // The main window: the page of the tab shown, also before the 3X tab is built.
    {"MainWindow/0", "", "4x_format_1.htm", ""},
    {"MainWindow/1", "", "3x_format_1.htm", ""},
    {"MainWindow", "projectMenu|recentProjectsMenu", "proekty.htm", "knopka"},
    // Reached by Tab only (a click leaves the focus where it was): help on the help.
    {"MainWindow", "btnHelp", "index.htm", "kak-polzovatsya"},
    {"ReportSection", "", "opisanie_interfejsa.htm", "panel"},

    // Both tabs: the list of sources above the source.
    {"CalculationTabBase", "prev|next|add|delete|copySources", "opisanie_interfejsa.htm", "istochniki"},

    {"CalculationTab4X", "", "4x_format_1.htm", ""},
    {"CalculationTab4X", "count_*|frequency_*|length_*|alarm*", "4x_format_1.htm", "istochnik"},
    {"CalculationTab4X", "chunkSize", "4x_format_1.htm", "chunk"},
    {"CalculationTab4X", "storageDepth", "4x_format_1.htm", "depth"},
    {"CalculationTab4X", "recordInterval", "4x_format_1.htm", "interval"},
    {"CalculationTab4X", "maxCacheSize", "4x_format_1.htm", "cache"},

    {"CalculationTab3X", "", "3x_format_1.htm", ""},
    {"CalculationTab3X", "count_*|frequency_*|length_*|alarm*|redundancy", "3x_format_1.htm", "istochnik"},
    {"CalculationTab3X", "storageDepth", "3x_format_1.htm", "depth"},
    {"CalculationTab3X", "activeStorageDepth", "3x_format_1.htm", "active"},
    {"CalculationTab3X", "compressRatio", "3x_format_1.htm", "compress"},
    {"CalculationTab3X", "storageTime", "3x_format_1.htm", "t"},
    {"CalculationTab3X", "duration", "3x_format_1.htm", "duration"},

    // The settings dialog: a page per tab, rows by the keys the dialog names its fields by.
    {"SettingsDialog", "", "okno_nastroek.htm", ""},
    {"SettingsDialog/0", "", "4x_format_2.htm", ""},
    {"SettingsDialog/0", "coef", "4x_format_2.htm", "coef"},
    {"SettingsDialog/0", "keySectionSize", "4x_format_2.htm", "key"},
    {"SettingsDialog/0", kTypeKeys, "4x_format_2.htm", "bodysize"},
    {"SettingsDialog/1", "", "3x_format_2.htm", ""},
    {"SettingsDialog/1", "coef", "3x_format_2.htm", "coef"},
    {"SettingsDialog/1", "avgItemIdSize", "3x_format_2.htm", "avgid"},
    {"SettingsDialog/1", kTypeKeys, "3x_format_2.htm", "recordsize"},
    {"SettingsDialog/2", "", "otchety.htm", ""},
    {"SettingsDialog/2", "cnangePath", "otchety.htm", "put"},

    // The import of a signal list: its page, the rate question and the sources it makes.
    {"SignalImportDialog", "", "import_spiska_signalov.htm", ""},
    {"SignalImportDialog", "importDefaultRate*", "import_spiska_signalov.htm", "chastota"},
    {"SignalImportDialog", "importSourcesPreview|importFormat|importReplace|importJoin", "import_spiska_signalov.htm",
     "istochniki"},

    // The plan: its pages, then its inputs and buttons.
    {"PlanView", "", "plan.htm", ""},
    {"PlanView/0", "", "plan.htm", "istochniki"},
    {"PlanView/1", "", "plan.htm", "istochniki"},
    {"PlanView/2", "", "plan.htm", "rost"},
    {"PlanView", "planFormat|planSourceTable|planTypeTable", "plan.htm", "istochniki"},
    {"PlanView", "planGrowthChart", "plan.htm", "rost"},
    {"PlanView", "planDiskCapacity*|planRamCapacity*|planKeepFree|planVerdict", "plan.htm", "zapas"},
    {"PlanView", "planExport*|planSummaryPdf|planCopyFigures", "plan.htm", "vygruzka"},
};

const char* const kStartPage = "lumetra.htm";

bool nameMatches(const char* pattern, const QString& name)
{
    const QStringList choices = QString::fromLatin1(pattern).split(QLatin1Char('|'));
    for (const QString& choice : choices) {
        if (choice.endsWith(QLatin1Char('*')) ? name.startsWith(choice.chopped(1)) : name == choice)
            return true;
    }
    return false;
}

const Row* findRow(const QString& scope, const QString& name)
{
    for (const Row& row : kRows) {
        if (scope == QLatin1String(row.scope)
            && (name.isEmpty() ? *row.name == '\0' : *row.name != '\0' && nameMatches(row.name, name)))
            return &row;
    }
    return nullptr;
}

// The window's own tabs (not those of a window it owns).
QTabWidget* tabsOf(QWidget* window)
{
    const QList<QTabWidget*> all = window->findChildren<QTabWidget*>();
    for (QTabWidget* tabs : all) {
        if (tabs->window() == window)
            return tabs;
    }
    return nullptr;
}

// The scopes a widget stands for, the nearest first: a window with tabs by
// the tab the subject is on (or the one shown), then its class and the
// classes it derives from.
QStringList scopesOf(QWidget* widget, QWidget* subject)
{
    QStringList scopes;
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    if (widget->isWindow()) {
        if (QTabWidget* tabs = tabsOf(widget)) {
            int index = tabs->currentIndex();
            for (QWidget* inside = subject; inside && inside != widget; inside = inside->parentWidget()) {
                const int page = tabs->indexOf(inside);
                if (page >= 0) {
                    index = page;
                    break;
                }
            }
            scopes << className + QLatin1Char('/') + QString::number(index);
        }
    }
    for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass())
        scopes << QString::fromLatin1(meta->className());
    return scopes;
}

HelpTopic topicOf(const Row& row)
{
    return {QString::fromLatin1(row.page), QString::fromLatin1(row.anchor)};
}

} // namespace

HelpTopic HelpContext::startTopic()
{
    return {QString::fromLatin1(kStartPage), QString()};
}

HelpTopic HelpContext::topicFor(QWidget* subject)
{
    QList<QWidget*> chain;
    for (QWidget* widget = subject; widget; widget = widget->parentWidget())
        chain << widget;
    QList<QStringList> scopes;
    for (QWidget* widget : chain)
        scopes << scopesOf(widget, subject);

    for (int i = 0; i < chain.size(); ++i) {
        const QString name = chain.at(i)->objectName();
        if (!name.isEmpty()) {
            for (int outer = i + 1; outer < chain.size(); ++outer) {
                for (const QString& scope : scopes.at(outer)) {
                    if (const Row* row = findRow(scope, name))
                        return topicOf(*row);
                }
            }
        }
        for (const QString& scope : scopes.at(i)) {
            if (const Row* row = findRow(scope, QString()))
                return topicOf(*row);
        }
    }
    return startTopic();
}
