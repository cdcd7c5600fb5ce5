#include "lumetra_test.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/mount.h>

namespace LumetraTest {

namespace {
std::unique_ptr<QTemporaryDir>& tempHome()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void setEnv(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}
} // namespace

void prepareIsolatedEnvironment()
{
    tempHome() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/lumetra-test-XXXXXX");
    const QString home = tempHome()->path();
    setEnv("HOME", home);
    setEnv("XDG_DATA_HOME", home + "/.local/share");
    setEnv("XDG_CONFIG_HOME", home + "/.config");
    setEnv("XDG_CACHE_HOME", home + "/.cache");
    setEnv("XDG_STATE_HOME", home + "/.local/state");
    const QString runtime = home + "/.runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("XDG_RUNTIME_DIR", runtime);
    QDir().mkpath(home + "/Documents");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

EnglishCatalogue::EnglishCatalogue()
{
    installed = translator.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm"))
        && QCoreApplication::installTranslator(&translator);
}

EnglishCatalogue::~EnglishCatalogue()
{
    remove();
}

void EnglishCatalogue::remove()
{
    if (installed)
        QCoreApplication::removeTranslator(&translator);
    installed = false;
}

QList<QSpinBox*> countSpinBoxes(QWidget* tab)
{
    return tab->findChildren<QSpinBox*>(QRegularExpression(QStringLiteral("^count_")));
}

QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.ini");
}

QString defaultReportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Tarnwick/LumetraCalculator");
}

QString scratchDir()
{
    return isolatedHome() + QStringLiteral("/scratch");
}

void removePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

void forgetCachedSettings()
{
    QSettings stale(settingsPath(), QSettings::IniFormat);
    stale.setIniCodec("UTF-8");
    stale.clear();
    stale.sync();
    QFile::remove(settingsPath());
}

QString isolatedHome()
{
    return tempHome() ? tempHome()->path() : QString();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");
}

ModalAnswerer& ModalAnswerer::instance()
{
    static ModalAnswerer answerer;
    return answerer;
}

ModalAnswerer::ModalAnswerer()
{
    timer_.setInterval(15);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_.start();
}

void ModalAnswerer::expect(const QString& what, Handler handler)
{
    pending_.append({what, std::move(handler)});
}

MessageBoxRecord ModalAnswerer::describe(QMessageBox* box)
{
    MessageBoxRecord record;
    record.title = box->windowTitle();
    record.text = box->text();
    record.icon = box->icon();
    record.hadParent = box->parentWidget() != nullptr;
    for (QAbstractButton* button : box->buttons())
        record.buttons << button->text();
    return record;
}

void ModalAnswerer::expectMessageBox(const QString& buttonText)
{
    expect(QStringLiteral("message box"), [this, buttonText](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) {
            QTest::qFail(qPrintable("Expected a message box, got " + QString(widget->metaObject()->className())),
                         __FILE__, __LINE__);
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
            else
                widget->close();
            return;
        }
        MessageBoxRecord record = describe(box);
        QAbstractButton* target = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (!buttonText.isEmpty() && button->text() == buttonText)
                target = button;
        }
        if (!target && buttonText.isEmpty())
            target = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                          : (box->buttons().isEmpty() ? nullptr : box->buttons().first());
        if (!target) {
            QTest::qFail(qPrintable("Message box has no button " + buttonText + ": " + record.text),
                         __FILE__, __LINE__);
            box->reject();
            records_.append(record);
            return;
        }
        record.clicked = target->text();
        records_.append(record);
        target->click();
    });
}

void ModalAnswerer::reset()
{
    pending_.clear();
    records_.clear();
}

void ModalAnswerer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // A dialog that opened a box of its own becomes the active modal widget
    // again once that box closes; it has been answered already.
    handled_.removeAll(nullptr);
    for (const QPointer<QWidget>& seen : handled_) {
        if (seen == modal)
            return;
    }
    handled_.append(modal);
    if (pending_.isEmpty()) {
        QString description = modal->metaObject()->className();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            description += ": " + box->windowTitle() + " / " + box->text();
        std::fprintf(stderr, "Unexpected modal widget: %s\n", qPrintable(description));
        QTest::qFail(qPrintable("Unexpected modal widget: " + description), __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // Run the handler outside this timer's slot: a handler that clicks
    // something opening another box blocks in that box's event loop, and
    // this timer does not fire again while its own slot is still running.
    const Expectation next = pending_.takeFirst();
    QPointer<QWidget> target = modal;
    QTimer::singleShot(0, modal, [handler = next.handler, target] {
        if (target)
            handler(target);
    });
}

bool TmpfsMount::mount(const QString& path, const QByteArray& size)
{
    QDir().mkpath(path);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    mountedAt = target;
    mountOptions = options;
    return true;
}

bool TmpfsMount::makeReadOnly()
{
    if (::mount("tmpfs", mountedAt.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, mountOptions.constData()) != 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

void TmpfsMount::unmount()
{
    if (mountedAt.isEmpty())
        return;
    ::umount2(mountedAt.constData(), MNT_DETACH);
    mountedAt.clear();
}

int runTests(QObject* testObject, int argc, char** argv)
{
    ModalAnswerer::instance();
    return QTest::qExec(testObject, argc, argv);
}

} // namespace LumetraTest
