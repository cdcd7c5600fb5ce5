// Text on its way into the report's HTML: escaping, the cleaning of active
// content and the check that a document is whole.

#include "support/lumetra_test_core.h"

#include "report/html_text.h"

// Feeds small strings to the three HtmlText functions and compares what comes back: escaped text,
// a yes or no on whether a string is a whole document, and markup with certain tags and attribute
// names taken out. For a rejected document the debug message is part of the expectation, so a case
// passes if it fails for the stated reason. The size limit has a test of its own because its input
// is built in code.
class TestHtmlText : public QObject {
    Q_OBJECT

private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("all but apostrophe") << QStringLiteral("a<b & \"c\"")
                                            << QStringLiteral("a&lt;b &amp; &quot;c&quot;");
        // Escaping is not idempotent: an ampersand is replaced even when it already starts an
        // entity. Text must therefore be escaped exactly once on its way into the document.
        QTest::newRow("entity escaped once more") << QStringLiteral("&amp;") << QStringLiteral("&amp;amp;");
        QTest::newRow("apostrophe and closing bracket") << QStringLiteral("'x'>") << QStringLiteral("&#39;x&#39;&gt;");
        QTest::newRow("plain Cyrillic") << QStringLiteral("Источник × 2") << QStringLiteral("Источник × 2");
        QTest::newRow("empty") << QString() << QString();
    }

    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(HtmlText::escape(text), expected);
    }

    void isDocument_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("logLine");

        QTest::newRow("document") << QStringLiteral("<html><body>x</body></html>") << true << QString();
        QTest::newRow("doctype only opens") << QStringLiteral("<!DOCTYPE html><p>x</p></html>") << true << QString();
        QTest::newRow("empty") << QString() << false << QStringLiteral("HTML-содержимое пустое");
        QTest::newRow("no html element") << QStringLiteral("<p>x</p></html>") << false
                                         << QStringLiteral("Недопустимая структура HTML");
        // The search for the opening tag is case-sensitive. The closing tag would not match
        // either, but the message expected is the one for the opening.
        QTest::newRow("upper-case tag does not count") << QStringLiteral("<HTML>x</HTML>") << false
                                                       << QStringLiteral("Недопустимая структура HTML");
        QTest::newRow("not closed") << QStringLiteral("<html><body>x") << false
                                    << QStringLiteral("Отсутствует закрывающий html-тег");
    }

    void isDocument()
    {
        QFETCH(QString, html);
        QFETCH(bool, valid);
        QFETCH(QString, logLine);
        // The expectation has to be registered before the call. Qt Test then fails the case if the
        // message does not appear, while an empty logLine means none is demanded.
        if (!logLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(logLine));
        QCOMPARE(HtmlText::isDocument(html), valid);
    }

    void isDocumentRejectsOversizedDocuments()
    {
        const int limit = 100 * 1024 * 1024;
        QString html;
        html.reserve(limit + 1);
        html += QStringLiteral("<html>");
        // The two tags take 6 and 7 characters, so limit - 13 fillers bring the string to exactly
        // 104857600, the largest size accepted. The limit counts QString characters, not bytes.
        html += QString(limit - 13, QLatin1Char('x'));
        html += QStringLiteral("</html>");
        QCOMPARE(html.size(), limit);
        QVERIFY(HtmlText::isDocument(html));
        // One character more gives 104857601, the number in the expected message. The tags are
        // untouched, so the size alone can cause the refusal.
        html.append(QLatin1Char(' '));
        QTest::ignoreMessage(QtDebugMsg, "HTML слишком большой: 104857601");
        QVERIFY(!HtmlText::isDocument(html));
    }

    void sanitize_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");

        // The tags are cut out but the text between them is kept, so alert(1) ends up as ordinary
        // text between a and b.
        QTest::newRow("tags go, text stays") << QStringLiteral("<p>a<script type='x'>alert(1)</script>b</p>")
                                             << QStringLiteral("<p>aalert(1)b</p>");
        QTest::newRow("any case") << QStringLiteral("<IFrame src=x></IFRAME><EMBED><Object></object>")
                                  << QString();
        QTest::newRow("document head") << QStringLiteral("<html><head><meta charset='UTF-8'><style>p {}</style>"
                                                         "<link rel=x></head></html>")
                                       << QStringLiteral("<html><head>p {}</head></html>");
        QTest::newRow("form elements") << QStringLiteral("<form><input value=1><button>b</button>"
                                                         "<textarea>t</textarea></form>")
                                       << QStringLiteral("bt");
        // The name goes together with the equals sign and the blanks before it, and the value
        // stays. The match may start inside a longer name: data-onfocus=2 becomes data-2.
        QTest::newRow("event attributes lose their name")
            << QStringLiteral("<p onclick=\"x()\" ONLOAD = 'y' onBlur=z onerror\t=1 data-onfocus=2>")
            << QStringLiteral("<p \"x()\"  'y' z 1 data-2>");
        QTest::newRow("harmless markup unchanged") << QStringLiteral("<table class='a'><tr><td>1</td></tr></table>")
                                                   << QStringLiteral("<table class='a'><tr><td>1</td></tr></table>");
    }

    void sanitize()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(HtmlText::sanitize(html), expected);
    }
};

LUMETRA_CORE_TEST_MAIN(TestHtmlText)
#include "tst_html_text.moc"
