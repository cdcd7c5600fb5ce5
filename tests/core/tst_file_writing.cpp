// The one rule for replacing a file: what is at the name decides whether it
// is written (a file, a link to one: written through, the link kept) or
// refused with the reason (a dangling link, a link to something else,
// anything but a file), and a refused or failed write changes nothing.

#include "support/lumetra_test_core.h"

#include "core/file_writing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a folder holds: every entry below it with its kind and contents' hash,
// so that "nothing else changed" is one comparison.
QStringList snapshot(const QString& root)
{
    // Entries are relative to the root: with root /tmp/x, the file /tmp/x/a/b is listed as "a/b".
    // Both snapshots of a test come from the same folder, so they compare directly.
    QStringList entries;
    // System brings in FIFOs and dangling links, which Qt leaves out otherwise, and Hidden brings
    // in dot files, so a leftover part file shows up. Links to folders are listed but not entered,
    // since FollowSymlinks is not given.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry = path.mid(root.size() + 1);
        // Links are tested first because isFile() follows a link: a link to a file would otherwise
        // be recorded as that file, and replacing the link with a regular file would go unnoticed.
        if (info.isSymLink())
            entry += QStringLiteral(" -> ") + info.symLinkTarget().mid(root.size() + 1);
        else if (info.isFile())
            entry += QLatin1Char(' ')
                + QString::fromLatin1(
                         QCryptographicHash::hash(LumetraTest::readFile(path), QCryptographicHash::Sha256).toHex());
        // Folders and FIFOs are recorded by path alone. Reading a FIFO that has no writer would
        // block the test.
        entries << entry;
    }
    // The iterator promises no order, so the list is sorted before two snapshots are compared.
    entries.sort();
    return entries;
}

// Permission bits of the file that the path leads to, since stat follows links. The mask drops the
// file type: 0100644 becomes 0644. A failed stat gives 0, which no row of the tests expects.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The target is stored as given and need not exist, which the dangling and ring cases rely on. A
// relative target is read from the folder of the link, not from the working directory. The leading
// :: picks the system call instead of this function.
bool symlink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// Lays out the case in the folder and returns the name to write.
using Setup = std::function<QString(const QString& folder)>;

} // namespace

// Lets a std::function travel through a QTest column. The macro specialises a Qt template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class TestFileWriting : public QObject {
    Q_OBJECT

private slots:
    // Each row carries a function instead of a path, because the temporary folder exists only once
    // the test function runs. A row with an empty "written" must be refused, and any other row
    // must succeed.
    void whatIsAtTheName_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("written");   // the file that gets the bytes, relative; empty: refused
        QTest::addColumn<QString>("refusalHas"); // a word of the reason

        QTest::newRow("nothing yet") << Setup([](const QString& d) { return d + "/new.lumetra"; })
                                     << "new.lumetra" << QString();
        QTest::newRow("regular file") << Setup([](const QString& d) {
            LumetraTest::writeFile(d + "/old.lumetra", "old");
            return d + "/old.lumetra";
        }) << "old.lumetra" << QString();
        QTest::newRow("link to a file in another folder") << Setup([](const QString& d) {
            LumetraTest::writeFile(d + "/elsewhere/real.lumetra", "old");
            symlink(d + "/elsewhere/real.lumetra", d + "/link.lumetra");
            return d + "/link.lumetra";
        }) << "elsewhere/real.lumetra" << QString();
        // The name resolves in two hops, second.lumetra to first.lumetra to real.lumetra. Stopping
        // after one hop would replace first.lumetra, a link that has to survive.
        QTest::newRow("relative link through a link") << Setup([](const QString& d) {
            LumetraTest::writeFile(d + "/real.lumetra", "old");
            symlink("real.lumetra", d + "/first.lumetra");
            symlink("first.lumetra", d + "/second.lumetra");
            return d + "/second.lumetra";
        }) << "real.lumetra" << QString();
        // The folder elsewhere exists and only the file is missing, so simply opening the link for
        // writing would create none.lumetra. The snapshot would then show the new entry.
        QTest::newRow("dangling link") << Setup([](const QString& d) {
            QDir().mkpath(d + "/elsewhere");
            symlink(d + "/elsewhere/none.lumetra", d + "/link.lumetra");
            return d + "/link.lumetra";
        }) << QString() << "несуществующий";
        QTest::newRow("link to a folder") << Setup([](const QString& d) {
            QDir().mkpath(d + "/folder");
            symlink(d + "/folder", d + "/link.lumetra");
            return d + "/link.lumetra";
        }) << QString() << "каталог";
        // Nothing reads this FIFO, so a plain blocking open for writing would hang. The kind has
        // to be known before the file is opened.
        QTest::newRow("link to a FIFO") << Setup([](const QString& d) {
            ::mkfifo(QFile::encodeName(d + "/fifo").constData(), 0600);
            symlink(d + "/fifo", d + "/link.lumetra");
            return d + "/link.lumetra";
        }) << QString() << "именованный канал";
        // a leads to b and b back to a, so following the links reaches no file. The first link can
        // be made before b exists.
        QTest::newRow("links in a ring") << Setup([](const QString& d) {
            symlink(d + "/b.lumetra", d + "/a.lumetra");
            symlink(d + "/a.lumetra", d + "/b.lumetra");
            return d + "/a.lumetra";
        }) << QString() << "по кругу";
        QTest::newRow("FIFO") << Setup([](const QString& d) {
            ::mkfifo(QFile::encodeName(d + "/fifo.lumetra").constData(), 0600);
            return d + "/fifo.lumetra";
        }) << QString() << "именованный канал";
        QTest::newRow("folder") << Setup([](const QString& d) {
            QDir().mkpath(d + "/folder.lumetra");
            return d + "/folder.lumetra";
        }) << QString() << "каталог";
        // Creating a device node needs privileges, so the device is reached by a link to
        // /dev/null. A write there would succeed and lose the bytes.
        QTest::newRow("device") << Setup([](const QString& d) {
            symlink("/dev/null", d + "/null.lumetra");
            return d + "/null.lumetra";
        }) << QString() << "устройство";
        // The missing folder must not be created on the way: the snapshot is empty before the call
        // and has to stay so.
        QTest::newRow("missing folder") << Setup([](const QString& d) { return d + "/none/new.lumetra"; })
                                        << QString() << "не существует";
    }

    void whatIsAtTheName()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, written);
        QFETCH(QString, refusalHas);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = setup(dir.path());
        // Taken after the setup and before the write, so it holds the links and old contents that
        // the result is measured against.
        QStringList expected = snapshot(dir.path());

        QString writtenTo;
        const QString failure = FileWriting::write(name, "new contents", FileWriting::Access::UserFile, &writtenTo);
        if (written.isEmpty()) {
            // This also catches a write that wrongly succeeds: its empty failure text cannot
            // contain the non-empty word that every refusal row gives.
            QVERIFY2(failure.contains(refusalHas), qPrintable(failure));
            QCOMPARE(snapshot(dir.path()), expected);
            return;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The path reported is that of the file that received the bytes, not the link the caller
        // named: elsewhere/real.lumetra, not link.lumetra.
        QCOMPARE(writtenTo, QFileInfo(dir.filePath(written)).absoluteFilePath());
        QCOMPARE(LumetraTest::readFile(name), QByteArray("new contents"));
        // Links stay links; only the file they name changed, and no part file is left.
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash("new contents", QCryptographicHash::Sha256).toHex());
        // Swaps the old entry of the written file for one with the new hash. The space after the
        // name keeps longer names that begin the same from matching. For a new file nothing is
        // removed and the entry is simply added.
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&written](const QString& entry) {
                                          return entry.startsWith(written + QLatin1Char(' '));
                                      }),
                       expected.end());
        expected << written + QLatin1Char(' ') + hash;
        expected.sort();
        QCOMPARE(snapshot(dir.path()), expected);
    }

    // A file the user names gets the usual mode; one that exists keeps its
    // own; the program's private files are its owner's alone.
    void modes_data()
    {
        QTest::addColumn<unsigned>("umask");
        QTest::addColumn<int>("existingMode"); // -1: a new file
        QTest::addColumn<int>("access");
        QTest::addColumn<unsigned>("expected");

        // The enum values go through an int column, so the enum needs no metatype; the test casts
        // them back.
        const int user = static_cast<int>(FileWriting::Access::UserFile);
        const int own = static_cast<int>(FileWriting::Access::PrivateFile);
        // A new user file gets 0666 less the umask: 0666 without 022 is 0644, without 002 it is
        // 0664, and without 077 it is 0600.
        QTest::newRow("new user file, umask 022") << 022u << -1 << user << 0644u;
        QTest::newRow("new user file, umask 002") << 002u << -1 << user << 0664u;
        QTest::newRow("new user file, umask 077") << 077u << -1 << user << 0600u;
        // A new file would get 0644 under this umask, and 0664 under that of the next row, so the
        // expected modes can only come from the existing files.
        QTest::newRow("existing 0640 kept") << 022u << 0640 << user << 0640u;
        QTest::newRow("existing 0600 kept") << 002u << 0600 << user << 0600u;
        // A zero umask takes no bits away, so 0600 has to come from the private access itself.
        QTest::newRow("new private file, umask 000") << 0u << -1 << own << 0600u;
    }

    void modes()
    {
        QFETCH(unsigned, umask);
        QFETCH(int, existingMode);
        QFETCH(int, access);
        QFETCH(unsigned, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        if (existingMode >= 0) {
            QVERIFY(LumetraTest::writeFile(path, "old"));
            // chmod is not subject to the umask, so the old file has exactly the mode of the row.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(existingMode)) == 0);
        }
        // The umask belongs to the whole process. It is put back before the checks, because a
        // failing check returns at once and would leave it changed for later tests.
        const mode_t before = ::umask(umask);
        const QString failure = FileWriting::write(path, "x", static_cast<FileWriting::Access>(access));
        ::umask(before);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(modeOf(path), expected);
    }

    // A full disk: the old file stays whole and no part file is left.
    void fullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("small"));
        // Declared after the folder, so it is destroyed first, before the folder it is mounted on
        // is removed.
        LumetraTest::TmpfsMount mount;
        // Mounting needs rights that a test run may lack, in which case the test is skipped, not
        // failed.
        if (!mount.mount(small, "16k"))
            QSKIP(qPrintable(mount.error()));
        const QString path = small + QStringLiteral("/plan.csv");
        QVERIFY(FileWriting::write(path, "old", FileWriting::Access::UserFile).isEmpty());
        // 65536 bytes are four times the 16 KiB of the mount, so the write has to run out of
        // space, while the three bytes before it fit.
        const QString failure = FileWriting::write(path, QByteArray(64 * 1024, 'x'), FileWriting::Access::UserFile);
        QVERIFY2(failure.contains(QStringLiteral("нет места")), qPrintable(failure));
        QCOMPARE(LumetraTest::readFile(path), QByteArray("old"));
        QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("plan.csv")});
    }

    // A writer that fills the file itself: the temporary file sits beside
    // the link's target, and the link survives the commit.
    void temporaryBesideTheTarget()
    {
        QTemporaryDir dir;
        QVERIFY(LumetraTest::writeFile(dir.filePath(QStringLiteral("reports/real.pdf")), "old"));
        QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("reports/real.pdf"))).constData(), 0644) == 0);
        QVERIFY(symlink(dir.filePath(QStringLiteral("reports/real.pdf")), dir.filePath(QStringLiteral("link.pdf"))));
        // The order of calls for such a writer: resolve the name, check the target, create the
        // temporary file, fill it, then commit it to the same target.
        const FileWriting::Target target = FileWriting::resolve(dir.filePath(QStringLiteral("link.pdf")));
        QVERIFY(target.ok());
        QString reason;
        const QString temporary = FileWriting::createTemporaryBeside(target, FileWriting::Access::UserFile, &reason);
        QVERIFY2(!temporary.isEmpty(), qPrintable(reason));
        // The folder expected is that of the real file, not of the link. A link may lead to
        // another file system, and a rename cannot cross from one to another.
        QCOMPARE(QFileInfo(temporary).absolutePath(), dir.filePath(QStringLiteral("reports")));
        // The unfinished file is readable by its owner alone, even for a user file. The 0644 of
        // the existing file appears only after the commit, as checked below.
        QCOMPARE(modeOf(temporary), 0600u);
        QVERIFY(LumetraTest::writeFile(temporary, "%PDF"));
        QVERIFY(FileWriting::commit(temporary, target).isEmpty());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("link.pdf"))).isSymLink());
        QCOMPARE(LumetraTest::readFile(dir.filePath(QStringLiteral("reports/real.pdf"))), QByteArray("%PDF"));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("reports/real.pdf"))), 0644u);
        QVERIFY(!QFileInfo::exists(temporary));
    }
};

LUMETRA_CORE_TEST_MAIN(TestFileWriting)
#include "tst_file_writing.moc"
