#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QFormLayout;
class QLabel;
class QToolButton;
class QWidget;

// The catalogue of explanatory tooltips, keyed by short ASCII keys, plus the
// small help buttons that show them and the registry of widgets whose
// tooltips follow a language switch. The texts are Russian; the English ones
// come from the translator under the context "TooltipsManager", so a tooltip
// is always fetched at the moment it is shown on a widget.
class TooltipsManager : public QObject {
    Q_OBJECT

public:
    TooltipsManager() = delete;

    // The entry's text in the language of the translator installed now;
    // empty for a key that is not in the catalogue.
    static QString getTooltip(const std::string& key);

    // Remembers that the widget shows the key's tooltip, so that
    // retranslateAllTooltipWidgets() can set it again. Registering a widget
    // again replaces its key. A null widget or an empty key is ignored. An
    // icon-only button also takes its tooltip as its accessible name.
    static void registerTooltipWidget(QWidget* widget, const std::string& key);

    // Sets the tooltip of every registered, still living widget anew and
    // forgets the widgets that have been destroyed.
    static void retranslateAllTooltipWidgets();

    // Adds the row (label, field + help button) to the form and registers the
    // help button. Does nothing when the form or the field is null.
    static void addParameterWithHelp(QFormLayout* form, QLabel* label, QWidget* field, const std::string& key);

    // A container of the given fixed width holding the label and a registered
    // help button; the caller owns it until it is put into a layout.
    static QWidget* createHeaderWithHelpIcon(QLabel* label, const std::string& key, int width);

    // A help button for the key that is NOT registered; for widgets that are
    // rebuilt in the current language anyway. It takes no keyboard focus (the
    // field beside it shows the same text with Shift+F1); a click shows the
    // text until it is dismissed.
    static QToolButton* createHelpButton(const std::string& key, QWidget* parent = nullptr);

    // Shows the keys after a registered widget's tooltip ("… (Alt+Insert)"),
    // now and after every language switch; its accessible name stays without them.
    static void setShortcutHint(QWidget* widget, const QString& keys);

    // A tooltip as plain text for screen readers: no markup, ordinary spaces.
    static QString plainText(const QString& html);
    // A tooltip as the help box that stays (What's This) shows it.
    static QString whatsThisText(const QString& tooltip);
    // The title of a tooltip (its bold heading, else its first line), plain.
    static QString plainTitle(const QString& html);
    // The help of the key for a field: its What's This (Shift+F1) and its
    // accessible description; renewed by the caller on a language switch.
    static void setFieldHelp(QWidget* field, const std::string& key);

    static QString helpIconPath();

    // The QToolTip rule matching the light or dark application palette.
    static QString getAdaptiveStyleSheet();
    // Appends the rule to the application's style sheet.
    static void applyTooltipStyle(const QString& styleSheet);
    static void applyAdaptiveStyle();

    // Every key of the catalogue, in key order.
    static std::vector<std::string> keys();

    // A snapshot of the registry in map order; a destroyed widget that has not
    // been dropped yet appears as nullptr.
    static std::vector<std::pair<QWidget*, std::string>> registeredWidgets();

private:
    static void initializeRussianTooltips();
    static void ensureInitialized();
    static void dropDestroyedWidgets();
    // The key's text with the widget's shortcut hint, if it has one.
    static QString tooltipWithHint(const QWidget* widget, const std::string& key);
    // Gives an icon-only button a plain name and its tooltip as description.
    static void nameIconButton(QWidget* widget, const std::string& key);

    static std::map<std::string, const char*> m_tooltips;
    static bool m_initialized;
    static QMap<QPointer<QWidget>, std::string> registeredTooltipWidgets_;
};
