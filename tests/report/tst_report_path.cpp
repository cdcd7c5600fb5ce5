// The check every report path passes: a PDF name, not too long, without the
// characters that are unsafe in a path handed to other programs.

#include "support/lumetra_test_core.h"

#include "report/report_path.h"

// Feeds paths to ReportPath::isValid and compares both the verdict and, for refused paths, the
// exact debug line that names the reason. The data slot fills three columns, and the test slot
// registers the expected message before it makes the call. Several rows break a rule by the
// smallest step or break two rules at once, which pins down the limits and the order of the
// checks.
class TestReportPath : public QObject {
    Q_OBJECT

private slots:
    void isValid_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("logLine");

        QTest::newRow("plain") << QStringLiteral("/tmp/Reports/r.pdf") << true << QString();
        QTest::newRow("upper-case extension") << QStringLiteral("/tmp/R.PDF") << true << QString();
        QTest::newRow("mixed-case extension") << QStringLiteral("r.Pdf") << true << QString();
        QTest::newRow("colon and blanks allowed") << QStringLiteral("C:/my reports/a:b.pdf") << true << QString();
        // 4092 letters plus the four characters of ".pdf" make exactly 4096, the longest path
        // accepted; one letter more is refused below.
        QTest::newRow("4096 characters") << QString(4092, QLatin1Char('a')) + QStringLiteral(".pdf") << true
                                         << QString();
        QTest::newRow("empty") << QString() << false << QStringLiteral("Путь к файлу пуст");
        QTest::newRow("4097 characters") << QString(4093, QLatin1Char('a')) + QStringLiteral(".pdf") << false
                                         << QStringLiteral("Слишком длинный путь к файлу: 4097");
        // The name ends in "pdf" but has no dot, so comparing the last three letters would not be
        // enough.
        QTest::newRow("no extension") << QStringLiteral("/tmp/pdf") << false
                                      << QStringLiteral("Неверное расширение файла, ожидается .pdf /tmp/pdf");
        // This path also holds a forbidden "?", but only the extension may be reported.
        QTest::newRow("extension is checked first") << QStringLiteral("a?.txt") << false
                                                    << QStringLiteral("Неверное расширение файла, ожидается .pdf a?.txt");
        QTest::newRow("<") << QStringLiteral("a<b.pdf") << false
                           << QStringLiteral("Недопустимый символ в пути к файлу: <");
        QTest::newRow(">") << QStringLiteral("a>b.pdf") << false
                           << QStringLiteral("Недопустимый символ в пути к файлу: >");
        QTest::newRow("|") << QStringLiteral("a|b.pdf") << false
                           << QStringLiteral("Недопустимый символ в пути к файлу: |");
        QTest::newRow("?") << QStringLiteral("a?b.pdf") << false
                           << QStringLiteral("Недопустимый символ в пути к файлу: ?");
        QTest::newRow("*") << QStringLiteral("a*b.pdf") << false
                           << QStringLiteral("Недопустимый символ в пути к файлу: *");
        QTest::newRow("quote") << QStringLiteral("a\"b.pdf") << false
                               << QStringLiteral("Недопустимый символ в пути к файлу: \"");
        QTest::newRow("backslash") << QStringLiteral("a\\b.pdf") << false
                                   << QStringLiteral("Недопустимый символ в пути к файлу: \\");
        // The "*" stands first in the path, yet "<" is reported: the order of the forbidden
        // characters decides, not their position in the text.
        QTest::newRow("first in check order reported") << QStringLiteral("a*|<.pdf") << false
                                                       << QStringLiteral("Недопустимый символ в пути к файлу: <");
    }

    void isValid()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QFETCH(QString, logLine);
        // Must come before the call, as the message is matched when it is logged. Rows without a
        // log line skip it, since an expected message that never arrives fails the test.
        if (!logLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(logLine));
        QCOMPARE(ReportPath::isValid(path), valid);
    }
};

LUMETRA_CORE_TEST_MAIN(TestReportPath)
#include "tst_report_path.moc"
