// A failure as a program without a window prints it: one line with the
// title, the text and the detail.

#include "support/lumetra_test_core.h"

#include "report/report_failure.h"

// Qt Test fills the table from oneLine_data(), then runs oneLine() once per row on a fresh
// ReportFailure and compares the whole string, so spacing and punctuation count too.
class TestReportFailure : public QObject {
    Q_OBJECT

private slots:
    void oneLine_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("expected");

        // A null detail must leave no empty parentheses and no trailing space.
        QTest::newRow("no detail") << QString() << QStringLiteral("Критическая ошибка: Ошибка при генерации PDF отчета.");
        // Each line break becomes one space, even inside the path: "/tmp/a\nb" is expected as
        // "/tmp/a b".
        QTest::newRow("reason and path on one line")
            << QStringLiteral("Причина: каталог отчетов не удается создать.\nПуть: /tmp/a\nb")
            << QStringLiteral("Критическая ошибка: Ошибка при генерации PDF отчета. "
                              "(Причина: каталог отчетов не удается создать. Путь: /tmp/a b)");
    }

    void oneLine()
    {
        QFETCH(QString, detail);
        QFETCH(QString, expected);
        ReportFailure failure;
        // Neither expected string contains this marker, so printing logText would fail the
        // comparison.
        failure.logText = QStringLiteral("not shown");
        failure.title = QStringLiteral("Критическая ошибка");
        failure.text = QStringLiteral("Ошибка при генерации PDF отчета.");
        failure.detail = detail;
        QCOMPARE(failure.oneLine(), expected);
    }
};

LUMETRA_CORE_TEST_MAIN(TestReportFailure)
#include "tst_report_failure.moc"
