/*
 * Drives the PDF export from the choice of how many questions to print to the finished document,
 * for the question bank, a simulation and its answer key. An entry point of QuestionsPdfController
 * is started as a task; the test then answers the count dialog where there is one, waits for the
 * task and looks at three results: the toasts shown, the document handed to a capturing print
 * facility and the text on its pages. The count sheet, the preview dialog and the conversion of
 * answer keys are also tested on their own. Print facility and save dialog are replaced for the
 * length of a test through scoped seams.
 */
#include "core/services/pdf/controllers/questions_pdf_controller.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "core/services/pdf/services/questions_pdf_service.h"
#include "core/services/pdf/widgets/pdf_count_button.h"
#include "core/services/pdf/widgets/pdf_count_dialog.h"
#include "core/services/pdf/widgets/pdf_count_options.h"
#include "core/services/pdf/widgets/pdf_count_sheet.h"
#include "core/services/pdf/widgets/pdf_option_tile.h"
#include "core/services/pdf/widgets/pdf_preview_dialog.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog_option.h"
#include "core/models/question_model.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "core/models/simulation_answer_key.h"
#include "platform/system/save_file_dialog.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pressable.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "questions_pdf_support.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QDir>
#include <QPdfDocument>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvra;


namespace {

// The caller owns the window, and dialogs and toasts are created inside it. Its size matters: at
// 1440 wide the count choice opens as a dialog, at 390 as a sheet.
std::unique_ptr<QWidget> window(QSize size)
{
    auto w = std::make_unique<QWidget>();
    w->resize(size);
    w->show();
    (void)QTest::qWaitForWindowExposed(w.get());
    return w;
}

// Polls for up to five seconds, because a dialog opened by a running task may not be there yet.
// The search starts at the top-level window, so root may be any widget in it. The result is null
// when no such child turned up, so callers verify it first.
template<typename T>
T *waitFor(QWidget *root)
{
    T *found = nullptr;
    (void)kelvra::test::waitUntil([&] {
        found = root->window()->findChild<T *>();
        return found != nullptr && found->isVisible();
    }, 5000);
    return found;
}

// Every toast shown, as "info: text" or "error: text"; each is dismissed once shown so the
// next one comes at once.
struct ToastLog {
    // The connection uses the presenter as its context, so it ends when the presenter is
    // destroyed. A toast whose card can't be found is not logged but is still dismissed.
    explicit ToastLog(QWidget *w) : presenter(ui::ToastPresenter::of(w))
    {
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id)) {
                shown << (card->toast().kind == ui::ToastKind::Error ? QStringLiteral("error: ") : QStringLiteral("info: ")) +
                             card->toast().message;
            }
            // After the turn that showed it: the queue learns the toast's id once show returns.
            QTimer::singleShot(0, presenter, [p = presenter, id] {
                // The presenter may be destroyed between the signal and this later turn. The
                // QPointer copy is then null and the dismissal is skipped.
                if (p)
                    p->dismiss(id, ui::Animated::No);
            });
        });
    }
    QPointer<ui::ToastPresenter> presenter;
    QStringList shown;
};

// Toasts still waiting would be shown on a window being destroyed: they go first.
struct ToastsDismissedFirst {
    // Must be declared after the window: locals are destroyed in reverse order, so this runs while
    // the window still exists.
    ~ToastsDismissedFirst() { AppMessage::dismissAll(); }
};

// Each statement holds its own number, so the printed text shows exactly which questions were
// taken. A count of 0 gives an empty list, which the "nothing loaded" case relies on.
QList<QuestionModel> olympiadList(int count)
{
    QList<QuestionModel> out;
    for (int i = 1; i <= count; ++i) {
        QuestionModel q;
        q.id = QStringLiteral("q%1").arg(i);
        q.year = 2019;
        q.olympiadShortName = QStringLiteral("OBMEP");
        q.statement = QStringLiteral("Enunciado número %1 da lista carregada.").arg(i);
        for (int a = 0; a < 5; ++a) {
            AlternativeModel alt;
            alt.id = QStringLiteral("q%1a%2").arg(i).arg(a);
            alt.text = QStringLiteral("opção %1").arg(a);
            alt.orderIndex = a;
            q.alternatives << alt;
        }
        out << q;
    }
    return out;
}

} // namespace

// The locals of these tests are declared in a working order: facility or recorder first, then the
// seam that points to it, then the window, then the toast helpers. Destruction runs the other way,
// so nothing is left pointing to an object that has already gone.
class TestPdfExportFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        (void)test::pdfTestFonts();
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
    }
    void init()
    {
        // Bytes kept from an earlier test could answer for this one without anything being
        // generated. Toasts left over would likewise mix with the ones the next test expects.
        QuestionsPdfService::clearCacheForTests();
        AppMessage::dismissAll();
    }

    void countOptions_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QStringList>("options");  // "title | subtitle | count"
        QTest::newRow("9: all only") << 9 << QStringList{"Todas as questões | poucos segundos | 9"};
        // Exactly 10 loaded: "the first 10" would be all of them, a second name for one choice.
        QTest::newRow("10: all only") << 10 << QStringList{"Todas as questões | poucos segundos | 10"};
        QTest::newRow("11") << 11
                            << QStringList{"10 primeiras questões | poucos segundos | 10",
                                           "Todas as questões | poucos segundos | 11"};
        // With 50 loaded, "the first 50" would be the same as all of them, so that step is left
        // out and only 10, 25 and all remain. One more question brings the step back, and with it
        // the count in the title and the hint.
        QTest::newRow("50: no hint") << 50
                                     << QStringList{"10 primeiras questões | poucos segundos | 10",
                                                    "25 primeiras questões | poucos segundos | 25",
                                                    "Todas as questões | cerca de 5 s | 50"};
        QTest::newRow("51: the scrolling hint") << 51
                                                << QStringList{"10 primeiras questões | poucos segundos | 10",
                                                               "25 primeiras questões | poucos segundos | 25",
                                                               "50 primeiras questões | cerca de 5 s | 50",
                                                               "Todas carregadas (51) | Dica: role mais para carregar mais "
                                                               "questões · cerca de 6 s | 51"};
    }

    void countOptions()
    {
        QFETCH(int, loaded);
        QFETCH(QStringList, options);
        QStringList got;
        const QList<PdfCountOption> built = PdfCountOptions::build(loaded);
        for (const PdfCountOption &o : built)
            got << QStringLiteral("%1 | %2 | %3").arg(o.title, o.subtitle).arg(o.count);
        QCOMPARE(got, options);
        // The choice for everything stands last and is the only one with the flag set, so code
        // that takes the last option gets all the questions.
        QVERIFY(built.last().all);
        QVERIFY(std::none_of(built.begin(), built.end() - 1, [](const PdfCountOption &o) { return o.all; }));
        // Whatever is loaded, no two choices print the same questions.
        for (int n = 1; n <= 120; ++n) {
            QSet<int> counts;
            for (const PdfCountOption &o : PdfCountOptions::build(n)) {
                QVERIFY2(!counts.contains(o.count), qPrintable(QStringLiteral("%1 loaded, %2 twice").arg(n).arg(o.count)));
                counts.insert(o.count);
            }
        }
    }

    void estimates_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("estimate");
        QTest::newRow("10") << 10 << "poucos segundos";
        QTest::newRow("40") << 40 << "poucos segundos";
        // Both sides of the limit: the figure is a tenth of the count, rounded up. 40 gives 4 and
        // is still told as a few seconds, 41 gives 5 and is told as a number, 51 gives 6 and 120
        // gives 12.
        QTest::newRow("41 rounds up to 5") << 41 << "cerca de 5 s";
        QTest::newRow("120") << 120 << "cerca de 12 s";
    }

    void estimates()
    {
        QFETCH(int, count);
        QFETCH(QString, estimate);
        QCOMPARE(PdfCountOptions::estimate(count), estimate);
    }

    // The wide window's dialog: "all" is picked at first; picking changes what confirm
    // answers; cancel and Escape answer nothing.
    void dialogAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");  // -1: nothing
        // With 37 loaded the options are 10, 25 and 37, so the default pick answers 37 and
        // "pick1", the second option, answers 25.
        QTest::newRow("confirm at once") << "confirm" << 37;
        QTest::newRow("pick 25, confirm") << "pick1 confirm" << 25;
        QTest::newRow("pick, then cancel") << "pick0 cancel" << -1;
        QTest::newRow("escape") << "escape" << -1;
    }

    void dialogAnswers()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        auto w = window({1440, 900});
        // The task stays unfinished until the dialog is answered, so it is started here and its
        // result is read only at the end.
        auto result = test::startTask(showPdfCountSheet(w.get(), 37));
        PdfCountDialog *dialog = waitFor<PdfCountDialog>(w.get());
        QVERIFY(dialog);
        // Index 2 is the last of the three options, the one for all 37. The picked index and the
        // look of the option are checked separately, as one could change without the other.
        QCOMPARE(dialog->picked(), 2);
        QVERIFY(dialog->optionViews().at(2)->isSelected());
        if (action == QLatin1String("confirm")) {
            if (test::snapshotsWanted())
                QTest::qWait(450); // the dialog's entry, for the picture only
            test::saveSnapshot(w.get(), QStringLiteral("pdf_count_dialog_1440x900"));
        }
        // An action is a list of steps separated by spaces and done in order. The digits after
        // "pick" are the option's index, so "pick1 confirm" clicks option 1 and then the confirm
        // button.
        for (const QString &step : action.split(QLatin1Char(' '))) {
            if (step.startsWith(QLatin1String("pick"))) {
                const int index = step.mid(4).toInt();
                QTest::mouseClick(dialog->optionViews().at(index), Qt::LeftButton);
                QCOMPARE(dialog->picked(), index);
                // The index changes with the click itself, but the option's view is given time to
                // follow, hence the retrying check.
                QTRY_VERIFY(dialog->optionViews().at(index)->isSelected());
                QCOMPARE(dialog->confirmButton()->label(),
                         QStringLiteral("Gerar com %1").arg(dialog->options().at(index).count));
            } else if (step == QLatin1String("confirm")) {
                QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            } else if (step == QLatin1String("cancel")) {
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            } else if (step == QLatin1String("escape")) {
                // The key goes to the widget that has the focus, as it would for a user, and to
                // the dialog itself when nothing has it.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
            }
        }
        QTRY_VERIFY(result.finished());
        // A dismissed dialog gives an empty optional, which is read as -1 to match the table. That
        // can't be mistaken for a real count.
        QCOMPARE(result.value().value_or(-1), answer);
    }

    // The narrow window's sheet: a tap answers at once.
    void sheetAnswers_data()
    {
        QTest::addColumn<int>("tile");  // -1: "Cancelar"
        QTest::addColumn<int>("answer");
        QTest::newRow("first option") << 0 << 10;
        // With 51 loaded the tiles are 10, 25, 50 and all, so index 3 is the last one and answers
        // 51.
        QTest::newRow("all") << 3 << 51;
        QTest::newRow("cancel") << -1 << -1;
    }

    void sheetAnswers()
    {
        QFETCH(int, tile);
        QFETCH(int, answer);
        auto w = window({390, 844});
        auto result = test::startTask(showPdfCountSheet(w.get(), 51));
        PdfCountSheet *sheet = waitFor<PdfCountSheet>(w.get());
        QVERIFY(sheet);
        QCOMPARE(sheet->tiles().size(), 4);
        if (tile == 0) {
            if (test::snapshotsWanted())
                QTest::qWait(450); // the sheet's entry, for the picture only
            test::saveSnapshot(w.get(), QStringLiteral("pdf_count_sheet_390x844"));
        }
        // The cast gives both branches the same type, since the cancel button and the tiles are of
        // different widget classes.
        QWidget *target = tile < 0 ? static_cast<QWidget *>(sheet->cancelButton()) : sheet->tiles().at(tile);
        // The click is aimed at the middle of the target, so the target needs its size from the
        // layout first.
        QTRY_VERIFY(target->isVisible() && target->width() > 0);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QTRY_VERIFY(result.finished());
        QCOMPARE(result.value().value_or(-1), answer);
    }

    // The bank's export: 37 loaded, "25 primeiras questões" picked: questions 1 to 25 are
    // printed, numbered 1 to 25, with the defaults of a missing profile, after the toast.
    void bankExportPrintsTheChosenFirstQuestions()
    {
        test::LocalSession session;
        QVERIFY2(session.start(), qPrintable(session.error()));
        // Takes the place of the real print facility and keeps what it is handed in a list, so the
        // test can read the document's name and bytes without a printer or a preview.
        CapturingPdfPrintFacility facility;
        system::ScopedSeam<PdfPrintFacility> seam(facility);
        auto w = window({1440, 900});
        ToastsDismissedFirst dismissed;
        ToastLog toasts(w.get());
        auto run = test::startTask(QuestionsPdfController::fromOlympiadList(w.get(), olympiadList(37)));
        PdfCountDialog *dialog = waitFor<PdfCountDialog>(w.get());
        QVERIFY(dialog);
        // Option 1 of 10, 25 and 37. The dialog's methods are called directly here, as the clicks
        // have a test of their own.
        dialog->pick(1);
        dialog->confirm();
        QTRY_VERIFY_WITH_TIMEOUT(run.finished(), 30000);
        QVERIFY(!run.failed());
        QCOMPARE(facility.handed.size(), 1);
        QCOMPARE(facility.handed.first().documentName, QStringLiteral("kelvra_Banco_de_Questões"));
        // Lines may wrap anywhere in the layout. Joining the pages and reducing every run of white
        // space to one space lets a phrase be found across a line break.
        const QString text = test::pdfPageTexts(facility.handed.first().pdf).join(QLatin1Char('\n')).simplified();
        // Q25 present and Q26 absent fix the cut from both sides, for the printed numbers here and
        // for the statements below.
        QVERIFY(text.contains(QStringLiteral("Q01")));
        QVERIFY(text.contains(QStringLiteral("Q25")));
        QVERIFY(!text.contains(QStringLiteral("Q26")));
        QVERIFY(text.contains(QStringLiteral("Enunciado número 25 da lista")));
        QVERIFY(!text.contains(QStringLiteral("Enunciado número 26 da lista")));
        QVERIFY(text.contains(QStringLiteral("Aluno")));
        QVERIFY(text.contains(QStringLiteral("@kelvra")));
        QVERIFY(text.contains(QStringLiteral("OBMEP · 2019")));
        // The whole log is compared, so a second toast, such as an error after the document was
        // made, would fail the test as well.
        QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("info: Gerando PDF com 25 questões...")});
    }

    void bankExportStopsQuietlyOrSays_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("answer");  // "cancel", "confirm"
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QStringList>("toasts");
        // An empty answer means that no dialog is expected: the test does not wait for one and
        // goes straight to the end of the task.
        QTest::newRow("nothing loaded") << 0 << "" << false
                                        << QStringList{"info: Nenhuma questão disponível para exportar."};
        QTest::newRow("sheet dismissed") << 12 << "cancel" << false << QStringList{};
        // Even a single question opens the count dialog. The first toast comes before the facility
        // is reached, so a failure shows both, in this order.
        QTest::newRow("the facility fails")
            << 1 << "confirm" << true
            << QStringList{"info: Gerando PDF com 1 questões...", "error: Não foi possível gerar o PDF. Tente novamente."};
    }

    void bankExportStopsQuietlyOrSays()
    {
        QFETCH(int, loaded);
        QFETCH(QString, answer);
        QFETCH(bool, failing);
        QFETCH(QStringList, toasts);
        test::LocalSession session;
        QVERIFY2(session.start(), qPrintable(session.error()));
        CapturingPdfPrintFacility facility;
        if (failing)
            facility.failure = QStringLiteral("no printer");
        system::ScopedSeam<PdfPrintFacility> seam(facility);
        auto w = window({1440, 900});
        ToastsDismissedFirst dismissed;
        ToastLog log(w.get());
        auto run = test::startTask(QuestionsPdfController::fromOlympiadList(w.get(), olympiadList(loaded)));
        if (!answer.isEmpty()) {
            PdfCountDialog *dialog = waitFor<PdfCountDialog>(w.get());
            QVERIFY(dialog);
            if (answer == QLatin1String("cancel"))
                dialog->cancel();
            else
                dialog->confirm();
        }
        QTRY_VERIFY_WITH_TIMEOUT(run.finished(), 30000);
        // Cancelling, an empty list and a broken facility all end the task normally. The user
        // learns of a failure by toast, and the caller gets no error to handle.
        QVERIFY(!run.failed());
        QTRY_COMPARE(log.shown, toasts);
        QCOMPARE(facility.handed.size(), 0);
    }

    // "Salvar PDF" asks for a PDF in the documents folder and writes the very bytes; a place
    // that cannot be written is told, in Portuguese, on the preview.
    void previewSavesOrTellsWhy_data()
    {
        QTest::addColumn<QString>("target"); // inside a fresh folder
        QTest::addColumn<bool>("written");
        QTest::newRow("a chosen file") << "prova.pdf" << true;
        // The file's parent folders are missing, so it can't be created there. In the row below,
        // "." leads to the fresh folder itself, which can't be opened as a file.
        QTest::newRow("a folder that does not exist") << "nao/existe/prova.pdf" << false;
        QTest::newRow("a folder in the way") << "." << false;
    }
    void previewSavesOrTellsWhy()
    {
        QFETCH(QString, target);
        QFETCH(bool, written);
        QuestionsPdfConfig config;
        config.title = QStringLiteral("Banco de Questões");
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        // The number is taken from the list's size before the question is added, so the first gets
        // 1 and the second 2.
        for (const QuestionModel &q : olympiadList(2))
            config.questions << PdfQuestion::fromQuestionModel(q, int(config.questions.size()) + 1);
        auto built = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        QVERIFY2(built.finished() && !built.failed(), qPrintable(built.error()));

        QTemporaryDir dir;
        system::RecordingSaveFileDialog answer;
        // The recorder gives this path at once in place of a dialog and notes the request, so the
        // test can check the title, folder, name and extension that were asked for.
        answer.answer = QDir(dir.path()).filePath(target);
        const system::ScopedSeam<system::SaveFileDialog> seam(answer);
        auto w = window({1024, 768});
        // The window is the preview's parent and owns it, so it goes with the window if it is not
        // closed before.
        auto *preview = new PdfPreviewDialog(built.value(), QStringLiteral("kelvra_Banco_de_Questões"), w.get());
        preview->open();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        ToastsDismissedFirst toastsFirst;
        // The log listens at the preview and not at the window behind it, since the message must
        // appear on the dialog the user is looking at.
        ToastLog toasts(preview);
        ui::Pressable *save = preview->button(QStringLiteral("Salvar PDF"));
        QVERIFY(save && save->isVisible());
        save->onPressed();
        QTRY_COMPARE(answer.asked.size(), 1);
        QCOMPARE(answer.asked.first().title, QStringLiteral("Salvar PDF"));
        QCOMPARE(answer.asked.first().folder, system::SaveFolder::documents);
        // The name is suggested without an ending, and the extension is passed as a field of its
        // own.
        QCOMPARE(answer.asked.first().suggestedName, QStringLiteral("kelvra_Banco_de_Questões"));
        QCOMPARE(answer.asked.first().extension, QStringLiteral("pdf"));
        if (written) {
            QFile file(*answer.answer);
            QTRY_VERIFY(file.exists());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), built.value());
            // A save that worked is not announced. The toasts are looked at only after the file
            // was found and its bytes compared.
            QVERIFY(toasts.shown.isEmpty());
        } else {
            QTRY_COMPARE(toasts.shown,
                         QStringList{QStringLiteral("error: Não foi possível salvar o PDF nesse local. Escolha outra pasta e "
                                                    "tente de novo.")});
        }
        preview->close();
    }

    // The desktop facility's preview prints every page on A4 under the document's name,
    // whatever paper the printer had.
    void previewPrintsEveryPageOnA4()
    {
        QuestionsPdfConfig config;
        config.title = QStringLiteral("Banco de Questões");
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        for (const QuestionModel &q : olympiadList(12))
            config.questions << PdfQuestion::fromQuestionModel(q, int(config.questions.size()) + 1);
        auto built = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        QVERIFY2(built.finished() && !built.failed(), qPrintable(built.error()));
        // The page count is read from the generated bytes, so the preview and the printed copy are
        // both compared with the document itself. Two pages or more are needed to show that
        // printing goes on after the first.
        const int pages = int(test::pdfPageTexts(built.value()).size());
        QVERIFY(pages >= 2);

        auto w = window({1440, 900});
        auto *preview = new PdfPreviewDialog(built.value(), QStringLiteral("kelvra_Banco_de_Questões"), w.get());
        QVERIFY(preview->isLoaded());
        QCOMPARE(preview->pageCount(), pages);
        preview->open();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        if (test::snapshotsWanted())
            QTest::qWait(1500); // the first pages are rendered on a thread of the view: for the picture only
        test::saveSnapshot(preview, QStringLiteral("pdf_preview_dialog"));

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        // Printing into a PDF file needs no printer and gives a result that can be opened and
        // measured.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        // Letter is set on purpose as the wrong paper. It measures 612 by 792 points against about
        // 595 by 842 for A4, so the limit of one point below can't confuse the two.
        printer.setPageSize(QPageSize(QPageSize::Letter));
        preview->printTo(printer);
        QPdfDocument printed;
        printed.load(dir.filePath(QStringLiteral("printed.pdf")));
        QCOMPARE(printed.pageCount(), pages);
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
        for (int i = 0; i < printed.pageCount(); ++i) {
            QVERIFY(std::abs(printed.pagePointSize(i).width() - a4.width()) < 1);
            QVERIFY(std::abs(printed.pagePointSize(i).height() - a4.height()) < 1);
        }
        QCOMPARE(printed.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("kelvra_Banco_de_Questões"));
        // The footer is the app's own: no platform push buttons, and a close control of
        // its own that a window manager without decorations cannot take away.
        QVERIFY(preview->findChildren<QPushButton *>().isEmpty());
        for (const char *label : {"Fechar", "Imprimir", "Salvar PDF"})
            QVERIFY2(preview->button(QString::fromUtf8(label)) && preview->button(QString::fromUtf8(label))->isVisible(), label);
        // Pressing the close button must also delete the dialog, which the guarded pointer shows
        // by turning null. The plain pointer must not be used from then on.
        const QPointer<PdfPreviewDialog> open(preview);
        preview->button(QStringLiteral("Fechar"))->onPressed();
        QTRY_VERIFY(!open);
    }

    // ---- the simulation entry points --------------------------------------------------

    // letterOf over raw alternatives: only objects count, the first matching id wins, an id
    // that is a number matches its digits, and a match without "letter" gives none.
    void answerKeyLetters_data()
    {
        QTest::addColumn<QString>("alternatives"); // JSON
        QTest::addColumn<QString>("id");           // "-" none
        QTest::addColumn<QString>("expected");     // "-" none
        // Holds every case at once: a number, a text and a null to step over, an object without a
        // letter, a numeric id, and "a1" a second time with the letter Z, which must not win over
        // the first.
        const QString mixed = QStringLiteral(R"([7, "x", null, {"id":"a1","letter":"A","text":"um"},
            {"id":"a2","text":"sem letra"}, {"id":3,"letter":"C"}, {"id":"a1","letter":"Z","text":"repetida"}])");
        QTest::newRow("no id") << mixed << "-" << "-";
        QTest::newRow("the first object with the id") << mixed << "a1" << "A";
        QTest::newRow("a match without a letter") << mixed << "a2" << "-";
        QTest::newRow("a numeric id, without text, still lettered") << mixed << "3" << "C";
        QTest::newRow("no such id") << mixed << "a9" << "-";
        // The object itself has the id that is looked for, but letters are only searched in a
        // list, so the answer is none.
        QTest::newRow("not a list") << R"({"id":"a1","letter":"A"})" << "a1" << "-";
    }
    void answerKeyLetters()
    {
        QFETCH(QString, alternatives);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        const std::optional<Json> raw = parseJson(alternatives);
        QVERIFY(raw);
        // In the table "-" stands for no value, both for the id going in and for the letter coming
        // out.
        const auto letter = QuestionsPdfController::letterOf(*raw, id == u"-" ? std::nullopt : std::optional<QString>(id));
        QCOMPARE(letter.value_or(QStringLiteral("-")), expected);
    }

    // A key with malformed alternatives, a blank answer, a correct answer without letter
    // and questions with and without a year: what each printed question carries.
    void answerKeyQuestions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("expected");
        // The fields are number, statement, alternatives, year label, correct letter and chosen
        // letter. In question 1 the stray text and the alternatives without text are gone.
        // Question 2 has no number, statement or year and gets 0, an empty text and no label. In
        // question 3 the alternatives are not a list, so none are printed and the ids match no
        // letter.
        QTest::newRow("ENEM: the year labels the questions that have one")
            << "enem"
            << QStringList{"1|Enunciado um|A:dois,B:três|ENEM · 2023|B|A", "0||A:sim|-|-|-", "4|Só texto||-|-|-"};
        // The same key with another type: only the label of the first question differs, so the
        // year alone does not produce one.
        QTest::newRow("olympiad: no label") << "olympiad" << QStringList{"1|Enunciado um|A:dois,B:três|-|B|A", "0||A:sim|-|-|-", "4|Só texto||-|-|-"};
    }
    void answerKeyQuestions()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, expected);
        const SimulationAnswerKeyModel key = malformedKey(type);
        QStringList got;
        for (const PdfQuestion &q : QuestionsPdfController::answerKeyQuestions(key)) {
            QStringList alts;
            for (const PdfAlternative &a : q.alternatives)
                alts << a.letter + u':' + a.text;
            got << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.number)
                       .arg(q.statement, alts.join(u','), q.sourceLabel.value_or(QStringLiteral("-")),
                            q.correctLetter.value_or(QStringLiteral("-")), q.chosenLetter.value_or(QStringLiteral("-")));
            QVERIFY(q.imageUrls.isEmpty());
        }
        QCOMPARE(got, expected);
    }

    // Both entry points through the print seam: the toasts, the document's name and what
    // it prints; an empty exam or key ends with its own toast and no document.
    void simulationPdfs_data()
    {
        QTest::addColumn<QString>("source"); // "exam", "key", "empty exam", "empty key"
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("toasts");
        // The second question has a year but no source, and its label falls back to "Questão ·
        // 2019". The title also gives the document's name, with spaces turned into underscores and
        // accents kept.
        QTest::newRow("a solo exam, letters by id or order")
            << "exam" << "kelvra_Treino_de_física" << QStringList{"Treino de física", "Quanto vale 2+2?", "ENEM · 2021", "Questão · 2019", "Q02"}
            << QStringList{"info: Gerando PDF com 2 questões..."};
        // The title becomes "Sala azul · gabarito", and in the document's name the dot and the
        // spaces around it shrink to a single underscore.
        QTest::newRow("an answer key")
            << "key" << "kelvra_Sala_azul_gabarito" << QStringList{"Sala azul · gabarito", "Enunciado um", "ENEM · 2023", "Certa preenchida em verde"}
            << QStringList{"info: Gerando PDF com 3 questões..."};
        QTest::newRow("an exam without questions") << "empty exam" << "" << QStringList{}
                                                   << QStringList{"info: Nenhuma questão no simulado para exportar."};
        QTest::newRow("a key without questions") << "empty key" << "" << QStringList{}
                                                 << QStringList{"info: Nenhuma questão no gabarito para exportar."};
    }
    void simulationPdfs()
    {
        QFETCH(QString, source);
        QFETCH(QString, document);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, toasts);
        test::LocalSession session;
        QVERIFY2(session.start(), qPrintable(session.error()));
        CapturingPdfPrintFacility facility;
        system::ScopedSeam<PdfPrintFacility> seam(facility);
        auto w = window({1440, 900});
        ToastsDismissedFirst dismissed;
        ToastLog log(w.get());
        // Declared outside the branch that fills it, so that the controller whose questions and
        // title are handed over lives on while the task runs.
        std::unique_ptr<SimulationExamController> exam;
        // Optional because the task is started in one of two branches. The checks after them are
        // the same for both entry points.
        std::optional<test::TaskResult<void>> run;
        // Matches both "exam" and "empty exam". Only the exact word "exam" then asks for a setup
        // with questions.
        if (source.endsWith(QLatin1String("exam"))) {
            exam = std::make_unique<SimulationExamController>(examSetup(source == u"exam"), quietParts());
            run.emplace(test::startTask(QuestionsPdfController::fromSimulation(w.get(), exam->questions(), exam->title())));
        } else {
            SimulationAnswerKeyModel key = malformedKey(QStringLiteral("enem"));
            // Replaces the title from the JSON, so the printed title and the document's name are
            // shown to follow the room's title in the model.
            key.roomTitle = QStringLiteral("Sala azul");
            if (source == u"empty key")
                key.questions.clear();
            run.emplace(test::startTask(QuestionsPdfController::fromAnswerKey(w.get(), key)));
        }
        QTRY_VERIFY_WITH_TIMEOUT(run->finished(), 30000);
        QVERIFY(!run->failed());
        QTRY_COMPARE(log.shown, toasts);
        // An empty name in the table means that nothing may have been printed, and there is then
        // no document whose text could be checked.
        if (document.isEmpty()) {
            QCOMPARE(facility.handed.size(), 0);
            return;
        }
        QCOMPARE(facility.handed.size(), 1);
        QCOMPARE(facility.handed.first().documentName, document);
        const QString text = test::pdfPageTexts(facility.handed.first().pdf).join(QLatin1Char('\n')).simplified();
        // The comparison ignores case, since the layout may print some of these texts in capitals.
        // A miss shows the start of the page text.
        for (const QString &line : std::as_const(printed))
            QVERIFY2(text.contains(line, Qt::CaseInsensitive), qPrintable(line + QStringLiteral(" in ") + text.left(400)));
    }

    // The calling screen closes while the profile loads: nothing is printed or told.
    void simulationPdfStopsWhenTheScreenCloses()
    {
        test::LocalSession session;
        QVERIFY2(session.start(), qPrintable(session.error()));
        // Signed in, the profile is asked of the server: the call waits for it.
        QVERIFY(!session.signUp(test::LocalSession::email("impressao")).isEmpty());
        CapturingPdfPrintFacility facility;
        system::ScopedSeam<PdfPrintFacility> seam(facility);
        auto w = window({390, 844});
        ToastsDismissedFirst dismissed;
        // A child of the window stands in for the calling screen, so it can be deleted alone while
        // the window and its toasts remain.
        auto *screen = new QWidget(w.get());
        SimulationExamController exam(examSetup(true), quietParts());
        auto run = test::startTask(QuestionsPdfController::fromSimulation(screen, exam.questions(), exam.title()));
        // Deleted right after the start, while the task waits for the profile. The task must
        // notice that its widget is gone and finish without an error, not go on to print.
        delete screen;
        QTRY_VERIFY_WITH_TIMEOUT(run.finished(), 10000);
        QVERIFY(!run.failed());
        QCOMPARE(facility.handed.size(), 0);
    }

private:
    // Three key questions: malformed alternatives around two good ones, a blank answer
    // among elements that are not objects, and a correct answer without a letter.
    static SimulationAnswerKeyModel malformedKey(const QString &type)
    {
        const std::optional<Json> json = parseJson(QStringLiteral(R"({"room_title":"Sala","simulation_type":"%1","questions":[
            {"question_number":1,"question_id":"q1","year":2023,"context":"Enunciado um",
             "alternatives":[{"id":"a","letter":"A","text":"dois"},"lixo",{"id":"b","letter":"B","text":"três"},{"id":"c","letter":"C","text":""},{"id":"d"}],
             "selected_answer":"a","correct_answer":"b"},
            {"question_id":"q2","alternatives":[1,{"id":"s","letter":"A","text":"sim"}]},
            {"question_number":4,"question_id":"q4","context":"Só texto","alternatives":{"id":"x"},"correct_answer":"x","selected_answer":"x"}]})").arg(type));
        // The pointer is used without a check because the text above is fixed and valid JSON. Only
        // its contents are malformed, and the model has to accept them.
        return SimulationAnswerKeyModel::fromJson(*json);
    }

    // Keeps the exam controller from following the app's state, so these tests use it only as a
    // source of questions and a title.
    static SimulationExamParts quietParts()
    {
        SimulationExamParts parts;
        parts.followAppState = false;
        return parts;
    }

    // A solo exam of two questions: ENEM lettered by id, olympiad by order with a blank one.
    static SimulationExamSetup examSetup(bool withQuestions)
    {
        SimulationExamSetup s;
        s.book = std::make_shared<ExamAnswerBook>();
        s.title = QStringLiteral("Treino de física");
        s.roomId = QStringLiteral("room");
        // The early return still leaves the answer book, title and room id in place, so an empty
        // exam differs from a full one only by its questions.
        if (!withQuestions)
            return s;
        SimulationQuestion enem;
        enem.id = QStringLiteral("e1");
        enem.order = 1;
        enem.year = 2021;
        enem.source = QStringLiteral("enem");
        enem.statement = QStringLiteral("Quanto vale 2+2?");
        // The id itself is the letter B, although the alternative stands first by order. Lettering
        // by id and by order would therefore give different results here.
        enem.alternatives = {SimulationAlternative{.id = QStringLiteral("B"), .text = QStringLiteral("quatro"), .imageUrl = {}, .orderIndex = 0}};
        SimulationQuestion olympiad;
        olympiad.id = QStringLiteral("o2");
        olympiad.order = 2;
        olympiad.year = 2019;
        olympiad.statement = QStringLiteral("Qual o próximo primo depois de 7?");
        // The first alternative has no text and the second does, so the case covers a blank one
        // ahead of a good one. The ids x1 and x2 are not letters, which leaves the order to letter
        // them by.
        olympiad.alternatives = {SimulationAlternative{.id = QStringLiteral("x1"), .text = QString(), .imageUrl = {}, .orderIndex = 0},
                                 SimulationAlternative{.id = QStringLiteral("x2"), .text = QStringLiteral("onze"), .imageUrl = {}, .orderIndex = 1}};
        s.questions = {enem, olympiad};
        return s;
    }
};

KELVRA_TEST_CLASS(TestPdfExportFlow)
#include "tst_pdf_export_flow.moc"
