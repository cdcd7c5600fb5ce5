// The English catalogue must translate every text the program shows: an
// unfinished or empty entry would leave Russian on screen after a switch.

#include "support/lumetra_test.h"

#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

// Reads the English translation source file as XML into a flat list of messages and fails if the
// list is empty or holds a bad entry. The second case looks at the compiled catalogue instead: it
// loads it from the program's resources and looks up one known phrase, so a good source file that
// was never built in is still caught.
class TestTranslationCatalogue : public QObject {
    Q_OBJECT

    struct Message {
        QString context;
        QString source;
        QString translation;
        bool unfinished = false;
    };

    static QList<Message> readCatalogue()
    {
        QList<Message> messages;
        QFile file(QStringLiteral(LUMETRA_SOURCE_DIR "/resources/translations/memory_calculator_en.ts"));
        // An unreadable file yields an empty list, which the caller's isEmpty check turns into a
        // failure rather than a silent pass.
        if (!file.open(QFile::ReadOnly))
            return messages;
        QXmlStreamReader xml(&file);
        QString context;
        Message current;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name")) {
                // A context's name precedes its messages, so the value holds for each message
                // until the next name element.
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                current = Message();
                current.context = context;
            } else if (xml.name() == QLatin1String("source")) {
                current.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // Attributes must be read before readElementText, which moves the reader on to the
                // end tag. Vanished and obsolete entries count as unfinished too, even with text.
                current.unfinished = xml.attributes().value("type") == QLatin1String("unfinished")
                    || xml.attributes().value("type") == QLatin1String("vanished")
                    || xml.attributes().value("type") == QLatin1String("obsolete");
                current.translation = xml.readElementText();
                messages.append(current);
            }
        }
        return messages;
    }

private slots:
    void everyMessageIsTranslated()
    {
        const QList<Message> messages = readCatalogue();
        QVERIFY2(!messages.isEmpty(), "catalogue missing or empty");
        QStringList problems;
        for (const Message& m : messages) {
            if (m.unfinished || m.translation.isEmpty())
                problems << m.context + ": " + m.source;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void compiledCatalogueIsCompiledIn()
    {
        QTranslator translator;
        QVERIFY(translator.load(":/resources/translations/memory_calculator_en.qm"));
        QCOMPARE(translator.translate("SourceConfig", "Отрицательные или нулевые значения недопустимы"),
                 QStringLiteral("Negative or zero values are not allowed"));
    }
};

LUMETRA_TEST_MAIN(TestTranslationCatalogue)
#include "tst_translation_catalogue.moc"
