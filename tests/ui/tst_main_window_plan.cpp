// The plan from the window: its button, the view it opens and the tabs'
// copy of the other format's sources.

#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "ui/plan/plan_view.h"
#include "core/sizing_model.h"
#include "ui/project_controller.h"

#include <QProcess>
#include <QStandardPaths>

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

class TestMainWindowPlan : public QObject {
    Q_OBJECT
private slots:
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    void planOpensAfterARunAndIsBuiltOnce()
    {
        MainWindow window;
        window.show();
        auto* plan = window.findChild<QPushButton*>(QStringLiteral("btnPlan"));
        QVERIFY(plan);
        QVERIFY(!plan->isEnabled());
        // Not built at start-up.
        QVERIFY(!window.findChild<PlanView*>());

        window.findChild<QPushButton*>(QStringLiteral("btnCalculate"))->click();
        QVERIFY(plan->isEnabled());
        plan->click();
        auto* view = window.findChild<PlanView*>();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QVERIFY(!view->isModal());
        QCOMPARE(view->currentFormat(), StorageFormat::Format4X);
        auto* headline = view->findChild<QTableWidget*>(QStringLiteral("planHeadline"));
        QCOMPARE(headline->columnCount(), 2);

        // A run of the other format while the plan is open: it follows at once.
        window.getModel()->calculate(StorageFormat::Format3X);
        QCOMPARE(headline->columnCount(), 4);

        view->close();
        plan->click();
        QCOMPARE(window.findChildren<PlanView*>().size(), 1);
        QVERIFY(view->isVisible());

        // New inputs that were never calculated: the plan stays for the runs there are.
        window.getModel()->clearRuns();
        QVERIFY(!plan->isEnabled());
    }

    // The summary names the project the window has open at the time it is
    // written, in its title; a new window's summary says it has none.
    void summaryNamesTheOpenProject()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        MainWindow window;
        window.show();
        window.findChild<QPushButton*>(QStringLiteral("btnCalculate"))->click();
        window.findChild<QPushButton*>(QStringLiteral("btnPlan"))->click();
        auto* view = window.findChild<PlanView*>();
        QVERIFY(view);
        const auto title = [view]() {
            const QString path = LumetraTest::scratchDir() + QStringLiteral("/summary.pdf");
            if (!LumetraTest::writeFile(path, view->summaryPdf()))
                return QString();
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
            info.waitForFinished(30000);
            const QString text = QString::fromUtf8(info.readAllStandardOutput());
            const int start = text.indexOf(QStringLiteral("Title:"));
            return start < 0 ? QString() : text.mid(start + 6, text.indexOf(QLatin1Char('\n'), start) - start - 6).trimmed();
        };
        QCOMPARE(title(), QStringLiteral("Сводка LumetraCalculator — без проекта"));

        QVERIFY(window.projectController()->openFile(QStringLiteral(LUMETRA_SOURCE_DIR)
                                                     + QStringLiteral("/examples/power_station_40_sources.lumetra")));
        QCOMPARE(title(), QStringLiteral("Сводка LumetraCalculator — ") + window.projectController()->session().displayName());
        QVERIFY(!window.projectController()->session().displayName().isEmpty());
    }

    void planFollowsTheLanguage()
    {
        MainWindow window;
        window.show();
        window.findChild<QPushButton*>(QStringLiteral("btnCalculate"))->click();
        window.findChild<QPushButton*>(QStringLiteral("btnPlan"))->click();
        auto* view = window.findChild<PlanView*>();
        QCOMPARE(view->windowTitle(), QStringLiteral("План"));
        // No event loop in between: the switch is complete when the click returns.
        window.findChild<QPushButton*>(QStringLiteral("btnChangeLanguage"))->click();
        QCOMPARE(view->windowTitle(), QStringLiteral("Plan"));
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("btnPlan"))->toolTip().left(13),
                 QStringLiteral("Open the plan"));
        window.findChild<QPushButton*>(QStringLiteral("btnChangeLanguage"))->click();
        QCOMPARE(view->windowTitle(), QStringLiteral("План"));
    }

    // The 3X tab takes the 4X sources: asked first, then shown by the tab.
    void tabCopiesTheOtherFormatsSources()
    {
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        MainWindow window;
        window.show();
        SizingModel* model = window.getModel();
        FormatInputs inputs4X = model->inputs(StorageFormat::Format4X);
        inputs4X.sources.first().dataTypes["bool"].count = 777;
        inputs4X.sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 2));
        model->setInputs(inputs4X);

        auto* copy = window.getTab3X()->findChild<QPushButton*>(QStringLiteral("copySources"));
        QVERIFY(copy);
        QVERIFY(!copy->toolTip().isEmpty());
        answerer.expectMessageBox(QStringLiteral("Да"));
        answerer.expectMessageBox(QStringLiteral("Ок"));
        copy->click();
        QCOMPARE(answerer.pendingCount(), 0);
        QCOMPARE(answerer.records().size(), 2);
        QCOMPARE(answerer.records().last().icon, QMessageBox::Information);

        const FormatInputs& copied = model->inputs(StorageFormat::Format3X);
        QCOMPARE(copied.sources.size(), 2);
        QCOMPARE(copied.sources.first().dataTypes.value("bool").count, 777);
        // The tab shows what the model now holds.
        QSpinBox* boolCount = window.getTab3X()->findChild<QSpinBox*>(QStringLiteral("count_bool"));
        QVERIFY(boolCount);
        QCOMPARE(boolCount->value(), 777);
    }
};

LUMETRA_TEST_MAIN(TestMainWindowPlan)
#include "tst_main_window_plan.moc"
