/*
 * Turns typed text into a list of rows and the chosen row into a navigation. show() builds the
 * palette from the catalogue and the AI permission, hands it to a dialog route and waits for that
 * route to close. A text change goes through queryChanged() to rebuild(), which asks resultsFor()
 * for the rows and recreates their widgets, so m_results and m_rows share one index and m_selected
 * points into both. Arrows, hover, Enter and taps end in select() or run() with such an index.
 * run() closes the palette before it navigates.
 */
#include "core/widgets/command_palette.h"

#include "core/motion/app_motion.h"
#include "core/user/guardian/ai_access.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/glyph_button.h"
#include "core/widgets/palette_hint_bar.h"
#include "core/widgets/palette_query_field.h"
#include "core/widgets/palette_row.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// A window at least this wide gets the desktop margin and alignment in show(): 700 does, 699 is
// laid out as a phone.
constexpr int kPaletteDesktopWidth = 700;
constexpr int kMarginDesktop = ui::space::Px24;
constexpr int kMarginPhone = ui::space::EdgeInset;
constexpr qreal kDesktopAlignment = -0.55;
constexpr qreal kPhoneAlignment = -1;
constexpr qreal kEntranceScale = 0.98;
constexpr qreal kPanelRadius = ui::radius::Dialog;
constexpr int kQueryPadH = ui::space::Px16;
constexpr int kQueryPadV = ui::space::Px12;
constexpr qreal kQueryGlyph = 18;
constexpr int kListPadding = ui::space::Px8;
constexpr char32_t kPaletteSearchGlyph = 0xE151;
constexpr char32_t kPaletteCloseGlyph = 0xE1B2;
constexpr char32_t kPaletteAiGlyph = 0xE412;
constexpr QRgb kSearchAccent = 0xFF6B9BF2;
constexpr QRgb kAiAccent = 0xFFB57FD4;
constexpr ui::Rgba kPaletteBarrier{0xB3000000};
// From this many words on, a query counts as a question even without a question mark.
constexpr int kQuestionLikeTokens = 4;

// The 24 accented letters folded, position by position, and nothing else.
constexpr char16_t kAccented[] = u"áàâãäéèêëíìîïóòôõöúùûüçñ";
// Must stay as long as kAccented and in the same order, since normalize() reads it at the index
// found there: í is at index 9, and so is the first i here.
constexpr char16_t kPlain[] = u"aaaaaeeeeiiiiooooouuuucn";

// Titles and subtitles are read as UTF-8 because they hold accents; the route is read as Latin-1,
// so it must stay plain ASCII. The extra is left empty, which run() pushes as a null QVariant.
PaletteItem item(const char *title, const char *subtitle, char32_t glyph, QRgb accent, QStringList keywords,
                 const char *route, bool tab)
{
    return {QString::fromUtf8(title), QString::fromUtf8(subtitle), glyph, QColor::fromRgba(accent),
            std::move(keywords), QString::fromLatin1(route), tab, {}};
}

// A run of white space counts as one break. Blank text gives no tokens, which resultsFor() takes
// as a request for the whole catalogue.
QStringList tokensOf(const QString &normalized)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return normalized.split(space, Qt::SkipEmptyParts);
}

// Each token has to begin some title word or keyword, in whatever order. "que en" finds "Questões
// do ENEM" through questoes and enem, but not "Banco de questões", where nothing begins with en.
// Only the title is normalized here, so keywords must be written in lower case without accents.
bool matches(const PaletteItem &item, const QStringList &tokens)
{
    QStringList words = tokensOf(CommandPalette::normalize(item.title));
    words += item.keywords;
    for (const QString &token : tokens) {
        const bool found = std::any_of(words.cbegin(), words.cend(), [&](const QString &w) { return w.startsWith(token); });
        if (!found)
            return false;
    }
    return true;
}

// The automatic background fill paints the palette's Window colour, so the line needs no paint
// code. It is returned without a parent; the layout it is added to gives it one.
QFrame *divider()
{
    auto *line = new QFrame;
    line->setFixedHeight(ui::space::Hairline);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, ui::color::Hairline.color());
    line->setPalette(pal);
    return line;
}

// Drops the value a push returns, leaving a plain task for fireAndForget(). Taking the task by
// value keeps it in this coroutine's frame until the push completes.
QCoro::Task<> awaitPalettePush(QCoro::Task<QVariant> push)
{
    (void)co_await std::move(push);
}
} // namespace

QList<PaletteItem> CommandPalette::catalog()
{
    return {
        item("Hoje", "Seu plano do dia", 0xE178, 0xFFECC855, {"inicio", "home", "plano", "missoes", "meta"}, "/hoje", true),
        item("Banco de questões", "OBMEP, OBA, OBI e mais", 0xE100, 0xFF6B9BF2,
             {"questoes", "olimpiada", "resolver", "exercicio"}, "/questions", false),
        item("Questões do ENEM", "", 0xE234, 0xFF4FC3D9, {"enem", "vestibular"}, "/enem", false),
        item("Novo simulado", "Sozinho ou com a turma", 0xE086, 0xFFE8A93A, {"simulado", "prova", "teste", "criar", "sala"},
             "/simulations/config", false),
        item("Área de simulados", "", 0xE086, 0xFFE8A93A, {"simulados", "historico", "resultado"}, "/simulations", false),
        item("Ciclo de Estudos", "Matérias, pesos e blocos", 0xE54A, 0xFF66BB6A,
             {"ciclo", "cronograma", "plano", "blocos", "materias"}, "/ciclo-de-estudos", false),
        item("Modo Foco", "Pomodoro", 0xE1E0, 0xFFA585E6, {"foco", "timer", "pomodoro", "cronometro"}, "/timer", false),
        item("Praticar", "Todas as ferramentas", 0xE3A1, 0xFFB0B0B0, {"estudar", "ferramentas"}, "/praticar", true),
        item("Liga", "Ranking estadual e nacional", 0xE373, 0xFFECC855, {"ranking", "posicao", "liga", "xp"}, "/liga", true),
        item("Calendário olímpico", "", 0xE2B9, 0xFF29B6F6, {"calendario", "datas", "inscricao", "prova"},
             "/calendario-olimpico", false),
        item("Olimpíadas", "O que cada uma cobra", 0xE36F, 0xFFECC855, {"olimpiadas", "obmep", "oba", "obf", "obq", "obi"},
             "/olimpiadas", false),
        item("Seu perfil", "", 0xE19F, 0xFFAB68C4, {"perfil", "eu", "voce", "emblemas", "conquistas"}, "/eu", true),
        item("Conquistas", "", 0xE04F, 0xFFECC855, {"conquistas", "medalhas", "emblemas"}, "/achievements", false),
        item("Novidades e avisos", "", 0xE235, 0xFF29B6F6, {"avisos", "noticias", "novidades"}, "/noticias-e-avisos", false),
        item("Configurações", "", 0xE154, 0xFFB0B0B0, {"config", "conta", "senha", "notificacoes"}, "/config", false),
    };
}

QString CommandPalette::normalize(const QString &text)
{
    // Lower case has to come before the folding because kAccented holds small letters only: "Área"
    // becomes "área" and then "area".
    QString folded = text.toLower().trimmed();
    const QStringView accented(kAccented);
    for (QChar &c : folded) {
        if (const qsizetype at = accented.indexOf(c); at >= 0)
            c = QChar(kPlain[at]);
    }
    return folded;
}

// Matches on the folded query but shows and sends the trimmed one, with its case and accents kept.
// A blank query returns the catalogue without extra rows; any other query gets at least the search
// row, so typed text does not leave the list empty.
QList<PaletteItem> CommandPalette::resultsFor(const QList<PaletteItem> &items, const QString &query, bool aiAllowed)
{
    const QString q = query.trimmed();
    const QStringList tokens = tokensOf(normalize(q));
    QList<PaletteItem> out;
    for (const PaletteItem &i : items) {
        if (tokens.isEmpty() || matches(i, tokens))
            out << i;
    }
    if (q.isEmpty())
        return out;

    // Percent-encoding keeps characters such as & and # inside the search value, where they would
    // otherwise end it.
    const QString searchLocation = QStringLiteral("/questions?search=") + QString::fromLatin1(QUrl::toPercentEncoding(q));
    const PaletteItem searchRow{QStringLiteral("Buscar \"%1\" nas questões").arg(q), {}, kPaletteSearchGlyph,
                                QColor::fromRgba(kSearchAccent), {}, searchLocation, false, {}};
    const PaletteItem aiRow{QStringLiteral("Perguntar à Kelvra AI"), q, kPaletteAiGlyph, QColor::fromRgba(kAiAccent), {},
                            QStringLiteral("/ai-chat"), false, {{QStringLiteral("initialMessage"), q}}};
    // "o que é fotossíntese" has four tokens and puts the AI row first, as does "pi?" by its
    // question mark; "função afim" has two and puts the search row first.
    const bool questionLike = q.endsWith(QLatin1Char('?')) || tokens.size() >= kQuestionLikeTokens;
    if (questionLike && aiAllowed) {
        out << aiRow << searchRow;
    } else {
        out << searchRow;
        if (aiAllowed)
            out << aiRow;
    }
    return out;
}

CommandPalette::CommandPalette(QList<PaletteItem> items, bool aiAllowed, Router *router, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_aiAllowed(aiAllowed), m_router(router), m_query(new PaletteQueryField)
{
    // paintEvent() fills only the rounded panel, so the corners outside it are left to what lies
    // behind.
    setAttribute(Qt::WA_NoSystemBackground);
    setMaximumWidth(kMaxWidth);
    setMaximumHeight(kMaxHeight);
    setAccessibleName(QStringLiteral("Busca"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Hairline, ui::space::Hairline, ui::space::Hairline, ui::space::Hairline);
    column->setSpacing(0);

    m_queryRow = new QWidget;
    auto *queryRow = new QHBoxLayout(m_queryRow);
    queryRow->setContentsMargins(kQueryPadH, kQueryPadV, kQueryPadH, kQueryPadV);
    queryRow->setSpacing(0);
    queryRow->addWidget(new ui::IconGlyphView({kPaletteSearchGlyph, kQueryGlyph, ui::color::TextMuted}));
    queryRow->addSpacing(ui::space::Gap);
    m_query->setPlaceholderText(aiAllowed ? QStringLiteral("Ir para, buscar questão ou perguntar à AI")
                                          : QStringLiteral("Ir para ou buscar questão"));
    m_query->setAccessibleName(m_query->placeholderText());
    queryRow->addWidget(m_query, 1);
    GlyphButtonStyle closeStyle;
    closeStyle.box = ui::space::Px28;
    closeStyle.iconSize = kQueryGlyph;
    closeStyle.color = ui::color::TextMuted;
    closeStyle.hoverColor = ui::color::TextPrimary;
    auto *close = new GlyphButton(kPaletteCloseGlyph, QStringLiteral("Fechar"), closeStyle);
    close->setAccessibleName(QStringLiteral("Fechar"));
    close->setOnTap([this] { closePalette(); });
    queryRow->addWidget(close);
    column->addWidget(m_queryRow);
    column->addWidget(divider());

    m_list = new QWidget;
    m_list->setAttribute(Qt::WA_NoSystemBackground);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(kListPadding, kListPadding, kListPadding, kListPadding);
    m_listLayout->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_list);
    m_scroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches the list's background fill on, so this has to follow it; otherwise the
    // list would cover the surface colour painted by paintEvent().
    m_list->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    column->addWidget(divider());
    m_hints = new PaletteHintBar;
    column->addWidget(m_hints);

    // Keyboard focus stays in the query field, so the arrows and Escape are caught here before the
    // line edit handles them.
    m_query->installEventFilter(this);
    connect(m_query, &QLineEdit::textChanged, this, &CommandPalette::queryChanged);
    connect(m_query, &QLineEdit::returnPressed, this, [this] { run(m_selected); });
    // Fills the list for the empty query. It comes last because it uses the query field, the list
    // layout and the scroll area.
    rebuild();
}

void CommandPalette::focusQuery()
{
    m_query->setFocus(Qt::OtherFocusReason);
}

void CommandPalette::queryChanged()
{
    // The old index would point at an unrelated row of the new results, and Enter would run it.
    m_selected = 0;
    rebuild();
}

void CommandPalette::rebuild()
{
    m_results = resultsFor(m_items, m_query->text(), m_aiAllowed);
    if (m_selected >= m_results.size())
        m_selected = 0;
    // Old rows disappear at once but are deleted later from the event loop, so a row still
    // delivering an event is not destroyed in the middle of it.
    for (PaletteRow *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // takeAt() hands over the layout item, the final stretch included. Deleting the item does not
    // delete its widget, which deleteLater() above sees to.
    while (QLayoutItem *old = m_listLayout->takeAt(0))
        delete old;
    for (int i = 0; i < m_results.size(); ++i) {
        auto *row = new PaletteRow(m_results.at(i));
        // The captured index stays right for the life of the row, because rows and results are
        // replaced together.
        row->setOnTap([this, i] { run(i); });
        row->setFocusPolicy(Qt::NoFocus); // typing stays in the query field
        connect(row, &PaletteRow::hoverEntered, this, [this, i] { select(i); });
        m_listLayout->addWidget(row);
        m_rows << row;
    }
    m_listLayout->addStretch(1);
    m_listLayout->activate(); // rows have their places before the pointer reaches them
    select(m_selected);
    // Has to follow select(), which may scroll. The size hint depends on the rows, so the geometry
    // update then makes the new height known.
    m_scroll->verticalScrollBar()->setValue(0);
    updateGeometry();
}

// With rows present, index must be a valid position in m_rows, as it is used unchecked below.
// Without rows the call leaves m_selected as it was.
void CommandPalette::select(int index)
{
    if (m_rows.isEmpty())
        return;
    m_selected = index;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setSelected(i == index);
    m_scroll->ensureWidgetVisible(m_rows.at(index), 0, kListPadding);
}

void CommandPalette::run(int index)
{
    if (index < 0 || index >= m_results.size())
        return;
    // The row and the router are copied before closing, and no member is read afterwards, so the
    // navigation still works if closing destroys the palette. The QPointer turns null if the
    // router itself goes away.
    const PaletteItem chosen = m_results.at(index);
    QPointer<Router> router = m_router;
    closePalette();
    if (!router)
        return;
    if (chosen.tab)
        router->go(chosen.route);
    else
        fireAndForget(awaitPalettePush(router->push(chosen.route, chosen.extra.isEmpty() ? QVariant() : QVariant(chosen.extra))),
                      "palette push");
}

// Does nothing when the palette does not sit in a modal route.
void CommandPalette::closePalette()
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close();
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_query || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int n = int(m_results.size());
    switch (key->key()) {
    case Qt::Key_Down:
        if (n > 0)
            select((m_selected + 1) % n);
        return true;
    case Qt::Key_Up:
        // Adding n keeps the sum from going negative: with 15 rows, Up on row 0 gives (0 + 15 - 1)
        // % 15 = 14, the last row.
        if (n > 0)
            select((m_selected + n - 1) % n);
        return true;
    case Qt::Key_Escape:
        closePalette();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// The width is ignored because the heights come from size hints. Of the two pairs of hairlines,
// one is the column's top and bottom margin and the other the two dividers. Rows beyond the cap
// are reached by scrolling.
int CommandPalette::heightForWidth(int) const
{
    int rows = 0;
    for (const PaletteRow *row : m_rows)
        rows += row->sizeHint().height();
    const int list = rows + 2 * kListPadding;
    const int total = 2 * ui::space::Hairline + m_queryRow->sizeHint().height() + 2 * ui::space::Hairline + list
                      + m_hints->sizeHint().height();
    return std::min(total, kMaxHeight);
}

QSize CommandPalette::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

void CommandPalette::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so half its width keeps the whole outline inside the widget.
    const qreal inset = ui::space::Hairline / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kPanelRadius, kPanelRadius);
    p.fillPath(path, ui::color::Surface.color());
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.drawPath(path);
}

QCoro::Task<> CommandPalette::show(QWidget *context)
{
    if (!context)
        co_return;
    const bool aiAllowed = AiAccess::allowed();
    // The window decides between desktop and phone, since the context may be a small widget inside
    // a wide window.
    const QWidget *window = context->window();
    const bool desktop = (window ? window->width() : context->width()) >= kPaletteDesktopWidth;
    auto *palette = new CommandPalette(catalog(), aiAllowed, Router::of(context));

    ui::DialogOptions options;
    options.barrierColor = kPaletteBarrier;
    options.dismissible = true;
    options.barrierLabel = QStringLiteral("Fechar busca");
    const int margin = desktop ? kMarginDesktop : kMarginPhone;
    options.insets = {margin, margin, margin, margin};
    options.verticalAlignment = desktop ? kDesktopAlignment : kPhoneAlignment;
    options.transition = {.duration = ui::duration::Ms160,
                          .curve = QEasingCurve::OutCubic,
                          .fadeCurve = QEasingCurve::Linear,
                          .fadeFrom = 0,
                          .scaleFrom = kEntranceScale};
    ui::DialogRoute *route = ui::DialogRoute::show(context, palette, options);
    // Puts the cursor in the query field, so typing works without a click.
    palette->focusQuery();
    // The route's result is discarded; only its completion counts. The context is not used after
    // this wait, so it need not outlive the palette.
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

} // namespace kelvra

#include "moc_command_palette.cpp"
