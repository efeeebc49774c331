// Renders the AI chat's views at 390 × 844, 1024 × 768 and 1440 × 900 into PNG files:
//   render_ai_chat_views [output folder]   (default: /tmp)
// Files ai-views-<w>x<h>-<view>.png: the composer empty, with attachments and while
// loading; the attach menu and a menu with a selected row; the timeline processing
// (folded and open) and done; the permission card open and resolved; the insight cards
// and route chips, the draft card (ready, missing, creating) and the plan cards.

#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "features/screens/ai/widgets/ai_permission_card.h"
#include "features/screens/ai/widgets/ai_process_timeline.h"
#include "features/screens/ai/widgets/ai_reply_artifacts.h"
#include "features/screens/ai/widgets/ai_simulation_draft_card.h"
#include "features/screens/ai/widgets/ai_study_cycle_plan_card.h"
#include "features/screens/ai/widgets/chat_input_bar.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <cstdio>

using namespace kelvra;

namespace {

// Draws the AI chat's cards, menus and input bars with fixed sample data and saves one picture per
// view and window size. The view functions share one pattern: make a page, add widgets, close the
// column with a stretch, show it and take the picture. Menus are opened only after the page is
// shown, because they hang from a widget that needs its place on screen. The page owns its window,
// so the widgets go when the function returns. The output folder and the success flag are shared,
// and one failed save makes the program exit with 1.
QString g_out;
bool g_ok = true;

// Makes an attachment image in memory, so no picture files are needed: a diagonal gradient from a
// to b with a white line across it, encoded as JPEG.
QByteArray picture(QColor a, QColor b)
{
    // A new QImage has undefined pixels; the gradient below covers the whole rectangle, so none of
    // them remain.
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 240, 160);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(30, 120, 200, 40);
    // The painter has to let go of the image before it is encoded.
    p.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, which is why bytes can be returned without reading
    // the buffer back.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// One window with a single column of widgets. Call add for each widget, then end, then show; a
// widget added after end would land below the stretch instead of under its neighbours.
struct Page {
    QWidget window;
    QVBoxLayout *column;
    explicit Page(QSize size)
    {
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, ui::color::PageBackground);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        window.resize(size);
        // The layout for this width is in place before any card is added to the window.
        new AiLayoutScope(&window, aiLayoutForWidth(size.width()));
        column = new QVBoxLayout(&window);
        // The column is 1200 px wide at 1440, 784 at 1024 and 358 at 390.
        const int side = size.width() >= 900 ? 120 : 16;
        column->setContentsMargins(side, 16, side, 16);
        column->setSpacing(14);
    }
    // Adding to the layout makes the window the widget's parent, so callers can pass widgets made
    // with a bare new and never delete them.
    void add(QWidget *w) { column->addWidget(w); }
    void end() { column->addStretch(1); }
    void show()
    {
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
};

void shot(QWidget *window, const QString &tag, const char *view)
{
    QTest::qWait(30);
    // Animations are brought to their end so that no picture shows one halfway; the waits on both
    // sides let the event loop lay out and repaint.
    ui::AnimationDriver::instance().finishAll();
    QTest::qWait(10);
    // The three arguments are filled in one pass, so a percent sign in the folder name is not
    // taken for a placeholder. With tag 390x844 and view menu the file is
    // ai-views-390x844-menu.png.
    const QString path = QStringLiteral("%1/ai-views-%2-%3.png").arg(g_out, tag, QLatin1String(view));
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    g_ok &= ok;
}

// Gives the bar empty handlers, so it can be built and drawn with nothing behind it.
ChatInputBarActions noActions()
{
    return {.onSend = [](const QString &) {}, .onStop = [] {}, .onPickImages = [] {}, .onRemoveImage = [](int) {},
            .onAttachQuestions = [] {}, .onRemoveQuestion = [](int) {}};
}

QList<QByteArray> pictures()
{
    // A colour built from one number ignores any alpha, so these are all opaque.
    return {picture(QColor(0x3D1E4D), QColor(0x8B45A3)), picture(QColor(0x1B5E20), QColor(0x4CAF50)),
            picture(QColor(0x0D47A1), QColor(0x29B6F6)), picture(QColor(0x6D4C41), QColor(0xECC855))};
}

QList<AiQuestionAttachment> questions()
{
    // The second question has an empty last text and the other two have one, so both forms are
    // drawn.
    return {{QStringLiteral("olympiad"), QStringLiteral("q1"), QStringLiteral("OBMEP 2024 · Questão 7"),
             QStringLiteral("Um triângulo tem lados 3, 4 e 5…")},
            {QStringLiteral("enem"), QStringLiteral("q2"), QStringLiteral("ENEM 2023 · Questão 142"), QString()},
            {QStringLiteral("olympiad"), QStringLiteral("q3"), QStringLiteral("OBF 2022 · Questão 3"),
             QStringLiteral("Um carro parte do repouso com aceleração constante")}};
}

void composers(QSize size, const QString &tag)
{
    Page page(size);
    // Three bars share one picture, from top to bottom: nothing typed, two lines of text with
    // every attachment, and a loading one.
    auto *empty = new ChatInputBar(noActions(), 4);
    auto *attached = new ChatInputBar(noActions(), 4, QStringLiteral("Me ajuda a resolver essas questões?\nQuero entender o raciocínio."));
    attached->setPending(pictures(), questions());
    auto *loading = new ChatInputBar(noActions(), 4, QStringLiteral("Explica de novo"));
    // Fewer attachments than the bar above: the first two pictures and the first question.
    loading->setPending(pictures().mid(0, 2), questions().mid(0, 1));
    loading->setLoading(true);
    page.add(empty);
    page.add(attached);
    page.add(loading);
    page.end();
    page.show();
    // Taken before the menu opens, since the same window is used again for the menu's picture.
    shot(&page.window, tag, "composer");

    // The attach menu over the composer with everything attached.
    fireAndForget(attached->openAttachMenu());
    shot(&page.window, tag, "attach-menu");
}

void selectedMenu(QSize size, const QString &tag)
{
    Page page(size);
    // An empty box for the menu to hang from. It is shown first so that it has a real position.
    auto *anchor = new QWidget;
    anchor->setFixedSize(160, 36);
    page.add(anchor);
    page.end();
    page.show();
    // The anchor is a parameter and not a capture. Parameters are copied into the coroutine's
    // frame, while captures would live in the temporary lambda, which is gone at the end of this
    // statement even if the coroutine is still suspended.
    fireAndForget([](QWidget *a) -> QCoro::Task<> {
        // A local of the coroutine, so the builder lives in its frame for as long as the menu is
        // awaited.
        const AiDropdown::Builder builder = [](AiDropdownMenu &menu) {
                // The rows cover the different looks: selected, plain, disabled, and one with no
                // subtitle after the divider.
                menu.addItem({.label = QStringLiteral("Auto"), .subtitle = QStringLiteral("Escolhe o nível para cada pergunta"),
                              .icon = ai_icon::Sparkle, .selected = true});
                menu.addItem({.label = QStringLiteral("Rápido"), .subtitle = QStringLiteral("Respostas curtas e diretas"),
                              .icon = ai_icon::Check});
                menu.addDivider();
                menu.addItem({.label = QStringLiteral("Avançado"), .subtitle = QStringLiteral("Disponível no nível 10"),
                              .icon = ai_icon::Lock, .enabled = false});
                menu.addItem({.label = QStringLiteral("Excluir conversa"), .icon = ai_icon::Trash});
        };
        // Control goes back to the caller while this is suspended, and the caller then takes the
        // picture.
        co_await AiDropdown::show(a, builder, AiDropdownSide::below);
    }(anchor));
    shot(&page.window, tag, "menu");
}

void timelines(QSize size, const QString &tag)
{
    Page page(size);
    const QList<AiProcessStep> steps{{QStringLiteral("contexto"), QStringLiteral("Lendo seu contexto")},
                                     {QStringLiteral("questoes"), QStringLiteral("Buscando questões parecidas")},
                                     {QStringLiteral("plano"), QStringLiteral("Montando a explicação passo a passo")}};
    auto *live = new AiProcessTimeline;
    auto *opened = new AiProcessTimeline;
    auto *done = new AiProcessTimeline;
    auto *doneOpen = new AiProcessTimeline;
    page.add(live);
    page.add(opened);
    page.add(done);
    page.add(doneOpen);
    page.end();
    page.show();
    // The input arrives after the show, so the timelines take it as widgets already on screen.
    // This one keeps whatever fold state it starts with.
    live->setInput({steps, true, std::nullopt, std::nullopt});
    opened->setInput({steps, true, std::nullopt, std::nullopt});
    // Toggling only when folded leaves this one open whichever state it starts in.
    if (!opened->isExpanded())
        opened->toggle();
    // The finished pair differs in the last field: this one has a label, the next has none.
    done->setInput({steps, false, 2400, QStringLiteral("Equilibrado")});
    doneOpen->setInput({steps, false, 12500, std::nullopt});
    // Unconditional, unlike the one above, so the open look relies on a finished timeline being
    // folded at first.
    doneOpen->toggle();
    shot(&page.window, tag, "timeline");
}

void permissions(QSize size, const QString &tag)
{
    Page page(size);
    const AiPermissionRequest reversible{QStringLiteral("cycle.adjust_availability"), QStringLiteral("Mudar sua disponibilidade"),
                                         QStringLiteral("Troco suas janelas de estudo de terça e quinta para 19h–21h."), true, true};
    // Copied from the first request, with new texts and the reversible flag turned off; the other
    // flag stays true.
    AiPermissionRequest once = reversible;
    once.key = QStringLiteral("cycle.archive_group");
    once.title = QStringLiteral("Arquivar o grupo OBF 2025");
    once.impact = QStringLiteral("O grupo sai da sua semana; o histórico fica guardado.");
    once.reversible = false;
    // No decision yet, so this card and the next are drawn open; the last two carry a stored
    // answer, one granted and one denied.
    page.add(new AiPermissionCard(reversible, std::nullopt, {}));
    page.add(new AiPermissionCard(once, std::nullopt, {}));
    page.add(new AiPermissionCard(reversible, QStringLiteral("granted"), {}));
    page.add(new AiPermissionCard(reversible, QStringLiteral("denied"), {}));
    page.end();
    page.show();
    shot(&page.window, tag, "permission");
}

void artifacts(QSize size, const QString &tag)
{
    Page page(size);
    // Four cards in four colours, the second without a caption, followed by three route chips.
    page.add(new AiArtifacts(
        {{QStringLiteral("a"), QStringLiteral("Acertos na semana"), QStringLiteral("72%"), QStringLiteral("+8 pontos"), QStringLiteral("green")},
         {QStringLiteral("b"), QStringLiteral("Sequência"), QStringLiteral("5 dias"), std::nullopt, QStringLiteral("gold")},
         {QStringLiteral("c"), QStringLiteral("Questões"), QStringLiteral("148"), QStringLiteral("respondidas"), QStringLiteral("blue")},
         {QStringLiteral("d"), QStringLiteral("Foco"), QStringLiteral("3h 20min"), QStringLiteral("esta semana"), QStringLiteral("purple")}},
        {{QStringLiteral("Abrir ciclo de estudos"), QStringLiteral("/ciclo-de-estudos"), std::nullopt},
         {QStringLiteral("Praticar"), QStringLiteral("/praticar"), std::nullopt},
         {QStringLiteral("Entrar na sala"), QStringLiteral("/simulations/join/ABC123"), std::nullopt}}));
    SimulationDraft draft;
    draft.title = QStringLiteral("Cinemática em 10 questões");
    draft.summary = QStringLiteral("Um simulado curto de cinemática, no nível da OBF, para treinar gráficos de movimento.");
    draft.questionCount = 10;
    draft.subject = QStringLiteral("Física");
    draft.topic = QStringLiteral("Cinemática");
    draft.olympiad = QStringLiteral("OBF");
    draft.difficulty = QStringLiteral("medium");
    draft.ready = true;
    page.add(new AiSimulationDraftCard(draft, std::nullopt, false, [] {}));
    // Keeps the summary, subject and other fields of the ready draft and changes only the title,
    // the mode and the ready flag, so the two cards can be compared.
    SimulationDraft missing = draft;
    missing.title.clear();
    missing.mode = QStringLiteral("multiplayer");
    missing.ready = false;
    // The state names two things still to be asked and repeats the draft's multiplayer mode.
    page.add(new AiSimulationDraftCard(missing, SimulationState{true, false, {QStringLiteral("quantas questões"), QStringLiteral("a dificuldade")}, 0,
                                                       QStringLiteral("multiplayer")},
                                       false, [] {}));
    page.end();
    page.show();
    shot(&page.window, tag, "cards");
}

void moreCards(QSize size, const QString &tag)
{
    Page page(size);
    SimulationDraft draft;
    draft.title = QStringLiteral("Revisão de frações");
    draft.questionCount = 8;
    draft.subject = QStringLiteral("Matemática");
    draft.ready = true;
    // The third argument is true here and false for the drafts in artifacts: this is the card
    // while the simulation is being created.
    page.add(new AiSimulationDraftCard(draft, std::nullopt, true, [] {}));
    StudyCyclePlan plan;
    plan.kind = StudyCyclePlanKind::createGroup;
    plan.rationale = QStringLiteral("Montei um ciclo para a OBMEP com foco em geometria e combinatória, que é onde você mais erra.");
    plan.ready = true;
    StudyCyclePlanGroup group;
    group.label = QStringLiteral("OBMEP 2026");
    // Three subjects with two topics each, six topics in all. The names hold accents in narrow
    // literals, so they are decoded as UTF-8.
    for (const char *name : {"Geometria", "Combinatória", "Aritmética"}) {
        StudyCyclePlanSubject s;
        s.name = QString::fromUtf8(name);
        for (const char *topicName : {"Tópico A", "Tópico B"}) {
            StudyCyclePlanTopic topic;
            topic.name = QString::fromUtf8(topicName);
            s.topics << topic;
        }
        group.subjects << s;
    }
    plan.group = group;
    page.add(new AiStudyCyclePlanCard(plan, [] {}, &page.window));
    // The counterpart of the plan above: ready is never set and two pieces of missing context are
    // listed.
    StudyCyclePlan pending;
    pending.kind = StudyCyclePlanKind::adjustWeights;
    pending.rationale = QStringLiteral("Posso dar mais peso a Física, mas preciso saber quando é a sua prova.");
    pending.missingContext = {QStringLiteral("data da prova"), QStringLiteral("horas por semana")};
    StudyCyclePlanChange c;
    c.target = QStringLiteral("group");
    c.field = QStringLiteral("weight");
    c.to = QStringLiteral("8");
    // The same change goes in twice, to give the card a list of more than one row.
    pending.changes << c << c;
    page.add(new AiStudyCyclePlanCard(pending, [] {}, &page.window));
    page.end();
    page.show();
    shot(&page.window, tag, "plan");
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed; a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(g_out);
    // Set before any widget is built, so all the views start with reduced motion.
    ui::Motion::setReduced(true);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    // Each size gives seven pictures, because composers takes two, so a full run writes 21.
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        composers(size, tag);
        selectedMenu(size, tag);
        timelines(size, tag);
        permissions(size, tag);
        artifacts(size, tag);
        moreCards(size, tag);
    }
    return g_ok ? 0 : 1;
}
