#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QLayout;
class QWidget;

// Finds input widgets by the caption the user sees beside them, so the tool
// drives the window the way a user would and needs no access to its members.
// Every lookup that fails is logged with the caption it looked for.
class WidgetFinder {
public:
    explicit WidgetFinder(QWidget* root);

    // The one label under the root that shows exactly this text.
    QLabel* label(const QString& text) const;

    // The first widget of the form field that the label captions.
    QWidget* fieldBeside(const QString& labelText) const;

    template <typename T>
    T* fieldBeside(const QString& labelText) const
    {
        return checked<T>(fieldBeside(labelText), labelText);
    }

    // The widgets that follow the label in its own row.
    QList<QWidget*> rowAfter(const QString& labelText) const;

private:
    template <typename T>
    static T* checked(QWidget* widget, const QString& labelText)
    {
        T* typed = qobject_cast<T*>(widget);
        if (widget && !typed)
            logWrongType(labelText);
        return typed;
    }

    static void logWrongType(const QString& labelText);
    static QLayout* layoutHolding(QLayout* layout, const QWidget* widget);

    QWidget* root;
};
