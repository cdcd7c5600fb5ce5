// The settings guard reads the file as Qt's INI reader does: a value Qt
// wrote from text (a project's path in the recent list, whatever it holds)
// is never taken for an encoded one, the file Qt wrote stays byte for byte,
// a damaged file is copied once per run however often it is damaged again,
// and a file far too large to be settings is set aside, not read.

#include "support/lumetra_test.h"

#include "storage/settings_file_guard.h"
#include "storage/settings_manager.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList damagedCopies()
{
    return QDir(appDataFolder()).entryList({QStringLiteral("settings.ini.damaged-*")}, QDir::Files);
}

const QString kRecentKey = QStringLiteral("Projects/recent");

QByteArray recentLine(const QByteArray& text)
{
    const int start = text.indexOf("\nrecent=");
    return start < 0 ? QByteArray() : text.mid(start, text.indexOf('\n', start + 1) - start);
}

} // namespace

class TestSettingsFileGuard : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        SettingsFileGuard::forgetRun();
        LumetraTest::forgetCachedSettings();
        for (const QString& copy : damagedCopies())
            QFile::remove(appDataFolder() + QLatin1Char('/') + copy);
        QDir().mkpath(appDataFolder());
    }

    // Project names as a user may type them: the recent list holds their
    // paths, alone and together, and reads back whole at the next start.
    void textsQtWroteAreLeftAlone_data()
    {
        QTest::addColumn<QStringList>("paths");
        const QString folder = QStringLiteral("/home/user/Проекты/");
        const QStringList names = {
            QStringLiteral("x, @Variant(y).lumetra"),
            QStringLiteral("@Variant(\\0\\0\\0\\x7f).lumetra"),
            QStringLiteral("@ByteArray(abc).lumetra"),
            QStringLiteral("@DateTime(\\0).lumetra"),
            QStringLiteral("a, b, c.lumetra"),
            QStringLiteral("\"quoted\" and \"more.lumetra"),
            QStringLiteral("back\\slash\\x40Variant(.lumetra"),
            QStringLiteral("semi;colon = equals.lumetra"),
            QStringLiteral("new\nline\r\n@Variant(x).lumetra"),
            QStringLiteral(" leading and trailing .lumetra"),
            QStringLiteral("tab\tand\x01control.lumetra"),
        };
        for (const QString& name : names)
            QTest::newRow(qPrintable(QString(name).replace(QLatin1Char('\n'), QLatin1String("\\n"))
                                         .replace(QLatin1Char('\r'), QLatin1String("\\r"))))
                << QStringList{folder + name};
        QStringList all;
        for (const QString& name : names)
            all << folder + name;
        QTest::newRow("all of them in one list") << all;
        QTest::newRow("a name starting with @Variant(") << QStringList{QStringLiteral("@Variant(y)")};
        QTest::newRow("one empty name") << QStringList{QString()};
    }

    void textsQtWroteAreLeftAlone()
    {
        QFETCH(QStringList, paths);
        {
            SettingsManager manager;
            manager.initializeDefaults();
            manager.setValue(kRecentKey, QVariant(paths));
            // A single text as well, the way any text value is written.
            manager.setValue(QStringLiteral("Custom/name"), paths.first());
        }
        const QByteArray written = LumetraTest::readFile(LumetraTest::settingsPath());
        QVERIFY(!written.isEmpty());
        QVERIFY2(SettingsFileGuard::findEncodedValues(written).isEmpty(), written.constData());

        // The next start: the same bytes, no copy, the same list.
        SettingsFileGuard::forgetRun();
        LumetraTest::forgetCachedSettings();
        QVERIFY(LumetraTest::writeFile(LumetraTest::settingsPath(), written));
        SettingsManager next;
        QCOMPARE(next.getValue(kRecentKey).toStringList(), paths);
        QCOMPARE(next.getValue(QStringLiteral("Custom/name")).toString(), paths.first());
        next.setCoefString3x(2);
        QCOMPARE(recentLine(LumetraTest::readFile(LumetraTest::settingsPath())), recentLine(written));
        QVERIFY(damagedCopies().isEmpty());
    }

    // Values Qt would decode, however they are quoted or escaped, and the
    // texts around them that it would not.
    void whatQtWouldDecode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QByteArray>("cleaned");

        QTest::newRow("quoted text holding a comma")
            << QByteArray("[Projects]\nrecent=\"/p/x, @Variant(y).lumetra\"\n") << QStringList()
            << QByteArray("[Projects]\nrecent=\"/p/x, @Variant(y).lumetra\"\n");
        QTest::newRow("list of quoted texts")
            << QByteArray("[P]\nr=\"a, @Variant(b)\", \"c, @ByteArray(d)\"\n") << QStringList()
            << QByteArray("[P]\nr=\"a, @Variant(b)\", \"c, @ByteArray(d)\"\n");
        QTest::newRow("doubled @ in a list") << QByteArray("[P]\nr=@@Variant(x), \"@@ByteArray(y)\"\n")
                                            << QStringList() << QByteArray("[P]\nr=@@Variant(x), \"@@ByteArray(y)\"\n");
        QTest::newRow("escaped quote keeps the quote open")
            << QByteArray("[P]\nr=\"a\\\", @Variant(b)\"\n") << QStringList()
            << QByteArray("[P]\nr=\"a\\\", @Variant(b)\"\n");
        QTest::newRow("line break inside quotes")
            << QByteArray("[P]\nr=\"a\n@Variant(x)\"\nn=1\n") << QStringList() << QByteArray("[P]\nr=\"a\n@Variant(x)\"\nn=1\n");
        QTest::newRow("quoted encoded value") << QByteArray("[P]\nr=\"@Variant(\\0)\"\nn=1\n") << QStringList{"P/r"}
                                              << QByteArray("[P]\nn=1\n");
        QTest::newRow("second element of a list") << QByteArray("[P]\nr=a, @DateTime(\\0)\nn=1\n")
                                                  << QStringList{"P/r"} << QByteArray("[P]\nn=1\n");
        QTest::newRow("after a quoted element") << QByteArray("[P]\nr=\"a,b\", @Variant(\\0)\n") << QStringList{"P/r"}
                                                << QByteArray("[P]\n");
        QTest::newRow("spaces before it") << QByteArray("[P]\nr=   @ByteArray(q)\n") << QStringList{"P/r"}
                                          << QByteArray("[P]\n");
        QTest::newRow("escaped key") << QByteArray("[P%20Q]\na%2Fb=@Variant(\\0)\n") << QStringList{"P Q/a/b"}
                                     << QByteArray("[P%20Q]\n");
        QTest::newRow("comment after the value") << QByteArray("[P]\nr=@Variant(\\0) ; note\nn=1\n")
                                                 << QStringList{"P/r"} << QByteArray("[P]\n; note\nn=1\n");
        QTest::newRow("commented out") << QByteArray("[P]\n;r=@Variant(\\0)\n") << QStringList()
                                       << QByteArray("[P]\n;r=@Variant(\\0)\n");
    }

    void whatQtWouldDecode()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, keys);
        QFETCH(QByteArray, cleaned);
        QByteArray result;
        QCOMPARE(SettingsFileGuard::findEncodedValues(text, &result), keys);
        QCOMPARE(result, cleaned);

        // Where nothing is found, Qt indeed reads only texts.
        if (!keys.isEmpty())
            return;
        QVERIFY(LumetraTest::writeFile(LumetraTest::settingsPath(), text));
        QSettings settings(LumetraTest::settingsPath(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        for (const QString& key : settings.allKeys()) {
            const QVariant value = settings.value(key);
            QVERIFY2(value.type() == QVariant::String || value.type() == QVariant::StringList, qPrintable(key));
        }
    }

    // Damaged again and again while the program runs: one copy, and the
    // file repaired each time.
    void oneDamagedCopyPerRun()
    {
        SettingsManager manager;
        manager.initializeDefaults();
        for (int round = 0; round < 5; ++round) {
            QFile file(LumetraTest::settingsPath());
            QVERIFY(file.open(QIODevice::Append));
            file.write("\n[Custom]\nbad" + QByteArray::number(round) + "=@Variant(\\0\\0\\0\\x7f)\n");
            file.close();
            manager.setKeySectionSize(1000 + round);
            QVERIFY(!LumetraTest::readFile(LumetraTest::settingsPath()).contains("@Variant("));
        }
        QCOMPARE(damagedCopies().size(), 1);
        QCOMPARE(manager.getKeySectionSize(), 1004);
    }

    // 2 GB (sparse, so the test costs nothing): moved aside at once, never
    // read; the store runs on its defaults, and the notice comes once.
    void hugeFileIsSetAside()
    {
        QFile huge(LumetraTest::settingsPath());
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write("[Settings]\nkeySectionSize=1024\n");
        QVERIFY(::ftruncate(huge.handle(), 2LL * 1024 * 1024 * 1024) == 0);
        huge.close();

        SettingsManager manager;
        manager.initializeDefaults();
        QCOMPARE(manager.getKeySectionSize(), 32768);
        const QStringList copies = damagedCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(QFileInfo(appDataFolder() + QLatin1Char('/') + copies.front()).size(), 2LL * 1024 * 1024 * 1024);
        QVERIFY(QFileInfo(LumetraTest::settingsPath()).size() < 4096);
        const QString notice = SettingsFileGuard::takeStartNotice();
        QVERIFY2(notice.contains(copies.front()), qPrintable(notice));
        QVERIFY(SettingsFileGuard::takeStartNotice().isEmpty());
        QFile::remove(appDataFolder() + QLatin1Char('/') + copies.front());

        // Just above the limit counts as well; at the limit it is read.
        QVERIFY(LumetraTest::writeFile(LumetraTest::settingsPath(),
                                       QByteArray("[Settings]\nkeySectionSize=1024\n;")
                                           + QByteArray(SettingsFileGuard::kMaxFileSize - 32, 'x')));
        QCOMPARE(QFileInfo(LumetraTest::settingsPath()).size(), SettingsFileGuard::kMaxFileSize);
        SettingsFileGuard::forgetRun();
        {
            SettingsManager atLimit;
            QCOMPARE(atLimit.getKeySectionSize(), 1024);
        }
        QVERIFY(damagedCopies().isEmpty());
    }
};

LUMETRA_TEST_MAIN(TestSettingsFileGuard)
#include "tst_settings_file_guard.moc"
