#include "ui/display_check.h"

#include <cstdio>

QString DisplayCheck::missingDisplayHint(const QProcessEnvironment& environment, const QStringList& arguments)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!environment.value(QLatin1String(name)).isEmpty())
            return QString();
    }
    // Qt takes "-platform NAME" and "--platform NAME" alike.
    if (arguments.contains(QLatin1String("-platform")) || arguments.contains(QLatin1String("--platform")))
        return QString();
    return tr("LumetraCalculator: нет графического дисплея (не заданы DISPLAY и WAYLAND_DISPLAY). "
              "Запустите программу из графического сеанса рабочего стола или под xvfb-run: "
              "xvfb-run LumetraCalculator");
}

bool DisplayCheck::reportMissingDisplay(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString hint = missingDisplayHint(QProcessEnvironment::systemEnvironment(), arguments);
    if (hint.isEmpty())
        return false;
    // UTF-8 whatever the locale: a C locale would turn the Russian into question marks.
    std::fprintf(stderr, "%s\n", hint.toUtf8().constData());
    return true;
}
