/*
 * Holds the content of the product presentation: texts, glyphs, accent colours and the stage each
 * slide asks for. buildSlides() fills one local slide after another and appends it, so the order
 * of the blocks is the order of the pages, and the layouts use the list index as the page index.
 * BankClaims::writtenForKelvra() selects between two wordings on the opening and bank slides.
 * presentationSlides() runs the builder on its first call and afterwards returns the same list.
 */
#include "features/user/presentation/presentation_slide.h"

#include "core/app/bank_claims.h"

namespace kelvra {

namespace {
// Accents are shared, so a change here recolours several pages: purple serves the opening, bank,
// room and closing slides, gold the AI and card slides. The layouts pass the accent on to the page
// dots and the forward button.
constexpr ui::Rgba kSlidePurple{0xFF8B45A3};
constexpr ui::Rgba kSlideGold{0xFFECC855};
constexpr ui::Rgba kSlideLilac{0xFFAB68C4};
constexpr ui::Rgba kSlideBlue{0xFF29B6F6};
constexpr ui::Rgba kSlideGreen{0xFF4CAF50};

// Line-icon glyphs of the tag pills: book-open, sparkles, repeat, users, timer,
// calendar-days, id-card.
constexpr char32_t kBankIcon = 0xE05F;
// The same code point as kChatAiGlyph in the chat stage, defined separately there; change both to
// keep the pill and the chat header alike.
constexpr char32_t kAiIcon = 0xE412;
constexpr char32_t kCycleIcon = 0xE146;
constexpr char32_t kRoomIcon = 0xE1A4;
constexpr char32_t kFocusIcon = 0xE1E0;
constexpr char32_t kCalendarIcon = 0xE2B9;
constexpr char32_t kCardIcon = 0xE617;

// Fields a block does not set keep their defaults: absent optionals and empty lists. Appending
// copies the slide, so a field set after the << line would not reach the list.
QList<PresentationSlide> buildSlides()
{
    QList<PresentationSlide> slides;

    PresentationSlide opening;
    opening.title = QStringLiteral("O app dos olímpicos brasileiros.");
    // Repeats a word of the title letter for letter; a new title needs a matching highlight.
    opening.highlight = QStringLiteral("olímpicos");
    // The embedded backend's bank is written for Kelvra: its slides say so, not "provas reais".
    const bool written = BankClaims::writtenForKelvra();
    // Adjacent literals are joined with nothing between them, so a piece that runs on ends with
    // its own space, as in "Um ciclo que " before "decide".
    opening.body = written ? QStringLiteral("Questões inéditas no estilo das provas, da OBMEP ao ENEM. Simulado em sala com a galera. Um ciclo que "
                                            "decide o que você estuda agora. E uma IA que sabe onde você tá errando.")
                           : QStringLiteral("Questões de provas reais, da OBMEP ao ENEM. Simulado em sala com a galera. Um ciclo que "
                                            "decide o que você estuda agora. E uma IA que sabe onde você tá errando.");
    // Both wordings give three facts; the middle one is common to them. The type is spelled out in
    // the conditionals because a bare braced list cannot be an operand of ?:.
    opening.facts = {written ? PresentationFact{QStringLiteral("550+"), QStringLiteral("questões inéditas, com resolução")}
                             : PresentationFact{QStringLiteral("9.000+"), QStringLiteral("questões de provas reais")},
                     {QStringLiteral("45+"), QStringLiteral("olimpíadas no calendário")},
                     written ? PresentationFact{QStringLiteral("9"), QStringLiteral("olimpíadas no banco, mais o ENEM")}
                             : PresentationFact{QStringLiteral("21"), QStringLiteral("anos de provas da OBMEP")}};
    opening.accent = kSlidePurple;
    opening.stage = SlideStage::phones;
    slides << opening;

    PresentationSlide bank;
    // Tag and icon are set together from here to the card slide; the opening and closing slides
    // set neither.
    bank.tag = QStringLiteral("Banco de Questões");
    bank.icon = kBankIcon;
    bank.title = written ? QStringLiteral("Questões inéditas, resolvidas uma a uma.") : QStringLiteral("Provas reais, contadas uma a uma.");
    // The question counts, 550 and 9.000+, also stand in the opening slide's facts, so a new
    // figure has to be changed in both places.
    bank.body = written ? QStringLiteral("Mais de 550 questões no estilo das olimpíadas e do ENEM, escritas para o Kelvra, cada uma com a "
                                         "resolução. Filtra por tema e nível, resolve com gabarito e exporta a lista em PDF.")
                        : QStringLiteral("9.000+ questões de olimpíada e do ENEM, todas de provas originais, com a figura do enunciado. "
                                         "Filtra por ano, tema e nível, resolve com gabarito e exporta a lista em PDF.");
    // The note speaks of one particular question, so it follows the same choice of wording as the
    // title and body.
    bank.note = written ? QStringLiteral("Essa aí é no estilo da OBMEP. Responde pra ver.")
                        : QStringLiteral("Essa aí é a nº 12 da OBMEP 2023. Responde pra ver.");
    bank.accent = kSlidePurple;
    bank.stage = SlideStage::question;
    slides << bank;

    PresentationSlide ai;
    ai.tag = QStringLiteral("Kelvra AI");
    ai.icon = kAiIcon;
    ai.title = QStringLiteral("Uma IA que já viu onde você erra.");
    ai.body = QStringLiteral("Ela lê seu histórico antes de responder. Sabe em que assunto você vem tropeçando e quanto tempo "
                             "falta pra sua prova.");
    // The one slide with bullets; the others leave the list empty.
    ai.bullets = {QStringLiteral("Explica a questão passo a passo, e aceita foto do enunciado"),
                  QStringLiteral("Corrige discursiva como corretor de prova, com nota e o que faltou"),
                  QStringLiteral("No modo simulado, monta a prova inteira usando o banco")};
    ai.note = QStringLiteral("Libera no nível 5, quando já tem histórico seu o bastante pra ela puxar.");
    ai.accent = kSlideGold;
    ai.stage = SlideStage::aiChat;
    slides << ai;

    PresentationSlide cycle;
    cycle.tag = QStringLiteral("Ciclo de Estudos");
    cycle.icon = kCycleIcon;
    cycle.title = QStringLiteral("Você diz quando pode. O app diz o que estudar.");
    cycle.body = QStringLiteral("Peso, dificuldade e prazo de prova viram uma fila de blocos. A agenda do dia sai pronta: "
                                "matéria, conteúdo, duração e horário.");
    // Notes are optional: the bank, AI and cycle slides have one, the slides after this have none.
    cycle.note = QStringLiteral("Se o grupo é de olimpíada, a data da prova vem sozinha do calendário.");
    cycle.accent = kSlideLilac;
    cycle.stage = SlideStage::cycle;
    slides << cycle;

    PresentationSlide room;
    room.tag = QStringLiteral("Simulados");
    room.icon = kRoomIcon;
    room.title = QStringLiteral("Simulado em sala, ao vivo.");
    room.body = QStringLiteral("Cria a sala, passa o código e todo mundo resolve junto. O ranking move enquanto a prova "
                               "acontece, e o gabarito sai no fim. Tem modo solo e os presets dos dois dias do ENEM.");
    room.accent = kSlidePurple;
    room.stage = SlideStage::room;
    slides << room;

    PresentationSlide focus;
    focus.tag = QStringLiteral("Modo Foco");
    focus.icon = kFocusIcon;
    focus.title = QStringLiteral("Pomodoro e o seu melhor horário.");
    focus.body = QStringLiteral("Cronômetro livre ou pomodoro, do seu jeito. Depois de umas semanas dá pra ver em que horário "
                                "você rende mais, e quase nunca é o horário que você achava.");
    focus.accent = kSlideBlue;
    focus.stage = SlideStage::focus;
    slides << focus;

    PresentationSlide calendar;
    calendar.tag = QStringLiteral("Calendário Olímpico");
    calendar.icon = kCalendarIcon;
    calendar.title = QStringLiteral("Nenhuma inscrição passa batido.");
    // The 45+ olympiads repeat a fact of the opening slide; keep the two figures equal.
    calendar.body = QStringLiteral("100+ datas de 45+ olimpíadas: inscrição, prova, gabarito e resultado. Marca a que te "
                                   "interessa e o app te cutuca antes de fechar.");
    calendar.accent = kSlideGreen;
    calendar.stage = SlideStage::calendar;
    slides << calendar;

    PresentationSlide card;
    card.tag = QStringLiteral("Carta Kelvra");
    card.icon = kCardIcon;
    card.title = QStringLiteral("Sua evolução virou uma carta de jogador.");
    card.body = QStringLiteral("Avatar, liga, XP, precisão e ofensiva numa carta que se atualiza sozinha enquanto você estuda. "
                               "Tem QR do seu perfil e sai como imagem pra postar.");
    card.accent = kSlideGold;
    card.stage = SlideStage::card;
    slides << card;

    PresentationSlide closing;
    closing.title = QStringLiteral("Bora começar?");
    closing.body = QStringLiteral("Cria a sua conta em um minuto e responde a primeira questão ainda hoje.");
    closing.accent = kSlidePurple;
    // The same as the field's default, written out because this slide has no illustration to
    // build.
    closing.stage = SlideStage::none;
    // Layout code tests this flag rather than the missing stage. In the mobile layout it selects
    // the call-to-action panel, hides the skip and forward buttons and centres the dots.
    closing.closing = true;
    slides << closing;

    return slides;
}
} // namespace

const QList<PresentationSlide> &presentationSlides()
{
    // Initialised once, on the first call, even if several threads arrive together. The bank
    // wording is fixed at that moment, so a later change in what BankClaims answers does not alter
    // the slides. Callers may keep the reference, as the list lives until the program ends.
    static const QList<PresentationSlide> slides = buildSlides();
    return slides;
}

} // namespace kelvra
