/*
 * Finds the widgets of a tab once, at construction, and ends the program with qFatal if one is
 * missing, so tests use the pointers without null checks. The fields of a data type are looked up
 * at each call, and the sources are read from the tab's model each time, so both follow later
 * changes. Two labels are matched by their Russian text, so the view must be built while the tab
 * shows Russian; the pointers stay usable after a language switch. The tab must outlive the view.
 */
#pragma once

// The widgets of an input tab, found the way tests and users' scripts find
// them: inputs and buttons by their object names, the rest by what they show
// in Russian when the tab is new. The sources are the model's.

#include "core/sizing_model.h"
#include "ui/tabs/calculation_tab_base.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QString>

struct TabView {
    explicit TabView(CalculationTabBase& shown)
        : tab(shown)
        , title(tab.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        , sourceSection(labelShowing(QRegularExpression(QStringLiteral("^Настройка источников данных:$"))))
        , sourceCount(labelShowing(QRegularExpression(QStringLiteral("^Источник \\d+ из \\d+$"))))
        , sourceGroup(tab.findChild<QGroupBox*>())
        , prev(find<QPushButton>(QStringLiteral("prev")))
        , next(find<QPushButton>(QStringLiteral("next")))
        , add(find<QPushButton>(QStringLiteral("add")))
        // Both remove buttons share their name; the one for all sources comes second.
        , remove(tab.findChildren<QPushButton*>(QStringLiteral("delete")).value(0))
        , removeAll(tab.findChildren<QPushButton*>(QStringLiteral("delete")).value(1))
        , redundancy(find<QSpinBox>(QStringLiteral("redundancy")))
        , alarms(find<QCheckBox>(QStringLiteral("alarmsEnabled")))
        , alarmFrequency(find<QDoubleSpinBox>(QStringLiteral("alarmFrequency")))
        , alarmSize(find<QDoubleSpinBox>(QStringLiteral("alarmSize")))
    {
        // find() stops by itself on a miss; these six are looked up in other ways that give null,
        // such as value(1) on a list with fewer than two buttons.
        if (!title || !sourceSection || !sourceCount || !sourceGroup || !remove || !removeAll)
            qFatal("the tab lacks a widget every tab has");
    }

    template <typename Widget>
    Widget* find(const QString& name) const
    {
        auto* widget = tab.findChild<Widget*>(name);
        if (!widget)
            qFatal("the tab has no widget %s", qPrintable(name));
        return widget;
    }

    // The key completes the object name: "bool" looks for "count_bool".
    QSpinBox* count(const QString& key) const { return find<QSpinBox>(QStringLiteral("count_") + key); }
    QDoubleSpinBox* frequency(const QString& key) const
    {
        return find<QDoubleSpinBox>(QStringLiteral("frequency_") + key);
    }
    QSpinBox* length(const QString& key) const { return find<QSpinBox>(QStringLiteral("length_") + key); }

    const QVector<SourceInputs>& sources() const { return tab.getModel()->inputs(tab.format()).sources; }
    // The numbers stored in the sources, in list order; they are not computed from the positions.
    QList<int> sourceNumbers() const
    {
        QList<int> numbers;
        for (const SourceInputs& source : sources())
            numbers << source.number;
        return numbers;
    }
    // The tab counts positions from 1, so position 3 gives 2, an index into sources().
    int shownIndex() const { return tab.shownSourcePosition() - 1; }

    // Declared first because members are initialised in declaration order and the others are found
    // through it.
    CalculationTabBase& tab;
    QLabel* title;
    QLabel* sourceSection;
    QLabel* sourceCount;
    QGroupBox* sourceGroup;
    QPushButton* prev;
    QPushButton* next;
    QPushButton* add;
    QPushButton* remove;
    QPushButton* removeAll;
    QSpinBox* redundancy;
    QCheckBox* alarms;
    QDoubleSpinBox* alarmFrequency;
    QDoubleSpinBox* alarmSize;

private:
    // Gives the first label whose whole text fits, hidden ones included: "Источник 1 из 3" fits
    // the counter's pattern, "Источник 1" does not. Null when none fits, which the constructor
    // turns into a stop.
    QLabel* labelShowing(const QRegularExpression& text) const
    {
        for (QLabel* label : tab.findChildren<QLabel*>()) {
            if (text.match(label->text()).hasMatch())
                return label;
        }
        return nullptr;
    }
};
