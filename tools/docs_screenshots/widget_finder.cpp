/*
 * Finds labels under a root widget by their exact text, then reaches the widgets next to them
 * through the layouts. Both fieldBeside() and rowAfter() start from label(), then ask
 * layoutHolding() for the layout that directly contains that label. A failed lookup gives null or
 * an empty list, so callers must check the result before using it.
 */
#include "widget_finder.h"

#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>

WidgetFinder::WidgetFinder(QWidget* root)
    : root(root)
{
}

QLabel* WidgetFinder::label(const QString& text) const
{
    QList<QLabel*> matches;
    for (QLabel* candidate : root->findChildren<QLabel*>()) {
        if (candidate->text() == text)
            matches.append(candidate);
    }
    // Two labels with the same text fail just like none, since picking the first could return the
    // wrong field.
    if (matches.size() != 1) {
        qCritical().noquote() << "Expected one label" << text << "but found" << matches.size();
        return nullptr;
    }
    return matches.first();
}

QWidget* WidgetFinder::fieldBeside(const QString& labelText) const
{
    QLabel* caption = label(labelText);
    if (!caption)
        return nullptr;

    // The cast gives null when the label sits in a row nested inside the form, because
    // layoutHolding() returns the innermost layout.
    auto* form = qobject_cast<QFormLayout*>(
        caption->parentWidget() ? layoutHolding(caption->parentWidget()->layout(), caption) : nullptr);
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::SpanningRole;
    if (form)
        form->getWidgetPosition(caption, &row, &role);
    if (!form || row < 0 || role != QFormLayout::LabelRole) {
        qCritical().noquote() << "The label" << labelText << "captions no form field";
        return nullptr;
    }

    QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
    if (field && field->widget())
        return field->widget();
    // A field with a help button is a row layout: the input comes first.
    QLayout* fieldLayout = field ? field->layout() : nullptr;
    for (int i = 0; fieldLayout && i < fieldLayout->count(); ++i) {
        if (QWidget* widget = fieldLayout->itemAt(i)->widget())
            return widget;
    }
    qCritical().noquote() << "The form field beside" << labelText << "holds no widget";
    return nullptr;
}

QList<QWidget*> WidgetFinder::rowAfter(const QString& labelText) const
{
    QList<QWidget*> widgets;
    QLabel* caption = label(labelText);
    if (!caption)
        return widgets;

    QLayout* row = caption->parentWidget() ? layoutHolding(caption->parentWidget()->layout(), caption) : nullptr;
    const int position = row ? row->indexOf(caption) : -1;
    // Without the position check, an index of -1 would start the loop at 0 and return the whole
    // row.
    for (int i = position + 1; row && position >= 0 && i < row->count(); ++i) {
        if (QWidget* widget = row->itemAt(i)->widget())
            widgets.append(widget);
    }
    if (widgets.isEmpty())
        qCritical().noquote() << "No widgets follow the label" << labelText;
    return widgets;
}

void WidgetFinder::logWrongType(const QString& labelText)
{
    qCritical().noquote() << "The field beside" << labelText << "is not of the expected kind";
}

QLayout* WidgetFinder::layoutHolding(QLayout* layout, const QWidget* widget)
{
    // Searches depth first. An item that is no layout passes null down, which ends that branch at
    // once.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return layout;
        if (QLayout* found = layoutHolding(item->layout(), widget))
            return found;
    }
    return nullptr;
}
