/*
 * Registers two embedded font files and makes the first one's family the application default.
 */
#include "report/program_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

void installProgramFonts()
{
    const int regularId = QFontDatabase::addApplicationFont(QStringLiteral(":/resources/Roboto-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/resources/Roboto-Bold.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(regularId);
    // If the regular font fails to load, the list is empty and the family stays unnamed.
    QFont font(families.isEmpty() ? QString() : families.first());
    font.setPointSize(9);
    QGuiApplication::setFont(font);
}
