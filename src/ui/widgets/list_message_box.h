#pragma once

// Message boxes that carry a list (rounded values, unknown keys, skipped
// rows): the list scrolls inside the box, whose height stays within the
// screen however long the list is, so that its buttons are always in reach.

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace ListMessageBox {

// Object name of the list inside the box.
inline constexpr const char* kListName = "messageList";

// Puts the list under the box's text. Call it after every other setter of
// the box (QMessageBox lays itself out anew on some of them).
void addList(QMessageBox& box, const QStringList& items);

// An information or warning box with the list; returns the button clicked.
QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                 const QStringList& items);

} // namespace ListMessageBox
