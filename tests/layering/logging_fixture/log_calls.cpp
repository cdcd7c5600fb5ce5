// Known calls for the logging check's own test: three without a category.
#include <QDebug>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFixture, "lumetra.fixture")

void calls(int value)
{
    qDebug() << value;
    if (value > 1) qWarning("%d", value);
    qCritical ().noquote() << value;
    qCDebug(lcFixture) << value;
    qCWarning(lcFixture, "%d", value);
    QDebug stream = qCInfo(lcFixture);
}
